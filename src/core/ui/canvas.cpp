/*
 * Turns drawing calls in user units into pixels on a stored image and keeps a list of those calls.
 * Each call takes the colours, pen mode and width set before it, converts through To_Pixel(),
 * paints, moves the current position and asks for a repaint. paintEvent() then copies the image to
 * the widget, and the mouse handlers go the other way through To_User(). A new scale affects later
 * calls only: pixels already painted and the current position stay as they are.
 */
#include "canvas.h"

#include "qt_seams.h"
#include "window_host.h"

#include <QFontMetricsF>
#include <QMouseEvent>
#include <QPainter>

#include <cmath>

namespace qv {

// At least one pixel each way: an empty image cannot be painted on, and To_User() divides by its
// size.
Canvas::Canvas(QSize size, QWidget* parent)
    : QWidget(parent), image_(size.expandedTo(QSize(1, 1)), QImage::Format_RGB32) {
    image_.fill(Colour_Of(back_));
    Scale_Pixels();
    // Qt no longer clears the widget before a paint event, so paintEvent() has to cover all of it.
    setAttribute(Qt::WA_OpaquePaintEvent);
    resize(image_.size());
}

void Canvas::Scale(double left, double top, double right, double bottom) {
    left_ = left;
    top_ = top;
    width_ = right - left;
    height_ = bottom - top;
    // A scale without extent would put every point at infinity.
    if (width_ == 0) width_ = 1e-12;
    if (height_ == 0) height_ = 1e-12;
}

void Canvas::Scale_Pixels() {
    Scale(0, 0, image_.width(), image_.height());
}

// With left 10, right 12, top 48, bottom 46 and an image of 400 by 200, width_ is 2 and height_ is
// -2, so (11, 47.5) lands on pixel (200, 50). The signs cancel on an axis that runs backwards.
QPointF Canvas::To_Pixel(double x, double y) const {
    return QPointF((x - left_) / width_ * image_.width(), (y - top_) / height_ * image_.height());
}

QPointF Canvas::To_User(const QPointF& pixel) const {
    return QPointF(left_ + pixel.x() / image_.width() * width_,
                   top_ + pixel.y() / image_.height() * height_);
}

Canvas_Primitive Canvas::Primitive(Canvas_Primitive::Kind kind) const {
    Canvas_Primitive p;
    p.What = kind;
    p.Colour = fore_;
    p.Filled = fill_ == Fill_Style::Solid;
    p.Fill_Colour = fill_colour_;
    p.Xor = mode_ == Draw_Mode::Xor_Pen;
    p.Width = draw_width_;
    return p;
}

// update() only queues a repaint, so a run of drawing calls can share one paint event.
void Canvas::Record(const Canvas_Primitive& p) {
    primitives_.push_back(p);
    update();
}

namespace {

// A painter on the image with the canvas's pen mode; no antialiasing, so
// every pixel of a line is painted exactly once.
class Image_Painter : public QPainter {
  public:
    Image_Painter(QImage& image, Draw_Mode mode) : QPainter(&image) {
        setRenderHint(QPainter::Antialiasing, false);
        setRenderHint(QPainter::TextAntialiasing, mode != Draw_Mode::Xor_Pen);
        // Black is zero in every channel, so drawing with it in this mode changes nothing.
        if (mode == Draw_Mode::Xor_Pen) setCompositionMode(QPainter::RasterOp_SourceXorDestination);
    }
};

QPen Pen_Of(Long colour, int width) {
    QPen pen(Colour_Of(colour));
    pen.setWidth(width);
    pen.setCapStyle(Qt::RoundCap);
    pen.setJoinStyle(Qt::RoundJoin);
    return pen;
}

} // namespace

void Canvas::Cls() {
    image_.fill(Colour_Of(back_));
    Current_X = left_;
    Current_Y = top_;
    // Clearing the picture adds an entry to the record; the earlier entries stay until
    // Clear_Primitives().
    Record(Primitive(Canvas_Primitive::Kind::Clear));
}

void Canvas::Set_Back_Color(Long colour) {
    back_ = colour;
    Cls();
}

void Canvas::Line(double x1, double y1, double x2, double y2) {
    Line(x1, y1, x2, y2, fore_);
}

void Canvas::Line(double x1, double y1, double x2, double y2, Long colour) {
    Canvas_Primitive p = Primitive(Canvas_Primitive::Kind::Line);
    p.X1 = x1;
    p.Y1 = y1;
    p.X2 = x2;
    p.Y2 = y2;
    p.Colour = colour;
    {
        // The inner block ends the painter before the image is used again; an image takes one
        // active painter at a time.
        Image_Painter painter(image_, mode_);
        painter.setPen(Pen_Of(colour, draw_width_));
        painter.drawLine(To_Pixel(x1, y1), To_Pixel(x2, y2));
    }
    Current_X = x2;
    Current_Y = y2;
    Record(p);
}

void Canvas::Lines(const std::vector<Segment>& segments) {
    // front() and back() below need at least one segment.
    if (segments.empty()) return;
    {
        Image_Painter painter(image_, mode_);
        // Square ends: a round one costs twice the line itself, and along
        // a track each joint is covered by the next segment anyway.
        QPen pen = Pen_Of(segments.front().Colour, draw_width_);
        pen.setCapStyle(Qt::SquareCap);
        painter.setPen(pen);
        Long colour = segments.front().Colour;
        for (const Segment& l : segments) {
            // The pen is set again only when the colour changes, so segments grouped by colour
            // draw fastest.
            if (l.Colour != colour) {
                colour = l.Colour;
                pen.setColor(Colour_Of(colour));
                painter.setPen(pen);
            }
            painter.drawLine(To_Pixel(l.X1, l.Y1), To_Pixel(l.X2, l.Y2));
        }
    }
    Canvas_Primitive p = Primitive(Canvas_Primitive::Kind::Line);
    primitives_.reserve(primitives_.size() + segments.size());
    for (const Segment& l : segments) {
        p.X1 = l.X1;
        p.Y1 = l.Y1;
        p.X2 = l.X2;
        p.Y2 = l.Y2;
        p.Colour = l.Colour;
        // Stored directly and not through Record(), which would ask for a repaint per segment; the
        // single update() below serves them all.
        primitives_.push_back(p);
    }
    Current_X = segments.back().X2;
    Current_Y = segments.back().Y2;
    update();
}

void Canvas::Circle(double x, double y, double radius, std::optional<Long> colour, double aspect) {
    Canvas_Primitive p = Primitive(Canvas_Primitive::Kind::Circle);
    p.X1 = x;
    p.Y1 = y;
    p.Radius = radius;
    p.Aspect = aspect;
    if (colour) p.Colour = *colour;
    // The radius is measured in horizontal units; the aspect is the shape on
    // the picture, whatever the scale.
    const double pixels = std::abs(radius / width_ * image_.width());
    // On a scale 2 wide and 400 pixels across, radius 0.5 gives 100 pixels. Aspect 0.5 then makes
    // the semi-axes 100 and 50, aspect 2 makes them 50 and 100.
    double rx = pixels, ry = pixels;
    if (aspect < 1.0)
        ry = pixels * aspect;
    else if (aspect > 1.0)
        rx = pixels / aspect;
    {
        Image_Painter painter(image_, mode_);
        painter.setPen(Pen_Of(p.Colour, draw_width_));
        if (p.Filled)
            painter.setBrush(Colour_Of(fill_colour_));
        else
            painter.setBrush(Qt::NoBrush);
        painter.drawEllipse(To_Pixel(x, y), rx, ry);
    }
    Current_X = x;
    Current_Y = y;
    Record(p);
}

void Canvas::Print(const std::string& text) {
    Canvas_Primitive p = Primitive(Canvas_Primitive::Kind::Text);
    p.X1 = Current_X;
    p.Y1 = Current_Y;
    p.Text = text;
    const QFontMetricsF metrics(font());
    {
        Image_Painter painter(image_, mode_);
        painter.setFont(font());
        painter.setPen(Colour_Of(fore_));
        const QPointF corner = To_Pixel(Current_X, Current_Y);
        // drawText() places the baseline, so the ascent is added to put the top of the text at the
        // current position.
        painter.drawText(QPointF(corner.x(), corner.y() + metrics.ascent()), To_Q(text));
    }
    Current_X = left_;
    // The line height goes from pixels to user units with the sign of height_: 16 pixels of 200 on
    // a height of -2 change Current_Y by -0.16, which is still down the picture.
    Current_Y += metrics.height() / image_.height() * height_;
    Record(p);
}

bool Canvas::Save_Png(const std::string& path) const {
    return image_.save(Path_To_Q(path), "PNG");
}

// The image is shown unscaled from the top left corner, so widget positions are image pixels, as
// the mouse handlers assume. A widget larger than the image shows the window colour around it.
void Canvas::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), palette().color(QPalette::Window));
    painter.drawImage(0, 0, image_);
}

void Canvas::mousePressEvent(QMouseEvent* event) {
    const QPointF at = To_User(event->position());
    emit Mouse_Down(event->button(), event->buttons(), at.x(), at.y());
}

// Qt sends moves only while a button is held, unless mouse tracking is on for the widget. A drag
// can leave the picture, and its position then lies outside the scale.
void Canvas::mouseMoveEvent(QMouseEvent* event) {
    const QPointF at = To_User(event->position());
    emit Mouse_Move(event->buttons(), at.x(), at.y());
}

void Canvas::mouseReleaseEvent(QMouseEvent* event) {
    const QPointF at = To_User(event->position());
    emit Mouse_Up(event->button(), event->buttons(), at.x(), at.y());
}

// Qt sends this in place of the second press, so a double-click gives Mouse_Down, Mouse_Up,
// Double_Clicked and Mouse_Up.
void Canvas::mouseDoubleClickEvent(QMouseEvent*) {
    emit Double_Clicked();
}

} // namespace qv
