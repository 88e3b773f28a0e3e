/*
 * Turns the recorded steps of a run into one SVG page that stacks a block of chart lanes for each
 * drawn vessel story. FrameEnd keeps the latest time and settles the records after a frame; Svg
 * settles once more and hands the stories to a PlotDrawing, which lives just for that call.
 * Recorded columns become Series without repeats, a ValueAxis scales them, and StepLine draws
 * them. The drawing methods pass a y position down the page: each lane starts at the y it is given
 * and returns where the next one begins. X maps times with the one end_ for the whole page, so
 * equal times line up across lanes and vessels.
 */
#include "run_plot.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "svg_writer.h"
#include "text_table.h"
#include "vessel_parts.h"
#include "vessel_tracker.h"

namespace vbcli {

namespace {

// page, [px]
const double PAGE_WIDTH = 900;
const double MARGIN = 30;
// The strip from MARGIN to here holds the lane titles at its left and the axis labels,
// right-aligned to end 5 px before the chart.
const double CHART_LEFT = 190;
const double CHART_RIGHT = PAGE_WIDTH - MARGIN;
const double LANE_HEAD = 18;  // the series names above a lane
const double LEGEND_ROW = 14;  // a further row of them
const double LANE_HEIGHT = 52;
const double TANK_ROW = 30;  // a tank's own lane
const double LANE_GAP = 10;
const double FLASH_ROW = 11;
const double VESSEL_GAP = 36;

const size_t MAX_STORIES = 40;  // vessels drawn, counting those that ran alike once
const int MAX_TICKS = 12;       // on an axis

const char *SERIES_COLOURS[] = {"#1f77b4", "#d62728", "#2ca02c", "#9467bd", "#ff7f0e", "#8c564b"};
const char *GRID = "#c4c8cf";
const char *TICK_GRID = "#e8eaee";

// Colours go by position and wrap round: with six colours, series 6 gets the colour of series 0
// again. The legend and the lines must therefore index the same list.
const char *SeriesColour(size_t i) { return SERIES_COLOURS[i % (sizeof SERIES_COLOURS / sizeof *SERIES_COLOURS)]; }

// One line of a lane: a name and its value from each time on, every value another than the one before.
struct Series {
    std::string name;
    // Parallel: values[k] holds from times[k] until times[k + 1], and the last value until the end
    // of the run.
    std::vector<double> times, values;
};

// Reads column i of the steps and keeps an entry just where the value changes: 0, 0, 5, 5, 0 at
// times 0 to 4 becomes 0, 5, 0 at times 0, 2, 4. NaN never equals itself, so a run of NaNs needs
// the extra test to count as one value.
Series SeriesOf(const Steps &steps, size_t i, const std::string &name) {
    Series s{name, {}, {}};
    for (size_t k = 0; k < steps.size(); k++) {
        double v = steps.value(k, i);
        if (!s.values.empty() && (v == s.values.back() || (std::isnan(v) && std::isnan(s.values.back())))) continue;
        s.times.push_back(steps.time(k));
        s.values.push_back(v);
    }
    return s;
}

// Series with the same values all the time drawn once, under all their names.
std::vector<Series> Merge(const std::vector<Series> &in) {
    // The first of a group of equal series keeps its place and collects the later names, so
    // colours follow the merged list. The comparison is exact, in values and times; a series with
    // a NaN in it equals no other and stays on its own.
    std::vector<Series> out;
    for (const Series &s : in) {
        auto same = std::find_if(out.begin(), out.end(),
                                 [&](const Series &o) { return o.values == s.values && o.times == s.times; });
        if (same == out.end())
            out.push_back(s);
        else
            same->name += ", " + s.name;
    }
    return out;
}

// Relies on SeriesOf having dropped repeats: a second entry can only mean that the value changed.
bool Varies(const Series &s) { return s.values.size() > 1; }
bool EverAbove0(const Series &s) {
    return std::any_of(s.values.begin(), s.values.end(), [](double v) { return v > 0; });
}

// Starts from 0, so series wholly below 0 give 0. Infinities and NaN are passed over, as one of
// them would spoil the scale of the whole lane.
double Top(const std::vector<Series> &series) {
    double top = 0;
    for (const Series &s : series)
        for (double v : s.values)
            if (std::isfinite(v)) top = std::max(top, v);
    return top;
}

// The counterpart of Top: 0 unless some finite value lies below it.
double Bottom(const std::vector<Series> &series) {
    double bottom = 0;
    for (const Series &s : series)
        for (double v : s.values)
            if (std::isfinite(v)) bottom = std::min(bottom, v);
    return bottom;
}

// A value axis from 0 (or `bottom`, where values fall below 0) to `top`, or on to the next
// whole number of nice steps; ticked at every step.
struct ValueAxis {
    double lo = 0, hi, step;
    explicit ValueAxis(double top, bool to_a_step = true, double bottom = 0) {
        // Written as negated comparisons so that NaN also falls back to the default. With nothing
        // above 0 the top is 1, or 0 if the axis reaches below 0; either way hi stays above lo and
        // At does not divide by zero.
        if (!(bottom < 0) || !std::isfinite(bottom)) bottom = 0;
        if (!(top > 0) || !std::isfinite(top)) top = bottom < 0 ? 0 : 1;
        // Half the range is asked for, which aims at about two steps in a low lane.
        step = NiceStep((top - bottom) / 2);
        // not a step more for a rounding error
        int n = std::max(bottom < 0 ? 0 : 1, (int)std::ceil(top / step - 1e-6));
        // With a top of 130 and a step of 50, 2.6 steps round up to 3 and hi is 150; without
        // to_a_step hi stays 130. The lower end rounds away from 0 in the same way: -7 with a step
        // of 5 gives lo = -10.
        hi = to_a_step ? n * step : top;
        if (bottom < 0) lo = to_a_step ? -std::ceil(-bottom / step - 1e-6) * step : bottom;
    }
    // the ticks at whole steps, from the first at or above lo: first() + k steps for k from 0
    // to ticks()
    int first() const { return (int)std::ceil(lo / step - 1e-9); }
    // The index of the last tick, not their number. From lo = -10 to hi = 15 with a step of 5,
    // first() is -2 and this is 3 + 2 = 5, which makes six ticks. The small factor keeps a top
    // tick that rounding has put just under a whole step.
    int ticks() const { return std::min(MAX_TICKS, (int)std::floor(hi / step * (1 + 1e-9)) - first()); }
    // where v lies between the axis's ends, 0 at lo and 1 at hi
    double At(double v) const { return (v - lo) / (hi - lo); }
};

class PlotDrawing {
public:
    // The Shared records are copied, but the story and the first vessel's name are still reached
    // through them by pointer, so what they point to must outlive the drawing. The height of 100
    // only holds until Draw knows the real one, and an end of 0 becomes 1 because X divides by it.
    PlotDrawing(const std::vector<SharedStories::Shared> &stories, double end)
        : svg_(PAGE_WIDTH, 100, "the run, per vessel over time"), end_(end > 0 ? end : 1) {
        // Past MAX_STORIES, each class's story of the most vessels, then the others of the
        // most vessels; drawn in the order of their first vessels.
        std::vector<size_t> order(stories.size());
        for (size_t i = 0; i < order.size(); i++) order[i] = i;
        // A stable sort, so that stories of equally many vessels keep their given order and the
        // choice is the same on each run.
        std::stable_sort(order.begin(), order.end(),
                         [&](size_t a, size_t b) { return stories[a].vessels > stories[b].vessels; });
        std::vector<bool> drawn(stories.size(), stories.size() <= MAX_STORIES);
        std::vector<std::string> classes;
        size_t count = 0;
        // Pass 0 takes the first story of each class in this order, pass 1 fills the places left.
        // With 45 stories of 3 classes, pass 0 takes 3, pass 1 takes 37 and 5 stay undrawn. With
        // more than 40 classes the places run out in pass 0, and some classes are not drawn at
        // all.
        for (int pass = 0; pass < 2 && stories.size() > MAX_STORIES; pass++)
            for (size_t i : order) {
                const std::string &c = stories[i].story->class_name;
                bool first_of_class = std::find(classes.begin(), classes.end(), c) == classes.end();
                if (drawn[i] || count == MAX_STORIES || (pass == 0 && !first_of_class)) continue;
                if (first_of_class) classes.push_back(c);
                drawn[i] = true;
                count++;
            }
        for (size_t i = 0; i < stories.size(); i++) {
            vessels_ += stories[i].vessels;
            if (drawn[i])
                stories_.push_back(stories[i]);
            else
                untold_ += stories[i].vessels;
        }
    }

