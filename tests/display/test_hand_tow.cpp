// Hand-tow scoring: speed runs and open distances over synthetic tracks
// along a north-south course (the start line through the take-off, the
// finish line 200 m north), checked through their narrative and their log
// records byte for byte; the crossing fraction kept on its segment; the
// hand-tow track view's drawing with the finish line stored as the goal
// line; and the two windows offscreen through their named controls.
#include "display_fixture.h"

#include "core/files.h"
#include "core/geodesy.h"
#include "core/numbers.h"
#include "display/full_screen_zoom.h"
#include "display/hand_tow.h"
#include "display/ui/hand_tow_windows.h"
#include "scoring/track_colours.h"
#include "support/qt_app.h"

#include <QCheckBox>
#include <QListWidget>
#include <QPushButton>

#include <cmath>

namespace qv {
namespace {

using test::Display_Shell;
using test::Fix;

constexpr Date_Time Log_Time = Make_Date(2006, 1, 20, 19, 30, 0);

struct Hand_Tow_Test : ::testing::Test {
    Display_Shell s;
    Lat_Lon Takeoff;
    Long T0 = 0;
    void SetUp() override {
        s.Load_Task_Folder("core/tasks/hand_tow");
        Takeoff = s.state.Task_Row_Table[0].Position;
        s.state.Task_Row_Table[1].Position = s.Offset(Takeoff, 0.2, 0.0);
        s.Set_Pilot(7, "Ann & Bo");
        s.clock.Current = Log_Time;
        T0 = s.At(8, 0, 0);
    }
    // A fix north metres north of the take-off, at T0 + t seconds.
    Track_Line North(double north, double t, Single altitude = 100.0f, int segment = 0) const {
        return Fix(s.Offset(Takeoff, north / 1000.0, 0.0), T0 + static_cast<Long>(t), altitude,
                   segment);
    }
    // Fixes at 5 m/s northwards, one a second, from the first north.
    std::vector<Track_Line> Run(double first, int count, int t0 = 0) const {
        std::vector<Track_Line> fixes;
        for (int k = 0; k < count; ++k)
            fixes.push_back(North(first + 5.0 * k, t0 + k));
        return fixes;
    }
    Hand_Tow_Run Speed(const std::vector<Track_Line>& fixes, test::Scripted_Prompter* p = nullptr) {
        s.Write_Track(7, fixes);
        View_Sketch drawn;
        return Scan_Speed_Run(s.state, p ? *p : s.prompter, analist, s.Pilotdata(), "00007TRK.csv",
                              drawn);
    }
    Hand_Tow_Run Distance(const std::vector<Track_Line>& fixes) {
        s.Write_Track(7, fixes);
        View_Sketch drawn;
        return Scan_Open_Distance(s.state, s.prompter, analist, s.Pilotdata(), "00007TRK.csv",
                                  drawn);
    }
    Memory_Message_List analist;
};

std::vector<Track_Line> Join(std::vector<Track_Line> a, const std::vector<Track_Line>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

const std::string Record_Head = "#2006-01-20 19:30:00#,7,\"Ann & Bo            \",";

TEST_F(Hand_Tow_Test, SpeedRunsAreTimedFromTheFirstStartToTheFinishCrossing) {
    struct Case {
        const char* Name;
        std::vector<Track_Line> Fixes;
        std::vector<Answer> Answers; // to " found another track. Carry on? "
        std::string Result;          // field 5 of the record
    };
    // Start crossed at 2.3 s, finish (200 m) at 42.3 s.
    const std::vector<Track_Line> clean = Run(-11.5, 50);
    // Out over the line at 1.5 s, back behind it at 3 s, over again at 4.5 s.
    const std::vector<Track_Line> twice =
        Join({North(-7.5, 0), North(-2.5, 1), North(2.5, 2), North(-2.5, 3)}, Run(2.5, 45, 4));
    // 10 s without fixes across the finish line, at the same speed: crossed at 42.5 s.
    std::vector<Track_Line> gap = Run(-12.5, 43);
    gap.push_back(North(247.5, 52, 100.0f, 1));
    // Slower after 9 s (4 m/s): the finish is crossed at 50.625 s.
    std::vector<Track_Line> slower = Run(-11.5, 10);
    for (int k = 10; k <= 55; ++k)
        slower.push_back(North(33.5 + 4.0 * (k - 9), k));
    std::vector<Track_Line> backwards;
    for (int k = 0; k < 60; ++k)
        backwards.push_back(North(250.0 - 5.0 * k, k));
    const Case cases[] = {
        {"clean run", clean, {}, "40"},
        {"a run time with a fraction", slower, {}, "48.325"},
        {"start crossed twice: the first counts", twice, {}, "42"},
        {"finish never crossed", Run(-12.5, 30), {}, "\"not finished\""},
        {"flying backwards", backwards, {}, "\"not started\""},
        {"gap across the finish line", gap, {Answer::Yes}, "40"},
        {"gap across the finish line, not carried on", gap, {Answer::No}, "\"not finished\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        test::Scripted_Prompter prompter;
        for (Answer a : c.Answers)
            prompter.Answer_Message(a);
        analist.Clear();
        const Hand_Tow_Run run = Speed(c.Fixes, &prompter);
        EXPECT_TRUE(prompter.Script_Empty());
        EXPECT_EQ(Speed_Run_Record(s.state, Log_Time, run),
                  "\"SPEED\"," + Record_Head + c.Result + "\r\n");
        EXPECT_EQ(static_cast<bool>(s.state.Current_Pilot.In_Goal), run.Finished);
    }
}

// The same flight drifting east of the course and its mirror image drifting
// west: the lines are crossed at the mirrored points, at the same moments,
// so both score alike, speed and distance.
TEST_F(Hand_Tow_Test, AFlightAndItsMirrorImageAcrossTheCourseScoreTheSame) {
    // 30 m off the axis at the start, drifting 0.5 m/s further out.
    const auto drifting = [&](double side) {
        std::vector<Track_Line> fixes;
        for (int k = 0; k < 50; ++k)
            fixes.push_back(
                Fix(s.Offset(Takeoff, (-11.5 + 5.0 * k) / 1000.0, side * (30.0 + 0.5 * k) / 1000.0),
                    T0 + k, 100.0f, 0));
        return fixes;
    };
    const std::vector<Track_Line> east = drifting(1.0), west = drifting(-1.0);
    const Hand_Tow_Run east_run = Speed(east), west_run = Speed(west);
    ASSERT_TRUE(east_run.Finished);
    EXPECT_EQ(Speed_Run_Record(s.state, Log_Time, west_run),
              Speed_Run_Record(s.state, Log_Time, east_run));
    EXPECT_EQ(Distance_Run_Record(s.state, Log_Time, Distance(west)),
              Distance_Run_Record(s.state, Log_Time, Distance(east)));
    EXPECT_EQ(Speed_Run_Record(s.state, Log_Time, east_run), "\"SPEED\"," + Record_Head + "40\r\n");
}

TEST_F(Hand_Tow_Test, ACleanRunTellsItsCrossingsAndAppendsItsRecord) {
    // Over the start line 0.3 s after 08:00:02, over the finish 0.3 s after
    // 08:00:42.
    const Hand_Tow_Run run = Speed(Run(-11.5, 50));
    ASSERT_TRUE(run.Finished);
    EXPECT_NEAR(run.Run_Time, 40.0, 0.005);
    EXPECT_NEAR(run.Start_Offset, 0.3, 0.005);
    EXPECT_NEAR(run.Finish_Offset, 40.3, 0.005);
    const std::vector<std::string> want_start = {
        " Crossed StartLine Line after 2006-01-20 08:00:02",
        " and before 2006-01-20 08:00:03",
        " fraction seconds since crossing StartLine line ",
    };
    ASSERT_GE(analist.Lines.size(), 3u);
    EXPECT_EQ(std::vector<std::string>(analist.Lines.begin(), analist.Lines.begin() + 3),
              want_start);
    EXPECT_EQ(analist.Lines[analist.Lines.size() - 2], "time difference in seconds ");
    EXPECT_NEAR(std::stod(analist.Lines.back()), 40.0, 0.005);
    // The whole-second times: the fix after each crossing less the rounded
    // 0.7 s from the crossing to it.
    EXPECT_EQ(s.state.Current_Pilot.SS_Crossing_Time, T0 + 2);
    EXPECT_EQ(s.state.Current_Pilot.Goal_Time, T0 + 42);
    EXPECT_TRUE(s.state.Current_Pilot.In_Goal);

    EXPECT_FALSE(Log_Speed_Run(s.state, Log_Time, run));
    EXPECT_FALSE(Log_Speed_Run(s.state, Log_Time, run));
    const std::string line = "\"SPEED\"," + Record_Head + "40\r\n";
    EXPECT_EQ(s.dir.Read("comp/speedlog.csv"), line + line);
}

TEST_F(Hand_Tow_Test, ARunWithoutFinishNeverShowsTheTimeOfThePilotBefore) {
    const Hand_Tow_Run first = Speed(Run(-11.5, 50));
    ASSERT_TRUE(first.Finished);
    const Hand_Tow_Run second = Speed(Run(-12.5, 30));
    EXPECT_FALSE(second.Finished);
    EXPECT_EQ(second.Run_Time, 0.0);
    EXPECT_EQ(Speed_Run_Record(s.state, Log_Time, second),
              "\"SPEED\"," + Record_Head + "\"not finished\"\r\n");
}

TEST_F(Hand_Tow_Test, TheCrossingFractionStaysOnItsSegment) {
    Program_State& st = s.state;
    st.Crossing_Axis = Get_Unit_Vector(Takeoff, st.Task_Row_Table[1].Position);
    // A segment nearly along the start line: the raw formula gives many
    // times the segment's 10 s.
    auto set = [&](const Lat_Lon& p, const Lat_Lon& c) {
        st.Previous_Fix = Track_Fix{p.Lat, p.Lon, T0, 100, 0, 0};
        st.Current_Fix = Track_Fix{c.Lat, c.Lon, T0 + 10, 100, 0, 0};
    };
    set(s.Offset(Takeoff, -0.0001, -0.05), s.Offset(Takeoff, 0.0009, 0.05));
    const double f = Crossing_Fraction_Seconds(st, st.Task_Row_Table[0]);
    EXPECT_GE(f, 0.0);
    EXPECT_LE(f, 10.0);
    // A straight crossing keeps its exact part: 0.9 of 10 s past the line.
    set(s.Offset(Takeoff, -0.001, 0.0), s.Offset(Takeoff, 0.009, 0.0));
    EXPECT_NEAR(Crossing_Fraction_Seconds(st, st.Task_Row_Table[0]), 9.0, 1e-6);
}

TEST_F(Hand_Tow_Test, OpenDistanceRunsToTheLandingNotToTheFirstSinkingFix) {
    // Over the start at 2 s, then gliding down at 5 m/s to 152.5 m; there a
    // creep of 1 cm (0.036 km/h) is the landing; the fix after it (carried
    // off to 300 m) is not flown.
    std::vector<Track_Line> fixes;
    for (int k = 0; k <= 32; ++k)
        fixes.push_back(North(-7.5 + 5.0 * k, k, static_cast<Single>(200 - 3 * k)));
    fixes.push_back(North(152.51, 33, 104.0f));
    fixes.push_back(North(300.0, 40, 104.0f));
    const Hand_Tow_Run run = Distance(fixes);
    ASSERT_TRUE(run.Started);
    EXPECT_NEAR(run.Open_Distance, 0.15251, 1e-6);
    EXPECT_NEAR(s.state.Current_Pilot.Furthest_From_Turnpoint, run.Open_Distance, 1e-12);
    ASSERT_GE(analist.Lines.size(), 4u);
    const std::vector<std::string> tail(analist.Lines.end() - 4, analist.Lines.end());
    EXPECT_EQ(tail[0], " furthest distance from start reference point ");
    EXPECT_EQ(tail[2], " normal to startline in meters ");
    EXPECT_NEAR(std::stod(tail[3]), 152.51, 1e-3);
    EXPECT_FALSE(Log_Distance_Run(s.state, Log_Time, run));
    EXPECT_EQ(s.dir.Read("comp/distancelog.csv"), "\"DISTANCE\"," + Record_Head + "0.15251\r\n");
}

TEST_F(Hand_Tow_Test, OpenDistancesAreMeasuredFromTheFirstStartCrossing) {
    struct Case {
        const char* Name;
        std::vector<Track_Line> Fixes;
        std::string Result; // field 5 of the record
    };
    // 5 m/s northwards over the start line (at 1.5 s) to the end of the file.
    const std::vector<Track_Line> clean = Run(-7.5, 30);
    // 11 s without fixes across the start line: measured from the fix after.
    const std::vector<Track_Line> gap =
        Join({North(-7.5, 0), North(-2.5, 1), North(52.5, 12)}, Run(57.5, 10, 13));
    // Over the line, back behind it and over again.
    const std::vector<Track_Line> twice =
        Join({North(-7.5, 0), North(-2.5, 1), North(2.5, 2), North(-2.5, 3)}, Run(2.5, 20, 4));
    std::vector<Track_Line> backwards;
    for (int k = 0; k < 60; ++k)
        backwards.push_back(North(250.0 - 5.0 * k, k));
    const Case cases[] = {
        {"clean run to the end of the file", clean, "0.1375"},
        {"gap across the start line", gap, "0.1025"},
        {"start crossed twice", twice, "0.0975"},
        {"flying backwards over the start line", backwards, "\"not started\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        analist.Clear();
        const Hand_Tow_Run run = Distance(c.Fixes);
        EXPECT_TRUE(s.prompter.Log.empty());
        EXPECT_EQ(Distance_Run_Record(s.state, Log_Time, run),
                  "\"DISTANCE\"," + Record_Head + c.Result + "\r\n");
    }
}

TEST_F(Hand_Tow_Test, OpenDistanceWithoutStartIsLoggedAsNotStarted) {
    std::vector<Track_Line> fixes;
    for (int k = 0; k < 20; ++k)
        fixes.push_back(North(-200.0 + 5.0 * k, k));
    const Hand_Tow_Run run = Distance(fixes);
    EXPECT_FALSE(run.Started);
    EXPECT_EQ(Distance_Run_Record(s.state, Log_Time, run),
              "\"DISTANCE\"," + Record_Head + "\"not started\"\r\n");
    const std::vector<std::string> tail(analist.Lines.end() - 4, analist.Lines.end());
    EXPECT_EQ(tail, (std::vector<std::string>{" furthest distance from start reference point ",
                                              "-99999000", " normal to startline in meters ",
                                              "-999999000"}));
}

TEST_F(Hand_Tow_Test, ACorruptedFixEndsTheScanWithItsMessage) {
    std::vector<Track_Line> fixes = Run(-12.5, 10);
    fixes.push_back(Track_Line{0.0, 28.0, T0 + 10, 0, 100.0f});
    fixes.push_back(North(300.0, 11));
    const Hand_Tow_Run run = Distance(fixes);
    EXPECT_TRUE(run.Corrupted);
    EXPECT_EQ(s.prompter.Texts(), std::vector<std::string>{Corrupted_Message});
    EXPECT_EQ(analist.Lines.end() - std::find(analist.Lines.begin(), analist.Lines.end(),
                                              " normal to startline in meters "),
              0);
}

TEST_F(Hand_Tow_Test, TheTrackViewDrawsBothLinesAndStoresTheFinishLineAsTheGoalLine) {
    Program_State& st = s.state;
    st.Show_Grid = False_Flag;
    s.Write_Track(7, Run(-12.5, 4));
    Set_Hand_Tow_View(st);
    const View_Scale scale = Hand_Tow_Scale(st);
    // The 200 m axis and the track from 12.5 m behind the take-off, with a
    // tenth to spare.
    EXPECT_EQ(scale.Left, -scale.Right);
    EXPECT_NEAR(scale.Right, 0.2125 * 1.1 / 2.0, 0.002);
    const View_Sketch sketch = Draw_Hand_Tow_View(st, scale.Right);

    const Lat_Lon goal = st.Task_Row_Table[1].Position;
    const Map_Point t = Local_Km_Point(st, Takeoff), g = Local_Km_Point(st, goal);
    const double r = st.Goal_Point.Radius * st.Degrees_Per_Km;
    const Lat_Lon v = Get_Unit_Vector(goal, Takeoff);
    const Lat_Lon end_a{goal.Lat - v.Lon * r, goal.Lon + v.Lat * r};
    const Lat_Lon end_b{goal.Lat + v.Lon * r, goal.Lon - v.Lat * r};
    EXPECT_NEAR(st.Goal_Point.Vector_1.Lat, v.Lat, 1e-12);
    EXPECT_NEAR(st.Goal_Point.Vector_2.Lon, end_a.Lon, 1e-12);
    EXPECT_NEAR(st.Goal_Point.Vector_3.Lon, end_b.Lon, 1e-12);

    auto text = [](double x, double y, const char* s) {
        View_Op op;
        op.What = View_Op::Kind::Text;
        op.X1 = x;
        op.Y1 = y;
        op.Text = s;
        return op;
    };
    auto line = [](Map_Point a, Map_Point b, Long colour) {
        View_Op op;
        op.X1 = a.X;
        op.Y1 = a.Y;
        op.X2 = b.X;
        op.Y2 = b.Y;
        op.Colour = colour;
        return op;
    };
    const Lat_Lon start_v = Get_Unit_Vector(Takeoff, goal);
    const double rs = r;
    const Lat_Lon sa{Takeoff.Lat - start_v.Lon * rs, Takeoff.Lon + start_v.Lat * rs};
    const Lat_Lon sb{Takeoff.Lat + start_v.Lon * rs, Takeoff.Lon - start_v.Lat * rs};
    std::vector<View_Op> want = {
        text(t.X, t.Y, "S"),
        line(Local_Km_Point(st, sa), t, Colour_Blue),
        line(Local_Km_Point(st, sb), t, Colour_Blue),
        text(g.X, g.Y, "F"),
        line(Local_Km_Point(st, end_a), g, Colour_Blue),
        line(Local_Km_Point(st, end_b), g, Colour_Blue),
        line(t, g, Colour_Blue),
    };
    const std::vector<Track_Line> fixes = Run(-12.5, 4);
    for (size_t k = 1; k < fixes.size(); ++k)
        want.push_back(line(Local_Km_Point(st, {fixes[k].Lat, fixes[k].Lon}),
                            Local_Km_Point(st, {fixes[k - 1].Lat, fixes[k - 1].Lon}),
                            Colour_Black));
    ASSERT_EQ(sketch.Ops.size(), want.size());
    for (size_t i = 0; i < want.size(); ++i) {
        SCOPED_TRACE(i);
        const View_Op& o = sketch.Ops[i];
        EXPECT_EQ(o.What, want[i].What);
        EXPECT_EQ(o.Text, want[i].Text);
        EXPECT_NEAR(o.X1, want[i].X1, 1e-5);
        EXPECT_NEAR(o.Y1, want[i].Y1, 1e-5);
        EXPECT_NEAR(o.X2, want[i].X2, 1e-5);
        EXPECT_NEAR(o.Y2, want[i].Y2, 1e-5);
        if (o.What == View_Op::Kind::Line) {
            EXPECT_EQ(o.Colour, want[i].Colour);
        }
    }
}

// ---- the windows ----

void Mouse(QWidget* target, QEvent::Type type, QPointF at, Qt::MouseButton button,
           Qt::MouseButtons held) {
    QMouseEvent e(type, at, target->mapToGlobal(at), button, held, Qt::NoModifier);
    QCoreApplication::sendEvent(target, &e);
}

struct Hand_Tow_Window_Test : Hand_Tow_Test {
    void SetUp() override {
        Hand_Tow_Test::SetUp();
        s.state.Comp_Type = "H";
    }
    HandTowTrack* Track() const {
        return qobject_cast<HandTowTrack*>(s.host.Window("HandTowTrack"));
    }
};

TEST_F(Hand_Tow_Window_Test, SpeedRunButtonScoresTheSelectedPilotAndDrawsTheScan) {
    s.Write_Track(7, Run(-11.5, 50));
    s.Write_Track(8, Run(-11.5, 5));
    QWidget* w = s.host.Open_Window("HandTowScore");
    ASSERT_NE(w, nullptr);
    auto* files = s.Control<QListWidget>("HandTowScore", "filPilot");
    ASSERT_NE(files, nullptr);
    EXPECT_EQ(test::List_Lines(files), (std::vector<std::string>{"00007TRK.csv", "00008TRK.csv"}));
    ASSERT_NE(files->currentItem(), nullptr);
    EXPECT_EQ(files->currentItem()->text(), "00007TRK.csv");
    EXPECT_TRUE(s.prompter.Log.empty());

    s.Click("HandTowScore", "TimeScore");
    const auto lines = test::List_Lines(s.Control<QListWidget>("HandTowScore", "analist"));
    ASSERT_FALSE(lines.empty());
    EXPECT_NEAR(std::stod(lines.back()), 40.0, 0.005);
    EXPECT_EQ(s.dir.Read("comp/speedlog.csv"), "\"SPEED\"," + Record_Head + "40\r\n");
    ASSERT_NE(Track(), nullptr);
    EXPECT_EQ(Track()->windowTitle(), Hand_Tow_Track_Title);
    // The scan's segments over the track: yellow before the start, green after.
    const auto drawn = test::Of_Kind(Track()->Picture().Primitives(), Canvas_Primitive::Kind::Line);
    auto count = [&](Long colour) {
        return std::count_if(drawn.begin(), drawn.end(),
                             [&](const Canvas_Primitive& p) { return p.Colour == colour; });
    };
    // Up to the segment that crosses the start line.
    EXPECT_EQ(count(Colour_Yellow), 3);
    EXPECT_GE(count(Colour_Green), 40);
    // For review: both windows after the scan.
    Track()->grab().save(To_Q(test::Review_Folder() + "/HandTowTrack.png"));
    w->grab().save(To_Q(test::Review_Folder() + "/HandTowScore.png"));
}

// A pilot filed while the window is open is listed and selected at once;
// scored from the list after the window was reopened (the PilotData menu,
// no current pilot) he is logged under the name typed at his conversion.
TEST_F(Hand_Tow_Window_Test, ANewPilotIsListedAtOnceAndKeepsHisTypedName) {
    s.Write_Track(7, Run(-11.5, 50));
    Show_Scoring_Window(s.state, s.services);
    auto* files = s.Control<QListWidget>("HandTowScore", "filPilot");
    ASSERT_NE(files, nullptr);
    EXPECT_EQ(test::List_Lines(files), std::vector<std::string>{"00007TRK.csv"});

    std::string track;
    for (const Track_Line& f : Run(-11.5, 50))
        track += Format_Track_Line(f);
    s.dir.Write("comp/flight.csv", track);
    s.state.Current_Pilot.Pilot_Number = 0; // as a converter leaves it
    s.prompter.Answer_Input("9").Answer_Input("CARL");
    Store_Pilot_Files(s.state, s.services, "IGC2CSV", s.dir.File("comp/flight.csv"), 50, "");
    EXPECT_TRUE(s.prompter.Script_Empty());
    files = s.Control<QListWidget>("HandTowScore", "filPilot");
    ASSERT_NE(files, nullptr);
    EXPECT_EQ(test::List_Lines(files), (std::vector<std::string>{"00007TRK.csv", "00009TRK.csv"}));
    ASSERT_NE(files->currentItem(), nullptr);
    EXPECT_EQ(files->currentItem()->text(), "00009TRK.csv");

    s.host.Unload_Window("HandTowScore");
    test::Flush_Events();
    s.state.Current_Pilot.Pilot_Number = 0;
    s.host.Show_Window("HandTowScore");
    files = s.Control<QListWidget>("HandTowScore", "filPilot");
    ASSERT_NE(files, nullptr);
    files->setCurrentItem(files->findItems("00009TRK.csv", Qt::MatchFixedString).front());
    s.Click("HandTowScore", "TimeScore");
    EXPECT_EQ(s.dir.Read("comp/speedlog.csv"),
              "\"SPEED\",#2006-01-20 19:30:00#,9,\"CARL                \",40\r\n");
}

// The view a scan opens shows both lines end to end and the whole track,
// however far the pilot went beyond them.
TEST_F(Hand_Tow_Window_Test, TheTrackViewOpensOnBothLinesAndTheWholeTrack) {
    struct Case {
        const char* Name;
        std::vector<Track_Line> Fixes;
    } cases[] = {
        {"a run between the lines", Run(-11.5, 50)},
        {"a run on to 1.2 km", Run(-11.5, 250)},
        {"a drift 600 m east",
         {North(-20, 0), Fix(s.Offset(Takeoff, 0.1, 0.6), T0 + 60, 100.0f, 0), North(250, 120)}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.Name);
        s.Write_Track(7, k.Fixes);
        s.host.Open_Window("HandTowScore");
        s.Click("HandTowScore", "TimeScore");
        ASSERT_NE(Track(), nullptr);
        const View_Scale scale = Track()->Scale();
        auto in_view = [&](const Lat_Lon& p) {
            const Map_Point m = Local_Km_Point(s.state, p);
            return m.X >= scale.Left && m.X <= scale.Right && m.Y <= scale.Top &&
                   m.Y >= scale.Bottom;
        };
        // The finish line's ends are left in the goal line, the start
        // line's are those of the same line through the take-off.
        const Task_Point& goal = s.state.Goal_Point;
        const Lat_Lon finish = s.state.Task_Row_Table[1].Position;
        const Lat_Lon start_a{Takeoff.Lat + goal.Vector_2.Lat - finish.Lat,
                              Takeoff.Lon + goal.Vector_2.Lon - finish.Lon};
        const Lat_Lon start_b{Takeoff.Lat + goal.Vector_3.Lat - finish.Lat,
                              Takeoff.Lon + goal.Vector_3.Lon - finish.Lon};
        for (const Lat_Lon& p : {goal.Vector_2, goal.Vector_3, start_a, start_b})
            EXPECT_TRUE(in_view(p)) << p.Lat << " " << p.Lon;
        for (const Track_Line& f : k.Fixes)
            EXPECT_TRUE(in_view(Lat_Lon{f.Lat, f.Lon})) << f.Fix_Time - T0;
        // Not a view of the whole valley: the widest extent fills most of it.
        EXPECT_LT(scale.Right, 0.8 * 1.2 + 0.2);
        s.host.Unload_All_Windows({});
        test::Flush_Events();
    }
}

TEST_F(Hand_Tow_Window_Test, TheWindowSaysWhatIsMissing) {
    QWidget* w = s.host.Open_Window("HandTowScore");
    ASSERT_NE(w, nullptr);
    s.Click("HandTowScore", "OpenScore");
    EXPECT_EQ(s.prompter.Texts(), std::vector<std::string>{Select_Track_Message});
    s.host.Unload_Window("HandTowScore");

    // A track file without a pilot number in its name is not scored.
    s.prompter.Log.clear();
    s.dir.Write("comp/TASK01/PILOTDATA/xTRK.csv", "");
    s.host.Open_Window("HandTowScore");
    auto* files = s.Control<QListWidget>("HandTowScore", "filPilot");
    ASSERT_NE(files, nullptr);
    const auto found = files->findItems("xTRK.csv", Qt::MatchFixedString);
    ASSERT_EQ(found.size(), 1);
    files->setCurrentItem(found.front());
    s.Click("HandTowScore", "TimeScore");
    EXPECT_EQ(s.prompter.Texts(), std::vector<std::string>{No_Pilot_Number_Message("xTRK.csv")});
    EXPECT_FALSE(File_Exists(s.dir.File("comp/speedlog.csv")));
    EXPECT_EQ(s.host.Window("HandTowTrack"), nullptr);
    s.host.Unload_Window("HandTowScore");

    s.prompter.Log.clear();
    s.state.Comp_Type = "N";
    s.host.Open_Window("HandTowScore");
    EXPECT_EQ(s.prompter.Texts(), std::vector<std::string>{Not_Hand_Tow_Message});
    s.host.Unload_Window("HandTowScore");

    s.prompter.Log.clear();
    s.state.Pilotdata_Directory = s.dir.File("nowhere");
    s.host.Open_Window("HandTowScore");
    test::Flush_Events();
    test::Flush_Events();
    EXPECT_EQ(s.prompter.Texts(), std::vector<std::string>{No_Pilotdata_Message});
    EXPECT_EQ(s.host.Window("HandTowScore"), nullptr);
}

TEST_F(Hand_Tow_Window_Test, TheRubberBandZoomsInAndABoxWithoutWidthIsRefused) {
    s.Write_Track(7, Run(-12.5, 5));
    Set_Hand_Tow_View(s.state);
    ASSERT_NE(s.host.Open_Window("HandTowTrack"), nullptr);
    const Zoom_Area before = s.state.Zoom_Box;
    {
        Canvas& c = Track()->Picture();
        const QPointF a = c.To_Pixel(0.0, 0.05), b = c.To_Pixel(0.0, -0.05);
        Mouse(&c, QEvent::MouseButtonPress, a, Qt::RightButton, Qt::RightButton);
        Mouse(&c, QEvent::MouseMove, b, Qt::NoButton, Qt::RightButton);
        Mouse(&c, QEvent::MouseButtonRelease, b, Qt::RightButton, Qt::NoButton);
    }
    EXPECT_EQ(s.prompter.Texts(), std::vector<std::string>{" Box not big enough "});
    EXPECT_EQ(s.prompter.Log.back().Title, Hand_Tow_Track_Title);
    EXPECT_EQ(s.state.Zoom_Box, before);

    // A band 100 m across around the middle: the view opens afresh on it,
    // twice as wide as the box (s is the box's mean extent).
    HandTowTrack* old_view = Track();
    Canvas& c = old_view->Picture();
    const QImage picture = c.Image();
    const QPointF a = c.To_Pixel(-0.05, 0.05), b = c.To_Pixel(0.05, -0.05);
    Mouse(&c, QEvent::MouseButtonPress, a, Qt::RightButton, Qt::RightButton);
    Mouse(&c, QEvent::MouseMove, c.To_Pixel(0.0, 0.0), Qt::NoButton, Qt::RightButton);
    Mouse(&c, QEvent::MouseMove, b, Qt::NoButton, Qt::RightButton);
    // The band is drawn in red with the exclusive-or pen over the picture.
    EXPECT_NE(c.Image(), picture);
    Mouse(&c, QEvent::MouseButtonRelease, b, Qt::RightButton, Qt::NoButton);
    test::Flush_Events();
    EXPECT_EQ(s.prompter.Texts().size(), 1u);
    const Zoom_Area& box = s.state.Zoom_Box;
    EXPECT_NEAR(Get_Distance(box.Min, Lat_Lon{box.Max.Lat, box.Min.Lon}), 0.1, 0.002);
    EXPECT_NEAR(Get_Distance(box.Min, Lat_Lon{box.Min.Lat, box.Max.Lon}), 0.1, 0.002);
    ASSERT_NE(Track(), nullptr);
    EXPECT_NEAR(Track()->Scale().Right, 0.1, 0.002);
}

TEST_F(Hand_Tow_Window_Test, SpeedAndAltitudeLabelsExcludeEachOtherAndShowAtRedraw) {
    s.Write_Track(7, Run(-12.5, 5));
    Set_Hand_Tow_View(s.state);
    s.state.Show_Timestamp = "N";
    ASSERT_NE(s.host.Open_Window("HandTowTrack"), nullptr);
    auto* alt = s.Control<QCheckBox>("HandTowTrack", "shwalt");
    auto* speed = s.Control<QCheckBox>("HandTowTrack", "shsp");
    ASSERT_NE(alt, nullptr);
    ASSERT_NE(speed, nullptr);
    auto texts = [this] {
        return test::Of_Kind(Track()->Picture().Primitives(), Canvas_Primitive::Kind::Text);
    };
    // Only "S" and "F": no fix carries a label.
    EXPECT_EQ(texts().size(), 2u);
    alt->click();
    EXPECT_TRUE(s.state.Show_Altitude);
    speed->click();
    EXPECT_TRUE(s.state.Show_Speed);
    EXPECT_FALSE(s.state.Show_Altitude);
    EXPECT_FALSE(alt->isChecked());
    // The boxes change the flags only; Redraw shows the speeds.
    EXPECT_EQ(texts().size(), 2u);
    s.Click("HandTowTrack", "Redraw");
    test::Flush_Events();
    ASSERT_NE(Track(), nullptr);
    const auto labels = texts();
    ASSERT_EQ(labels.size(), 2u + 4u);
    EXPECT_EQ(labels.back().Text, Format_Pattern(18.0, "##0.0"));
    EXPECT_TRUE(s.Control<QCheckBox>("HandTowTrack", "shsp")->isChecked());
    alt = s.Control<QCheckBox>("HandTowTrack", "shwalt");
    alt->click();
    EXPECT_FALSE(s.state.Show_Speed);
    EXPECT_FALSE(s.Control<QCheckBox>("HandTowTrack", "shsp")->isChecked());
}

} // namespace
} // namespace qv

int main(int argc, char** argv) {
    return qv::test::Run_Qt_Tests(argc, argv);
}
