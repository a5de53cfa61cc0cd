// The point zoom view: the fixes inside twice the radius joined, with a
// gap where the track left and came back; the rings, grid and error rings
// at their radii; the turn circles between sparse fixes; the stored goal
// line; the waypoints of the task day; the turning-speed box; and the
// window offscreen, opened from the task map's zoom menu, its options and
// Redraw, and closed by a task load.
#include "display_fixture.h"

#include "core/geodesy.h"
#include "core/startup.h"
#include "core/task_loader.h"
#include "display/point_zoom.h"
#include "display/ui/fixed_zoom.h"
#include "scoring/track_colours.h"
#include "support/qt_app.h"

#include <QAction>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>

namespace qv {
namespace {

using test::Display_Shell;
using test::Fix;

// Draws the zoom view from a state set up in code and checks the list of drawing steps that comes
// back; the last test does the same through the real window. SetUp loads the goal-line task, makes
// pilot 7 current and aims the zoom at one turnpoint with a 0.4 km radius. A test then writes a
// track or sets options in s.state, calls Draw and sorts the steps by kind and colour. East and
// Window_Point measure from c, so they hold only after SetUp has run.
struct Point_Zoom_Test : ::testing::Test {
    Display_Shell s;
    Lat_Lon c;
    void SetUp() override {
        s.Load_Task_Folder("core/tasks/goal_line");
        s.Set_Pilot(7, "Tester");
        c = s.state.Turnpoint_Table[1].Position;
        s.state.Zoom_Target = Zoom_Point{c, 0.4, "TURNPOINT 1"};
    }
    Lat_Lon East(double km) const { return s.Offset(c, 0, km); }
    // Applies the same longitude scaling about c that the drawn fixes are expected to carry, then
    // narrows to Single. Without the narrowing, a lookup within 1e-9 could miss a point that was
    // drawn correctly.
    Map_Point Window_Point(const Lat_Lon& p) const {
        const Lat_Lon q = Scale_Point_Longitude(s.state, c, p);
        return Map_Point{static_cast<Single>(q.Lon), static_cast<Single>(q.Lat)};
    }
    // The analysis messages go to a list that is dropped here, while the lines for s.lstTask stay
    // in the shell, where a test can read them after the call.
    View_Sketch Draw() {
        Memory_Message_List analist;
        return Draw_Point_Zoom(s.state, s.lstTask, analist);
    }
    // Keeps the drawing order, so a test may rely on the position of a step in the result.
    static std::vector<View_Op> Of(const View_Sketch& sketch, View_Op::Kind kind, Long colour) {
        std::vector<View_Op> out;
        for (const View_Op& op : sketch.Ops)
            if (op.What == kind && op.Colour == colour) out.push_back(op);
        return out;
    }
};

TEST_F(Point_Zoom_Test, FixesInsideTwiceTheRadiusAreJoinedAndALeftAreaLeavesAGap) {
    // 2r = 0.8 km: 0.9 is outside; the track comes in, leaves and comes back.
    const std::vector<double> east = {0.9, 0.7, 0.5, 0.3, 0.9, 0.6, 0.4};
    std::vector<Track_Line> fixes;
    // The fixes are 10 s apart and due east of the centre, so a fix is told from its neighbours by
    // its X alone.
    for (size_t i = 0; i < east.size(); ++i)
        fixes.push_back(Fix(East(east[i]), s.At(12, 0, static_cast<int>(10 * i))));
    s.Write_Track(7, fixes);
    const View_Sketch sketch = Draw();
    // The cylinder first, in the fore colour, at its radius in degrees.
    ASSERT_FALSE(sketch.Ops.empty());
    EXPECT_EQ(sketch.Ops[0].What, View_Op::Kind::Circle);
    EXPECT_DOUBLE_EQ(sketch.Ops[0].Radius, 0.4 * s.state.Degrees_Per_Km);
    EXPECT_EQ(sketch.Ops[0].X1, c.Lon);

    // Each line drawn becomes a pair of fix numbers, which shows at once which fixes were joined
    // and in what order.
    std::vector<std::pair<size_t, size_t>> joined;
    for (const View_Op& op : sketch.Ops) {
        if (op.What != View_Op::Kind::Line) continue;
        // Finds the fix drawn at x. Fixes 0 and 4 share the 0.9 km place, so either would be
        // reported as 0; neither may appear in the result. 99 means no fix lies there, which makes
        // the comparison below fail.
        auto index = [&](double x) {
            for (size_t i = 0; i < fixes.size(); ++i)
                if (std::abs(Window_Point({fixes[i].Lat, fixes[i].Lon}).X - x) < 1e-9) return i;
            return size_t(99);
        };
        joined.emplace_back(index(op.X1), index(op.X2));
    }
    // Fixes 0 and 4 lie outside 0.8 km. That rules out 0-1, 3-4 and 4-5, and 3-5 must not be
    // joined across the gap either, which leaves 1-2, 2-3 and 5-6.
    EXPECT_EQ(joined, (std::vector<std::pair<size_t, size_t>>{{1, 2}, {2, 3}, {5, 6}}));
    // One unit is the same ground distance on both axes.
    const Map_Point p = Window_Point(East(0.5));
    // 0.5 km east must come out as 0.5 km when the X difference is divided by the degrees per km,
    // the factor that also turns radii into window units.
    EXPECT_NEAR((p.X - c.Lon) / s.state.Degrees_Per_Km, 0.5, 1e-4);
}

TEST_F(Point_Zoom_Test, RingsGridAndErrorRingsAreDrawnAtTheirRadii) {
    s.Write_Track(7, {Fix(East(0.1), s.At(12, 0)), Fix(East(0.2), s.At(12, 0, 10)),
                      Fix(East(0.3), s.At(12, 0, 20))});
    s.state.Show_Rings = "Y";
    s.state.Show_Error = "Y";
    s.state.Show_Interpolated = "Y";
    s.state.Show_Grid = True_Flag;
    // In km, so 4 m.
    s.state.GPS_Error = 0.004;
    const double dpk = s.state.Degrees_Per_Km;
    const View_Sketch sketch = Draw();

    const auto green = Of(sketch, View_Op::Kind::Circle, Colour_Green);
    // Rings 0.1 km apart out to 1.5 km, well past the 0.8 km within which fixes are drawn.
    ASSERT_EQ(green.size(), 15u);
    for (int i = 1; i <= 15; ++i)
        EXPECT_DOUBLE_EQ(green[static_cast<size_t>(i - 1)].Radius, i * 0.1 * dpk);
    EXPECT_EQ(Of(sketch, View_Op::Kind::Line, Colour_Yellow).size(), 402u);

    // Back from degrees to km and rounded to a millimetre, so that the doubles can be compared for
    // equality with the plain numbers below. The comparison also fixes the order in which the
    // rings are drawn.
    std::vector<double> red;
    for (const View_Op& op : Of(sketch, View_Op::Kind::Circle, Colour_Red))
        red.push_back(std::round(op.Radius / dpk * 1e6) / 1e6);
    // Centre rings of 4 m and r + 4 m; 10 m around the second and third
    // fixes; 10 m around the interpolated point at the third.
    EXPECT_EQ(red, (std::vector<double>{0.004, 0.404, 0.01, 0.01, 0.01}));
}

// At 26 km/h the radius in km is 7.222 * dt / 3141.5. For 3 s that is 0.0069, so fixes 0.001 km
// apart get their two circles. For 60 s it is 0.138, twice that 0.276: 0.1 km apart is near
// enough, 0.3 is not. The 2 s case would pass on distance (twice 0.0046 is more than 0.001), so it
// is the time alone that rules it out.
TEST_F(Point_Zoom_Test, TurnCirclesNeedThreeSecondsAndFixesCloserThanTwiceTheTurnRadius) {
    s.state.Show_Turns = "Y";
    // The state holds the speed in metres per second: 26 km/h is 7.22.
    s.state.Turning_Speed = static_cast<Single>(26 / 3.6);
    struct Case {
        int dt;
        double apart_km;
        size_t circles;
    };
    for (const Case& k :
         {Case{2, 0.001, 0}, Case{3, 0.001, 2}, Case{60, 0.1, 2}, Case{60, 0.3, 0}}) {
        SCOPED_TRACE(k.dt);
        const Lat_Lon a = East(0.1), b = East(0.1 + k.apart_km);
        s.Write_Track(7, {Fix(a, s.At(12, 0)), Fix(b, s.At(12, 0) + k.dt)});
        const auto circles = Of(Draw(), View_Op::Kind::Circle, Colour_Red);
        ASSERT_EQ(circles.size(), k.circles);
        const double r = s.state.Turning_Speed * k.dt / 3141.5;
        for (const View_Op& op : circles) {
            EXPECT_NEAR(op.Radius, r * s.state.Degrees_Per_Km, 1e-12);
            // Each circle passes through both fixes (window units).
            for (const Lat_Lon& f : {a, b}) {
                // The distance is taken between window points, where both axes have the same
                // scale, and turned into km; the tolerance is 2 m.
                const Map_Point w = Window_Point(f);
                EXPECT_NEAR(std::hypot(w.X - op.X1, w.Y - op.Y1) / s.state.Degrees_Per_Km, r,
                            0.002);
            }
        }
    }
}

TEST_F(Point_Zoom_Test, TheGoalOfAGoalLineTaskShowsTheStoredLineInMagenta) {
    const Task_Point& goal = s.state.Goal_Point;
    s.state.Zoom_Target = Zoom_Point{goal.Position, goal.Radius, "GOAL"};
    // One magenta line is expected, running from Vector_3 to Vector_2 of the goal point.
    const auto lines = Of(Draw(), View_Op::Kind::Line, Colour_Magenta);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].X1, goal.Vector_3.Lon);
    EXPECT_EQ(lines[0].Y2, goal.Vector_2.Lat);
    // With this option on, the same goal is drawn without its line.
    s.state.Use_Cyl_ES = "Y";
    EXPECT_TRUE(Of(Draw(), View_Op::Kind::Line, Colour_Magenta).empty());
}