    std::string Draw() {
        double y = MARGIN + 6;
        svg_.Text(MARGIN, y, "the run, per vessel over time", "start", "font-size=\"20\" font-weight=\"bold\"");
        y += 20;
        std::string about = std::to_string(vessels_) + " vessel" + (vessels_ == 1 ? "" : "s") + ", " + Approx(end_, 6) +
                            " s simulated; ";
        // The vessels drawn number vessels_ - untold_; if that is more than the stories drawn,
        // some story stands for several. For 10 vessels, 3 stories and 2 untold, 5 < 10 and the
        // note appears.
        if (stories_.size() + untold_ < vessels_) about += "the vessels of a class that ran alike drawn once; ";
        svg_.Text(MARGIN, y, about + "dashed lines: docking and undocking", "start", "fill=\"#444444\"");
        if (untold_ > 0) {
            y += 18;
            svg_.Text(MARGIN, y,
                      std::to_string(stories_.size()) + " of the ways they ran drawn, those of the most vessels and " +
                          "each class's commonest; " + std::to_string(untold_) + " vessels ran in ways not drawn",
                      "start", "fill=\"#444444\"");
        }
        y += 24;
        for (const SharedStories::Shared &s : stories_) y = Vessel(s, y) + VESSEL_GAP;
        // The height is known only after the last vessel, whose trailing gap gives way to the page
        // margin.
        svg_.SetHeight(std::ceil(y - VESSEL_GAP + MARGIN));
        return svg_.str();
    }

private:
    // Times outside the run are held to the chart's edges. With an end of 200 s, t = 50 gives 190
    // + 0.25 * 680 = 360.
    double X(double t) const { return CHART_LEFT + std::min(std::max(t, 0.0), end_) / end_ * (CHART_RIGHT - CHART_LEFT); }

