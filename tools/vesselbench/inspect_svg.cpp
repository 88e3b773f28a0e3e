// The inspect model as one SVG page: the craft from above, from starboard and from ahead
// to one scale, then its lift curve and its strobe schedule. Every part that a test or
// a reader counts carries a class ("thruster thruster-main", "lamp lamp-red") and a
// <title> that names it, which viewers show on hover.
#include <algorithm>
#include <cmath>
#include <map>

#include "inspect_model.h"
#include "svg_writer.h"
#include "text_table.h"
#include "vessel_parts.h"

namespace vbcli {

namespace {

// page, [px]
const double PAGE_WIDTH = 900;
const double MARGIN = 30;
const double VIEW_PAD = 58;         // room around the parts for arrows and labels
const double VIEW_GAP = 24;
// The side and front views get half of this height for their parts, as Views divides it by two for
// the y span.
const double VIEW_MAX_HEIGHT = 420;  // of the plan view's parts
const double SECTION_GAP = 34;
const double VIEW_MIN_WIDTH = 200;  // room for the view's title

// parts, [px]
const double ARROW_PX_PER_DECADE = 8;  // arrow length = 8 px per decade of rating above 10 N
const double ARROW_MIN = 10;
const double ARROW_HEAD = 7;
const double LAMP_RADIUS = 4;
const double PORT_RADIUS = 6;
const double PORT_ARROW = 22;
const double END_ON = 0.2;  // a direction whose projection is shorter points into or out of the view

// charts, [px]
const double CHART_LEFT = MARGIN + 52;
// With the margins above, the plot area is 788 px wide and runs from x = 82 to x = 870, the right
// margin.
const double CHART_WIDTH = PAGE_WIDTH - CHART_LEFT - MARGIN;
const double LIFT_HEIGHT = 190;
const double STROBE_ROW = 18;
const double STROBE_LABEL_WIDTH = 52;

// mesh
const double MESH_FACING = 1e-9;  // [m2] of projected area: less is a triangle seen edge-on
const char *MESH_FILL = "#6f7b8c";
const char *MESH_ANIMATED_FILL = "#f0b35a";
const char *MESH_ANIMATED_EDGE = "#a8610a";

const char *INK = "#222222";
const char *PANEL_FILL = "#f7f8fa";
const char *GRID = "#c4c8cf";

// The arrow colour of one thruster kind. The legend lists the kinds in the order of the table
// below, so a kind without a row there is drawn in the grey that KindColour falls back to and has
// no legend entry.
struct KindStyle {
    ThrusterKind kind;
    const char *colour;
};

const KindStyle KIND_STYLES[] = {
    {ThrusterKind::Main, "#d95f02"},
    {ThrusterKind::Retro, "#7570b3"},
    {ThrusterKind::Hover, "#1b9e77"},
    {ThrusterKind::Attitude, "#e7298a"},
    {ThrusterKind::Translation, "#a6761d"},
};

const char *KindColour(ThrusterKind k) {
    for (const KindStyle &s : KIND_STYLES)
        if (s.kind == k) return s.colour;
    return "#666666";
}

// The inner max keeps the logarithm at 1 or more, so a zero or negative rating never reaches
// log10, and the outer one keeps weak thrusters visible. 1e3 N gives 8 * (3 - 1) = 16 px, 1e5 N
// gives 32 px and 1e7 N gives 48 px; 100 N would give 8 px and is raised to 10.
double ArrowLength(double rating) { return std::max(ARROW_MIN, ARROW_PX_PER_DECADE * (std::log10(std::max(rating, 10.0)) - 1)); }

// One projection of the vessel frame: screen right is `sign * coord[across]`, screen up
// is coord[up], the viewer looks along -coord[toward].
struct ViewSpec {
    // Goes into the view's CSS class as "view-" plus this name; the title is the text shown above
    // the panel.
    const char *name;
    const char *title;
    // The three axis fields index VECTOR3::data, 0 for x, 1 for y and 2 for z, and each view must
    // use all three once: two span the page and the third is the depth that orders the parts.
    int across;
    double sign;
    int up;
    int toward;
    const char *right_label, *up_label;
};

// Views picks these by index, so their order matters. The front view has sign -1 because a viewer
// ahead of the craft who looks back at it sees starboard (+x) on the left; hence its right-hand
// axis is labelled -x.
const ViewSpec VIEWS[] = {
    {"plan", "plan (x-z), from above", 0, 1, 2, 1, "x", "z"},
    {"side", "side (z-y), from starboard", 2, 1, 1, 0, "z", "y"},
    {"front", "front (x-y), from ahead", 0, -1, 1, 2, "-x", "y"},
};

// The box, in vessel coordinates, that all three views are fitted to. Since it starts as the
// origin alone and only grows, the two dashed axis lines through the origin always fall inside
// each view.
struct Extent {
    double lo[3] = {0, 0, 0}, hi[3] = {0, 0, 0};  // the origin is always in
    void Add(const VECTOR3 &p) {
        for (int i = 0; i < 3; i++) lo[i] = std::min(lo[i], p.data[i]), hi[i] = std::max(hi[i], p.data[i]);
    }
    double Span(int i) const { return hi[i] - lo[i]; }
    // No axis thinner than a twentieth of the longest, nor all of them a point.
    void Widen() {
        // The 1.0 stands in for the longest side when everything sits at the origin, so the spans
        // that Views divides by are never zero. Spans of 10, 0 and 4 m give a minimum of 0.5 m:
        // the flat axis becomes -0.25 to 0.25 about its old middle and the other two stay as they
        // are.
        double longest = std::max({Span(0), Span(1), Span(2), 1.0});
        for (int i = 0; i < 3; i++) {
            double missing = longest / 20 - Span(i);
            if (missing > 0) lo[i] -= missing / 2, hi[i] += missing / 2;
        }
    }
};

// Builds the page from top to bottom in a single pass. Each section method takes the y it may
// start at and returns the y it ended at, so a section can grow without the others being told. The
// view methods also share the current projection (view_, ox_, oy_, scale_) and the label
// bookkeeping, which View sets up afresh for each panel.
class Drawing {
public:
    // The height of 100 is a placeholder: Draw replaces it once the last section has reported
    // where it ends. The model is held by reference and must outlive the Drawing.
    explicit Drawing(const InspectModel &m)
        : m_(m), svg_(PAGE_WIDTH, 100, m.vessel.class_name + ": layout, lift curve and strobe schedule") {}

    std::string Draw() {
        double y = Heading();
        // Has to come before the legend, whose scale bar is computed from the scale_ that is set
        // here.
        y = Views(y);
        y = Legend(y + 10);
        y = LiftChart(y + SECTION_GAP);
        y = StrobeChart(y + SECTION_GAP);
        svg_.SetHeight(std::ceil(y + MARGIN));
        return svg_.str();
    }

private:
    // ---------------------------------------------------------- title
    double Heading() {
        const vbench::VesselState &s = m_.vessel;
        svg_.Text(MARGIN, MARGIN + 6, s.class_name, "start", "font-size=\"20\" font-weight=\"bold\"");
        // Thruster rows of kind None are left out of the count, as they are from the arrows, so
        // the number in the heading matches the arrows in each view.
        int arrows = 0;
        for (const ThrusterRow &t : m_.thrusters) arrows += t.kind != ThrusterKind::None;
        svg_.Text(MARGIN, MARGIN + 26,
                  "size " + Num(s.size) + " m, empty mass " + Num(s.empty_mass) + " kg; " + std::to_string(arrows) +
                      " thrusters in groups, " + std::to_string(m_.lamps.size()) + " lamps, " +
                      std::to_string(m_.streams.size()) + " particle streams, " + std::to_string(s.ports.size()) +
                      " docking port" + (s.ports.size() == 1 ? "" : "s") + ", " + std::to_string(s.touchdown.size()) +
                      " touchdown points" +
                      (s.attachments.empty() ? std::string()
                                             : ", " + std::to_string(s.attachments.size()) + " attachment point" +
                                                   (s.attachments.size() == 1 ? "" : "s")),
                  "start", "fill=\"#444444\"");
        return MARGIN + 52;
    }

