// The GAP leading coefficients into RACE: the window GAP2RACE over a task's
// GAP2003_Score.csv (a pilot accepted twice, one RACE has no row for, one
// without a RACE id, a line that is no record) into a real SQLite RACE
// file, the coefficients checked against the formula worked out here, and
// a day end to end from Accept in database mode.
#include "hand_off_fixture.h"
#include "race_fixture.h"

#include "core/files.h"
#include "core/ui_shell_fixture.h"
#include "race/race_leading.h"
#include "race/ui/gap2race.h"
#include "race/ui/race_windows.h"
#include "support/qt_app.h"

#include <QLabel>
#include <QListWidget>
#include <QPushButton>

#include <gtest/gtest.h>

#include <map>

namespace qv {
namespace {

using namespace qv::test;

constexpr double D = 42.5;      // the speed section, km
constexpr Long SS_Open = 43200; // the start opens (GPS seconds)
constexpr Long Cut_Off = 60000; // the task's cut-off

// The task of the fixture file in database mode, with RACE's result rows
// for pilots 27, 5, 33 and 50 (RACE ids 127, 105, 133, 150) under the
// task's key 7, and one of pilot 27 under another task.
struct Leading_Fixture : Hand_Off_Fixture {
    Leading_Fixture()
        : Hand_Off_Fixture({{27, 127}, {5, 105}, {112, 212}, {33, 133}, {50, 150}, {44, 144}}) {
        Use_Database({{27, 127}, {5, 105}, {112, 212}, {33, 133}, {50, 150}, {44, 144}});
        Raw_Sqlite(dir.File("race.db"))
            .Run({"INSERT INTO tblResult (pilPk, tasPk, resStatus) VALUES (127, 7, 'GOAL'), "
                  "(105, 7, 'LO'), (133, 7, 'GOAL'), (150, 7, 'LO')",
                  "INSERT INTO tblResult (pilPk, tasPk, resLeadingCoeff) VALUES (127, 101, -5)"});
        state.Task_Loaded = True_Flag;
        state.Speed_Section_Distance = D;
        state.SS_Time_Open_Seconds = SS_Open;
        state.Cut_Off_Time_Seconds = Cut_Off;
    }
    void Use_Fixture_File() {
        const auto text = Read_File(std::string(QV_TEST_DATA) + "/race/GAP2003_Score.csv");
        ASSERT_TRUE(text);
        dir.Write("TASK03/GAP2003_Score.csv", *text);
    }
    // resLeadingCoeff by RACE id of task 7's rows ("" when empty).
    std::map<Long, std::string> Coefficients() {
        Raw_Sqlite raw(dir.File("race.db"), "coefficients");
        std::map<Long, std::string> found;
        for (const auto& row : raw.Column(
                 "SELECT pilPk||'|'||ifnull(resLeadingCoeff,'') FROM tblResult WHERE tasPk = 7")) {
            const auto bar = row.find('|');
            found[std::stol(row.substr(0, bar))] = row.substr(bar + 1);
        }
        return found;
    }
};

// The window opened and its GAP button pressed.
GAP2RACE_Outcome Open_And_Press(Hand_Off_Fixture& f, Memory_Message_List& list) {
    GAP2RACE_Data data;
    GAP2RACE_Load(f.state, f.seams.services, f.database, data, list);
    return GAP_To_Race(f.state, f.seams.services, f.database, data, list);
}

// The leading coefficient as GAP defines it, with the pilot's start, his
// end time (already held at the cut-off), the remaining distance when he
// did not reach the end of the speed section, and his leading sum.
double Gap_Lc(double start, double first_start, double last_end, double end, double remaining,
              double sum) {
    return ((start - first_start) * D + (last_end - end) * remaining + sum) / (D * 1800.0);
}

TEST(GAP2RACE, TheWindowWritesEachPilotsLeadingCoefficientIntoRace) {
    Leading_Fixture f;
    f.Use_Fixture_File();
    const Pilot_State pilot_on_screen = f.state.Current_Pilot;
    Qt_Window_Host host(f.state, f.seams.services);
    Register_Race_Windows(host, f.database);
    auto* window = dynamic_cast<GAP2RACE*>(host.Open_Window("GAP2RACE"));
    ASSERT_NE(window, nullptr);
    auto* list = window->findChild<QListWidget*>("List1");
    auto* command1 = window->findChild<QPushButton*>("Command1");
    ASSERT_TRUE(list && command1);
    EXPECT_EQ(From_Q(window->windowTitle()), "Calculation GAP Lc value for Day 3 using ID 7");
    EXPECT_EQ(From_Q(command1->text()), " Press here to create GAP score in RACE with XML ID7");
    EXPECT_EQ(From_Q(window->findChild<QLabel*>("Label1")->text()),
              " Make sure RACE Task ID 7 correct");
    EXPECT_EQ(List_Lines(list),
              (std::vector<std::string>{" Using " + f.dir.File("race.db"), " Id 7 Day 3 ",
                                        " Id 101 Day 1 ", " GAP SS Distance is 42.5"}));

    command1->click();
    // Pilot 5 was accepted twice: only his second record counts, for the
    // first start (43950, not 43800) and the last arrival (61000 of pilot
    // 33, whose end of speed section after the cut-off counts at 60000
    // for himself only; not 62000) alike.
    const double first = 43950, last = 61000;
    const std::map<Long, double> expected = {
        {127, Gap_Lc(45000, first, last, 52000, 0, 57000.5)},
        {105, Gap_Lc(43950, first, last, 53000, 18.5, 22222.25)},
        {133, Gap_Lc(44500, first, last, 60000, 0, 30000)},
        {150, 0.0},
    };
    const auto written = f.Coefficients();
    ASSERT_EQ(written.size(), expected.size());
    for (const auto& [id, lc] : expected) {
        SCOPED_TRACE(id);
        ASSERT_FALSE(written.at(id).empty());
        EXPECT_NEAR(std::stod(written.at(id)), lc, 1e-9);
    }
    Raw_Sqlite raw(f.dir.File("race.db"), "other");
    EXPECT_EQ(raw.Column("SELECT resLeadingCoeff FROM tblResult WHERE tasPk = 101"),
              std::vector<std::string>{"-5"});
    EXPECT_EQ(raw.Column("SELECT count(*) FROM tblResult"), std::vector<std::string>{"5"});

    const auto lines = List_Lines(list);
    for (const std::string& line :
         {std::string(" Line 6 of ") + f.Task_File("GAP2003_Score.csv") + " is no leading record",
          std::string(" A pilot got to ES True"), std::string(" First SS GPS Time 43950"),
          std::string(" First pilot Number 5"), std::string(" Last GPS Time 61000"),
          std::string(" Last pilot Number 33"), std::string("Pilot 33 Race ID 133 In SS True"),
          std::string(" Pilot ES time after cut off 61000"), std::string("ES  time set to 60000"),
          std::string("Pilot 50 Race ID 150 In SS False"), std::string(" Lc 0"),
          std::string(" Updated 50 0"), std::string(" No Pilot record exists in database 0"),
          std::string(" No valid RACE id pointer assigned "),
          std::string(" Leading coefficients written for 4 pilots")})
        EXPECT_TRUE(Has_Line(lines, line)) << line;
    EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                            [](const std::string& l) { return l.starts_with("Pilot 5 "); }),
              1);
    const auto& outcome = window->Last_Outcome();
    EXPECT_EQ(outcome.Written, 4);
    ASSERT_EQ(outcome.Not_Written.size(), 2u);
    EXPECT_TRUE(outcome.Not_Written[0].starts_with("pilot 44: no result row"))
        << outcome.Not_Written[0];
    EXPECT_TRUE(outcome.Not_Written[1].starts_with("pilot 60: no valid RACE id"));
    EXPECT_TRUE(Has_Line(lines, " Not written: " + outcome.Not_Written[0]));
    EXPECT_TRUE(f.seams.prompter.Log.empty());
    // The scoring window's pilot is left as it was.
    EXPECT_EQ(f.state.Current_Pilot, pilot_on_screen);

