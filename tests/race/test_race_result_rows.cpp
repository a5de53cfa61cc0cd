// RACE's result rows in database mode when something is wrong: a task name
// or datum RACE does not know, a database that refuses or cannot be opened
// at the row's write, and the scoring window's probe of RACE's database.
#include "hand_off_fixture.h"
#include "race_fixture.h"

#include "core/files.h"
#include "race/race_result_rows.h"
#include "scoring/result_walk.h"
#include "scoring/scoring_ui_fixture.h"
#include "support/qt_app.h"

#include <gtest/gtest.h>

namespace qv {
namespace {

using namespace qv::test;

std::vector<std::string> Row_Of(const Hand_Off_Fixture& f, Long id) {
    Raw_Sqlite raw(f.dir.File("race.db"), "rows");
    return raw.Column("SELECT tasPk||'|'||resStatus||'|'||resTurnpointsReached FROM tblResult "
                      "WHERE pilPk = " +
                      std::to_string(id));
}

size_t Leading_Records(const Hand_Off_Fixture& f) {
    return f.Lines_Of("GAP2003_Score.csv");
}

TEST(RaceResultRows, ATaskNameIsFoundAsItStandsQuotesAndAll) {
    Race_Fixture r;
    auto c = r.Open();
    ASSERT_TRUE(c);
    const std::string names[] = {"O'Neil's \"Day\" 3", "Day 3", "Day 3 '; DROP TABLE tblTask; --"};
    for (Long key = 0; key < 3; ++key)
        ASSERT_FALSE(c->Insert("tblTask", {{"tasPk", key + 11}, {"tasName", names[key]}}).Failed());
    for (Long key = 0; key < 3; ++key) {
        const auto found = Get_Race_Task_Pk(*c, names[key]);
        ASSERT_TRUE(found.Ok()) << found.Error.Describe();
        EXPECT_EQ(*found.Value, key + 11);
    }
    const auto missing = Get_Race_Task_Pk(*c, "Day 4");
    EXPECT_EQ(missing.Error.Kind, Race_Failure::No_Row);
}

// A key RACE does not give: the writer refuses with its box, nothing of the
// pilot reaches RACE, and the leading record is appended all the same.
TEST(RaceResultRows, AKeyRaceDoesNotGiveStopsTheRowButNotTheLeadingRecord) {
    struct Case {
        const char* Name;
        const char* Task_Ini;
        std::vector<std::string> Sql;
        std::vector<std::string> Boxes; // their first lines
    };
    const Case cases[] = {
        {"task name unknown",
         "[RACE]\r\nRACE_XML_TASK_ID=7\r\nRACE_TASK_NAME=Day 9\r\n",
         {},
         {" Can not assign a pointer for Day 9", " No valid id pointer assigned "}},
        {"no WGS84 datum",
         "[RACE]\r\nRACE_XML_TASK_ID=7\r\nRACE_TASK_NAME=Day 3\r\n",
         {"DELETE FROM tblGeoDate"},
         {" No valid id pointer assigned "}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        Hand_Off_Fixture f;
        f.Use_Database();
        f.dir.Write("TASK03/TASK.ini", c.Task_Ini);
        if (!c.Sql.empty()) Raw_Sqlite(f.dir.File("race.db")).Run(c.Sql);
        f.state.Current_Pilot = Goal_Pilot();
        ASSERT_EQ(f.Accept(), Accept_End::Accepted);
        std::vector<std::string> boxes;
        for (const std::string& text : f.seams.prompter.Texts())
            boxes.push_back(text.substr(0, text.find('\r')));
        EXPECT_EQ(boxes, c.Boxes);
        EXPECT_TRUE(Row_Of(f, 127).empty());
        EXPECT_EQ(Leading_Records(f), 1u);
    }
}

// An open-distance pilot's status in RACE is his own: "DNF" without an
// accepted take-off, "LO" with one, whether his row is new or RACE held
// one for him already.
TEST(RaceResultRows, AnOpenDistancePilotsStatusComesFromHisOwnTakeOff) {
    struct Case {
        const char* Name;
        bool Row_Before;
        bool Takeoff;
        const char* Row; // resStatus|resComment|resPositionAbsolute
    };
    const Case cases[] = {
        {"new row, no take-off", false, false, "DNF| Not in Take-Off Window |0.75"},
        {"new row, take-off", false, true, "LO||0.75"},
        {"row before, no take-off", true, false, "DNF| Not in Take-Off Window |0.75"},
        {"row before, take-off", true, true, "LO||0.75"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        Hand_Off_Fixture f;
        f.Use_Database();
        if (c.Row_Before)
            Raw_Sqlite(f.dir.File("race.db"))
                .Run({"INSERT INTO tblResult (pilPk, tasPk, resStatus) VALUES (212, 7, 'GOAL')"});
        f.state.Task_Type = "O";
        f.state.Current_Pilot = Open_Distance_Pilot();
        f.state.Current_Pilot.Takeoff_Ok = c.Takeoff ? True_Flag : False_Flag;
        f.state.Current_Pilot.Distance = 0.75;
        ASSERT_EQ(f.Accept(), Accept_End::Accepted);
        Raw_Sqlite raw(f.dir.File("race.db"), "rows");
        EXPECT_EQ(raw.Column("SELECT resStatus||'|'||ifnull(resComment,'')||'|'||"
                             "resPositionAbsolute FROM tblResult WHERE pilPk = 212"),
                  std::vector<std::string>{c.Row});
    }
}

// Fails every open of RACE's database after the first few.
struct Failing_Opens : Race_Database {
    Race_Database& real;
    int opens_left;
    Failing_Opens(Race_Database& r, int n) : real(r), opens_left(n) {}
    Race_Outcome<std::unique_ptr<Race_Connection>> Open(const std::string& path) override {
        if (opens_left-- > 0) return real.Open(path);
        Race_Error e;
        e.Kind = Race_Failure::Locked;
        e.Database = path;
        return {std::nullopt, e};
    }
};

// RACE refuses the row (a new one, a changed one) or cannot be opened when
// the row is written: the operator is told with the pilot and the reason,
// RACE's row is as it was, Accept keeps the score, and accepted again once
// RACE takes it, the pilot gets one row and one leading record.
TEST(RaceResultRows, ARowRaceRefusesIsReportedLeftAsItWasAndSentOnceLater) {
    struct Case {
        const char* Name;
        std::vector<std::string> Before; // what RACE holds
        std::vector<std::string> Refuse, Allow;
        int Opens;       // opens that succeed (-1: all)
        const char* Box; // its first line
        std::vector<std::string> Row_Before, Row_After;
    };
    const Case cases[] = {
        {"new row refused",
         {},
         {"CREATE TRIGGER no_insert BEFORE INSERT ON tblResult BEGIN SELECT RAISE(ABORT, "
          "'read-only'); END"},
         {"DROP TRIGGER no_insert"},
         -1,
         " No record added to database 1811",
         {},
         {"7|GOAL|3"}},
        {"changed row refused",
         {"INSERT INTO tblResult (pilPk, tasPk, resStatus, resTurnpointsReached) VALUES "
          "(127, 7, 'LO', 1)"},
         {"CREATE TRIGGER no_update BEFORE UPDATE ON tblResult BEGIN SELECT RAISE(ABORT, "
          "'read-only'); END"},
         {"DROP TRIGGER no_update"},
         -1,
         " No record update of database 1811",
         {"7|LO|1"},
         {"7|GOAL|3"}},
        // The id, task and datum lookups have opened it; the row's own open
        // fails.
        {"database locked at the row", {}, {}, {}, 3, "", {}, {"7|GOAL|3"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        Hand_Off_Fixture f;
        f.Use_Database();
        {
            Raw_Sqlite raw(f.dir.File("race.db"));
            raw.Run(c.Before);
            raw.Run(c.Refuse);
        }
        Failing_Opens opens(f.database, c.Opens < 0 ? 1000 : c.Opens);
        Race_Result_Hand_Off hand_off(opens);
        f.links.race = &hand_off;
        f.state.Current_Pilot = Goal_Pilot();
        ASSERT_EQ(f.Accept(), Accept_End::Not_Written);
        ASSERT_FALSE(f.seams.prompter.Texts().empty());
        const std::string box = f.seams.prompter.Texts().front();
        const std::string expected_box =
            *c.Box ? c.Box : " RACE Database open problem " + f.dir.Str() + "\\race.db";
        EXPECT_EQ(box.substr(0, box.find('\r')), expected_box);
        EXPECT_NE(box.find("\r\n Pilot 27\r\n"), std::string::npos) << box;
        EXPECT_NE(box.find(c.Opens < 0 ? "read-only" : "locked"), std::string::npos) << box;
        EXPECT_EQ(Row_Of(f, 127), c.Row_Before);
        EXPECT_EQ(Leading_Records(f), 0u);
        EXPECT_EQ(f.state.Current_Pilot.Leading.Lead_Sum, 57000);

        Raw_Sqlite(f.dir.File("race.db")).Run(c.Allow);
        opens.opens_left = 1000;
        f.seams.prompter.Log.clear();
        ASSERT_EQ(f.Accept(), Accept_End::Accepted);
        EXPECT_TRUE(f.seams.prompter.Log.empty());
        EXPECT_EQ(Row_Of(f, 127), c.Row_After);
        EXPECT_EQ(Leading_Records(f), 1u);
    }
}

// The probe as the scoring window calls it, once for every result shown:
// a missing or locked database is told with each pilot shown, and never
// made; a pilot RACE does not list is no failure.
TEST(RaceResultRows, TheScoringWindowsProbeTellsOfADatabaseThatCannotBeRead) {
    struct Case {
        const char* Name;
        bool Make_Database;
        bool Lock;
        size_t Boxes;
    };
    const Case cases[] = {
        {"missing", false, false, 2},
        {"locked", true, true, 2},
        {"readable, pilots unknown to RACE", true, false, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        Hand_Off_Fixture f;
        f.Use_Database({{27, 127}});
        if (!c.Make_Database) Remove_File(f.dir.File("race.db"));
        std::optional<Raw_Sqlite> holder;
        if (c.Lock) {
            holder.emplace(f.dir.File("race.db"), "holder");
            holder->Run({"BEGIN EXCLUSIVE"});
        }
        Race_Pilot_Probe probe(f.state, f.seams.services, f.database);
        f.state.Use_Race_XML_Or_DB = "D";
        for (Integer pilot : {Integer{5}, Integer{112}}) {
            f.state.Current_Pilot = Landed_Out_Pilot();
            f.state.Current_Pilot.Pilot_Number = pilot;
            Show_Cyl3_Score(f.state, &probe);
        }
        const auto texts = f.seams.prompter.Texts();
        ASSERT_EQ(texts.size(), c.Boxes);
        for (const auto& text : texts)
            EXPECT_TRUE(text.starts_with(" derror in Show Pilot Data from RACE\r\n")) << text;
        EXPECT_EQ(Is_File(f.dir.File("race.db")), c.Make_Database);
        if (holder) holder->Run({"ROLLBACK"});
    }
}

// The same probe reached through the scoring window, as the program wires
// it: each file scored with RACE's database missing shows the box once.
TEST(RaceResultRows, TheScoringWindowProbesRaceForEachPilotItShows) {
    Scoring_Shell shell;
    Sql_Race_Database database{Sql_Race_Options{0, "MDBTools"}};
    Race_Pilot_Probe probe(shell.state, shell.services, database);
    Register_Scoring_Windows(shell.host, Scoring_Links{nullptr, nullptr, &probe});
    shell.Load();
    shell.dir.Write("prog/qv.ini", "[QVGPS]\r\nUSE_RACE=Y\r\n[RACE]\r\nUSE_RACE_XML_OR_DB=D\r\n"
                                   "RACE_PATH=" +
                                       shell.dir.Str() + "\r\nRACEDBNAME=race.db\r\n");
    shell.state.Use_Race = "Y";
    shell.state.Use_Race_XML_Or_DB = "D";
    shell.Score("00001TRK.csv");
    shell.Score("00002TRK.csv");
    std::vector<std::string> boxes;
    for (const std::string& text : shell.prompter.Texts())
        if (text.starts_with(" derror in Show Pilot Data from RACE")) boxes.push_back(text);
    EXPECT_EQ(boxes.size(), 2u);
    EXPECT_FALSE(Is_File(shell.dir.File("race.db")));
}

} // namespace
} // namespace qv

int main(int argc, char** argv) {
    return qv::test::Run_Qt_Tests(argc, argv);
}
