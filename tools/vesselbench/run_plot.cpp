#include "run_plot.h"

#include <algorithm>
#include <cmath>

#include "svg_writer.h"
#include "text_table.h"
#include "vessel_parts.h"
#include "vessel_tracker.h"

namespace vbcli {

namespace {

using vbench::VesselState;

// page, [px]
const double PAGE_WIDTH = 900;
const double MARGIN = 30;
const double CHART_LEFT = 190;
const double CHART_RIGHT = PAGE_WIDTH - MARGIN;
const double LANE_HEAD = 18;   // the series names above a lane
const double LANE_HEIGHT = 46;
const double LANE_GAP = 10;
const double FLASH_ROW = 11;
const double VESSEL_GAP = 36;

const char *SERIES_COLOURS[] = {"#1f77b4", "#d62728", "#2ca02c", "#9467bd", "#ff7f0e", "#8c564b"};
const char *GRID = "#c4c8cf";

std::string Class(const std::string &c) { return "class=\"" + c + "\""; }

double NiceStep(double most) {
    if (!(most > 0)) return 1;
    double p = std::pow(10, std::floor(std::log10(most)));
    for (double k : {5.0, 2.0, 1.0})
        if (k * p <= most) return k * p;
    return p;
}

// One line of a lane: a name and its value at every sample.
struct Series {
    std::string name;
    std::vector<double> values;
};

// Series with the same values every sample drawn once, under all their names.
std::vector<Series> Merge(const std::vector<Series> &in) {
    std::vector<Series> out;
    for (const Series &s : in) {
        auto same = std::find_if(out.begin(), out.end(), [&](const Series &o) { return o.values == s.values; });
        if (same == out.end())
            out.push_back(s);
        else
            same->name += ", " + s.name;
    }
    return out;
}

bool Varies(const std::vector<double> &v) {
    return !v.empty() && std::any_of(v.begin(), v.end(), [&](double x) { return x != v.front(); });
}

class PlotDrawing {
public:
    PlotDrawing(const std::vector<RunPlot::Track> &tracks) : tracks_(tracks), svg_(PAGE_WIDTH, 100, "the run, per vessel over time") {
        for (const RunPlot::Track &t : tracks)
            if (!t.samples.empty()) end_ = std::max(end_, t.samples.back().time);
        if (!(end_ > 0)) end_ = 1;
    }

    std::string Draw() {
        double y = MARGIN + 6;
        svg_.Text(MARGIN, y, "the run, per vessel over time", "start", "font-size=\"20\" font-weight=\"bold\"");
        y += 20;
        svg_.Text(MARGIN, y, std::to_string(tracks_.size()) + " vessel" + (tracks_.size() == 1 ? "" : "s") + ", " +
                                 Approx(end_, 6) + " s simulated; dashed lines: docking and undocking",
                  "start", "fill=\"#444444\"");
        y += 24;
        for (const RunPlot::Track &t : tracks_) y = Vessel(t, y) + VESSEL_GAP;
        svg_.SetHeight(std::ceil(y - VESSEL_GAP + MARGIN));
        return svg_.str();
    }

private:
    double X(double t) const { return CHART_LEFT + t / end_ * (CHART_RIGHT - CHART_LEFT); }