    window->findChild<QPushButton*>("Command2")->click();
    ASSERT_FALSE(f.seams.host.Windows.empty());
    EXPECT_EQ(f.seams.host.Windows.back().Name, "TaskSetup");
    host.Unload_All_Windows({});
    Flush_Events();
}

TEST(GAP2RACE, WithoutATaskTheButtonIsOff) {
    Leading_Fixture f;
    f.state.Task_Loaded = False_Flag;
    Memory_Message_List list;
    GAP2RACE_Data data;
    const GAP2RACE_View view = GAP2RACE_Load(f.state, f.seams.services, f.database, data, list);
    EXPECT_FALSE(view.Command1_Enabled);
    EXPECT_EQ(view.Command1_Caption, " No Task loaded ");
    EXPECT_EQ(view.Label, " No Task is loade ");
    EXPECT_EQ(list.Lines, std::vector<std::string>{" No Task Is loaded"});
}

// Pass 1 and the formula at their edges.
TEST(GAP2RACE, TheExtremesAndTheFormulaAtTheirEdges) {
    auto line = [](Integer n, bool active, bool es, Long start, Long es_time, double sum,
                   double remaining, Long improved) {
        GAP2003_Line l;
        l.Pilot_Number = n;
        l.Race_Pilot_Id = static_cast<Integer>(100 + n);
        l.Leading.Lead_Active = To_Flag(active);
        l.Leading.ES_Reached = To_Flag(es);
        l.Leading.Lead_SS_Time = start;
        l.Leading.Lead_ES_Time = es_time;
        l.Leading.Lead_Sum = sum;
        l.Leading.Best_Remaining = remaining;
        l.Leading.Last_Improvement_Time = improved;
        return l;
    };
    // Nobody at the end of the speed section: starts count from the
    // opening of the start; ties keep the earlier pilot.
    const std::vector<GAP2003_Line> landed = {line(1, true, false, 44000, 0, 100, 5, 50000),
                                              line(2, true, false, 44000, 0, 100, 5, 50000),
                                              line(3, false, false, 40000, 0, 0, 0, 70000)};
    const Leading_Extremes x = Find_Leading_Extremes(landed, SS_Open);
    EXPECT_FALSE(x.ES_Reached_By_Anyone);
    EXPECT_EQ(x.First_Start_Time, SS_Open);
    EXPECT_EQ(x.First_Pilot_Number, 1);
    EXPECT_EQ(x.Last_End_Time, 50000);
    EXPECT_EQ(x.Last_Pilot_Number, 1);
    EXPECT_NEAR(*Leading_Coefficient(landed[0], x, D, Cut_Off),
                Gap_Lc(44000, SS_Open, 50000, 50000, 5, 100), 1e-12);

    // The first starter who is also the last to arrive, with no remaining
    // distance: the leading sum alone.
    const std::vector<GAP2003_Line> alone = {line(7, true, true, 45000, 50000, 9000, 0, 49000)};
    const Leading_Extremes y = Find_Leading_Extremes(alone, SS_Open);
    EXPECT_NEAR(*Leading_Coefficient(alone[0], y, D, Cut_Off), 9000 / (D * 1800), 1e-12);
    // A speed section of 0 km, or times that do not fit 32 bits: no value.
    EXPECT_FALSE(Leading_Coefficient(alone[0], y, 0.0, Cut_Off));
    Leading_Extremes far = y;
    far.First_Start_Time = -2147483000;
    EXPECT_FALSE(Leading_Coefficient(alone[0], far, D, Cut_Off));
}