    // ---------------------------------------------------------- views
    Extent Parts() const {
        // Takes in the positions of parts only, not the length of their arrows or labels; those
        // are meant to fit in the VIEW_PAD border that is added around the scaled extent.
        Extent e;
        const vbench::VesselState &s = m_.vessel;
        for (const ThrusterRow &t : m_.thrusters)
            if (t.kind != ThrusterKind::None) e.Add(t.place.pos);
        for (const FlameRow &l : m_.lamps) e.Add(l.exhaust.pos);
        for (const StreamRow &st : m_.streams) e.Add(st.stream.pos);
        for (const vbench::DockPort &p : s.ports) e.Add(p.pos);
        for (const vbench::TouchdownPoint &p : s.touchdown) e.Add(p.pos);
        for (const vbench::Attachment &a : s.attachments) e.Add(a.pos);
        // an airfoil or a control surface with the square of its area (AreaMark) around it
        auto area = [&](const VECTOR3 &ref, double S) {
            // Half the side of a square of area S, so 16 m2 gives 2 m each way. A negative area
            // counts as zero, which keeps NaN out of the extent. The box is widened on all three
            // axes because the mark is drawn as the same square in every view.
            const double half = std::sqrt(std::max(S, 0.0)) / 2;
            e.Add(_V(ref.x - half, ref.y - half, ref.z - half));
            e.Add(_V(ref.x + half, ref.y + half, ref.z + half));
        };
        for (const vbench::Airfoil &a : s.airfoils) area(a.ref, a.S);
        for (const vbench::ControlSurface &c : s.control_surfaces) area(c.ref, c.area);
        // Only a loaded mesh has its bounds counted. Its two box corners are enough, as adding an
        // offset moves the box without turning it.
        for (const MeshRow &r : m_.meshes)
            if (r.mesh.loaded) e.Add(MeshPoint(r.mesh, r.mesh.lo)), e.Add(MeshPoint(r.mesh, r.mesh.hi));
        return e;
    }

    double Views(double top) {
        Extent e = Parts();
        e.Widen();
        // plan at the left; side above front at the right; all to one scale
        double room = PAGE_WIDTH - 2 * MARGIN - VIEW_GAP - 4 * VIEW_PAD;
        // The strictest of three limits wins: plan and side next to each other must fit the page
        // width, the z span must fit the plan's height, and the y span must fit half that height.
        // With 584 px of room and spans of 20, 4 and 30 m these are 11.68, 14 and 52.5 px/m, so
        // the width decides. One scale for all views is what lets a single scale bar serve them.
        scale_ = std::min({room / (e.Span(0) + e.Span(2)), VIEW_MAX_HEIGHT / e.Span(2), VIEW_MAX_HEIGHT / 2 / e.Span(1)});
        double title = 18;
        double plan_w = std::max(VIEW_MIN_WIDTH, e.Span(0) * scale_ + 2 * VIEW_PAD), plan_h = e.Span(2) * scale_ + 2 * VIEW_PAD;
        double side_w = std::max(VIEW_MIN_WIDTH, e.Span(2) * scale_ + 2 * VIEW_PAD), side_h = e.Span(1) * scale_ + 2 * VIEW_PAD;
        // The front view shows x across and y up, so it takes its width from the plan and its
        // height from the side view.
        double front_w = plan_w, front_h = side_h;
        double right_x = MARGIN + plan_w + VIEW_GAP;
        View(VIEWS[0], e, MARGIN, top + title, plan_w, plan_h);
        View(VIEWS[1], e, right_x, top + title, side_w, side_h);
        double front_top = top + title + side_h + VIEW_GAP + title;
        View(VIEWS[2], e, right_x, front_top, front_w, front_h);
        // The plan on the left and the stacked side and front on the right end at different
        // heights; the lower edge of the two columns is where the next section can begin.
        return std::max(top + title + plan_h, front_top + front_h);
    }

    // screen position of a vessel-frame point in the view being drawn
    double U(const VECTOR3 &p) const { return ox_ + view_->sign * p.data[view_->across] * scale_; }
    // Page y grows downward while the vessel axis grows upward, hence the minus here and the plus
    // in U. Both read view_, so they can only be called while View is drawing a panel.
    double V(const VECTOR3 &p) const { return oy_ - p.data[view_->up] * scale_; }

    // Draws one panel. The projection fields must be set before anything else, since every part
    // method goes through U and V, and labels wait until all parts have reserved their space.
    void View(const ViewSpec &v, const Extent &e, double x, double y, double w, double h) {
        view_ = &v;
        // The smallest screen-right coordinate of the extent. Mirroring swaps the ends: with x
        // from -3 to 5 and sign -1, the screen runs from -5 to 3, so the left edge comes from hi.
        double lo_u = v.sign > 0 ? e.lo[v.across] : -e.hi[v.across];
        // Centres the extent in the panel. For x from -10 to 10 m at 10 px/m in a panel 316 px
        // wide, the border is (316 - 200) / 2 = 58 px and the origin lands at x + 58 + 100.
        ox_ = x + (w - e.Span(v.across) * scale_) / 2 - lo_u * scale_;
        // Puts the highest point of the extent exactly VIEW_PAD below the panel's top edge.
        oy_ = y + VIEW_PAD + e.hi[v.up] * scale_;
        bounds_ = {x, y, x + w, y + h};
        // Space taken in the previous panel means nothing here, so each view starts with an empty
        // LabelSpace.
        labels_ = LabelSpace();
        svg_.Text(x, y - 6, v.title, "start", "font-weight=\"bold\"");
        svg_.Open("g " + Class(std::string("view view-") + v.name));
        svg_.Rect(x, y, w, h, Class("view-panel") + " fill=\"" + PANEL_FILL + "\" stroke=\"" + GRID + "\"");
        svg_.Line(x, oy_, x + w, oy_, "stroke=\"#9aa0a8\" stroke-dasharray=\"4 3\" stroke-width=\"0.8\"");
        svg_.Line(ox_, y, ox_, y + h, "stroke=\"#9aa0a8\" stroke-dasharray=\"4 3\" stroke-width=\"0.8\"");
        AxisKey(x + 8, y + h - 8);
        // The silhouettes go in first, before the touchdown area and the markers, so that they
        // stay beneath the parts.
        Outline();
        TouchdownArea();
        // the parts, what is nearer the viewer drawn over what is behind it; the thrust
        // arrows, which stand for forces rather than things, over all of them
        Markers();
        Thrusters();
        // Runs after Markers and Thrusters because both reserve the ground they cover; a label
        // placed earlier could end up under an arrow drawn later.
        for (const PendingLabel &l : pending_) Label(l.u, l.v, l.text);
        // Without this the next view would write this view's labels again, at coordinates that
        // belong to another projection.
        pending_.clear();
        svg_.Close("g");
    }

    // Keeps labels off a part drawn at (u, v).
    void Occupy(double u, double v, double r) { labels_.Reserve({u - r, v - r, u + r, v + r}); }

    // which way the view's axes point, in its lower left corner
    void AxisKey(double x, double y) {
        double len = 22;
        std::string ink = "stroke=\"#555555\" stroke-width=\"1.2\"";
        svg_.Line(x, y, x + len, y, ink);
        svg_.Line(x, y, x, y - len, ink);
        svg_.Text(x + len + 3, y + 4, view_->right_label, "start", "font-size=\"11\" fill=\"#555555\"");
        svg_.Text(x, y - len - 3, view_->up_label, "middle", "font-size=\"11\" fill=\"#555555\"");
        // Keeps part labels off the axis key, including the letters at the ends of its two lines.
        labels_.Reserve({x - 4, y - len - 16, x + len + 20, y + 4});
    }

    // A label beside a part, once every part of the view is drawn.
    void LabelLater(double u, double v, const std::string &text, bool first = false) {
        // Labels are placed in queue order, so those inserted at the front get the first choice of
        // free places. Markers draws from far to near, so among ports and attachment points the
        // nearest one ends up at the head of the queue.
        pending_.insert(first ? pending_.begin() : pending_.end(), PendingLabel{u, v, text});
    }

    void Label(double x, double y, const std::string &text) {
        // right, left, above, below, then further out: the first place that is free
        const double dx[] = {8, -8, 0, 0, 8, -8, 8, -8, 16, -16}, dy[] = {4, 4, -9, 16, -8, -8, 16, 16, 4, 4};
        const char *anchor[] = {"start", "end", "middle", "middle", "start", "end", "start", "end", "start", "end"};
        // The three arrays belong together by index: entry i gives an offset and the text anchor
        // that makes the text grow away from the part. If none of the ten places is free within
        // the panel the label is dropped; the part's title still names it on hover.
        for (int i = 0; i < 10; i++) {
            LabelSpace::Area a = LabelSpace::Box(x + dx[i], y + dy[i], text, anchor[i]);
            if (labels_.Take(a, bounds_)) {
                svg_.Text(x + dx[i], y + dy[i], text, anchor[i], "font-size=\"11\" fill=\"" + std::string(INK) + "\"");
                return;
            }
        }
    }

    // Moves a point from the mesh's own coordinates to the vessel frame. Parts needs this for the
    // bounds of the mesh; the triangles of a group are projected as they stand and so have to be
    // in the vessel frame already.
    static VECTOR3 MeshPoint(const vbench::Mesh &mesh, const VECTOR3 &p) {
        return mesh.has_offset ? _V(p.x + mesh.offset.x, p.y + mesh.offset.y, p.z + mesh.offset.z) : p;
    }