    double Vessel(const RunPlot::Track &t, double top) {
        svg_.Open("g " + Class("plot-vessel"));
        svg_.Text(MARGIN, top + 14, t.name + " (" + t.class_name + ")", "start", "font-size=\"15\" font-weight=\"bold\"");
        double y = top + 24;
        double lanes_top = y;
        size_t n = t.samples.size();

        std::vector<Series> anims, ratings, tanks, airspeed(1);
        airspeed[0].name = "airspeed";
        for (size_t a = 0; n && a < t.samples[0].anims.size(); a++) {
            Series s{"animation " + std::to_string(a), {}};
            for (const RunPlot::Sample &p : t.samples) s.values.push_back(a < p.anims.size() ? p.anims[a] : 0);
            anims.push_back(s);
        }
        for (size_t g = 0; g < t.groups.size(); g++) {
            Series s{t.groups[g], {}};
            for (const RunPlot::Sample &p : t.samples) s.values.push_back(g < p.ratings.size() ? p.ratings[g] : 0);
            if (Varies(s.values)) ratings.push_back(s);
        }
        for (size_t k = 0; k < t.capacities.size(); k++) {
            Series s{"tank " + std::to_string(k + 1) + " (" + Num(t.capacities[k]) + " kg)", {}};
            for (const RunPlot::Sample &p : t.samples) s.values.push_back(k < p.tanks.size() ? p.tanks[k] : 0);
            tanks.push_back(s);
        }
        for (const RunPlot::Sample &p : t.samples) airspeed[0].values.push_back(p.airspeed);

        if (!anims.empty()) y = Lane("animation states", "anim", Merge(anims), 0, 1, "", t, y);
        if (!ratings.empty()) y = Lane("thrust ratings", "rating", Merge(ratings), 0, Top(ratings), " N", t, y);
        if (!tanks.empty()) y = Lane("tank masses", "tanks", Merge(tanks), 0, Top(tanks), " kg", t, y);
        y = Lane("airspeed", "airspeed", airspeed, 0, std::max(1.0, Top(airspeed)), " m/s", t, y);
        y = Flashes(t, y);
        Axis(y);
        Docking(t, lanes_top, y);
        svg_.Close("g");
        return y + 30;
    }

    static double Top(const std::vector<Series> &series) {
        double top = 0;
        for (const Series &s : series)
            for (double v : s.values) top = std::max(top, v);
        return top > 0 ? top : 1;
    }

    double Lane(const std::string &title, const std::string &cls, const std::vector<Series> &series, double lo, double hi,
                const std::string &unit, const RunPlot::Track &t, double top) {
        svg_.Open("g " + Class("lane lane-" + cls));
        svg_.Text(MARGIN, top + LANE_HEAD + 12, title, "start", "font-weight=\"bold\"");
        // the series' names in a row above the lane, as far as they fit
        double x = CHART_LEFT;
        for (size_t i = 0; i < series.size(); i++) {
            const char *colour = SERIES_COLOURS[i % (sizeof SERIES_COLOURS / sizeof *SERIES_COLOURS)];
            std::string name = series[i].name;
            double w = 18 + name.size() * SVG_CHAR_WIDTH * 0.92;
            if (x + w > CHART_RIGHT) break;
            svg_.Line(x, top + LANE_HEAD - 6, x + 12, top + LANE_HEAD - 6, std::string("stroke=\"") + colour + "\" stroke-width=\"2.5\"");
            svg_.Text(x + 16, top + LANE_HEAD - 2, name, "start", "font-size=\"11\"");
            x += w + 12;
        }
        double y0 = top + LANE_HEAD, y1 = y0 + LANE_HEIGHT;
        svg_.Rect(CHART_LEFT, y0, CHART_RIGHT - CHART_LEFT, LANE_HEIGHT, std::string("fill=\"#ffffff\" stroke=\"") + GRID + "\"");
        svg_.Text(CHART_LEFT - 5, y0 + 9, Approx(hi, 4) + unit, "end", "font-size=\"10\" fill=\"#555555\"");
        svg_.Text(CHART_LEFT - 5, y1, Approx(lo, 4) + unit, "end", "font-size=\"10\" fill=\"#555555\"");
        auto Y = [&](double v) { return y1 - (v - lo) / (hi - lo) * (LANE_HEIGHT - 4) - 2; };
        for (size_t i = 0; i < series.size(); i++) {
            const char *colour = SERIES_COLOURS[i % (sizeof SERIES_COLOURS / sizeof *SERIES_COLOURS)];
            // a step line: each value holds until the next sample
            std::string points;
            const std::vector<double> &v = series[i].values;
            for (size_t k = 0; k < v.size(); k++) {
                double tx = X(t.samples[k].time);
                if (k > 0 && v[k] != v[k - 1]) points += " " + Px(tx) + "," + Px(Y(v[k - 1]));
                if (k == 0 || v[k] != v[k - 1] || k + 1 == v.size()) points += (points.empty() ? "" : " ") + Px(tx) + "," + Px(Y(v[k]));
            }
            svg_.Open("g " + Class("series"));
            svg_.Title(series[i].name);
            svg_.Raw("<polyline points=\"" + points + "\" fill=\"none\" stroke=\"" + colour +
                     "\" stroke-width=\"1.8\" stroke-linejoin=\"round\"/>\n");
            svg_.Close("g");
        }
        svg_.Close("g");
        return y1 + LANE_GAP;
    }