// RACE's keys run beyond 32767: such a pilot's record is read and his
// coefficient written like any other.
TEST(GAP2RACE, APilotWithALargeRaceIdGetsHisCoefficient) {
    Leading_Fixture f;
    f.dir.Write("TASK03/GAP2003_Score.csv",
                "70,40000,#FALSE#,#TRUE#,#TRUE#,45000,52000,9000,0,51000\r\n");
    Raw_Sqlite(f.dir.File("race.db"))
        .Run({"INSERT INTO tblResult (pilPk, tasPk, resStatus) VALUES (40000, 7, 'GOAL')"});
    Memory_Message_List list;
    const GAP2RACE_Outcome outcome = Open_And_Press(f, list);
    EXPECT_EQ(outcome.Written, 1);
    EXPECT_TRUE(outcome.Not_Written.empty());
    EXPECT_TRUE(Has_Line(list.Lines, "Pilot 70 Race ID 40000 In SS True"));
    const auto written = f.Coefficients();
    ASSERT_FALSE(written.at(40000).empty());
    EXPECT_NEAR(std::stod(written.at(40000)), 9000 / (D * 1800), 1e-9);
}

// RACE's database cannot be opened: the box, and every pilot is listed as
// not written.
TEST(GAP2RACE, ADatabaseThatCannotBeOpenedWritesNothingAndSaysSo) {
    Leading_Fixture f;
    f.Use_Fixture_File();
    Memory_Message_List list;
    GAP2RACE_Data data;
    GAP2RACE_Load(f.state, f.seams.services, f.database, data, list);
    Remove_File(f.dir.File("race.db"));
    f.seams.prompter.Log.clear();
    const GAP2RACE_Outcome outcome = GAP_To_Race(f.state, f.seams.services, f.database, data, list);
    EXPECT_EQ(outcome.Written, 0);
    EXPECT_EQ(outcome.Not_Written.size(), 6u); // each pilot of the file once
    ASSERT_FALSE(f.seams.prompter.Texts().empty());
    EXPECT_TRUE(f.seams.prompter.Texts().back().starts_with(
        "problem with opening RACE database \r\n" + f.dir.File("race.db")));
    EXPECT_TRUE(Has_Line(list.Lines, " Leading coefficients written for 0 pilots"));
    EXPECT_FALSE(Is_File(f.dir.File("race.db")));
}