TEST_F(Point_Zoom_Test, TheWaypointsOfTheTaskDayInsideTheAreaAreMarked) {
    s.state.Use_Waypoints = "Y";
    // Pads the name to 6 and the comment to 40 characters, the widths that the drawn text and the
    // list lines are compared with further down.
    auto line = [](const std::string& name, const Lat_Lon& p, const std::string& comment) {
        Waypoint_Record wp;
        wp.Name = Fixed(name, 6);
        wp.Position = p;
        wp.Comment = Fixed(comment, 40);
        return Format_Waypoint_Line(wp);
    };
    // Three of the four waypoints each fail in one way: MIXED writes the month in mixed case, FAR
    // is 5 km out, OTHER is a day early. Only MARK1 may be marked, so the match on the day is
    // sensitive to case.
    s.dir.Write(
        "comp/TASK01/PILOTDATA/00007WPT.csv",
        line("MARK1", East(0.2), "16-JAN-06 12:01") + line("MIXED", East(0.3), "16-Jan-06 12:02") +
            line("FAR", East(5), "16-JAN-06 12:03") + line("OTHER", East(0.1), "15-JAN-06 12:04"));
    const View_Sketch sketch = Draw();
    const auto blue = Of(sketch, View_Op::Kind::Circle, Colour_Blue);
    ASSERT_EQ(blue.size(), 1u);
    // Compared with the waypoint's own longitude, not passed through Window_Point; the tolerance
    // leaves room for the rounding of the position in the file line.
    EXPECT_NEAR(blue[0].X1, East(0.2).Lon, 1e-7);
    EXPECT_DOUBLE_EQ(blue[0].Radius, 0.01 * s.state.Degrees_Per_Km);
    const auto texts = Of(sketch, View_Op::Kind::Text, Colour_Blue);
    ASSERT_EQ(texts.size(), 1u);
    // The name is drawn with its padding, hence the blank at the end.
    EXPECT_EQ(texts[0].Text, "MARK1 ");
    ASSERT_EQ(s.lstTask.Lines.size(), 4u);
    // Only the 23 characters before the path are compared, as the path depends on the test's
    // folder.
    EXPECT_EQ(s.lstTask.Lines[0].substr(0, 23), "Using as waypoint file ");
    EXPECT_EQ(s.lstTask.Lines[1], "MARK1  " + Fixed("16-JAN-06 12:01", 40));
    EXPECT_EQ(s.lstTask.Lines[2].substr(0, 4), " NS ");
    EXPECT_NE(s.lstTask.Lines[2].find(" S 25 "), std::string::npos);
}

