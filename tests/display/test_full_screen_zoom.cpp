// The full-screen zoom view: its scale and the way back from window points
// to positions, the task drawn where the projection puts it (circles at
// their centres and radii in km, the goal line), the track's segments and
// colours and labels, the closest line, the reference list of distance
// mode; and the window offscreen: the picture's pixels, the option boxes
// and Redraw, the rubber band and the zoom back, the distance read-out and
// another pilot's track.
#include "display_fixture.h"

#include "core/geodesy.h"
#include "display/full_screen_zoom.h"
#include "display/ui/full_screen_zoom_window.h"
#include "scoring/track_colours.h"
#include "support/qt_app.h"

#include <QCheckBox>
#include <QListWidget>
#include <QPushButton>

namespace qv {
namespace {

using test::Box_Around;
using test::Display_Shell;
using test::Fix;

TEST(Full_Screen_Zoom, ABoxIsShownInKmAroundItsMiddleAndWindowPointsTurnBackIntoPositions) {
    for (const double lat : {0.0, -25.7, 45.0, 60.0, -60.0}) {
        SCOPED_TRACE(lat);
        Display_Shell s;
        s.Load_Task_Folder("core/tasks/goal_line");
        const Lat_Lon centre{lat, 28.0};
        Box_Around(s.state, s.Offset(centre, -5, -5), s.Offset(centre, 5, 5));
        // A box 10 km by 10 km is shown 20 km across, centred on the box.
        const View_Scale scale = Full_Screen_Zoom_Scale(s.state);
        EXPECT_NEAR(scale.Right, 10.0, 0.01);
        EXPECT_EQ(scale.Left, -scale.Right);
        EXPECT_EQ(scale.Top, scale.Right);
        EXPECT_EQ(scale.Bottom, -scale.Right);
        const Zoom_Area& box = s.state.Zoom_Box;
        EXPECT_DOUBLE_EQ(s.state.Projection_Centre.Lat, (box.Min.Lat + box.Max.Lat) / 2);
        EXPECT_DOUBLE_EQ(s.state.Projection_Centre.Lon, (box.Min.Lon + box.Max.Lon) / 2);
        // Up to 50 km from the middle, a window point comes back within a metre.
        for (const auto& [x, y] : {std::pair{0.0, 0.0},
                                   {50.0, 0.0},
                                   {0.0, -50.0},
                                   {-35.0, 35.0},
                                   {35.0, 35.0},
                                   {-50.0, -50.0}}) {
            const Lat_Lon p = Local_Km_To_Lat_Lon(s.state, x, y);
            const Lat_Lon back = Project_To_Local_Km(s.state, p);
            EXPECT_NEAR(back.Lon, x, 0.001) << x << "," << y;
            EXPECT_NEAR(back.Lat, y, 0.001) << x << "," << y;
        }
    }
}

struct Circle_Row {
    std::string Label;
    Lat_Lon Centre;
    double Radius_Km;
};

std::vector<Circle_Row> Drawn_Circles(const Program_State& s, const std::vector<View_Op>& ops) {
    std::vector<Circle_Row> rows;
    for (size_t i = 0; i + 1 < ops.size(); ++i)
        if (ops[i].What == View_Op::Kind::Circle && ops[i + 1].What == View_Op::Kind::Text)
            rows.push_back(
                {ops[i + 1].Text, Local_Km_To_Lat_Lon(s, ops[i].X1, ops[i].Y1), ops[i].Radius});
    return rows;
}

TEST(Full_Screen_Zoom, TheTaskIsDrawnWithItsCirclesInKmAndTheGoalLineStored) {
    Display_Shell s;
    s.Load_Task_Folder("core/tasks/goal_line");
    Program_State& st = s.state;
    Box_Around(st, s.Offset(st.Takeoff_Point.Position, -20, -20),
               s.Offset(st.Takeoff_Point.Position, 20, 20));
    const View_Scale scale = Full_Screen_Zoom_Scale(st);
    Memory_Message_List analist;
    const Zoom_Drawing d = Draw_Full_Screen_Zoom(st, analist, scale.Right);

    const std::vector<Circle_Row> expected = {{"T", st.Takeoff_Point.Position, 0.4},
                                              {"1", {-25.85, 28.09}, 0.4},
                                              {"2", {-25.76, 27.935}, 0.4},
                                              {"G", {-25.654, 28.218}, 0.4},
                                              {"S", st.SS_Point.Position, 3.0}};
    const auto circles = Drawn_Circles(st, d.Sketch.Ops);
    ASSERT_EQ(circles.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE(expected[i].Label);
        EXPECT_EQ(circles[i].Label, expected[i].Label);
        // The centres are single-precision window points: within a metre.
        EXPECT_LT(Get_Distance(circles[i].Centre, expected[i].Centre), 0.001);
        EXPECT_DOUBLE_EQ(circles[i].Radius_Km, expected[i].Radius_Km);
    }

    // The goal line is stored in Goal_Point and drawn in cyan from its ends
    // to the end of the speed section; the legs in black.
    const Task_Point& goal = st.Goal_Point;
    const Lat_Lon es = st.ES_Point.Position;
    EXPECT_NEAR((goal.Vector_2.Lat + goal.Vector_3.Lat) / 2, es.Lat, 1e-12);
    EXPECT_NEAR(Get_Distance(goal.Vector_2, es), 0.4, 0.25);
    std::vector<View_Op> cyan;
    int black_lines = 0;
    for (const View_Op& op : d.Sketch.Ops) {
        if (op.What != View_Op::Kind::Line) continue;
        if (op.Colour == 0xFFFF00 && !op.Xor) cyan.push_back(op);
        if (op.Colour == Colour_Black) ++black_lines;
    }
    ASSERT_EQ(cyan.size(), 2u);
    const Map_Point a = Local_Km_Point(st, goal.Vector_2), e = Local_Km_Point(st, es);
    EXPECT_FLOAT_EQ(static_cast<float>(cyan[0].X1), a.X);
    EXPECT_FLOAT_EQ(static_cast<float>(cyan[0].X2), e.X);
    EXPECT_FLOAT_EQ(static_cast<float>(cyan[1].Y2), e.Y);
    EXPECT_EQ(black_lines, 3); // take-off to 1, 1 to 2, 2 to goal

    // A free-distance task has no goal circle, goal line or last leg.
    st.Task_Type = "F";
    const Zoom_Drawing free = Draw_Full_Screen_Zoom(st, analist, scale.Right);
    for (const auto& c : Drawn_Circles(st, free.Sketch.Ops))
        EXPECT_NE(c.Label, "G");
}

TEST(Full_Screen_Zoom, TheTrackIsOneLineColouredBySpeedWithLabelsFromTheSecondFix) {
    Display_Shell s;
    s.Load_Task_Folder("core/tasks/goal_line");
    Program_State& st = s.state;
    s.Set_Pilot(7, "Tester");
    const Lat_Lon p0 = s.Offset(st.Takeoff_Point.Position, 1, 1);
    // Each minute further: 6, 18, 36, 60 and 90 km/h; a new segment at the
    // fourth fix changes nothing.
    struct Leg {
        double km;
        Long colour;
    };
    const std::vector<Leg> legs = {{0.1, Colour_Black},
                                   {0.3, Colour_Blue},
                                   {0.6, Colour_Green},
                                   {1.0, Colour_Yellow},
                                   {1.5, st.Max_Speed_Color}};
    std::vector<Track_Line> fixes = {Fix(p0, s.At(12, 0), 1500)};
    double north = 0;
    for (size_t i = 0; i < legs.size(); ++i) {
        north += legs[i].km;
        fixes.push_back(Fix(s.Offset(p0, north, 0), s.At(12, static_cast<int>(i) + 1),
                            1500.0f + 10.0f * static_cast<float>(i + 1), i == 2 ? 1 : 0));
    }
    s.Write_Track(7, fixes);
    Box_Around(st, s.Offset(p0, -5, -5), s.Offset(p0, 5, 5));
    Full_Screen_Zoom_Scale(st);
    st.Show_Speed = True_Flag;

    View_Sketch sketch;
    Memory_Message_List analist;
    Draw_Zoom_Track(st, analist, sketch);
    std::vector<View_Op> lines, texts;
    for (const View_Op& op : sketch.Ops)
        (op.What == View_Op::Kind::Line ? lines : texts).push_back(op);
    ASSERT_EQ(lines.size(), legs.size());
    ASSERT_EQ(texts.size(), legs.size()); // the first fix has no label
    const std::vector<std::string> speeds = {" 6.0", " 18.0", " 36.0", " 60.0", " 90.0"};
    for (size_t i = 0; i < legs.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(lines[i].Colour, legs[i].colour);
        const Map_Point to = Local_Km_Point(st, {fixes[i + 1].Lat, fixes[i + 1].Lon});
        const Map_Point from = Local_Km_Point(st, {fixes[i].Lat, fixes[i].Lon});
        EXPECT_FLOAT_EQ(static_cast<float>(lines[i].X1), to.X);
        EXPECT_FLOAT_EQ(static_cast<float>(lines[i].Y1), to.Y);
        EXPECT_NEAR(lines[i].Y2, from.Y, 1e-5);
        EXPECT_EQ(texts[i].Text, speeds[i]);
    }
    // The too-fast fix sets the warning and writes the line.
    EXPECT_TRUE(st.Current_Pilot.Too_Fast);
    ASSERT_FALSE(analist.Lines.empty());
    EXPECT_NE(analist.Lines.back().find("SPEED is "), std::string::npos);
    // The extremes come from the drawing.
    EXPECT_FLOAT_EQ(st.Current_Pilot.Max_Altitude, 1550.0f);

    // With "Altitude" on, the ceiling check alone colours: black unless above
    // the ceiling, then magenta from there on.
    st.Show_Speed = False_Flag;
    st.Show_Altitude = True_Flag;
    st.Check_For_Ceiling = "Y";
    st.Ceiling_Altitude = 1525;
    st.Segment_Colour = Colour_Black; // as every opening of the view starts
    View_Sketch ceiling;
    Draw_Zoom_Track(st, analist, ceiling);
    std::vector<Long> colours;
    for (const View_Op& op : ceiling.Ops)
        if (op.What == View_Op::Kind::Line) colours.push_back(op.Colour);
    EXPECT_EQ(colours, (std::vector<Long>{0, 0, Colour_Magenta, Colour_Magenta, Colour_Magenta}));
}

TEST(Full_Screen_Zoom, TheClosestLineRunsToTheTargetUnlessThePilotIsInGoal) {
    Display_Shell s;
    s.Load_Task_Folder("core/tasks/goal_line");
    Program_State& st = s.state;
    Box_Around(st, s.Offset(st.Takeoff_Point.Position, -20, -20),
               s.Offset(st.Takeoff_Point.Position, 20, 20));
    Full_Screen_Zoom_Scale(st);
    Pilot_State& p = st.Current_Pilot;
    p.Reference_Point = s.Offset(st.Takeoff_Point.Position, 2, 3);
    p.Furthest_Point = s.Offset(st.Takeoff_Point.Position, -4, -1);
    p.Target_Index = 2;

    View_Sketch sketch;
    const auto mark = Draw_Zoom_Closest_Line(st, sketch);
    ASSERT_TRUE(mark);
    ASSERT_EQ(sketch.Ops.size(), 1u);
    const View_Op& line = sketch.Ops[0];
    EXPECT_TRUE(line.Xor);
    EXPECT_EQ(line.Colour, 0xFFFF00);
    const Map_Point from = Local_Km_Point(st, p.Reference_Point);
    const Map_Point to = Local_Km_Point(st, st.Task_Row_Table[2].Position);
    EXPECT_EQ((Map_Point{static_cast<Single>(line.X1), static_cast<Single>(line.Y1)}), from);
    EXPECT_EQ(*mark, to);

    // Not a goal task: from the furthest point.
    st.Task_Type = "O";
    View_Sketch open;
    Draw_Zoom_Closest_Line(st, open);
    EXPECT_EQ(static_cast<Single>(open.Ops.at(0).X1), Local_Km_Point(st, p.Furthest_Point).X);

    p.In_Goal = True_Flag;
    View_Sketch none;
    EXPECT_FALSE(Draw_Zoom_Closest_Line(st, none));
    EXPECT_TRUE(none.Ops.empty());
}

TEST(Full_Screen_Zoom, EveryRowOfATenRowTaskCanBeTheDistanceReference) {
    struct Case {
        const char* task;
        size_t rows;
        bool limit;
    };
    for (const Case& c :
         {Case{"core/tasks/goal_line", 4, false}, Case{"core/tasks/ten_rows", 10, false}}) {
        SCOPED_TRACE(c.task);
        Display_Shell s;
        s.Load_Task_Folder(c.task);
        s.state.Current_Pilot.Target_Index = 20;
        const Reference_List list = Read_Reference_List(s.state);
        ASSERT_EQ(list.Points.size(), c.rows);
        EXPECT_EQ(list.Limit_Reached, c.limit);
        // A target beyond the rows selects the last one.
        EXPECT_EQ(list.Selected, static_cast<int>(c.rows) - 1);
        EXPECT_EQ(list.Lines.front(), "TO  SST01   ");
        EXPECT_EQ(list.Points.back().Index, static_cast<Integer>(c.rows - 1));
    }
    // Rows beyond the tenth are refused with the message; a missing file
    // gives an empty list.
    Display_Shell s;
    s.Load_Task_Folder("core/tasks/ten_rows");
    std::string rows = s.dir.Read("comp/TASK01/task.csv");
    s.dir.Write("comp/TASK01/task.csv",
                rows + "\"GOAL\",\"  \",\"G11   \",-25.78,28.55,0.4,\"x\"\r\n");
    const Reference_List eleven = Read_Reference_List(s.state);
    EXPECT_EQ(eleven.Points.size(), 10u);
    EXPECT_TRUE(eleven.Limit_Reached);
    std::filesystem::remove(s.dir.File("comp/TASK01/task.csv"));
    EXPECT_TRUE(Read_Reference_List(s.state).Points.empty());
}

// ---- the window ----

FullScreenZoom* Zoom_Window(Display_Shell& s) {
    return qobject_cast<FullScreenZoom*>(s.host.Window("FullScreenZoom"));
}

void Mouse(QWidget* target, QEvent::Type type, QPointF at, Qt::MouseButton button,
           Qt::MouseButtons held, Qt::KeyboardModifiers mods = Qt::NoModifier) {
    QMouseEvent e(type, at, target->mapToGlobal(at), button, held, mods);
    QCoreApplication::sendEvent(target, &e);
}

struct Zoom_Window_Test : ::testing::Test {
    Display_Shell s;
    Lat_Lon p0;
    void SetUp() override {
        s.Load_Task_Folder("core/tasks/goal_line");
        s.Set_Pilot(7, "Tester");
        p0 = s.Offset(s.state.Takeoff_Point.Position, 1, 1);
        s.Write_Track(7, {Fix(p0, s.At(12, 0)), Fix(s.Offset(p0, 0.3, 0), s.At(12, 1)),
                          Fix(s.Offset(p0, 0.9, 0), s.At(12, 2))});
        s.Write_Track(8,
                      {Fix(s.Offset(p0, 0, 1), s.At(12, 0)), Fix(s.Offset(p0, 0, 2), s.At(12, 1))});
        Box_Around(s.state, s.Offset(s.state.Takeoff_Point.Position, -4, -4),
                   s.Offset(s.state.Takeoff_Point.Position, 4, 4));
        s.host.Show_Window("FullScreenZoom");
    }
    FullScreenZoom* W() { return Zoom_Window(s); }
    QPointF Pixel(const Lat_Lon& p) {
        const Map_Point q = Local_Km_Point(s.state, p);
        return W()->Picture().To_Pixel(q.X, q.Y);
    }
};

TEST(Full_Screen_Zoom_Window, TheTaskMapsRubberBandOpensIt) {
    Display_Shell s;
    s.Load_Task_Folder("core/tasks/goal_line");
    auto* map = qobject_cast<Task_Draw*>(s.host.Open_Window("Task_Draw"));
    ASSERT_NE(map, nullptr);
    Canvas& c = map->Picture();
    const Lat_Lon to = s.state.Takeoff_Point.Position;
    const QPointF a = c.To_Pixel(to.Lon - 0.05, to.Lat + 0.05);
    const QPointF b = c.To_Pixel(to.Lon + 0.05, to.Lat - 0.05);
    Mouse(&c, QEvent::MouseButtonPress, a, Qt::RightButton, Qt::RightButton);
    Mouse(&c, QEvent::MouseMove, b, Qt::NoButton, Qt::RightButton);
    Mouse(&c, QEvent::MouseButtonRelease, b, Qt::RightButton, Qt::NoButton);
    auto* zoom = Zoom_Window(s);
    ASSERT_NE(zoom, nullptr);
    // A box of 0.1 degrees (11.1 km north-south, 10.0 km east-west here) is
    // shown twice its mean extent across.
    EXPECT_NEAR(zoom->Scale().Right, 10.57, 0.05);
    EXPECT_NEAR(s.state.Projection_Centre.Lat, to.Lat, 0.001);
}

TEST_F(Zoom_Window_Test, OpensWithTheTaskAndTrackOnItsPicture) {
    FullScreenZoom* w = W();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(From_Q(w->windowTitle()), " TASK 2 RACE_Task_ID 102 Pilot 7 Tester              ");
    const QImage& image = w->Picture().Image();
    // The start cylinder (3 km) passes 3 km east of the take-off in black.
    const Lat_Lon to = s.state.Takeoff_Point.Position;
    EXPECT_TRUE(test::Has_Colour_Near(image, Pixel(s.Offset(to, 0, 3)), Colour_Black));
    EXPECT_TRUE(test::Has_Colour_Near(image, Pixel(s.Offset(to, -3, 0)), Colour_Black));
    // The second segment (36 km/h) is green half way along.
    EXPECT_TRUE(test::Has_Colour_Near(image, Pixel(s.Offset(p0, 0.6, 0)), Colour_Green));
    // The background elsewhere is untouched.
    EXPECT_EQ(image.pixel(Pixel(s.Offset(to, 1.5, -1.5)).toPoint()), Colour_Of(0xFFFFFF).rgb());
    // The picture, and the whole window with its controls, for a reviewer.
    w->Picture().Save_Png(test::Review_Folder() + "/FullScreenZoom_picture.png");
    w->grab().save(To_Q(test::Review_Folder() + "/FullScreenZoom.png"));
}

TEST_F(Zoom_Window_Test, OptionBoxesTakeEffectAtRedraw) {
    s.Click("FullScreenZoom", "shwgrd");
    s.Click("FullScreenZoom", "stsc");
    EXPECT_TRUE(s.state.Show_Grid);
    EXPECT_EQ(s.state.Show_Timestamp, "Y");
    const size_t before = W()->Picture().Primitives().size();
    s.Click("FullScreenZoom", "Redraw");
    test::Flush_Events();
    FullScreenZoom* w = W();
    ASSERT_NE(w, nullptr);
    // The grid: yellow lines 10 m apart, one pixel wide.
    int yellow = 0;
    for (const auto& p : w->Picture().Primitives())
        if (p.What == Canvas_Primitive::Kind::Line && p.Colour == Colour_Yellow && p.Width == 1)
            ++yellow;
    EXPECT_GT(yellow, 1000);
    EXPECT_GT(w->Picture().Primitives().size(), before + 1000);
    // The boxes show the options when the window opens again.
    EXPECT_TRUE(s.Control<QCheckBox>("FullScreenZoom", "shwgrd")->isChecked());
    EXPECT_TRUE(s.Control<QCheckBox>("FullScreenZoom", "stsc")->isChecked());
    // The first fix carries the time stamp.
    EXPECT_EQ(test::Of_Kind(w->Picture().Primitives(), Canvas_Primitive::Kind::Text).size(),
              5u + 3u);
}

TEST_F(Zoom_Window_Test, TheRubberBandZoomsInAndALeftClickGoesBackOneBox) {
    const Zoom_Area first = s.state.Zoom_Box;
    Canvas& c = W()->Picture();
    const QPointF a = c.To_Pixel(-1, 1), b = c.To_Pixel(1, -1);
    Mouse(&c, QEvent::MouseButtonPress, a, Qt::RightButton, Qt::RightButton);
    Mouse(&c, QEvent::MouseMove, b, Qt::NoButton, Qt::RightButton);
    Mouse(&c, QEvent::MouseButtonRelease, b, Qt::RightButton, Qt::NoButton);
    test::Flush_Events();
    EXPECT_EQ(s.state.Previous_Zoom_Box, first);
    EXPECT_NEAR(s.state.Zoom_Box.Size.Lat, 2 * s.state.Degrees_Per_Km, 1e-4);
    ASSERT_NE(W(), nullptr);
    EXPECT_NEAR(W()->Scale().Right, 2.0, 0.05); // the mean of the 2 km extents

    // A left click shows the box before; a second one the same box again.
    Canvas& c2 = W()->Picture();
    Mouse(&c2, QEvent::MouseButtonPress, QPointF(10, 10), Qt::LeftButton, Qt::LeftButton);
    test::Flush_Events();
    EXPECT_EQ(s.state.Zoom_Box, first);
    ASSERT_NE(W(), nullptr);
    EXPECT_NEAR(W()->Scale().Right, 8.0, 0.05);

    // A right click without a move: " Box not big enough ", the box stays.
    Canvas& c3 = W()->Picture();
    Mouse(&c3, QEvent::MouseButtonPress, a, Qt::RightButton, Qt::RightButton);
    Mouse(&c3, QEvent::MouseButtonRelease, a, Qt::RightButton, Qt::NoButton);
    EXPECT_EQ(s.prompter.Texts().back(), " Box not big enough ");
    EXPECT_EQ(s.state.Zoom_Box, first);
    EXPECT_EQ(&W()->Picture(), &c3); // not reopened
}

TEST_F(Zoom_Window_Test, DistanceModeReadsTheCursorsDistanceToTheChosenRow) {
    s.state.Current_Pilot.Target_Index = 1;
    s.Click("FullScreenZoom", "dist");
    EXPECT_TRUE(s.state.Distance_Mode);
    auto* list = s.Control<QListWidget>("FullScreenZoom", "List1");
    ASSERT_NE(list, nullptr);
    EXPECT_TRUE(list->isVisible());
    EXPECT_EQ(test::List_Lines(list), (std::vector<std::string>{"TO  SST01   ", "1     B07   ",
                                                                "2     B08   ", "GOALESG10   "}));
    EXPECT_EQ(list->currentRow(), 1);
    // The cursor on the chosen row's point reads 000.000; 2 km north of the
    // take-off reads the distance to the take-off.
    list->setCurrentRow(0);
    Canvas& c = W()->Picture();
    const Lat_Lon to = s.state.Takeoff_Point.Position;
    Mouse(&c, QEvent::MouseMove, Pixel(to), Qt::NoButton, Qt::NoButton);
    auto* dist = s.Control<QCheckBox>("FullScreenZoom", "dist");
    EXPECT_EQ(From_Q(dist->text()), "000.000");
    const Map_Point q = Local_Km_Point(s.state, s.Offset(to, 2, 0));
    Mouse(&c, QEvent::MouseMove, c.To_Pixel(q.X, q.Y), Qt::NoButton, Qt::NoButton);
    EXPECT_NEAR(W()->Cursor_Distance(), 2.0, 0.03);
    EXPECT_EQ(From_Q(dist->text()).substr(0, 4), "002.");

    // Distance mode comes back on by itself after a redraw.
    s.Click("FullScreenZoom", "Redraw");
    test::Flush_Events();
    EXPECT_TRUE(s.Control<QCheckBox>("FullScreenZoom", "dist")->isChecked());
    EXPECT_TRUE(s.Control<QListWidget>("FullScreenZoom", "List1")->isVisible());
    // Cleared, it hides the list.
    s.Click("FullScreenZoom", "dist");
    EXPECT_FALSE(s.state.Distance_Mode);
    EXPECT_FALSE(s.Control<QListWidget>("FullScreenZoom", "List1")->isVisible());
}

TEST_F(Zoom_Window_Test, AnotherPilotsTrackIsLaidOverTheView) {
    auto* trklist = s.Control<QListWidget>("FullScreenZoom", "trklist");
    ASSERT_NE(trklist, nullptr);
    EXPECT_FALSE(trklist->isVisible());
    s.Click("FullScreenZoom", "another");
    EXPECT_TRUE(trklist->isVisible());
    EXPECT_EQ(test::List_Lines(trklist),
              (std::vector<std::string>{"00007TRK.csv", "00008TRK.csv"}));
    Canvas& c = W()->Picture();
    c.Clear_Primitives();
    const auto items = trklist->findItems("00008TRK.csv", Qt::MatchFixedString);
    ASSERT_EQ(items.size(), 1);
    emit trklist->itemClicked(items.front());
    const auto texts = test::Of_Kind(c.Primitives(), Canvas_Primitive::Kind::Text);
    const auto lines = test::Of_Kind(c.Primitives(), Canvas_Primitive::Kind::Line);
    ASSERT_EQ(texts.size(), 2u);
    ASSERT_EQ(lines.size(), 1u);
    // Time stamp from the first fix; speed and altitude from the second.
    EXPECT_EQ(texts[0].Text, " 2006-01-16 12:00:00");
    EXPECT_EQ(texts[1].Text, " 2006-01-16 12:01:00 60.0 1500");
    EXPECT_EQ(lines[0].Colour, Colour_Yellow);
}

} // namespace
} // namespace qv

int main(int argc, char** argv) {
    return qv::test::Run_Qt_Tests(argc, argv);
}
