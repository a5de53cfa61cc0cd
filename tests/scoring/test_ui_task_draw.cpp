// The task map Task_Draw, offscreen: the task of a fixture folder drawn
// where the scale puts it (take-off circle, turnpoint cylinders, goal line),
// the track drawn as the scan reads it, the exclusive-or line and the
// rubber band that leave the picture as it was, the box too small, the zoom
// menu and the speed legend.
#include "scoring_ui_fixture.h"

#include "core/geodesy.h"
#include "scoring/goal_scan.h"
#include "scoring/track_reader.h"
#include "support/qt_app.h"

#include <QAction>
#include <QFrame>

#include <cmath>

namespace qv {
namespace {

using test::Scoring_Shell;

// Where the map's scale puts a position, worked out from the scale and the
// picture's size alone.
QPointF Expected_Pixel(const Task_Draw& map, double lat, double lon) {
    const Map_Scale s = map.Scale();
    const QSize size = map.Picture().Image().size();
    return QPointF((lon - s.Left) / (s.Right - s.Left) * size.width(),
                   (lat - s.Top) / (s.Bottom - s.Top) * size.height());
}

// True when a pixel within one of p has the colour.
bool Has_Colour_Near(const QImage& image, QPointF p, Long bgr) {
    const QRgb want = Colour_Of(bgr).rgb();
    for (int dx = -1; dx <= 1; ++dx)
        for (int dy = -1; dy <= 1; ++dy) {
            const int x = static_cast<int>(std::floor(p.x())) + dx;
            const int y = static_cast<int>(std::floor(p.y())) + dy;
            if (image.valid(x, y) && image.pixel(x, y) == want) return true;
        }
    return false;
}

void Send_Mouse(QWidget* target, QEvent::Type type, QPointF at, Qt::MouseButton button,
                Qt::MouseButtons held) {
    QMouseEvent e(type, at, target->mapToGlobal(at), button, held, Qt::NoModifier);
    QCoreApplication::sendEvent(target, &e);
}

Task_Draw* Open_Map(Scoring_Shell& s) {
    return qobject_cast<Task_Draw*>(s.host.Open_Window("Task_Draw"));
}

TEST(Task_Draw, AGoalLineTaskIsDrawnWhereTheScalePutsItsPoints) {
    Scoring_Shell s;
    s.Load_Task_Folder("core/tasks/goal_line");
    Task_Draw* map = Open_Map(s);
    ASSERT_NE(map, nullptr);
    EXPECT_EQ(From_Q(map->windowTitle()),
              " TASK 2 RACE_Task_ID 102 Pilot 0 " + std::string(20, ' '));

    // The scale is the square around the task's box, north up.
    const Map_Scale scale = map->Scale();
    EXPECT_EQ(scale, Task_Map_Scale(s.state));
    EXPECT_LT(scale.Left, 27.935);
    EXPECT_GT(scale.Right, 28.218);
    EXPECT_GT(scale.Top, -25.654);
    EXPECT_LT(scale.Bottom, -25.85);
    EXPECT_NEAR(scale.Right - scale.Left, scale.Top - scale.Bottom, 1e-5);

    const QImage& image = map->Picture().Image();
    const double dpk = s.state.Degrees_Per_Km;
    // The take-off circle (the take-off area, 0.4 km) is not widened: its
    // edge lies 0.4 km east and north of the centre.
    const Lat_Lon to = s.state.Takeoff_Point.Position;
    const double area = s.state.Takeoff_Point.Radius * dpk;
    EXPECT_TRUE(Has_Colour_Near(image, Expected_Pixel(*map, to.Lat, to.Lon + area), 0));
    EXPECT_TRUE(Has_Colour_Near(image, Expected_Pixel(*map, to.Lat + area, to.Lon), 0));
    // The start cylinder of 3 km on the take-off is round on the ground:
    // 3 km north, and 3 km / cos(latitude) in longitude degrees east.
    const double c0 = std::cos(to.Lat * 0.017453293);
    EXPECT_TRUE(Has_Colour_Near(image, Expected_Pixel(*map, to.Lat, to.Lon + 3 * dpk / c0), 0));
    EXPECT_TRUE(Has_Colour_Near(image, Expected_Pixel(*map, to.Lat - 3 * dpk, to.Lon), 0));
    EXPECT_FALSE(Has_Colour_Near(image, Expected_Pixel(*map, to.Lat, to.Lon + 3 * dpk), 0));

    // Turnpoint cylinders are widened by 1 / cos(latitude).
    const auto& prims = map->Picture().Primitives();
    const Task_Point& tp1 = s.state.Turnpoint_Table[1];
    const auto cylinder = std::find_if(prims.begin(), prims.end(), [&](const Canvas_Primitive& p) {
        return p.What == Canvas_Primitive::Kind::Circle &&
               p.X1 == static_cast<Single>(tp1.Position.Lon) &&
               p.Y1 == static_cast<Single>(tp1.Position.Lat);
    });
    ASSERT_NE(cylinder, prims.end());
    const double c = std::cos(tp1.Position.Lat * 0.017453293);
    EXPECT_NEAR(cylinder->Radius, 0.4 * dpk / c, 1e-12);
    EXPECT_NEAR(cylinder->Aspect, c, 1e-12);

    // The goal line: perpendicular to the last leg through the end of the
    // speed section, goal radius to either side, in magenta.
    const Task_Point& goal = s.state.Goal_Point;
    const Lat_Lon es = s.state.ES_Point.Position;
    const Lat_Lon tp2 = s.state.Turnpoint_Table[2].Position;
    Lat_Lon u{es.Lat - tp2.Lat, es.Lon - tp2.Lon};
    Normalize_Vector(u);
    EXPECT_NEAR(goal.Vector_1.Lat, u.Lat, 1e-12);
    const double r = goal.Radius * dpk;
    EXPECT_NEAR(goal.Vector_2.Lat, es.Lat - r * u.Lon, 1e-12);
    EXPECT_NEAR(goal.Vector_3.Lon, es.Lon - r * u.Lat, 1e-12);
    for (const Lat_Lon& end : {goal.Vector_2, goal.Vector_3}) {
        const double lat = (end.Lat + es.Lat) / 2, lon = (end.Lon + es.Lon) / 2;
        EXPECT_TRUE(Has_Colour_Near(image, Expected_Pixel(*map, lat, lon), 0xFF00FF));
    }
    // Labels at the centres: "T", "1", "2", "S", no "E" for a goal line.
    std::vector<std::string> labels;
    for (const auto& p : prims)
        if (p.What == Canvas_Primitive::Kind::Text) labels.push_back(p.Text);
    EXPECT_EQ(labels, (std::vector<std::string>{"T", "1", "2", "S"}));
}

// The demo competition's task map, at the zoom its task carries, shows
// every task point with its whole circle.
TEST(Task_Draw, TheDemoTaskIsShownWholeAtItsZoom) {
    Scoring_Shell s;
    std::filesystem::copy(std::filesystem::path(QV_TEST_DATA) / ".." / ".." / "demo",
                          s.dir.Path() / "comp", std::filesystem::copy_options::recursive);
    s.Load_Copied("comp/TASK01");
    Task_Draw* map = Open_Map(s);
    ASSERT_NE(map, nullptr);
    const Map_Scale scale = map->Scale();
    int circles = 0;
    for (const Map_Item& item : Task_Map_Items(s.state)) {
        if (item.What != Map_Item::Kind::Circle) continue;
        ++circles;
        const double across = item.Radius, up = item.Radius * item.Aspect;
        EXPECT_GE(item.At.X - across, scale.Left) << item.At.X << " " << item.At.Y;
        EXPECT_LE(item.At.X + across, scale.Right) << item.At.X << " " << item.At.Y;
        EXPECT_LE(item.At.Y + up, scale.Top) << item.At.X << " " << item.At.Y;
        EXPECT_GE(item.At.Y - up, scale.Bottom) << item.At.X << " " << item.At.Y;
    }
    EXPECT_EQ(circles, 6); // take-off, three turnpoints, start and end of speed section
}

TEST(Task_Draw, TheZoomMenuAndTheSpeedLegendFollowTheTask) {
    Scoring_Shell s;
    s.Load_Task_Folder("core/tasks/goal_line");
    ASSERT_NE(Open_Map(s), nullptr);
    auto action = [&](const char* name) { return s.Control<QAction>("Task_Draw", name); };
    ASSERT_NE(action("mnuTO"), nullptr);
    EXPECT_EQ(From_Q(action("mnuTO")->text()), "&TakeOff ");
    EXPECT_TRUE(action("mnuSS")->isEnabled());
    EXPECT_TRUE(action("mnuGoal")->isEnabled());
    EXPECT_TRUE(action("mnu2TP")->isVisible());
    EXPECT_FALSE(action("mnu3TP")->isVisible());
    EXPECT_FALSE(action("mnu3TP")->isEnabled());

    action("mnu2TP")->trigger();
    const Task_Point& tp2 = s.state.Turnpoint_Table[2];
    EXPECT_EQ(s.state.Zoom_Target, (Zoom_Point{tp2.Position, 0.4, "TURNPOINT 2"}));
    ASSERT_NE(s.host.Window("FixedZoom"), nullptr);
    action("mnuTO")->trigger();
    EXPECT_EQ(s.state.Zoom_Target.Name, "TAKE_OFF ");
    EXPECT_EQ(s.state.Zoom_Target.Radius, s.state.Takeoff_Point.Radius);

    const auto label = [&](const char* name) { return s.Control<QLabel>("Task_Draw", name); };
    EXPECT_EQ(From_Q(label("minsp")->text()), "< 5");
    EXPECT_EQ(From_Q(label("maxsp")->text()), "> 80");
    EXPECT_EQ(label("minsp")->palette().color(QPalette::Window), Colour_Of(255));
    EXPECT_EQ(label("sp10")->palette().color(QPalette::Window), Colour_Of(0xFF0000));
    EXPECT_EQ(From_Q(label("sp50")->text()), ">50");
    // Each caption whole, and readable on its colour in the disabled frame.
    for (const char* name : {"minsp", "sp10", "sp30", "sp50", "maxsp"}) {
        const QLabel* l = label(name);
        EXPECT_LE(l->fontMetrics().horizontalAdvance(l->text()), l->contentsRect().width()) << name;
    }
    EXPECT_EQ(label("sp50")->palette().color(QPalette::Disabled, QPalette::WindowText),
              QColor(Qt::black));
}

TEST(Task_Draw, AFreeDistanceTaskHasNoLegsAndNoStartOrGoalZoom) {
    Scoring_Shell s;
    s.Load_Task_Folder("core/tasks/free_distance");
    Task_Draw* map = Open_Map(s);
    ASSERT_NE(map, nullptr);
    for (const auto& p : map->Picture().Primitives())
        EXPECT_NE(p.What, Canvas_Primitive::Kind::Line);
    EXPECT_FALSE(s.Control<QAction>("Task_Draw", "mnuSS")->isEnabled());
    EXPECT_FALSE(s.Control<QAction>("Task_Draw", "mnuGoal")->isEnabled());
    EXPECT_FALSE(s.Control<QAction>("Task_Draw", "mnu1TP")->isVisible());
}

// The scan draws through the map's seam: each segment from one fix to the
// next, where the scale puts the fixes.
TEST(Task_Draw, TheScanDrawsTheTrackFixByFix) {
    Scoring_Shell s;
    s.Load();
    s.state.Current_Pilot.Pilot_Number = 3;
    Task_Map_Link link(s.host);
    Memory_Message_List analist;
    Scan_Context ctx{s.state, analist, s.services, link};
    Scan_Goal_Track(ctx, s.Pilotdata(), "00003TRK.csv");
    // The scan's lines go onto the map together, as the scoring window has
    // them put there once the scan ends.
    link.Flush_Lines();
    Task_Draw* map = s.Map();
    ASSERT_NE(map, nullptr);
    EXPECT_TRUE(map->isVisible());
    EXPECT_EQ(From_Q(map->windowTitle()), Goal_Scan_Caption(s.state));

    // The task's own drawing comes first; its last item is the "E" label.
    const auto& prims = map->Picture().Primitives();
    const auto task_end = std::find_if(prims.begin(), prims.end(), [](const Canvas_Primitive& p) {
        return p.What == Canvas_Primitive::Kind::Text && p.Text == "E";
    });
    ASSERT_NE(task_end, prims.end());
    std::vector<Canvas_Primitive> track(task_end + 1, prims.end());
    ASSERT_GT(track.size(), 10u);

    Track_Reader reader;
    ASSERT_TRUE(reader.Open(s.Pilotdata(), "00003TRK.csv"));
    std::vector<Track_Line> fixes;
    while (!reader.At_End()) {
        Track_Line line;
        ASSERT_TRUE(reader.Read(line));
        fixes.push_back(line);
    }
    for (size_t i = 0; i < 5; ++i) {
        EXPECT_EQ(track[i].What, Canvas_Primitive::Kind::Line);
        EXPECT_EQ(track[i].X1, static_cast<Single>(fixes[i].Lon));
        EXPECT_EQ(track[i].Y1, static_cast<Single>(fixes[i].Lat));
        EXPECT_EQ(track[i].X2, static_cast<Single>(fixes[i + 1].Lon));
        EXPECT_EQ(track[i].Width, 2);
    }
    // The last segment of some length is on the picture in its colour.
    const auto last_it = std::find_if(track.rbegin(), track.rend(), [&](const Canvas_Primitive& p) {
        const QPointF d = map->Picture().To_Pixel(p.X2, p.Y2) - map->Picture().To_Pixel(p.X1, p.Y1);
        return std::hypot(d.x(), d.y()) > 6;
    });
    ASSERT_NE(last_it, track.rend());
    const Canvas_Primitive& last = *last_it;
    EXPECT_TRUE(Has_Colour_Near(
        map->Picture().Image(),
        Expected_Pixel(*map, (last.Y1 + last.Y2) / 2, (last.X1 + last.X2) / 2), last.Colour));
}

TEST(Task_Draw, TheExclusiveOrLineAndTheRubberBandLeaveThePictureAsItWas) {
    Scoring_Shell s;
    s.Load();
    s.Score("00003TRK.csv");
    Task_Draw* map = s.Map();
    ASSERT_NE(map, nullptr);
    const auto& marks = qobject_cast<Cylinder*>(s.host.Window("Cylinder"))->Shown().Marks;
    const auto closest = std::find_if(marks.begin(), marks.end(), [](const Map_Mark& m) {
        return m.Kind == Map_Mark::Shape::Xor_Line;
    });
    ASSERT_NE(closest, marks.end());
    const QImage scored = map->Picture().Image().copy();

    map->Draw_Mark(*closest);
    EXPECT_NE(map->Picture().Image(), scored);
    map->Draw_Mark(*closest);
    EXPECT_EQ(map->Picture().Image(), scored);

    // A right-drag draws its box as it goes and takes it away at the end.
    QWidget* picture = &map->Picture();
    const QPointF a(100, 120), b(300, 260), c(420, 400);
    Send_Mouse(picture, QEvent::MouseButtonPress, a, Qt::RightButton, Qt::RightButton);
    Send_Mouse(picture, QEvent::MouseMove, b, Qt::NoButton, Qt::RightButton);
    EXPECT_NE(map->Picture().Image(), scored);
    Send_Mouse(picture, QEvent::MouseMove, c, Qt::NoButton, Qt::RightButton);
    Send_Mouse(picture, QEvent::MouseButtonRelease, c, Qt::RightButton, Qt::NoButton);
    EXPECT_EQ(map->Picture().Image(), scored);
    const QPointF from = map->Picture().To_User(a), to = map->Picture().To_User(c);
    const Zoom_Area& box = s.state.Zoom_Box;
    EXPECT_DOUBLE_EQ(box.Max.Lat, static_cast<Single>(from.y()));
    EXPECT_DOUBLE_EQ(box.Min.Lat, static_cast<Single>(to.y()));
    EXPECT_DOUBLE_EQ(box.Min.Lon, static_cast<Single>(from.x()));
    EXPECT_DOUBLE_EQ(box.Size.Lon, box.Max.Lon - box.Min.Lon);
    EXPECT_EQ(s.state.Previous_Zoom_Box, box);
    EXPECT_NE(s.host.Window("FullScreenZoom"), nullptr);
    EXPECT_EQ(map->Picture().Fore_Color(), 0);
    EXPECT_EQ(map->Picture().Mode(), Draw_Mode::Copy_Pen);
}

TEST(Task_Draw, ABoxWithoutWidthIsNotBigEnough) {
    Scoring_Shell s;
    s.Load();
    Task_Draw* map = Open_Map(s);
    ASSERT_NE(map, nullptr);
    QWidget* picture = &map->Picture();
    const QImage before = map->Picture().Image().copy();
    // The left button draws nothing.
    Send_Mouse(picture, QEvent::MouseButtonPress, QPointF(50, 50), Qt::LeftButton, Qt::LeftButton);
    Send_Mouse(picture, QEvent::MouseMove, QPointF(90, 90), Qt::NoButton, Qt::LeftButton);
    Send_Mouse(picture, QEvent::MouseButtonRelease, QPointF(90, 90), Qt::LeftButton, Qt::NoButton);
    EXPECT_EQ(map->Picture().Image(), before);
    EXPECT_TRUE(s.prompter.Log.empty());

    // Straight down: no longitude extent.
    Send_Mouse(picture, QEvent::MouseButtonPress, QPointF(200, 100), Qt::RightButton,
               Qt::RightButton);
    Send_Mouse(picture, QEvent::MouseMove, QPointF(200, 300), Qt::NoButton, Qt::RightButton);
    Send_Mouse(picture, QEvent::MouseButtonRelease, QPointF(200, 300), Qt::RightButton,
               Qt::NoButton);
    ASSERT_EQ(s.prompter.Log.size(), 1u);
    EXPECT_EQ(s.prompter.Log[0].Text, " Box not big enough ");
    EXPECT_EQ(s.state.Zoom_Box, Zoom_Area{});
    EXPECT_EQ(s.host.Window("FullScreenZoom"), nullptr);
    EXPECT_EQ(map->Picture().Image(), before);
}

} // namespace
} // namespace qv

int main(int argc, char** argv) {
    return qv::test::Run_Qt_Tests(argc, argv);
}