// The box shows two digits and rounds up: 7 m/s is 25.2 km/h and shows 26, 1 m/s is 3.6 and shows
// 04. A speed that came from a whole number must still show that number, although 26 / 3.6 held as
// a Single need not give back exactly 26.
TEST(Turning_Speed, TheBoxShowsWholeKmPerHourAndItsTextSetsTheSpeed) {
    EXPECT_EQ(Turning_Speed_Text(7.0f), "26");
    EXPECT_EQ(Turning_Speed_Text(static_cast<Single>(26 / 3.6)), "26");
    EXPECT_EQ(Turning_Speed_Text(1.0f), "04");
    // Read back from the box, a speed shows the same again: no creep at
    // every opening.
    for (const char* shown : {"20", "25", "26", "99"})
        EXPECT_EQ(Turning_Speed_Text(Read_Turning_Speed(shown).Speed), shown);
    struct Case {
        const char* text;
        const char* kept;
        double speed;
    };
    // 36 km/h is 10 m/s. An empty box becomes 20, a third digit is cut off so that 123 counts as
    // 12, and text that is no number stays as typed with a speed of 7 m/s.
    for (const Case& c : {Case{"36", "36", 10.0}, Case{"", "20", 20 / 3.6},
                          Case{"123", "12", 12 / 3.6}, Case{"x1", "x1", 7.0}}) {
        SCOPED_TRACE(c.text);
        const Turning_Speed_Entry e = Read_Turning_Speed(c.text);
        EXPECT_EQ(e.Text, c.kept);
        EXPECT_NEAR(e.Speed, c.speed, 1e-6);
    }
}

// ---- the window ----

