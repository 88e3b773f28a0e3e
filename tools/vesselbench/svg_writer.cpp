/*
 * Builds SVG as text: each drawing call appends an element to body_, and str() wraps the body in
 * the header, title and background. Width, height and title are written only then, so the height
 * may be set after drawing. Text and titles are escaped, but attributes and raw markup go in as
 * given and must already be valid. LabelSpace draws nothing; it only answers whether a label's box
 * is still free.
 */
#include "svg_writer.h"

#include <cmath>
#include <cstdio>
#include <cstring>

namespace vbcli {

std::string Px(double v) {
    // SVG has no number for NaN or infinity, so they become 0.
    if (!std::isfinite(v)) v = 0;
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.1f", v);
    std::string s = buf;
    if (s.size() > 2 && s.compare(s.size() - 2, 2, ".0") == 0) s.resize(s.size() - 2);
    // -0.04 prints as "-0.0", is cut to "-0" and ends as "0".
    return s == "-0" ? "0" : s;
}

std::string XmlEscape(const std::string &text) {
    std::string out;
    for (char c : text) {
        if (c == '&') out += "&amp;";
        else if (c == '<') out += "&lt;";
        else if (c == '>') out += "&gt;";
        else if (c == '"') out += "&quot;";
        else if ((unsigned char)c < 0x20 && c != '\n' && c != '\t') out += '?';  // not allowed in XML 1.0
        else out += c;
    }
    return out;
}

std::string Class(const std::string &c) { return "class=\"" + c + "\""; }

double NiceStep(double most) {
    // Written this way round so that NaN also gives 1.
    if (!(most > 0)) return 1;
    // For 37 this is 10: 50 is too large, so the step is 20.
    double p = std::pow(10, std::floor(std::log10(most)));
    for (double k : {5.0, 2.0, 1.0})
        if (k * p <= most) return k * p;
    return p;
}

SvgDocument::SvgDocument(double width, double height, const std::string &title)
    : width_(width), height_(height), title_(title) {}

void SvgDocument::Line(double x1, double y1, double x2, double y2, const std::string &attributes) {
    body_ += "<line x1=\"" + Px(x1) + "\" y1=\"" + Px(y1) + "\" x2=\"" + Px(x2) + "\" y2=\"" + Px(y2) + "\" " +
             attributes + "/>\n";
}

void SvgDocument::Rect(double x, double y, double w, double h, const std::string &attributes) {
    body_ += "<rect x=\"" + Px(x) + "\" y=\"" + Px(y) + "\" width=\"" + Px(w) + "\" height=\"" + Px(h) + "\" " +
             attributes + "/>\n";
}

void SvgDocument::Circle(double x, double y, double r, const std::string &attributes) {
    body_ += "<circle cx=\"" + Px(x) + "\" cy=\"" + Px(y) + "\" r=\"" + Px(r) + "\" " + attributes + "/>\n";
}

void SvgDocument::Text(double x, double y, const std::string &text, const char *anchor, const std::string &attributes) {
    body_ += "<text x=\"" + Px(x) + "\" y=\"" + Px(y) + "\"";
    // "start" is the default in SVG and is left out.
    if (std::strcmp(anchor, "start") != 0) body_ += std::string(" text-anchor=\"") + anchor + "\"";
    if (!attributes.empty()) body_ += " " + attributes;
    body_ += ">" + XmlEscape(text) + "</text>\n";
}

std::string SvgDocument::str() const {
    std::string out =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<svg xmlns=\"http://www.w3.org/2000/svg\" version=\"1.1\" width=\"" +
        Px(width_) + "\" height=\"" + Px(height_) + "\" viewBox=\"0 0 " + Px(width_) + " " + Px(height_) +
        "\" font-family=\"sans-serif\" font-size=\"" + Px(SVG_FONT_SIZE) + "\">\n";
    out += "<title>" + XmlEscape(title_) + "</title>\n";
    out += "<rect x=\"0\" y=\"0\" width=\"" + Px(width_) + "\" height=\"" + Px(height_) + "\" fill=\"#f6f6f1\"/>\n";
    // SVG paints in document order, so the body must follow the background to be seen.
    out += body_;
    out += "</svg>\n";
    return out;
}

LabelSpace::Area LabelSpace::Box(double x, double y, const std::string &text, const char *anchor) {
    // Counts bytes, so a character of several UTF-8 bytes makes the box wider than needed. "P-1"
    // centred at 100 is taken as 22.32 wide and its box runs from 87.84 to 112.16.
    double w = text.size() * SVG_CHAR_WIDTH;
    double x0 = std::strcmp(anchor, "middle") == 0 ? x - w / 2 : std::strcmp(anchor, "end") == 0 ? x - w : x;
    return {x0 - 1, y - SVG_FONT_SIZE, x0 + w + 1, y + 3};
}

// Boxes that only touch do not overlap, as the comparisons are strict. A refused box leaves the
// list unchanged, so the caller can try another place.
bool LabelSpace::Take(const Area &a, const Area &bounds) {
    if (a.x0 < bounds.x0 || a.y0 < bounds.y0 || a.x1 > bounds.x1 || a.y1 > bounds.y1) return false;
    for (const Area &t : taken_)
        if (a.x0 < t.x1 && t.x0 < a.x1 && a.y0 < t.y1 && t.y0 < a.y1) return false;
    taken_.push_back(a);
    return true;
}

}  // namespace vbcli
