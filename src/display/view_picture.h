// What a zoom view or the pin map draws, as data: the picture's scale and
// its drawing calls in order, in the picture's own units (local km or
// degrees). The windows put these on their canvas one to one; tests read
// them without a window.
#pragma once

#include "core/types.h"

#include <string>
#include <vector>

namespace qv {

struct View_Op {
    enum class Kind { Line, Circle, Text };
    Kind What = Kind::Line;
    double X1 = 0, Y1 = 0; // line start, circle centre, text's top left corner
    double X2 = 0, Y2 = 0; // line end
    double Radius = 0;     // circles, in horizontal units
    Long Colour = 0;       // line, outline or text colour (0x00BBGGRR)
    bool Xor = false;      // exclusive-or pen: drawn twice, it is gone
    bool Filled = false;   // circles: filled in Fill_Colour
    Long Fill_Colour = 0;
    int Width = 2; // pen width in pixels
    std::string Text;
    friend bool operator==(const View_Op&, const View_Op&) = default;
};

// The area shown: (Left, Top) the top left corner, (Right, Bottom) the
// bottom right corner.
struct View_Scale {
    double Left = 0, Top = 0, Right = 1, Bottom = 1;
    friend bool operator==(const View_Scale&, const View_Scale&) = default;
};

// Collects the calls in the drawing model of the pictures: a pen colour
// and width, an exclusive-or mode, and the calls appended in order.
class View_Sketch {
  public:
    std::vector<View_Op> Ops;
    Long Fore = 0;
    int Width = 2;
    bool Xor = false;

    void Line(double x1, double y1, double x2, double y2, Long colour) {
        View_Op op;
        op.What = View_Op::Kind::Line;
        op.X1 = x1;
        op.Y1 = y1;
        op.X2 = x2;
        op.Y2 = y2;
        Push(op, colour);
    }
    void Line(double x1, double y1, double x2, double y2) { Line(x1, y1, x2, y2, Fore); }
    void Circle(double x, double y, double radius, Long colour) {
        View_Op op;
        op.What = View_Op::Kind::Circle;
        op.X1 = x;
        op.Y1 = y;
        op.Radius = radius;
        Push(op, colour);
    }
    void Circle(double x, double y, double radius) { Circle(x, y, radius, Fore); }
    void Text(double x, double y, std::string text, Long colour) {
        View_Op op;
        op.What = View_Op::Kind::Text;
        op.X1 = x;
        op.Y1 = y;
        op.Text = std::move(text);
        Push(op, colour);
    }
    void Text(double x, double y, std::string text) { Text(x, y, std::move(text), Fore); }

  private:
    void Push(View_Op& op, Long colour) {
        op.Colour = colour;
        op.Width = Width;
        op.Xor = Xor;
        Ops.push_back(std::move(op));
    }
};

} // namespace qv
