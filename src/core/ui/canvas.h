// The picture box: one drawing surface for every picture of the program.
// It keeps the drawing model the pictures are written in: a user scale
// (the top left and bottom right corners in the picture's own units, such
// as degrees of longitude and latitude), lines, circles and ellipses, text
// printed at the current position (Current_X, Current_Y), a copy or
// exclusive-or pen, outline and fill colours as 0x00BBGGRR, a line width in
// pixels and solid or transparent fill.
//
// It draws onto an image that stays until it is cleared, so the picture
// persists when the window is covered and uncovered; the widget only shows
// the image. Every drawing call is also recorded, in user units, so tests
// can read back what was drawn, and the picture can be saved as PNG.
// Lines are drawn without antialiasing: a line drawn twice with the
// exclusive-or pen leaves the image exactly as it was.
//
// Mouse events arrive in user units.
#pragma once

#include "core/types.h"

#include <QImage>
#include <QPointF>
#include <QWidget>

#include <optional>
#include <string>
#include <vector>

namespace qv {

enum class Draw_Mode { Copy_Pen, Xor_Pen };
enum class Fill_Style { Solid, Transparent };

// One drawing call as it was made, in user units.
struct Canvas_Primitive {
    enum class Kind { Clear, Line, Circle, Text };
    Kind What = Kind::Line;
    double X1 = 0, Y1 = 0; // line start, circle centre, text corner
    double X2 = 0, Y2 = 0; // line end
    double Radius = 0;     // circles: in horizontal units
    double Aspect = 1;     // circles: vertical / horizontal
    Long Colour = 0;       // line, outline or text colour
    bool Filled = false;
    Long Fill_Colour = 0;
    bool Xor = false;
    int Width = 1;
    std::string Text;
    friend bool operator==(const Canvas_Primitive&, const Canvas_Primitive&) = default;
};

class Canvas : public QWidget {
    Q_OBJECT
  public:
    // The picture has this size in pixels and starts cleared in the back
    // colour, with a scale of pixels.
    explicit Canvas(QSize size, QWidget* parent = nullptr);

    // The user scale: (left, top) is the top left corner of the picture and
    // (right, bottom) its bottom right corner. Either axis may run either
    // way (a map has the largest latitude at the top).
    void Scale(double left, double top, double right, double bottom);
    // Back to pixels, (0, 0) at the top left.
    void Scale_Pixels();
    double Scale_Left() const { return left_; }
    double Scale_Top() const { return top_; }
    double Scale_Width() const { return width_; }   // right - left
    double Scale_Height() const { return height_; } // bottom - top

    QPointF To_Pixel(double x, double y) const;
    QPointF To_User(const QPointF& pixel) const;

    // The whole picture in the back colour; the current position goes to
    // the top left corner.
    void Cls();
    // A line in the fore colour, or in the colour given. The current
    // position moves to its end.
    void Line(double x1, double y1, double x2, double y2);
    void Line(double x1, double y1, double x2, double y2, Long colour);
    // Many lines in their colours, recorded as many calls of Line() would
    // record them, drawn with one painter and square line ends: a track
    // view draws tens of thousands of segments.
    struct Segment {
        double X1, Y1, X2, Y2;
        Long Colour;
    };
    void Lines(const std::vector<Segment>& segments);
    // A circle centred on (x, y): radius in horizontal units; aspect is the
    // ratio of its height to its width (below 1 the radius is the
    // horizontal semi-axis, above 1 the vertical one). Outlined in the fore
    // colour or the colour given, filled in the fill colour when the fill
    // style is solid.
    void Circle(double x, double y, double radius, std::optional<Long> colour = std::nullopt,
                double aspect = 1.0);
    // Text in the fore colour with its top left corner at the current
    // position, which then moves to the start of the next line.
    void Print(const std::string& text);

    Long Fore_Color() const { return fore_; }
    void Set_Fore_Color(Long colour) { fore_ = colour; }
    Long Back_Color() const { return back_; }
    // Clears the picture in the new colour, as a picture box does.
    void Set_Back_Color(Long colour);
    Long Fill_Color() const { return fill_colour_; }
    void Set_Fill_Color(Long colour) { fill_colour_ = colour; }
    Fill_Style Fill() const { return fill_; }
    void Set_Fill(Fill_Style style) { fill_ = style; }
    Draw_Mode Mode() const { return mode_; }
    void Set_Mode(Draw_Mode mode) { mode_ = mode; }
    int Draw_Width() const { return draw_width_; }
    void Set_Draw_Width(int pixels) { draw_width_ = pixels < 1 ? 1 : pixels; }
    double Current_X = 0;
    double Current_Y = 0;

    const QImage& Image() const { return image_; }
    bool Save_Png(const std::string& path) const;

    // What was drawn since the picture was made, in order.
    const std::vector<Canvas_Primitive>& Primitives() const { return primitives_; }
    void Clear_Primitives() { primitives_.clear(); }

    QSize sizeHint() const override { return image_.size(); }

  signals:
    // button: the button pressed or released; held: the buttons held.
    void Mouse_Down(Qt::MouseButton button, Qt::MouseButtons held, double x, double y);
    void Mouse_Move(Qt::MouseButtons held, double x, double y);
    void Mouse_Up(Qt::MouseButton button, Qt::MouseButtons held, double x, double y);
    void Double_Clicked();

  protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

  private:
    QImage image_;
    double left_ = 0, top_ = 0, width_ = 1, height_ = 1;
    Long fore_ = 0;
    Long back_ = 0xFFFFFF;
    Long fill_colour_ = 0;
    Fill_Style fill_ = Fill_Style::Transparent;
    Draw_Mode mode_ = Draw_Mode::Copy_Pen;
    int draw_width_ = 1;
    std::vector<Canvas_Primitive> primitives_;

    Canvas_Primitive Primitive(Canvas_Primitive::Kind kind) const;
    void Record(const Canvas_Primitive& p);
};

} // namespace qv