    // Draws one story from top downwards and returns the y below its time axis. Lanes with nothing
    // to show are left out, so blocks differ in height.
    double Vessel(const SharedStories::Shared &story, double top) {
        const VesselStory &t = *story.story;
        svg_.Open("g " + Class("plot-vessel"));
        std::string title = *story.first + " (" + t.class_name + ")";
        if (story.vessels > 1)
            title += " and " + std::to_string(story.vessels - 1) + " more of class " + t.class_name + " alike";
        svg_.Text(MARGIN, top + 14, title, "start", "font-size=\"15\" font-weight=\"bold\"");
        double y = top + 24;
        double lanes_top = y;

        std::vector<Series> anims, ratings, levels, tanks;
        for (size_t a = 0; a < t.anims.width(); a++) {
            // There may be fewer labels than animations; those past the end go by their number
            // alone.
            std::string label = a < t.anim_labels.size() ? t.anim_labels[a] : "";
            anims.push_back(SeriesOf(t.anims, a, "animation " + std::to_string(a) + (label.empty() ? "" : " (" + label + ")")));
        }
        // Index g picks the same group in the names, the ratings and the levels. A rating that
        // stays constant and a level that never rises above 0 are left out.
        for (size_t g = 0; g < t.groups.size(); g++) {
            Series r = SeriesOf(t.ratings, g, t.groups[g]);
            if (Varies(r)) ratings.push_back(r);
            Series l = SeriesOf(t.levels, g, t.groups[g]);
            if (EverAbove0(l)) levels.push_back(l);
        }
        for (size_t k = 0; k < t.capacities.size(); k++)
            tanks.push_back(SeriesOf(t.tanks, k, "tank " + std::to_string(k + 1) + " (" + Num(t.capacities[k]) + " kg)"));

        // states and levels from 0 to 1 (a rotor may pass its end state before it restarts)
        if (!anims.empty()) y = Lane("animation states", "anim", Merge(anims), "", y, 1, false);
        if (!ratings.empty()) y = Lane("thrust ratings", "rating", Merge(ratings), " N", y);
        if (!levels.empty()) y = Lane("thrust levels", "levels", Merge(levels), "", y, 1, false);
        if (!tanks.empty()) y = Tanks(t, tanks, y);
        y = Lane("airspeed", "airspeed", {SeriesOf(t.airspeed, 0, "airspeed")}, " m/s", y);
        // the flight state, where it moved: the lanes run from 0 up, so a value below 0 lies on 0
        Series altitude = SeriesOf(t.altitude, 0, "altitude"), aoa = SeriesOf(t.aoa, 0, "angle of attack");
        if (Varies(altitude)) y = Lane("altitude", "altitude", {altitude}, " m", y);
        if (Varies(aoa)) y = Lane("angle of attack", "aoa", {aoa}, " deg", y);
        if (t.lift.size() > 0)
            y = Lane("lift coefficient", "lift", {SeriesOf(t.lift, 0, "lift coefficient returned")}, "", y);
        y = Flashes(t, y);
        TimeAxis(y);
        // Drawn last, when the bottom of the lanes is known, so the dashed lines cross all of them
        // and lie on top.
        Docking(t, lanes_top, y);
        svg_.Close("g");
        // Leaves room for the tick labels and the "time [s]" caption, which reach 30 px below the
        // axis.
        return y + 30;
    }