    // The mesh as a light silhouette under the parts: each group's triangles that face the
    // viewer, filled as one shape. Triangles facing away cover the same ground on a closed
    // solid, and leaving them out halves the file. Animated groups are picked out and
    // ringed, over the others.
    void Outline() {
        // Two passes over the same groups, still ones first, because SVG paints in document order
        // and a moving group would otherwise be covered by a later still one.
        for (const MeshRow &r : m_.meshes)
            for (const MeshGroupRow &g : r.groups)
                if (g.moved_by.empty()) MeshGroup(r, g);
        for (const MeshRow &r : m_.meshes)
            for (const MeshGroupRow &g : r.groups)
                if (!g.moved_by.empty()) MeshGroup(r, g);
    }

    // The group's triangles that face the viewer, filled as one shape: the outline of their
    // union. Each triangle's edges run the same way round on the page, so an edge two of them
    // share runs once each way and cancels; what is left closes into the loops that bound
    // them, and the nonzero fill rule fills what any triangle covers. A loop has a corner
    // where the triangles' edges meet, at the page's precision.
    std::string Outline(const MeshGroupRow &g) const {
        const ViewSpec &v = *view_;
        using Point = std::pair<long, long>;  // [0.1 px]
        // Rounds to whole tenths of a pixel so that corners can be compared exactly. Two triangles
        // that share a corner then agree on it even if their coordinates differ in the last bits,
        // and the cancelling of shared edges depends on that.
        auto at = [&](const VECTOR3 &p) { return Point{std::lround(U(p) * 10), std::lround(V(p) * 10)}; };
        std::map<std::pair<Point, Point>, int> edges;  // directed, with their count
        bool facing = false;
        for (const Triangle &t : g.triangles) {
            VECTOR3 a = t[0], b = t[1], c = t[2];
            // the outward normal's component toward the viewer, from the file's winding
            double n = (b.data[v.up] - a.data[v.up]) * (c.data[v.across] - a.data[v.across]) -
                       (b.data[v.across] - a.data[v.across]) * (c.data[v.up] - a.data[v.up]);
            // The expression is the toward component of (b - a) x (c - a), with the view's sign
            // undoing the mirroring of the front view. In the plan, a = (0,0,0), b = (0,0,1), c =
            // (1,0,0) gives 1 and is kept; with b and c swapped it gives -1 and is skipped.
            // Triangles seen edge-on fall under the threshold too.
            if (v.sign * n <= MESH_FACING) continue;
            facing = true;
            const Point corner[3] = {at(a), at(b), at(c)};
            for (int k = 0; k < 3; k++) {
                Point from = corner[k], to = corner[(k + 1) % 3];
                // An edge shorter than the rounding collapses to one point. Dropping it keeps
                // every corner balanced, as it would have been one edge out of and one into the
                // same corner.
                if (from == to) continue;
                auto back = edges.find({to, from});
                // Triangles A B C and A C D show the cancelling: the first leaves A-B, B-C and
                // C-A, then A-C of the second removes C-A, and A-B, B-C, C-D and D-A remain as the
                // outline of the quad. A count that drops to zero is erased, so each entry left
                // stands for at least one real edge.
                if (back != edges.end()) {
                    if (--back->second == 0) edges.erase(back);
                } else {
                    edges[{from, to}]++;
                }
            }
        }
        // An empty string tells MeshGroup that nothing of the group faces the viewer, so it writes
        // no element at all for it in this view.
        if (!facing) return "";
        // A multimap, because several loops can pass through one corner, and an edge that occurs
        // twice in one direction has to be walked twice.
        std::multimap<Point, Point> next;
        for (const auto &e : edges)
            for (int k = 0; k < e.second; k++) next.insert({e.first.first, e.first.second});
        auto px = [](const Point &p) { return Px(p.first / 10.0) + " " + Px(p.second / 10.0); };
        std::string d;
        // Each round takes any unused edge and follows edges from corner to corner until it is
        // back at the start. Edges are erased as they are used, so the walk ends. Where loops
        // touch, the choice of the next edge can change how they are split up, but not which area
        // is filled, because the winding is the sum over the same edges.
        while (!next.empty()) {
            auto it = next.begin();
            Point start = it->first, to = it->second;
            next.erase(it);
            d += "M" + px(start);
            while (to != start) {
                d += "L" + px(to);
                auto n2 = next.find(to);
                if (n2 == next.end()) break;  // cannot happen: every corner has as many edges out as in
                to = n2->second;
                next.erase(n2);
            }
            d += "Z";
        }
        // The group does face the viewer but all its edges cancelled or collapsed at this
        // precision. A path that draws nothing is returned in place of an empty string, so that
        // the group still gets its element and title.
        return d.empty() ? "M0 0Z" : d;
    }

    // Writes one group as an SVG element with its title, its filled shape and, if an animation
    // moves it, a ring. What counts as animated is decided by moved_by alone, the same test that
    // Outline uses for its two passes.
    void MeshGroup(const MeshRow &r, const MeshGroupRow &g) {
        std::string d = Outline(g);
        if (d.empty()) return;
        std::string name = "mesh group " + std::to_string(g.index) + (g.group.label.empty() ? "" : " (" + g.group.label + ")");
        bool animated = !g.moved_by.empty();
        svg_.Open("g " + Class(animated ? "mesh-group mesh-animated" : "mesh-group"));
        if (animated) {
            std::string uses;
            for (size_t i = 0; i < g.moved_by.size(); i++) {
                const AnimationUse &u = g.moved_by[i];
                // Joins the uses as a written list: nothing before the first, " and " before the
                // last and a comma before those between, as in "a, b and c".
                uses += std::string(i == 0 ? "" : i + 1 == g.moved_by.size() ? " and " : ", ") +
                        (u.current ? "animation " : "sequence ") + std::to_string(u.anim) + " (component " +
                        std::to_string(u.component) + (u.current ? ", CreateAnimation)" : ", RegisterAnimSequence)");
            }
            svg_.Title(name + " of mesh " + std::to_string(r.index) + ", moved by " + uses);
        } else {
            svg_.Title(name + " of mesh " + std::to_string(r.index));
        }
        svg_.Raw("<path d=\"" + d + "\" fill=\"" + (animated ? MESH_ANIMATED_FILL : MESH_FILL) + "\" fill-opacity=\"" +
                 (animated ? "0.75" : "0.5") + "\"/>\n");
        // The ring goes round all of the group's triangles, including those that face away and
        // were left out of the fill, so it can reach beyond the filled shape.
        std::string ring = animated ? Hull(g) : "";
        if (!ring.empty()) svg_.Raw("<polygon " + Class("mesh-ring") + " points=\"" + ring + "\" fill=\"none\" stroke=\"" +
                               MESH_ANIMATED_EDGE + "\" stroke-width=\"1.4\" stroke-linejoin=\"round\"/>\n");
        svg_.Close("g");
    }

    // The convex hull of a group's corners in the view, as SVG points.
    std::string Hull(const MeshGroupRow &g) const {
        // A monotone-chain hull: the projected corners are sorted by x and then y, duplicates are
        // dropped, and one sweep in each direction keeps the corners that turn one way. Dropping
        // duplicates needs the sorted order, since unique only compares neighbours.
        std::vector<std::pair<double, double>> p;
        for (const Triangle &t : g.triangles)
            for (const VECTOR3 &c : t) p.push_back({U(c), V(c)});
        std::sort(p.begin(), p.end());
        p.erase(std::unique(p.begin(), p.end()), p.end());
        if (p.size() < 3) p.clear();  // no area to ring
        auto turn = [](const std::pair<double, double> &o, const std::pair<double, double> &a,
                       const std::pair<double, double> &b) {
            return (a.first - o.first) * (b.second - o.second) - (a.second - o.second) * (b.first - o.first);
        };
        // Each point is pushed at most once per sweep, so twice the number of points is room
        // enough.
        std::vector<std::pair<double, double>> h(2 * p.size());
        // Points held in h so far; popping is just lowering k. A turn of zero or less pops the
        // middle point, so points inside the hull or on a straight edge do not survive. For the
        // corners of a 2 by 2 square and its centre (1,1), the first sweep leaves (0,0), (2,0),
        // (2,2), and the centre is popped when (2,0) arrives.
        size_t k = 0;
        for (size_t i = 0; i < p.size(); i++) {  // lower chain, then upper
            while (k >= 2 && turn(h[k - 2], h[k - 1], p[i]) <= 0) k--;
            h[k++] = p[i];
        }
        // The way back starts at the last point but one, since the last already ends the lower
        // chain. Here low is that chain's length plus one, which stops the second sweep from
        // popping any of it. For no points i starts at 0 and the body is skipped.
        for (size_t i = p.size() ? p.size() - 1 : 0, low = k + 1; i-- > 0;) {
            while (k >= low && turn(h[k - 2], h[k - 1], p[i]) <= 0) k--;
            h[k++] = p[i];
        }
        // The second sweep ends on the point that the first began with; the polygon closes by
        // itself, so that repeat is cut off.
        h.resize(k > 1 ? k - 1 : k);
        std::string points;
        for (const auto &q : h) points += (points.empty() ? "" : " ") + Px(q.first) + "," + Px(q.second);
        return points;
    }