    double Flashes(const RunPlot::Track &t, double top) {
        if (t.colours.empty()) return top;
        svg_.Open("g " + Class("lane lane-lamps"));
        svg_.Text(MARGIN, top + 12, "lamp flashes", "start", "font-weight=\"bold\"");
        double y0 = top + 4;
        for (size_t r = 0; r < t.colours.size(); r++) {
            const std::string &c = t.colours[r];
            double y = y0 + r * FLASH_ROW;
            svg_.Text(CHART_LEFT - 5, y + FLASH_ROW - 2, c, "end", "font-size=\"10\" fill=\"#555555\"");
            svg_.Rect(CHART_LEFT, y, CHART_RIGHT - CHART_LEFT, FLASH_ROW, "fill=\"#3a3f47\"");
            for (size_t k = 0; k < t.samples.size(); k++) {
                const std::vector<std::string> &lit = t.samples[k].lit;
                if (std::find(lit.begin(), lit.end(), c) == lit.end()) continue;
                bool was = k > 0 && std::find(t.samples[k - 1].lit.begin(), t.samples[k - 1].lit.end(), c) != t.samples[k - 1].lit.end();
                if (was) continue;
                svg_.Rect(X(t.samples[k].time) - 1, y + 1, 2, FLASH_ROW - 2,
                          Class("flash flash-" + c) + " fill=\"" + LampFill(c) + "\"");
            }
        }
        svg_.Close("g");
        return y0 + t.colours.size() * FLASH_ROW + LANE_GAP;
    }

    void Axis(double y) {
        double step = NiceStep(end_ / 8);
        svg_.Line(CHART_LEFT, y, CHART_RIGHT, y, "stroke=\"#555555\"");
        for (int i = 0; i * step <= end_ + 1e-9; i++) {
            double x = X(i * step);
            svg_.Line(x, y, x, y + 4, "stroke=\"#555555\"");
            svg_.Text(x, y + 16, Approx(i * step, 6), "middle", "font-size=\"11\"");
        }
        svg_.Text(CHART_RIGHT, y + 30, "time [s]", "end", "font-size=\"11\"");
    }

    void Docking(const RunPlot::Track &t, double top, double bottom) {
        LabelSpace labels;
        LabelSpace::Area bounds{CHART_LEFT - 60, top - 36, CHART_RIGHT + 30, bottom};
        for (size_t k = 1; k < t.samples.size(); k++) {
            const std::vector<std::string> &now = t.samples[k].docked, &was = t.samples[k - 1].docked;
            for (size_t p = 0; p < now.size() && p < was.size(); p++) {
                if (now[p] == was[p]) continue;
                bool dock = !now[p].empty();
                double x = X(t.samples[k].time);
                std::string text = dock ? "port " + std::to_string(p) + " docked to " + now[p]
                                        : "port " + std::to_string(p) + " undocked from " + was[p];
                svg_.Open("g " + Class(dock ? "event event-dock" : "event event-undock"));
                svg_.Title(Approx(t.samples[k].time, 6) + " s: " + text);
                svg_.Line(x, top - 4, x, bottom, "stroke=\"#333333\" stroke-width=\"1.2\" stroke-dasharray=\"5 3\"");
                svg_.Close("g");
                std::string label = (dock ? "docked to " + now[p] : "undocked") + " at " + Approx(t.samples[k].time, 4) + " s";
                for (double dy : {-6.0, -22.0}) {
                    LabelSpace::Area a = LabelSpace::Box(x + 4, top + dy, label, "start");
                    a.x1 = a.x0 + label.size() * SVG_CHAR_WIDTH * 0.92 + 2;
                    if (labels.Take(a, bounds)) {
                        svg_.Text(x + 4, top + dy, label, "start", "font-size=\"11\" fill=\"#333333\"");
                        break;
                    }
                }
            }
        }
    }