TEST_F(Point_Zoom_Test, TheZoomMenuOpensTheViewItsOptionsTakeEffectAtRedrawAndATaskLoadClosesIt) {
    // The first two fixes are 200 m and 30 s apart, which makes the 24 km/h of the blue segment
    // looked for below.
    s.Write_Track(7, {Fix(East(0.1), s.At(12, 0)), Fix(East(0.3), s.At(12, 0, 30)),
                      Fix(East(0.5), s.At(12, 1))});
    ASSERT_NE(s.host.Open_Window("Task_Draw"), nullptr);
    // The view is opened by an action of the task map, so that window has to be open first.
    s.Control<QAction>("Task_Draw", "mnu1TP")->trigger();
    auto* w = qobject_cast<FixedZoom*>(s.host.Window("FixedZoom"));
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(From_Q(w->windowTitle()),
              " ZOOM AREA IS TURNPOINT 1 TASK 2 RACE_Task_ID 102 Pilot 7 Tester              ");
    // The cylinder ring in black 0.4 km east and north of the centre; the
    // track's segment (24 km/h) in blue.
    Canvas& c1 = w->Picture();
    const double r = 0.4 * s.state.Degrees_Per_Km;
    EXPECT_TRUE(test::Has_Colour_Near(c1.Image(), c1.To_Pixel(c.Lon + r, c.Lat), Colour_Black));
    EXPECT_TRUE(test::Has_Colour_Near(c1.Image(), c1.To_Pixel(c.Lon, c.Lat - r), Colour_Black));
    // Halfway along the first segment, from 0.1 to 0.3 km, clear of the ring at 0.4 km.
    const Map_Point mid = Window_Point(East(0.2));
    EXPECT_TRUE(test::Has_Colour_Near(c1.Image(), c1.To_Pixel(mid.X, mid.Y), Colour_Blue));
    c1.Save_Png(test::Review_Folder() + "/FixedZoom_picture.png");
    w->grab().save(To_Q(test::Review_Folder() + "/FixedZoom.png"));

    // The turning speed: hidden until "Show Turns" is ticked.
    auto* speed = s.Control<QLineEdit>("FixedZoom", "speed");
    EXPECT_FALSE(speed->isVisible());
    EXPECT_EQ(From_Q(speed->text()), "26");
    s.Click("FixedZoom", "sturns");
    EXPECT_EQ(s.state.Show_Turns, "Y");
    EXPECT_TRUE(speed->isVisible());
    EXPECT_TRUE(s.Control<QLabel>("FixedZoom", "lb1")->isVisible());
    // The change of text takes effect at once: the box fills in 20 and the state follows, without
    // Redraw.
    speed->setText("");
    EXPECT_EQ(From_Q(speed->text()), "20");
    EXPECT_NEAR(s.state.Turning_Speed, 20 / 3.6, 1e-6);

    // Ticking the box changes the state but not the picture. Fewer than 15 circles in all shows
    // that the 15 rings are not there yet.
    s.Click("FixedZoom", "rings");
    EXPECT_EQ(s.state.Show_Rings, "Y");
    EXPECT_TRUE(test::Of_Kind(w->Picture().Primitives(), Canvas_Primitive::Kind::Circle).size() <
                15u);
    s.Click("FixedZoom", "Redraw");
    test::Flush_Events();
    // The window is asked for again because Redraw may have put a new one in its place; the
    // earlier pointer must not be used past this point.
    w = qobject_cast<FixedZoom*>(s.host.Window("FixedZoom"));
    ASSERT_NE(w, nullptr);
    int green = 0;
    for (const auto& p : w->Picture().Primitives())
        if (p.What == Canvas_Primitive::Kind::Circle && p.Colour == Colour_Green) ++green;
    EXPECT_EQ(green, 15);
    // The redrawn view has to take its boxes and its speed from the state, or the choices made
    // before Redraw would be lost.
    EXPECT_TRUE(s.Control<QCheckBox>("FixedZoom", "rings")->isChecked());
    EXPECT_TRUE(s.Control<QCheckBox>("FixedZoom", "sturns")->isChecked());
    EXPECT_EQ(From_Q(s.Control<QLineEdit>("FixedZoom", "speed")->text()), "20");

    // Loading a task closes the view and sets its options back.
    for (const std::string& name : Load_Task_Unload_Order())
        s.host.Unload_Window(name);
    // The task is set up after the unloading, the order a task load uses; the view must be gone
    // and the rings option back at N once both are done.
    ASSERT_TRUE(Setup_Task(s.state, s.services).Loaded);
    test::Flush_Events();
    EXPECT_EQ(s.host.Window("FixedZoom"), nullptr);
    EXPECT_EQ(s.state.Show_Rings, "N");
}

} // namespace
} // namespace qv

int main(int argc, char** argv) {
    return qv::test::Run_Qt_Tests(argc, argv);
}