    // How near the viewer of the view being drawn a point is.
    double Depth(const VECTOR3 &p) const { return p.data[view_->toward]; }

    void TouchdownArea() {
        const auto &td = m_.vessel.touchdown;
        // Fewer than three points span no area, so nothing is filled; the points themselves still
        // get their crosses from Markers.
        if (td.size() < 3) return;
        std::string points;
        // Only the first three touchdown points form the triangle. Further ones are marked and
        // numbered by TouchdownPoint but do not change this shape.
        for (size_t i = 0; i < 3; i++) points += (i ? " " : "") + Px(U(td[i].pos)) + "," + Px(V(td[i].pos));
        svg_.Raw("<polygon " + Class("touchdown") + " points=\"" + points +
                 "\" fill=\"#d9c25a\" fill-opacity=\"0.3\" stroke=\"#8a7a20\" stroke-width=\"1.2\"/>\n");
    }

    // Touchdown points, ports, attachment points, stream origins and lamps, the farthest first.
    void Markers() {
        enum Kind { TOUCHDOWN, PORT, ATTACHMENT, STREAM, LAMP, AIRFOIL, SURFACE };
        // A handle for sorting unlike parts in one list. The index is only meaningful together
        // with the kind, as it points into a different array for each; the airfoils, for one, are
        // in the vessel state and the lamps in the model.
        struct Part {
            double depth;
            Kind kind;
            size_t index;
        };
        std::vector<Part> parts;
        const vbench::VesselState &s = m_.vessel;
        for (size_t i = 0; i < s.touchdown.size(); i++) parts.push_back({Depth(s.touchdown[i].pos), TOUCHDOWN, i});
        for (size_t i = 0; i < s.ports.size(); i++) parts.push_back({Depth(s.ports[i].pos), PORT, i});
        for (size_t i = 0; i < s.attachments.size(); i++) parts.push_back({Depth(s.attachments[i].pos), ATTACHMENT, i});
        for (size_t i = 0; i < m_.streams.size(); i++) parts.push_back({Depth(m_.streams[i].stream.pos), STREAM, i});
        for (size_t i = 0; i < m_.lamps.size(); i++) parts.push_back({Depth(m_.lamps[i].exhaust.pos), LAMP, i});
        for (size_t i = 0; i < s.airfoils.size(); i++) parts.push_back({Depth(s.airfoils[i].ref), AIRFOIL, i});
        for (size_t i = 0; i < s.control_surfaces.size(); i++)
            parts.push_back({Depth(s.control_surfaces[i].ref), SURFACE, i});
        // A greater depth value is nearer the viewer and so is painted later. Parts at equal depth
        // keep the order in which they were pushed, which makes the output the same from run to
        // run: a lamp on a touchdown point is drawn over it.
        std::stable_sort(parts.begin(), parts.end(), [](const Part &a, const Part &b) { return a.depth < b.depth; });
        for (const Part &p : parts) switch (p.kind) {
            case TOUCHDOWN: TouchdownPoint(p.index); break;
            case PORT: Port(p.index); break;
            case ATTACHMENT: AttachmentPoint(p.index); break;
            case STREAM: Stream(m_.streams[p.index]); break;
            case LAMP: Lamp(m_.lamps[p.index]); break;
            case AIRFOIL: Airfoil(s.airfoils[p.index]); break;
            case SURFACE: Surface(s.control_surfaces[p.index]); break;
            }
    }

    // An airfoil's or a control surface's reference point, in a square of its area to scale
    // (at least a few pixels across, so that a small one shows).
    void AreaMark(const VECTOR3 &ref, double area, const char *cls, const std::string &title, const std::string &label,
                  const char *stroke) {
        double u = U(ref), v = V(ref);
        // Half the side of the square in px: 16 m2 at 10 px/m gives 4 * 10 / 2 = 20. At 0.5 px/m
        // it would be 1 and is raised to 4.
        double half = std::max(4.0, std::sqrt(std::max(area, 0.0)) * scale_ / 2);
        svg_.Open("g " + Class(cls));
        svg_.Title(title);
        svg_.Rect(u - half, v - half, 2 * half, 2 * half,
                  std::string("fill=\"#7fa7d9\" fill-opacity=\"0.15\" stroke=\"") + stroke + "\" stroke-width=\"1.2\"");
        svg_.Line(u - 3, v, u + 3, v, std::string("stroke=\"") + stroke + "\" stroke-width=\"1.4\"");
        svg_.Line(u, v - 3, u, v + 3, std::string("stroke=\"") + stroke + "\" stroke-width=\"1.4\"");
        svg_.Close("g");
        // Only the cross at the centre is reserved, not the whole square, so that labels can stand
        // inside a large wing area.
        Occupy(u, v, 4);
        LabelLater(u, v, label);
    }

    void Airfoil(const vbench::Airfoil &a) {
        AreaMark(a.ref, a.S, "airfoil",
                 Ref("airfoil", a.number) + " at " + Vec(a.ref) + ", area " + Num(a.S) + " m2, chord " + Num(a.c) + " m",
                 Ref("airfoil", a.number), "#2a5d9c");
    }

    void Surface(const vbench::ControlSurface &c) {
        AreaMark(c.ref, c.area, "control-surface",
                 Ref("ctrlsurf", c.number) + " at " + Vec(c.ref) + ", area " + Num(c.area) + " m2, dCl " + Num(c.dcl),
                 Ref("ctrlsurf", c.number), "#7a3d9c");
    }

    void TouchdownPoint(size_t i) {
        const VECTOR3 &p = m_.vessel.touchdown[i].pos;
        double u = U(p), v = V(p);
        svg_.Open("g " + Class("touchdown-point"));
        // Touchdown points are numbered from 1 in the title and the label, while docking ports and
        // attachment points are numbered from 0.
        svg_.Title("touchdown point " + std::to_string(i + 1) + " at " + Vec(p));
        svg_.Line(u - 4, v - 4, u + 4, v + 4, "stroke=\"#6b5d10\" stroke-width=\"1.6\"");
        svg_.Line(u - 4, v + 4, u + 4, v - 4, "stroke=\"#6b5d10\" stroke-width=\"1.6\"");
        svg_.Close("g");
        Occupy(u, v, 4);
        LabelLater(u, v, std::to_string(i + 1));
    }

    // An arrow of `len` px from (u, v) along the view's projection of dir, or the symbol of
    // a direction into (cross) or out of (dot) the page.
    void Arrow(double u, double v, const VECTOR3 &dir, double len, const char *colour, double width) {
        double n = std::sqrt(dir.x * dir.x + dir.y * dir.y + dir.z * dir.z);
        // A zero direction then gives a flat length of 0 and takes the end-on branch below, so
        // nothing is divided by zero.
        if (!(n > 0)) n = 1;
        double du = view_->sign * dir.data[view_->across] / n, dv = -dir.data[view_->up] / n;
        double flat = std::sqrt(du * du + dv * dv);
        std::string stroke = std::string("stroke=\"") + colour + "\" stroke-width=\"" + Px(width) + "\"";
        // 0.2 corresponds to about 11.5 degrees from the line of sight. In the plan, (0.1, 0.99,
        // 0) has a flat length of about 0.1 and becomes a dot, since its y is positive. The branch
        // also protects the divisions by flat that follow.
        if (flat < END_ON) {
            Occupy(u, v, 5);
            svg_.Circle(u, v, 5, "fill=\"none\" " + stroke);
            if (dir.data[view_->toward] > 0) {
                svg_.Circle(u, v, 1.6, std::string("fill=\"") + colour + "\"");
            } else {
                svg_.Line(u - 3.5, v - 3.5, u + 3.5, v + 3.5, stroke);
                svg_.Line(u - 3.5, v + 3.5, u + 3.5, v - 3.5, stroke);
            }
            return;
        }
        // The arrow is foreshortened like the direction itself: the port arrow of 22 px along
        // (0.6, 0.8, 0) is 13.2 px long in the plan. The unit vector (eu, ev) is normalised in the
        // page, so the head keeps its size whatever the tilt.
        double l = len * flat, eu = du / flat, ev = dv / flat;
        double tu = u + eu * l, tv = v + ev * l;
        double bu = tu - eu * ARROW_HEAD, bv = tv - ev * ARROW_HEAD;
        // Reserves five small squares along the arrow from its foot to its tip. One box around a
        // slanted arrow would block a lot of free ground beside it.
        for (double k = 0; k <= 1.0001; k += 0.25) Occupy(u + (tu - u) * k, v + (tv - v) * k, 3);
        // The shaft stops at the base of the head, so that its rounded end does not show beyond
        // the tip.
        svg_.Line(u, v, bu, bv, stroke + " stroke-linecap=\"round\"");
        double hw = ARROW_HEAD / 2;
        // The two base corners lie half a head length to either side of the shaft, along (-ev,
        // eu), which is the page direction turned by a right angle.
        svg_.Raw("<polygon points=\"" + Px(tu) + "," + Px(tv) + " " + Px(bu - ev * hw) + "," + Px(bv + eu * hw) + " " +
                 Px(bu + ev * hw) + "," + Px(bv - eu * hw) + "\" fill=\"" + colour + "\"/>\n");
    }