    // The series' names in rows above a lane, each with its colour; the lane's top.
    double Legend(const std::vector<Series> &series, double top) {
        double x = CHART_LEFT, row = 0;
        for (size_t i = 0; i < series.size(); i++) {
            const std::string &name = series[i].name;
            double w = 18 + name.size() * SVG_CHAR_WIDTH * 0.92;
            // A name that would pass the right edge starts a new row, unless it is the first in
            // its row: an overlong name would otherwise only leave an empty row above itself.
            // Widths are estimated from the length of the name, and each further row pushes the
            // lane down by LEGEND_ROW.
            if (x + w > CHART_RIGHT && x > CHART_LEFT) {
                x = CHART_LEFT;
                row++;
            }
            double y = top + LANE_HEAD + row * LEGEND_ROW;
            svg_.Line(x, y - 6, x + 12, y - 6, std::string("stroke=\"") + SeriesColour(i) + "\" stroke-width=\"2.5\"");
            svg_.Text(x + 16, y - 2, name, "start", "font-size=\"11\"");
            x += w + 12;
        }
        return top + LANE_HEAD + row * LEGEND_ROW;
    }

    // Labels and light lines at the axis' steps, from y0 (its top) to y1 (0).
    void ValueTicks(const ValueAxis &axis, const std::string &unit, double y0, double y1, const char *size) {
        for (int k = 0; k <= axis.ticks(); k++) {
            // Must be the same mapping as Y in StepLine, or the lines would not meet their ticks.
            // It keeps 2 px free at both edges: in a lane of 52 px, a value halfway up lies at y1
            // - 0.5 * 48 - 2 = y1 - 26.
            double v = (axis.first() + k) * axis.step, y = y1 - axis.At(v) * (y1 - y0 - 4) - 2;
            // the lane's edges are the lines of its bottom and its top
            if (v > axis.lo && v < axis.hi - (axis.hi - axis.lo) * 1e-9)
                svg_.Line(CHART_LEFT, y, CHART_RIGHT, y, std::string("stroke=\"") + TICK_GRID + "\"");
            svg_.Text(CHART_LEFT - 5, y + 3.5, (v == 0 ? "0" : Approx(v, 4)) + unit, "end",
                      std::string("font-size=\"") + size + "\" fill=\"#555555\"");
        }
    }

    // A step line: each value holds until the next.
    void StepLine(const Series &s, const char *colour, double y0, double y1, const ValueAxis &axis) {
        auto Y = [&](double v) {
            // Values beyond the axis are held to its ends, and one that is not finite is drawn at
            // the bottom, since it has no place on the scale.
            double f = std::isfinite(v) ? std::min(std::max(axis.At(v), 0.0), 1.0) : 0;
            return y1 - f * (y1 - y0 - 4) - 2;
        };
        std::string points;
        for (size_t k = 0; k < s.values.size(); k++) {
            double tx = X(s.times[k]);
            // A change takes two points at the same x, the old value and then the new, which makes
            // the edge vertical. Value 0 from time 0 and 1 from time 10, in a run of 30, gives
            // (0,0), (10,0), (10,1), (30,1).
            if (k > 0) points += " " + Px(tx) + "," + Px(Y(s.values[k - 1]));
            points += (points.empty() ? "" : " ") + Px(tx) + "," + Px(Y(s.values[k]));
        }
        if (!s.values.empty()) points += " " + Px(X(end_)) + "," + Px(Y(s.values.back()));
        svg_.Open("g " + Class("series"));
        svg_.Title(s.name);
        svg_.Raw("<polyline points=\"" + points + "\" fill=\"none\" stroke=\"" + colour +
                 "\" stroke-width=\"1.8\" stroke-linejoin=\"round\"/>\n");
        svg_.Close("g");
    }

