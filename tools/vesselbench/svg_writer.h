// Hand-written SVG 1.1 for the bench's pictures: text escaped, coordinates to a tenth of
// a pixel, and a record of where labels went so that later ones do not cover them.
// No scripts, no external fonts: text uses the reader's sans-serif.
#ifndef VESSELBENCH_TOOL_SVG_WRITER_H
#define VESSELBENCH_TOOL_SVG_WRITER_H

#include <string>
#include <vector>

namespace vbcli {

const double SVG_FONT_SIZE = 12;           // [px], the labels' size
const double SVG_CHAR_WIDTH = 0.62 * 12;   // [px], an upper bound of a sans-serif character at that size

// Coordinates and sizes as SVG text: "12.3", "-4", "0".
std::string Px(double v);
std::string XmlEscape(const std::string &text);
// The attribute class="c".
std::string Class(const std::string &c);

// A step of a scale or an axis: 1, 2 or 5 times a power of ten, at most `most` (1 where
// `most` is not above 0).
double NiceStep(double most);

class SvgDocument {
public:
    SvgDocument(double width, double height, const std::string &title);

    void SetHeight(double h) { height_ = h; }
    double width() const { return width_; }
    void Raw(const std::string &markup) { body_ += markup; }
    void Open(const std::string &element_and_attributes) { body_ += "<" + element_and_attributes + ">\n"; }
    void Close(const char *element) { body_ += std::string("</") + element + ">\n"; }
    void Line(double x1, double y1, double x2, double y2, const std::string &attributes);
    void Rect(double x, double y, double w, double h, const std::string &attributes);
    void Circle(double x, double y, double r, const std::string &attributes);
    // anchor: "start", "middle" or "end"
    void Text(double x, double y, const std::string &text, const char *anchor = "start",
              const std::string &attributes = std::string());
    void Title(const std::string &text) { body_ += "<title>" + XmlEscape(text) + "</title>"; }

    // The finished document.
    std::string str() const;

private:
    double width_, height_;
    std::string title_;
    std::string body_;
};

// Places labels where no earlier label or reserved area is.
class LabelSpace {
public:
    struct Area {
        double x0, y0, x1, y1;
    };
    void Reserve(const Area &a) { taken_.push_back(a); }
    // The box a label of that text takes at (x, y) with that anchor.
    static Area Box(double x, double y, const std::string &text, const char *anchor);
    // Whether the box is free and inside bounds; if so it is taken.
    bool Take(const Area &a, const Area &bounds);

private:
    std::vector<Area> taken_;
};

}  // namespace vbcli

#endif