    void Port(size_t p) {
        const vbench::DockPort &d = m_.vessel.ports[p];
        double u = U(d.pos), v = V(d.pos);
        svg_.Open("g " + Class("port"));
        svg_.Title("docking port " + std::to_string(p) + " at " + Vec(d.pos) + ", approach " + Vec(d.dir) +
                   ", alignment " + Vec(d.rot));
        svg_.Circle(u, v, PORT_RADIUS, "fill=\"none\" stroke=\"" + std::string(INK) + "\" stroke-width=\"1.8\"");
        Arrow(u, v, d.dir, PORT_ARROW, INK, 1.4);
        svg_.Close("g");
        Occupy(u, v, PORT_RADIUS);
        // Queued at the front, ahead of the labels of touchdown points and airfoils, so that in a
        // crowded view a port keeps its name before they do.
        LabelLater(u, v, "port " + std::to_string(p), true);
    }

    // A diamond at the point, an arrow along its direction.
    void AttachmentPoint(size_t i) {
        const vbench::Attachment &a = m_.vessel.attachments[i];
        double u = U(a.pos), v = V(a.pos);
        const std::string kind = a.toparent ? "to its parent" : "for a child";
        svg_.Open("g " + Class("attachment"));
        svg_.Title("attachment point " + std::to_string(i) + " (" + kind + ", id \"" + a.id + "\") at " + Vec(a.pos) +
                   ", direction " + Vec(a.dir) + ", rotation " + Vec(a.rot));
        svg_.Raw("<polygon points=\"" + Px(u) + "," + Px(v - PORT_RADIUS) + " " + Px(u + PORT_RADIUS) + "," + Px(v) + " " +
                 Px(u) + "," + Px(v + PORT_RADIUS) + " " + Px(u - PORT_RADIUS) + "," + Px(v) +
                 "\" fill=\"none\" stroke=\"" + std::string(INK) + "\" stroke-width=\"1.8\"/>\n");
        Arrow(u, v, a.dir, PORT_ARROW, INK, 1.4);
        svg_.Close("g");
        Occupy(u, v, PORT_RADIUS);
        LabelLater(u, v, "attachment " + std::to_string(i), true);
    }

    // The thrust arrows, the farthest first; of those from one point the longest first, so
    // that one under a shorter one (a retro engine under a translation thruster at the
    // centre) shows past its end.
    void Thrusters() {
        // Pointers into the model's own rows, so sorting moves no row data; the model is not
        // changed while they are in use.
        std::vector<const ThrusterRow *> arrows;
        for (const ThrusterRow &t : m_.thrusters)
            if (t.kind != ThrusterKind::None) arrows.push_back(&t);  // lamp and contrail slots show as their lamps and streams
        std::stable_sort(arrows.begin(), arrows.end(), [&](const ThrusterRow *a, const ThrusterRow *b) {
            double da = Depth(a->place.pos), db = Depth(b->place.pos);
            // The tie-break needs exactly equal depths, and comparing ratings serves as comparing
            // lengths because ArrowLength never falls as the rating rises. Two thrusters at the
            // centre with 1e5 N and 1e3 N are drawn as 32 px first and then 16 px over it.
            return da != db ? da < db : a->thruster.max0 > b->thruster.max0;
        });
        for (const ThrusterRow *t : arrows) {
            const char *kind = ThrusterKindName(t->kind);
            svg_.Open("g " + Class(std::string("thruster thruster-") + kind));
            svg_.Title(Ref("thruster", t->index) + " (" + t->groups + "), " + Num(t->thruster.max0) + " N, at " +
                       Vec(t->place.pos) + " toward " + Vec(t->place.dir));
            Arrow(U(t->place.pos), V(t->place.pos), t->place.dir, ArrowLength(t->thruster.max0), KindColour(t->kind), 2);
            svg_.Close("g");
        }
    }

    void Stream(const StreamRow &st) {
        // The exact label "contrails" selects the diamond; streams with any other label get the
        // exhaust square and class. The legend draws the same two shapes, so a change here has to
        // be made there too.
        bool contrail = st.label == "contrails";
        double u = U(st.stream.pos), v = V(st.stream.pos);
        svg_.Open("g " + Class(contrail ? "stream stream-contrails" : "stream stream-exhaust"));
        svg_.Title(Ref("stream", st.index) + " (" + st.label + ") from " + Vec(st.stream.pos));
        if (contrail)
            svg_.Raw("<polygon points=\"" + Px(u) + "," + Px(v - 5) + " " + Px(u + 5) + "," + Px(v) + " " + Px(u) + "," +
                     Px(v + 5) + " " + Px(u - 5) + "," + Px(v) + "\" fill=\"none\" stroke=\"#3d5a80\" stroke-width=\"1.3\"/>\n");
        else
            svg_.Rect(u - 3, v - 3, 6, 6, "fill=\"none\" stroke=\"#5c5c5c\" stroke-width=\"1\"");
        svg_.Close("g");
        // Streams and lamps reserve their ground but queue no label; their titles and the legend
        // tell what they are.
        Occupy(u, v, 5);
    }

    void Lamp(const FlameRow &l) {
        // The label becomes part of the class as it stands, so a lamp can be selected by its
        // colour name, as in "lamp-red".
        svg_.Open("g " + Class("lamp lamp-" + l.label));
        svg_.Title("lamp (flame " + std::to_string(l.index) + "), " + l.label + ", at " + Vec(l.exhaust.pos));
        svg_.Circle(U(l.exhaust.pos), V(l.exhaust.pos), LAMP_RADIUS,
                    std::string("fill=\"") + LampFill(l.label) + "\" stroke=\"" + INK + "\" stroke-width=\"1\"");
        svg_.Close("g");
        Occupy(U(l.exhaust.pos), V(l.exhaust.pos), LAMP_RADIUS + 1);
    }