// A day end to end in database mode: pilots accepted one after another (one
// of them twice), then GAP2RACE: every row RACE has from the hand-offs
// carries the coefficient of the pilot's last record.
TEST(GAP2RACE, AcceptInDatabaseModeThenTheCoefficientsReachTheSameRows) {
    Hand_Off_Fixture f;
    f.Use_Database();
    f.state.Task_Loaded = True_Flag;
    f.state.Speed_Section_Distance = D;
    f.state.SS_Time_Open_Seconds = Local(12, 0);
    f.state.Cut_Off_Time_Seconds = Local(18, 0);
    Pilot_State slower = Landed_Out_Pilot();
    slower.Leading.Lead_Sum = 99999; // superseded by the re-score below
    for (const Pilot_State& p : {Goal_Pilot(), slower, Landed_Out_Pilot()}) {
        f.state.Current_Pilot = p;
        f.progress = {};
        ASSERT_EQ(f.Accept(), Accept_End::Accepted);
    }
    EXPECT_EQ(f.Lines_Of("GAP2003_Score.csv"), 3u);

    Memory_Message_List list;
    const GAP2RACE_Outcome outcome = Open_And_Press(f, list);
    EXPECT_EQ(outcome.Written, 2);
    EXPECT_TRUE(outcome.Not_Written.empty());

    const Pilot_State goal = Goal_Pilot(), landed = Landed_Out_Pilot();
    const double first = goal.Leading.Lead_SS_Time; // 12:30, before 13:10:05
    // The goal pilot reached the end of the speed section at 15:20, the
    // landed pilot's last improvement was at 14:03:20: the last arrival is
    // the goal pilot's.
    const double last_end = goal.Leading.Lead_ES_Time;
    Raw_Sqlite raw(f.dir.File("race.db"), "rows");
    const auto rows = raw.Column(
        "SELECT pilPk||'|'||resStatus||'|'||resLeadingCoeff FROM tblResult WHERE tasPk = 7 "
        "ORDER BY pilPk");
    ASSERT_EQ(rows.size(), 2u);
    auto lc_of = [&](std::size_t i) { return std::stod(rows[i].substr(rows[i].rfind('|') + 1)); };
    EXPECT_TRUE(rows[0].starts_with("105|LO|")) << rows[0];
    EXPECT_TRUE(rows[1].starts_with("127|GOAL|")) << rows[1];
    EXPECT_NEAR(lc_of(0),
                Gap_Lc(landed.Leading.Lead_SS_Time, first, last_end,
                       landed.Leading.Last_Improvement_Time, landed.Leading.Best_Remaining,
                       landed.Leading.Lead_Sum),
                1e-9);
    EXPECT_NEAR(lc_of(1), Gap_Lc(first, first, last_end, last_end, 0, goal.Leading.Lead_Sum), 1e-9);
}

} // namespace
} // namespace qv

int main(int argc, char** argv) {
    return qv::test::Run_Qt_Tests(argc, argv);
}
