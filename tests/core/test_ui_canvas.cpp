// The picture box: user scale, lines, ellipses, fill, text, the
// exclusive-or pen, recorded primitives, PNG, and mouse positions in user
// units.
#include "core/ui/canvas.h"
#include "core/ui/window_host.h"
#include "support/doubles.h"
#include "support/qt_app.h"

#include <QImage>
#include <QMouseEvent>

#include <gtest/gtest.h>

namespace qv {
namespace {

// Colours hold blue in the high byte and red in the low one, the reverse of the usual RRGGBB, so
// 0x0000FF is red.
constexpr Long Red = 0x0000FF;
constexpr Long Green = 0x00FF00;
constexpr Long Blue = 0xFF0000;

// Turns such a colour into Qt's QRgb, with an opaque alpha byte, so that it can be compared
// directly with what QImage::pixel returns.
QRgb Rgb(Long bgr) {
    return Colour_Of(bgr).rgb();
}

// Cuts the point down to whole pixels. It must lie inside the picture: the far corner of a 200x100
// canvas maps to (200, 100), one past the last pixel each way.
QRgb Pixel(const Canvas& c, QPointF p) {
    return c.Image().pixel(static_cast<int>(p.x()), static_cast<int>(p.y()));
}

// A map-like scale: x grows to the right, y grows upwards.
TEST(Canvas, UserScaleMapsCornersAndDrawsWhereTheScalePutsThePoint) {
    Canvas c(QSize(200, 100));
    // The arguments are left, top, right, bottom. Twenty units over 200 pixels and ten over 100
    // give 10 pixels a unit on both axes.
    c.Scale(10.0, 20.0, 30.0, 10.0);
    EXPECT_EQ(c.To_Pixel(10.0, 20.0), QPointF(0, 0));
    EXPECT_EQ(c.To_Pixel(30.0, 10.0), QPointF(200, 100));
    // x is (25 - 10) * 10 = 150 and y is (20 - 12.5) * 10 = 75, counted down from the top.
    EXPECT_EQ(c.To_Pixel(25.0, 12.5), QPointF(150, 75));
    EXPECT_EQ(c.To_User(QPointF(150, 75)), QPointF(25.0, 12.5));

    c.Line(12.0, 12.5, 28.0, 12.5, Red);
    EXPECT_EQ(Pixel(c, c.To_Pixel(20.0, 12.5)), Rgb(Red));
    EXPECT_EQ(Pixel(c, c.To_Pixel(20.0, 17.5)), Rgb(c.Back_Color()));
    // The default colour is the fore colour; the current position follows.
    c.Set_Fore_Color(Green);
    c.Line(20.0, 19.0, 20.0, 11.0);
    EXPECT_EQ(Pixel(c, c.To_Pixel(20.0, 15.0)), Rgb(Green));
    EXPECT_DOUBLE_EQ(c.Current_X, 20.0);
    EXPECT_DOUBLE_EQ(c.Current_Y, 11.0);

    // Setting the scale and the fore colour records nothing, so the two lines are the whole list
    // and index 1 is the green one.
    ASSERT_EQ(c.Primitives().size(), 2u);
    const Canvas_Primitive& p = c.Primitives()[1];
    EXPECT_EQ(p.What, Canvas_Primitive::Kind::Line);
    EXPECT_EQ(p.Colour, Green);
    // Primitives keep user units: 19.0 here, not pixel row 10.
    EXPECT_DOUBLE_EQ(p.Y1, 19.0);
    EXPECT_FALSE(p.Xor);
}

TEST(Canvas, CircleRadiusIsHorizontalAndAspectShapesTheHeight) {
    Canvas c(QSize(200, 200));
    c.Scale(0.0, 2.0, 2.0, 0.0); // 100 pixels a unit
    c.Circle(1.0, 1.0, 0.5, Blue, 0.5);
    EXPECT_EQ(Pixel(c, QPointF(150, 100)), Rgb(Blue)); // 50 pixels to the side
    EXPECT_EQ(Pixel(c, QPointF(100, 125)), Rgb(Blue)); // 25 pixels up and down
    EXPECT_EQ(Pixel(c, QPointF(100, 150)), Rgb(c.Back_Color()));
    EXPECT_EQ(Pixel(c, QPointF(100, 100)), Rgb(c.Back_Color())); // transparent

    // An aspect above 1: the radius is the height.
    c.Circle(1.0, 1.0, 0.8, Red, 2.0);
    // 0.8 units are 80 pixels of height; dividing by the aspect 2 leaves 40 pixels to the side.
    EXPECT_EQ(Pixel(c, QPointF(100, 180)), Rgb(Red));
    EXPECT_EQ(Pixel(c, QPointF(140, 100)), Rgb(Red));

    c.Set_Fill(Fill_Style::Solid);
    c.Set_Fill_Color(Green);
    c.Circle(0.3, 0.3, 0.1, Red);
    // The fill colour covers the inside while the outline keeps the colour given to Circle, 10
    // pixels from the centre.
    EXPECT_EQ(Pixel(c, c.To_Pixel(0.3, 0.3)), Rgb(Green));
    EXPECT_EQ(Pixel(c, c.To_Pixel(0.4, 0.3)), Rgb(Red));
    EXPECT_TRUE(c.Primitives().back().Filled);
}

TEST(Canvas, ExclusiveOrDrawingTwiceRestoresThePictureExactly) {
    Canvas c(QSize(160, 160));
    c.Scale(0.0, 1.0, 1.0, 0.0);
    c.Set_Draw_Width(2);
    c.Circle(0.5, 0.5, 0.3, Blue, 0.7);
    c.Line(0.1, 0.1, 0.9, 0.8, Green);
    // Print takes no position of its own; it starts at Current_X and Current_Y, so they are set
    // first.
    c.Current_X = 0.1;
    c.Current_Y = 0.9;
    c.Print("T");
    // A deep copy, so that later drawing on the canvas cannot reach the picture compared against.
    const QImage before = c.Image().copy();

    c.Set_Mode(Draw_Mode::Xor_Pen);
    // The shapes cross each other on purpose. Since (p ^ pen) ^ pen = p whatever the order, a
    // second identical pass must give back each pixel, crossings included.
    auto draw = [&] {
        c.Line(0.05, 0.5, 0.95, 0.523, Red);
        c.Line(0.5, 0.05, 0.5, 0.95, Red);
        c.Circle(0.5, 0.5, 0.2, Red, 0.5);
    };
    draw();
    EXPECT_NE(c.Image(), before);
    // Where the pen crosses the back colour it shows pen XOR back.
    const QPointF at = c.To_Pixel(0.5, 0.3);
    // The red ellipse spans 0.4 to 0.6 in height, so of the three shapes just the vertical line
    // passes here. The mask drops the alpha byte, because the XOR of two opaque alphas is 0.
    EXPECT_EQ(Pixel(c, at) & 0xFFFFFF, (Rgb(Red) ^ Rgb(c.Back_Color())) & 0xFFFFFF);
    EXPECT_TRUE(c.Primitives().back().Xor);
    draw();
    EXPECT_EQ(c.Image(), before);
}

TEST(Canvas, TextGoesAtTheCurrentPositionAndThePictureSavesAsPng) {
    test::Temp_Dir dir;
    Canvas c(QSize(120, 80));
    // Ten pixels a unit with y growing downwards, so the text at 3, 2 starts at pixel (30, 20),
    // the corner of the area searched below.
    c.Scale(0.0, 0.0, 12.0, 8.0);
    c.Current_X = 3.0;
    c.Current_Y = 2.0;
    c.Print("^^");
    const Canvas_Primitive& p = c.Primitives().back();
    EXPECT_EQ(p.What, Canvas_Primitive::Kind::Text);
    EXPECT_EQ(p.Text, "^^");
    EXPECT_DOUBLE_EQ(p.X1, 3.0);
    EXPECT_DOUBLE_EQ(p.Y1, 2.0);
    // The next print goes to the next line, from the left edge.
    EXPECT_DOUBLE_EQ(c.Current_X, 0.0);
    EXPECT_GT(c.Current_Y, 2.0);
    // Something was painted right of and below the corner, nothing above.
    bool painted = false;
    for (int x = 30; x < 60; ++x)
        for (int y = 20; y < 40; ++y)
            painted = painted || c.Image().pixel(x, y) != Rgb(c.Back_Color());
    EXPECT_TRUE(painted);
    EXPECT_EQ(c.Image().pixel(35, 15), Rgb(c.Back_Color()));

    const std::string png = dir.File("picture.png");
    ASSERT_TRUE(c.Save_Png(png));
    QImage back(QString::fromStdString(png));
    EXPECT_EQ(back.size(), QSize(120, 80));
    // QImage's comparison includes the pixel format, and a loaded PNG may come back in another
    // one, so it is converted first.
    EXPECT_EQ(back.convertToFormat(QImage::Format_RGB32), c.Image());

    c.Set_Back_Color(Green); // clears
    EXPECT_EQ(c.Image().pixel(40, 30), Rgb(Green));
    EXPECT_EQ(c.Primitives().back().What, Canvas_Primitive::Kind::Clear);
}

TEST(Canvas, MouseEventsArriveInUserUnits) {
    Canvas c(QSize(200, 100));
    // 200 pixels cover 1 unit and 100 pixels cover 0.5, so a pixel is 0.005 units on both axes: x
    // 50 gives 28.25 and y 20 gives -25.1.
    c.Scale(28.0, -25.0, 29.0, -25.5);
    double down_x = 0, down_y = 0, up_x = 0;
    Qt::MouseButton pressed = Qt::NoButton;
    Qt::MouseButtons held_on_move;
    QObject::connect(&c, &Canvas::Mouse_Down,
                     [&](Qt::MouseButton b, Qt::MouseButtons, double x, double y) {
                         pressed = b;
                         down_x = x;
                         down_y = y;
                     });
    QObject::connect(&c, &Canvas::Mouse_Move,
                     [&](Qt::MouseButtons held, double, double) { held_on_move = held; });
    QObject::connect(&c, &Canvas::Mouse_Up,
                     [&](Qt::MouseButton, Qt::MouseButtons, double x, double) { up_x = x; });
    // sendEvent delivers before it returns, so the captured variables can be read straight after
    // the calls. As in real Qt events, a move has no button of its own, and a release no longer
    // lists the released button as held.
    auto send = [&](QEvent::Type type, QPointF at, Qt::MouseButton b, Qt::MouseButtons held) {
        QMouseEvent e(type, at, c.mapToGlobal(at), b, held, Qt::NoModifier);
        QCoreApplication::sendEvent(&c, &e);
    };
    send(QEvent::MouseButtonPress, QPointF(50, 20), Qt::RightButton, Qt::RightButton);
    send(QEvent::MouseMove, QPointF(100, 20), Qt::NoButton, Qt::RightButton);
    send(QEvent::MouseButtonRelease, QPointF(150, 20), Qt::RightButton, Qt::NoButton);
    EXPECT_EQ(pressed, Qt::RightButton);
    EXPECT_DOUBLE_EQ(down_x, 28.25);
    EXPECT_DOUBLE_EQ(down_y, -25.1);
    EXPECT_EQ(held_on_move, Qt::MouseButtons(Qt::RightButton));
    EXPECT_DOUBLE_EQ(up_x, 28.75);
}

} // namespace
} // namespace qv

int main(int argc, char** argv) {
    return qv::test::Run_Qt_Tests(argc, argv);
}