    // ---------------------------------------------------------- legend and scale
    double Legend(double top) {
        // x is a cursor that moves along the row and y steps down by 24 px for each new row. The
        // text widths are estimates, a character count times SVG_CHAR_WIDTH, so the counts written
        // as numbers below have to be adjusted when their texts change.
        double y = top + 14, x = MARGIN;
        svg_.Open("g " + Class("legend"));
        svg_.Text(x, y + 4, "thrusters", "start", "font-weight=\"bold\"");
        x += 76;
        for (const KindStyle &k : KIND_STYLES) {
            svg_.Line(x, y, x + 16, y, std::string("stroke=\"") + k.colour + "\" stroke-width=\"2\"");
            svg_.Raw("<polygon points=\"" + Px(x + 22) + "," + Px(y) + " " + Px(x + 15) + "," + Px(y - 3.5) + " " +
                     Px(x + 15) + "," + Px(y + 3.5) + "\" fill=\"" + k.colour + "\"/>\n");
            svg_.Text(x + 27, y + 4, ThrusterKindName(k.kind));
            x += 34 + std::string(ThrusterKindName(k.kind)).size() * SVG_CHAR_WIDTH;
        }
        svg_.Circle(x + 5, y, 5, "fill=\"none\" stroke=\"#555555\"");
        svg_.Circle(x + 5, y, 1.6, "fill=\"#555555\"");
        svg_.Text(x + 14, y + 4, "toward you");
        x += 14 + 10 * SVG_CHAR_WIDTH + 8;
        svg_.Circle(x + 5, y, 5, "fill=\"none\" stroke=\"#555555\"");
        svg_.Line(x + 1.5, y - 3.5, x + 8.5, y + 3.5, "stroke=\"#555555\"");
        svg_.Line(x + 1.5, y + 3.5, x + 8.5, y - 3.5, "stroke=\"#555555\"");
        svg_.Text(x + 14, y + 4, "away");

        y += 24;
        x = MARGIN;
        svg_.Text(x, y + 4, "rating", "start", "font-weight=\"bold\"");
        x += 76;
        svg_.Text(x, y + 4, "arrow length, log scale:");
        x += 25 * SVG_CHAR_WIDTH;
        // Sample arrows of 16, 32 and 48 px. They come from ArrowLength itself, so the key follows
        // a change to the scale.
        for (double r : {1e3, 1e5, 1e7}) {
            double len = ArrowLength(r);
            svg_.Line(x, y, x + len - ARROW_HEAD, y, "stroke=\"#555555\" stroke-width=\"2\"");
            svg_.Raw("<polygon points=\"" + Px(x + len) + "," + Px(y) + " " + Px(x + len - ARROW_HEAD) + "," + Px(y - 3.5) +
                     " " + Px(x + len - ARROW_HEAD) + "," + Px(y + 3.5) + "\" fill=\"#555555\"/>\n");
            std::string label = r >= 1e6 ? Num(r / 1e6) + " MN" : Num(r / 1e3) + " kN";
            svg_.Text(x + len + 5, y + 4, label);
            x += len + 5 + label.size() * SVG_CHAR_WIDTH + 16;
        }

        y += 24;
        x = MARGIN;
        svg_.Text(x, y + 4, "lamps", "start", "font-weight=\"bold\"");
        x += 76;
        // Only the colours that the vessel's lamps have are listed, so a craft without lamps gets
        // the heading alone, followed by the stream symbols.
        for (const std::string &c : LampColours()) {
            svg_.Circle(x + 4, y, LAMP_RADIUS, std::string("fill=\"") + LampFill(c) + "\" stroke=\"" + INK + "\"");
            svg_.Text(x + 13, y + 4, c);
            x += 13 + c.size() * SVG_CHAR_WIDTH + 12;
        }
        x += 8;
        svg_.Raw("<polygon points=\"" + Px(x + 5) + "," + Px(y - 5) + " " + Px(x + 10) + "," + Px(y) + " " + Px(x + 5) + "," +
                 Px(y + 5) + " " + Px(x) + "," + Px(y) + "\" fill=\"none\" stroke=\"#3d5a80\" stroke-width=\"1.3\"/>\n");
        svg_.Text(x + 15, y + 4, "contrail origin");
        x += 15 + 15 * SVG_CHAR_WIDTH + 12;
        svg_.Rect(x + 2, y - 3, 6, 6, "fill=\"none\" stroke=\"#5c5c5c\"");
        svg_.Text(x + 14, y + 4, "exhaust stream origin");

        // The mesh row appears only if there is a group to explain, and its second entry only if
        // one of the groups is animated.
        if (HasMesh()) {
            y += 24;
            x = MARGIN;
            svg_.Text(x, y + 4, "mesh", "start", "font-weight=\"bold\"");
            x += 76;
            svg_.Rect(x, y - 5, 14, 10, std::string("fill=\"") + MESH_FILL + "\" fill-opacity=\"0.5\"");
            svg_.Text(x + 20, y + 4, "its groups, the faces toward you");
            x += 20 + 32 * SVG_CHAR_WIDTH + 12;
            if (HasMesh(true)) {
                svg_.Rect(x, y - 5, 14, 10, std::string("fill=\"") + MESH_ANIMATED_FILL + "\" fill-opacity=\"0.75\" stroke=\"" +
                                                MESH_ANIMATED_EDGE + "\" stroke-width=\"1.4\"");
                svg_.Text(x + 20, y + 4, "a group an animation moves, as set up");
            }
        }

        y += 24;
        x = MARGIN;
        svg_.Text(x, y + 4, "other", "start", "font-weight=\"bold\"");
        x += 76;
        svg_.Circle(x + 6, y, PORT_RADIUS, "fill=\"none\" stroke=\"" + std::string(INK) + "\" stroke-width=\"1.8\"");
        svg_.Text(x + 17, y + 4, "docking port, arrow: approach direction");
        x += 17 + 40 * SVG_CHAR_WIDTH + 12;
        svg_.Raw("<polygon points=\"" + Px(x) + "," + Px(y + 5) + " " + Px(x + 14) + "," + Px(y + 5) + " " + Px(x + 7) + "," +
                 Px(y - 6) + "\" fill=\"#d9c25a\" fill-opacity=\"0.3\" stroke=\"#8a7a20\" stroke-width=\"1.2\"/>\n");
        svg_.Text(x + 20, y + 4, "touchdown points");
        x += 20 + 16 * SVG_CHAR_WIDTH + 20;
        if (!m_.vessel.attachments.empty()) {
            const double r = PORT_RADIUS;
            svg_.Raw("<polygon points=\"" + Px(x + 6) + "," + Px(y - r) + " " + Px(x + 6 + r) + "," + Px(y) + " " +
                     Px(x + 6) + "," + Px(y + r) + " " + Px(x + 6 - r) + "," + Px(y) + "\" fill=\"none\" stroke=\"" +
                     std::string(INK) + "\" stroke-width=\"1.8\"/>\n");
            svg_.Text(x + 17, y + 4, "attachment point, arrow: its direction");
            x += 17 + 38 * SVG_CHAR_WIDTH + 20;
        }
        if (!m_.vessel.airfoils.empty() || !m_.vessel.control_surfaces.empty()) {
            svg_.Rect(x, y - 5, 10, 10, "fill=\"#7fa7d9\" fill-opacity=\"0.15\" stroke=\"#2a5d9c\" stroke-width=\"1.2\"");
            svg_.Text(x + 16, y + 4, "airfoil, control surface: its area");
            x += 16 + 33 * SVG_CHAR_WIDTH + 20;
        }

        // the scale bar, to the right of the last row, or below it where the row is full
        double metres = NiceStep(140 / scale_);
        // The bar's length follows from the rounded number of metres, not from the 140 px aimed
        // at, so it is true to the views whatever NiceStep returns.
        double len = metres * scale_;
        const std::string scale_text = Num(metres) + " m, every view";
        // Compares the estimated end of the bar and its text with the right margin at 870 px. The
        // wrapped bar starts at the column where the entries of the other rows begin.
        if (x + len + 6 + scale_text.size() * SVG_CHAR_WIDTH > PAGE_WIDTH - MARGIN) {
            y += 24;
            x = MARGIN + 76;
        }
        svg_.Open("g " + Class("scale-bar"));
        svg_.Line(x, y, x + len, y, "stroke=\"" + std::string(INK) + "\" stroke-width=\"3\"");
        svg_.Line(x, y - 5, x, y + 5, "stroke=\"" + std::string(INK) + "\" stroke-width=\"1.5\"");
        svg_.Line(x + len, y - 5, x + len, y + 5, "stroke=\"" + std::string(INK) + "\" stroke-width=\"1.5\"");
        svg_.Text(x + len + 6, y + 4, scale_text);
        svg_.Close("g");
        svg_.Close("g");
        return y + 10;
    }

    // Whether a mesh group is drawn; with `animated`, one that an animation moves.
    bool HasMesh(bool animated = false) const {
        // The default argument accepts any group at all; with true, a group without moves is
        // passed over and the search goes on.
        for (const MeshRow &r : m_.meshes)
            for (const MeshGroupRow &g : r.groups)
                if (!animated || !g.moved_by.empty()) return true;
        return false;
    }

    // The distinct lamp labels in order of first appearance, which keeps the legend in the order
    // of the model.
    std::vector<std::string> LampColours() const {
        std::vector<std::string> colours;
        for (const FlameRow &l : m_.lamps)
            if (std::find(colours.begin(), colours.end(), l.label) == colours.end()) colours.push_back(l.label);
        return colours;
    }

    // ---------------------------------------------------------- lift
    // The scale of a lift chart, with half a step of room below and above its curves.
    struct LiftScale {
        // Plot origin at the top left, then the value range and the grid step, all in units of the
        // lift coefficient except x0 and y0.
        double x0, y0, lo, hi, step;
        // -180 degrees falls on the left edge, 180 on the right edge and 0 in the middle, at 82 +
        // 394 = 476 px.
        double X(double deg) const { return x0 + (deg + 180) / 360 * CHART_WIDTH; }
        // hi is at the top because page y grows downward. The range must not be empty, which
        // ScaleFor sees to.
        double Y(double cl) const { return y0 + (hi - cl) / (hi - lo) * LIFT_HEIGHT; }
    };

    static LiftScale ScaleFor(double top, double lo, double hi) {
        // Aims at about four steps across the range of the curves. A curve that is zero throughout
        // has no range, and a step that is not positive is replaced by 0.1, giving limits of -0.1
        // and 0.1 in place of a division by zero.
        double step = NiceStep((hi - lo) / 4);
        if (!(step > 0)) step = 0.1;
        // Both limits are whole multiples of the step, so zero falls on a grid line. With a step
        // of 0.5, values from -0.5 to 1.5 give floor(-1.5) * 0.5 = -1 and ceil(3.5) * 0.5 = 2.
        return {CHART_LEFT, top + 14, std::floor(lo / step - 0.5) * step, std::ceil(hi / step + 0.5) * step, step};
    }