    const std::vector<RunPlot::Track> &tracks_;
    SvgDocument svg_;
    double end_ = 0;
};

}  // namespace

namespace {

std::vector<double> Numbers(const RunRecord &r, const char *key) {
    const RunValue *v = FieldOf(r, key);
    return v ? v->numbers : std::vector<double>();
}

std::vector<std::string> Strings(const RunRecord &r, const char *key) {
    const RunValue *v = FieldOf(r, key);
    return v ? v->strings : std::vector<std::string>();
}

}  // namespace

void RunPlot::Take(const RunRecord &r) {
    if (r.vessel.empty()) return;
    auto it = std::find_if(tracks_.begin(), tracks_.end(), [&](const Track &t) { return t.name == r.vessel; });
    if (it == tracks_.end()) {
        if (!(!r.told && std::string(r.kind) == values::PARTS)) return;  // a vessel is drawn from its first look
        tracks_.push_back(Track{r.vessel, "", {}, {}, {}, {}});
        now_.push_back(Now());
        it = tracks_.end() - 1;
    }
    Track &t = *it;
    Now &now = now_[it - tracks_.begin()];
    Sample &v = now.values;
    const std::string kind = r.kind;
    if (!r.told) {
        if (kind == values::PARTS) {
            // the vessel's parts as it has them now; a module may add some after set-up
            const RunValue *c = FieldOf(r, "class"), *first = FieldOf(r, "group_first"), *air = FieldOf(r, "airspeed");
            t.class_name = c ? c->string : "";
            t.groups = Strings(r, "groups");
            t.capacities = Numbers(r, "capacities");
            for (const std::string &colour : Strings(r, "colours"))
                if (std::find(t.colours.begin(), t.colours.end(), colour) == t.colours.end()) t.colours.push_back(colour);
            now.group_first.assign(first ? first->integers.begin() : std::vector<long long>::const_iterator(),
                                   first ? first->integers.end() : std::vector<long long>::const_iterator());
            now.ratings = Numbers(r, "ratings");
            v.anims = Numbers(r, "anims");
            v.tanks = Numbers(r, "tanks");
            v.airspeed = air ? air->number : 0;
            v.lit = Strings(r, "lit");
            v.docked = Strings(r, "docked");
        } else if (kind == values::ANIMS) {
            v.anims = Numbers(r, "anims");
        } else if (kind == values::TANKS) {
            v.tanks = Numbers(r, "tanks");
        } else if (kind == values::LAMPS) {
            v.lit = Strings(r, "lit");
        }
        return;
    }
    const RunValue *port = FieldOf(r, "port");
    if ((kind == "dock" || kind == "undock") && port && port->integer >= 0 && port->integer < (long long)v.docked.size()) {
        const RunValue *other = FieldOf(r, "other");
        v.docked[port->integer] = kind == "dock" && other ? other->string : "";
    } else if (kind == "rating") {
        const RunValue *thrusters = FieldOf(r, "thrusters"), *max0 = FieldOf(r, "max0");
        if (thrusters && max0)
            for (long long n : thrusters->integers)
                if (n >= 1 && n <= (long long)now.ratings.size()) now.ratings[n - 1] = max0->number;
    } else if (kind == "input") {
        const RunValue *action = FieldOf(r, "action"), *value = FieldOf(r, "value");
        if (action && value && action->string == "airspeed") v.airspeed = value->number;
    }
}

void RunPlot::FrameEnd(double time) {
    for (size_t k = 0; k < tracks_.size(); k++) {
        Now &now = now_[k];
        Sample s = now.values;
        s.time = time;
        s.ratings.clear();
        for (int first : now.group_first)
            s.ratings.push_back(first >= 0 && first < (int)now.ratings.size() ? now.ratings[first] : 0);
        tracks_[k].samples.push_back(std::move(s));
    }
}

std::string RunPlot::Svg() const { return PlotDrawing(tracks_).Draw(); }

}  // namespace vbcli