    // The order matters, since SVG paints later elements over earlier ones: the white rectangle
    // first, then the tick lines, then the series. least_top keeps the axis at least that high, so
    // states that stay at 0.4 are still shown against 1.
    double Lane(const std::string &title, const std::string &cls, const std::vector<Series> &series,
                const std::string &unit, double top, double least_top = 0, bool to_a_step = true) {
        svg_.Open("g " + Class("lane lane-" + cls));
        double y0 = Legend(series, top), y1 = y0 + LANE_HEIGHT;
        svg_.Text(MARGIN, y0 + 12, title, "start", "font-weight=\"bold\"");
        svg_.Rect(CHART_LEFT, y0, CHART_RIGHT - CHART_LEFT, LANE_HEIGHT, std::string("fill=\"#ffffff\" stroke=\"") + GRID + "\"");
        // Bottom takes the axis below 0 where values are negative, as for a negative angle of
        // attack.
        ValueAxis axis(std::max(least_top, Top(series)), to_a_step, Bottom(series));
        ValueTicks(axis, unit, y0, y1, "10");
        for (size_t i = 0; i < series.size(); i++) StepLine(series[i], SeriesColour(i), y0, y1, axis);
        svg_.Close("g");
        return y1 + LANE_GAP;
    }

    // A lane of one row per tank, each to its own capacity; tanks that ran alike share a row.
    double Tanks(const VesselStory &t, const std::vector<Series> &tanks, double top) {
        std::vector<Series> rows;
        std::vector<double> capacity;
        for (size_t k = 0; k < tanks.size(); k++) {
            // Equal masses are not enough to share a row, as each row is scaled to its capacity.
            // The capacity of a row is found from the position of its element in rows, so both
            // vectors must grow together.
            auto same = std::find_if(rows.begin(), rows.end(), [&](const Series &o) {
                return o.values == tanks[k].values && o.times == tanks[k].times && capacity[&o - rows.data()] == t.capacities[k];
            });
            if (same != rows.end()) {
                same->name += ", " + tanks[k].name;
            } else {
                rows.push_back(tanks[k]);
                capacity.push_back(t.capacities[k]);
            }
        }
        svg_.Open("g " + Class("lane lane-tanks"));
        double y = Legend(rows, top);
        svg_.Text(MARGIN, y + 12, "tank masses", "start", "font-weight=\"bold\"");
        svg_.Text(MARGIN, y + 26, "each to its capacity", "start", "font-size=\"10\" fill=\"#555555\"");
        for (size_t r = 0; r < rows.size(); r++) {
            double y0 = y + r * TANK_ROW, y1 = y0 + TANK_ROW;
            svg_.Rect(CHART_LEFT, y0, CHART_RIGHT - CHART_LEFT, TANK_ROW, std::string("fill=\"#ffffff\" stroke=\"") + GRID + "\"");
            ValueAxis axis(capacity[r]);
            // Replaces the rounded top, so that a full tank reaches the top of its row exactly. A
            // capacity of 0 gets 1, to keep At from dividing by zero.
            axis.hi = capacity[r] > 0 ? capacity[r] : 1;
            svg_.Text(CHART_LEFT - 5, y0 + 9, Approx(axis.hi, 4) + " kg", "end", "font-size=\"9\" fill=\"#555555\"");
            svg_.Text(CHART_LEFT - 5, y1 - 1, "0", "end", "font-size=\"9\" fill=\"#555555\"");
            StepLine(rows[r], SeriesColour(r), y0, y1, axis);
        }
        svg_.Close("g");
        return y + rows.size() * TANK_ROW + LANE_GAP;
    }