    // The chart's frame, its grid and its axes' labels.
    void LiftFrame(const LiftScale &k, const std::string &x_label, const char *y_label) {
        const double x0 = k.x0, y0 = k.y0, lo = k.lo, hi = k.hi, step = k.step;
        svg_.Rect(x0, y0, CHART_WIDTH, LIFT_HEIGHT, std::string("fill=\"#ffffff\" stroke=\"") + GRID + "\"");
        for (int deg = -180; deg <= 180; deg += 30) {
            svg_.Line(k.X(deg), y0, k.X(deg), y0 + LIFT_HEIGHT, std::string("stroke=\"") + GRID + "\" stroke-width=\"0.6\"");
            svg_.Text(k.X(deg), y0 + LIFT_HEIGHT + 15, std::to_string(deg), "middle");
        }
        // Each level is computed from its index rather than by repeated adding, and the half step
        // of tolerance keeps rounding from losing the top line.
        for (int i = 0; lo + i * step <= hi + step / 2; i++) {
            double cl = lo + i * step;
            // Rounding can leave the zero level at a tiny value other than 0. The test by half a
            // step finds it all the same, so that it gets the darker line and is printed as a
            // plain 0.
            bool zero = std::fabs(cl) < step / 2;
            svg_.Line(x0, k.Y(cl), x0 + CHART_WIDTH, k.Y(cl),
                      std::string("stroke=\"") + (zero ? "#777777" : GRID) + "\" stroke-width=\"" + (zero ? "1" : "0.6") + "\"");
            svg_.Text(x0 - 6, k.Y(cl) + 4, Approx(zero ? 0 : cl, 3), "end");
        }
        svg_.Text(x0 + CHART_WIDTH / 2, y0 + LIFT_HEIGHT + 32, x_label, "middle");
        svg_.Text(MARGIN, y0 + 12, y_label, "start", "font-style=\"italic\"");
    }

    // The simulator asks the airfoils for their coefficients when a vessel has any, and the
    // lift function only when it has none.
    double LiftChart(double top) {
        if (!m_.airfoil_curves.empty()) return AirfoilChart(top);
        svg_.Text(MARGIN, top, "lift coefficient against angle of attack", "start", "font-weight=\"bold\" font-size=\"14\"");
        if (!m_.has_lift) {
            svg_.Text(MARGIN, top + 22, "no lift function registered");
            return top + 26;
        }
        // Starting both ends at zero keeps the zero line in the chart even if every sample lies on
        // one side of it.
        double lo = 0, hi = 0;
        for (const LiftSample &l : m_.lift_curve) lo = std::min(lo, l.cl), hi = std::max(hi, l.cl);
        const LiftScale k = ScaleFor(top, lo, hi);
        const double x0 = k.x0, y0 = k.y0;
        auto X = [&](double deg) { return k.X(deg); };
        auto Y = [&](double cl) { return k.Y(cl); };
        svg_.Open("g " + Class("lift"));
        LiftFrame(k, "angle of attack [deg]", "CL");
        std::string points;
        for (const LiftSample &l : m_.lift_curve) points += (points.empty() ? "" : " ") + Px(X(l.aoa_deg)) + "," + Px(Y(l.cl));
        svg_.Raw("<polyline " + Class("lift-curve") + " points=\"" + points +
                 "\" fill=\"none\" stroke=\"#1f4e9c\" stroke-width=\"2\" stroke-linejoin=\"round\"/>\n");
        LabelSpace labels;
        // Wider than the plot by 8 px on either side, which gives labels next to the corners at
        // the chart's edges some room.
        LabelSpace::Area bounds{x0 - 8, y0, x0 + CHART_WIDTH + 8, y0 + LIFT_HEIGHT};
        // Blocks a small box at every sample, so that a label is kept off the curve, not only off
        // its corners.
        for (const LiftSample &l : m_.lift_curve) labels.Reserve({X(l.aoa_deg) - 1, Y(l.cl) - 2, X(l.aoa_deg) + 1, Y(l.cl) + 2});
        std::string listed;
        // A pass of its own before the labels: all the corner circles have to be reserved first,
        // or the label of one corner could cover the circle of the next.
        for (const LiftSample &c : m_.lift_corners) {
            std::string text = Approx(c.aoa_deg, 6) + "\xC2\xB0, " + Approx(c.cl, 4);
            svg_.Open("g " + Class("lift-corner"));
            svg_.Title("corner at " + Approx(c.aoa_deg, 6) + " deg: CL " + Approx(c.cl, 4));
            svg_.Circle(X(c.aoa_deg), Y(c.cl), 3.5, "fill=\"#ffffff\" stroke=\"#1f4e9c\" stroke-width=\"1.5\"");
            svg_.Close("g");
            labels.Reserve({X(c.aoa_deg) - 4, Y(c.cl) - 4, X(c.aoa_deg) + 4, Y(c.cl) + 4});
            listed += (listed.empty() ? "" : "   ") + std::string("(") + text + ")";
        }
        // the corners' own labels where there is room; all of them in the line below
        for (const LiftSample &c : m_.lift_corners) {
            std::string text = Approx(c.aoa_deg, 6) + "\xC2\xB0";
            double x = X(c.aoa_deg), y = Y(c.cl);
            const double dx[] = {0, 0, -7, 7, 0, 0, 0, 0}, dy[] = {-9, 17, 4, 4, -22, 30, -35, 43};
            for (int i = 0; i < 8; i++) {
                // A label to the side grows away from its corner. One straight above or below is
                // centred, except at -180 and 180 degrees, where it grows inward so that it does
                // not hang over the edge of the chart.
                const char *anchor = dx[i] < 0 ? "end" : dx[i] > 0 ? "start" : c.aoa_deg <= -180 ? "start" : c.aoa_deg >= 180 ? "end" : "middle";
                LabelSpace::Area a = LabelSpace::Box(x + dx[i], y + dy[i], text, anchor);
                // The first accepted place wins. A corner with no free place among the eight goes
                // unlabelled here, but its angle and CL are in its title and in the listed line.
                if (labels.Take(a, bounds)) {
                    svg_.Text(x + dx[i], y + dy[i], text, anchor, "font-size=\"11\" fill=\"#1f4e9c\"");
                    break;
                }
            }
        }
        svg_.Close("g");
        double y = y0 + LIFT_HEIGHT + 52;
        svg_.Text(MARGIN, y, "corners (angle, CL):", "start", "font-weight=\"bold\"");
        svg_.Text(MARGIN + 140, y, listed);
        return y;
    }

    // One line per airfoil: cl of a vertical one against the angle of attack, solid, of a
    // horizontal one against sideslip, dashed; a point without a number for cl breaks its line.
    double AirfoilChart(double top) {
        static const char *const COLOURS[] = {"#1f4e9c", "#d95f02", "#1b9e77", "#7570b3",
                                              "#e7298a", "#66a61e", "#a6761d", "#555555"};
        const std::vector<AirfoilCurve> &curves = m_.airfoil_curves;
        bool vertical = false, horizontal = false;
        double lo = 0, hi = 0;
        for (const AirfoilCurve &c : curves) {
            (c.sideslip ? horizontal : vertical) = true;
            // Points without a finite value are kept out of the range, as an infinite one would
            // leave no usable scale for the others.
            for (const AirfoilSample &p : c.curve)
                if (std::isfinite(p.c[0])) lo = std::min(lo, p.c[0]), hi = std::max(hi, p.c[0]);
        }
        const std::string against = vertical && horizontal ? "angle of attack or sideslip"
                                    : horizontal           ? "sideslip"
                                                           : "angle of attack";
        svg_.Text(MARGIN, top, "lift coefficient of each airfoil against " + against, "start",
                  "font-weight=\"bold\" font-size=\"14\"");
        const LiftScale k = ScaleFor(top, lo, hi);
        svg_.Open("g " + Class("lift"));
        LiftFrame(k, against + " [deg]", "cl");
        LabelSpace labels;
        LabelSpace::Area bounds{k.x0 + 2, k.y0 + 2, k.x0 + CHART_WIDTH - 2, k.y0 + LIFT_HEIGHT - 2};
        std::vector<std::vector<std::pair<double, double>>> lines(curves.size());
        // Every curve is reserved before the first label is placed; otherwise the number of an
        // early airfoil could sit on a curve drawn after it.
        for (size_t i = 0; i < curves.size(); i++)
            for (const AirfoilSample &p : curves[i].curve)
                if (std::isfinite(p.c[0])) {
                    double x = k.X(p.angle_deg), y = k.Y(p.c[0]);
                    labels.Reserve({x - 1, y - 2, x + 1, y + 2});
                }
        for (size_t i = 0; i < curves.size(); i++) {
            const AirfoilCurve &c = curves[i];
            // The colours start over after eight airfoils. The key below the chart uses the same
            // expression, and the two must stay alike for the colours to match.
            const std::string colour = COLOURS[i % (sizeof COLOURS / sizeof *COLOURS)];
            const std::string name = AirfoilName(c);
            svg_.Open("g " + Class(std::string("airfoil-curve airfoil-curve-") + (c.sideslip ? "horizontal" : "vertical")));
            svg_.Title(name);
            std::string points;
            // Writes the run of points gathered so far as one polyline and starts a new one. It is
            // called at each gap and once after the last point; with no points gathered, as
            // between two gaps in a row, it writes nothing.
            auto flush = [&] {
                if (!points.empty())
                    svg_.Raw("<polyline points=\"" + points + "\" fill=\"none\" stroke=\"" + colour +
                             "\" stroke-width=\"2\" stroke-linejoin=\"round\"" +
                             (c.sideslip ? " stroke-dasharray=\"7 4\"" : "") + "/>\n");
                points.clear();
            };
            for (const AirfoilSample &p : c.curve) {
                if (!std::isfinite(p.c[0])) {
                    flush();
                    continue;
                }
                points += (points.empty() ? "" : " ") + Px(k.X(p.angle_deg)) + "," + Px(k.Y(p.c[0]));
            }
            flush();
            // its number at a point of its line where the label is clear of every line
            const std::string label = std::to_string(c.number + 1);
            const double dx[] = {0, 0, -8, 8, -14, 14}, dy[] = {-8, 16, -8, 16, 4, 4};
            bool placed = false;
            // The starting points are spread along the angle axis so that the numbers do not crowd
            // together: with two curves of 361 samples they are 120 and 240. From there the search
            // jumps 37 samples at a time and wraps round, so it soon leaves a crowded stretch, and
            // it reaches every sample unless their count is a multiple of 37. An empty curve skips
            // the body, and with it the modulo by zero.
            for (size_t j = c.curve.size() * (i + 1) / (curves.size() + 1), n = 0; n < c.curve.size() && !placed; n++) {
                const AirfoilSample &p = c.curve[(j + n * 37) % c.curve.size()];
                if (!std::isfinite(p.c[0])) continue;
                for (int d = 0; d < 6 && !placed; d++) {
                    double x = k.X(p.angle_deg) + dx[d], y = k.Y(p.c[0]) + dy[d];
                    // A refused place leads on to the next of the six offsets, then to the next
                    // sample. If all are refused the curve carries no number, and its colour in
                    // the key below still identifies it.
                    if (!labels.Take(LabelSpace::Box(x, y, label, "middle"), bounds)) continue;
                    svg_.Text(x, y, label, "middle", "font-size=\"11\" font-weight=\"bold\" fill=\"" + colour + "\"");
                    placed = true;
                }
            }
            svg_.Close("g");
        }
        svg_.Close("g");
        double y = k.y0 + LIFT_HEIGHT + 52;
        svg_.Text(MARGIN, y, "at Mach " + Approx(AIRFOIL_SAMPLE_MACH) + " (" + Approx(m_.airfoil_speed, 4) +
                                 " m/s in sea-level air), each airfoil at the Reynolds number of its chord");
        for (size_t i = 0; i < curves.size(); i++) {
            const AirfoilCurve &c = curves[i];
            const std::string colour = COLOURS[i % (sizeof COLOURS / sizeof *COLOURS)];
            y += 18;
            svg_.Line(MARGIN, y - 4, MARGIN + 28, y - 4, "stroke=\"" + colour + "\" stroke-width=\"2\"" +
                                                              (c.sideslip ? " stroke-dasharray=\"7 4\"" : ""));
            svg_.Text(MARGIN + 36, y, AirfoilName(c) + ", Reynolds number " + Approx(c.reynolds, 4));
            // The warning takes a row of its own: y += 16 inside the call moves the text down and
            // leaves y there, so the entries after it and the returned height follow.
            if (c.skipped)
                svg_.Text(MARGIN + 36, y += 16,
                          std::to_string(c.skipped) + " of " + std::to_string(c.curve.size()) +
                              " points left out: its function gives no number for cl there (unwritten or NaN)",
                          "start", "fill=\"#b00020\"");
        }
        return y;
    }

    // The name used for both the curve's title and its key entry. Sideslip is tested first; the
    // word "vertical" is added only for LIFT_VERTICAL, and any other alignment is named by its
    // angle alone.
    static std::string AirfoilName(const AirfoilCurve &c) {
        return Ref("airfoil", c.number) + (c.sideslip ? " horizontal, against sideslip"
                                                      : c.align == LIFT_VERTICAL ? " vertical, against angle of attack"
                                                                                 : " against angle of attack");
    }

    // ---------------------------------------------------------- strobes
    double StrobeChart(double top) {
        const StrobeCycle &c = m_.strobes;
        std::string title = c.steady ? "strobe schedule: lamps lit on each frame of one " + std::to_string(c.lit.size()) +
                                           "-frame cycle"
                                     : "strobe lamps on each of the first " + std::to_string(c.lit.size()) +
                                           " frames: they do not repeat";
        svg_.Text(MARGIN, top, c.colours.empty() ? std::string("strobe schedule") : title, "start",
                  "font-weight=\"bold\" font-size=\"14\"");
        // Besides writing the note, this return guards the division of the width by the number of
        // frames below.
        if (c.colours.empty() || c.lit.empty()) {
            svg_.Text(MARGIN, top + 22, "no lamps");
            return top + 26;
        }
        size_t n = c.lit.size();
        double x0 = MARGIN + STROBE_LABEL_WIDTH, width = PAGE_WIDTH - MARGIN - x0;
        // The plot has 788 px. 40 frames could have 19.7 px each and are held to 14, while 100
        // frames shrink to 7.88 px so that the whole cycle stays on the page.
        double cell = std::min(14.0, width / n);
        double y0 = top + 14;
        svg_.Open("g " + Class("strobes"));
        for (size_t r = 0; r < c.colours.size(); r++) {
            double y = y0 + r * STROBE_ROW;
            svg_.Text(x0 - 8, y + STROBE_ROW / 2 + 4, c.colours[r], "end");
            svg_.Rect(x0, y + 1, cell * n, STROBE_ROW - 2, "fill=\"#dfe2e7\"");
            for (size_t f = 0; f < n; f++) {
                // A frame holds the list of colours lit in it. Unlit cells write nothing and show
                // the grey bar beneath, so the elements of class strobe-lit are exactly the lit
                // cells.
                if (std::find(c.lit[f].begin(), c.lit[f].end(), c.colours[r]) == c.lit[f].end()) continue;
                svg_.Open("g " + Class("strobe-lit strobe-" + c.colours[r]));
                svg_.Title("frame " + std::to_string(c.first_frame + (int)f) + ": " + c.colours[r] + " lit");
                svg_.Rect(x0 + f * cell, y + 1, cell, STROBE_ROW - 2,
                          std::string("fill=\"") + LampFill(c.colours[r]) + "\" stroke=\"" + INK + "\" stroke-width=\"0.8\"");
                svg_.Close("g");
            }
        }
        double bottom = y0 + c.colours.size() * STROBE_ROW;
        for (size_t f = 0; f < n; f++) {
            int frame = c.first_frame + (int)f;
            // A tick at the first frame and at each multiple of ten. The test is on the frame's
            // own number and not on its column, so with a first frame of 1 the ticks are at 1, 10,
            // 20 and so on.
            if (frame != c.first_frame && frame % 10 != 0) continue;
            double x = x0 + (f + 0.5) * cell;
            svg_.Line(x, bottom, x, bottom + 4, "stroke=\"#555555\"");
            svg_.Text(x, bottom + 16, std::to_string(frame), "middle");
        }
        svg_.Close("g");
        svg_.Text(x0, bottom + 34,
                  "frames after set-up, one vessel of the class; the lamps count frames, not seconds", "start",
                  "fill=\"#444444\"");
        return bottom + 34;
    }

    const InspectModel &m_;
    SvgDocument svg_;
    // Set by Views for all three panels and read again by Legend for the scale bar.
    double scale_ = 1;  // [px/m]
    // Points into VIEWS and is null until the first View call; U, V, Depth and Arrow use it
    // without a check.
    const ViewSpec *view_ = nullptr;
    double ox_ = 0, oy_ = 0;  // where the vessel's origin is in the view being drawn
    // The panel of the current view on the page, the limit within which Label may place text.
    LabelSpace::Area bounds_{};
    LabelSpace labels_;
    struct PendingLabel {
        double u, v;
        std::string text;
    };
    // Filled while the parts are drawn and emptied at the end of each view, so it is empty between
    // views.
    std::vector<PendingLabel> pending_;
};

}  // namespace

// The Drawing lives only for this call and returns the finished page as a string of its own, so
// the model is not needed afterwards.
std::string InspectSvg(const InspectModel &m) { return Drawing(m).Draw(); }

}  // namespace vbcli