    double Flashes(const VesselStory &t, double top) {
        if (t.colours.empty()) return top;
        svg_.Open("g " + Class("lane lane-lamps"));
        svg_.Text(MARGIN, top + 12, "lamp flashes", "start", "font-weight=\"bold\"");
        double y0 = top + 4;
        for (size_t r = 0; r < t.colours.size() && r < (size_t)MAX_LAMP_COLOURS; r++) {
            const std::string &c = t.colours[r];
            // Bit r of the recorded value stands for colour r: 5 means that colours 0 and 2 are
            // lit. A double holds a 32-bit whole number exactly, so the mask survives being stored
            // as one.
            const std::uint32_t bit = 1u << r;
            double y = y0 + r * FLASH_ROW;
            svg_.Text(CHART_LEFT - 5, y + FLASH_ROW - 2, c, "end", "font-size=\"10\" fill=\"#555555\"");
            svg_.Rect(CHART_LEFT, y, CHART_RIGHT - CHART_LEFT, FLASH_ROW, "fill=\"#3a3f47\"");
            bool was = false;
            for (size_t k = 0; k < t.lit.size(); k++) {
                bool now = ((std::uint32_t)t.lit.value(k, 0) & bit) != 0;
                // Only the change from dark to lit leaves a mark, 2 px wide and centred on its
                // time, however long the lamp stays on. Bits 0, 1, 1, 0, 1 give two marks; a lamp
                // lit in the first record gets one too.
                if (now && !was)
                    svg_.Rect(X(t.lit.time(k)) - 1, y + 1, 2, FLASH_ROW - 2,
                              Class("flash flash-" + c) + " fill=\"" + LampFill(c) + "\"");
                was = now;
            }
        }
        svg_.Close("g");
        return y0 + std::min(t.colours.size(), (size_t)MAX_LAMP_COLOURS) * FLASH_ROW + LANE_GAP;
    }

    // The time axis: a tick at each nice step, as many as fit, however short or long the run.
    void TimeAxis(double y) {
        double step = NiceStep(end_ / 8);
        double count = std::floor(end_ / step * (1 + 1e-9));
        // Limited while still a double, because converting one too large for an int is undefined.
        // An end of 60 with a step of 10 gives ticks 0 to 6; a count that is not finite leaves
        // just the tick at 0.
        int ticks = std::isfinite(count) ? (int)std::min(count, 20.0) : 0;
        svg_.Line(CHART_LEFT, y, CHART_RIGHT, y, "stroke=\"#555555\"");
        for (int i = 0; i <= ticks; i++) {
            double x = X(i * step);
            svg_.Line(x, y, x, y + 4, "stroke=\"#555555\"");
            svg_.Text(x, y + 16, Approx(i * step, 6), "middle", "font-size=\"11\"");
        }
        svg_.Text(CHART_RIGHT, y + 30, "time [s]", "end", "font-size=\"11\"");
    }

    void Docking(const VesselStory &t, double top, double bottom) {
        // Begun anew for each vessel, so labels compete for room only within their own block.
        LabelSpace labels;
        LabelSpace::Area bounds{CHART_LEFT - 60, top - 36, CHART_RIGHT + 30, bottom};
        for (const DockChange &d : t.docks) {
            double x = X(d.time);
            std::string port = "port " + std::to_string(d.port);
            std::string text = d.docked ? port + " docked to " + d.other : port + " undocked from " + d.other;
            svg_.Open("g " + Class(d.docked ? "event event-dock" : "event event-undock"));
            svg_.Title(Approx(d.time, 6) + " s: " + text);
            svg_.Line(x, top - 4, x, bottom, "stroke=\"#333333\" stroke-width=\"1.2\" stroke-dasharray=\"5 3\"");
            svg_.Close("g");
            std::string label = (d.docked ? "docked to " + d.other : "undocked") + " at " + Approx(d.time, 4) + " s";
            // Tries a place just above the lanes, then one 16 px higher. If neither is free the
            // label is dropped, but the line stays and its title still tells the whole event.
            for (double dy : {-6.0, -22.0}) {
                LabelSpace::Area a = LabelSpace::Box(x + 4, top + dy, label, "start");
                // The box is fitted to the smaller font of these labels, with the same width
                // estimate as in Legend.
                a.x1 = a.x0 + label.size() * SVG_CHAR_WIDTH * 0.92 + 2;
                if (labels.Take(a, bounds)) {
                    svg_.Text(x + 4, top + dy, label, "start", "font-size=\"11\" fill=\"#333333\"");
                    break;
                }
            }
        }
    }

    SvgDocument svg_;
    double end_;
    std::vector<SharedStories::Shared> stories_;  // those drawn
    // vessels_ counts the vessels of all stories, untold_ those of the stories not drawn.
    size_t vessels_ = 0, untold_ = 0;
};

}  // namespace

void RunPlot::FrameEnd(double time) {
    // A time that is not finite would ruin the scale of the whole page, and an earlier one must
    // not shorten it.
    if (std::isfinite(time)) end_ = std::max(end_, time);
    stories_.Settle();
}

std::string RunPlot::Svg() {
    stories_.Settle();  // any records after the last frame
    return PlotDrawing(stories_.Stories(), end_).Draw();
}

}  // namespace vbcli
