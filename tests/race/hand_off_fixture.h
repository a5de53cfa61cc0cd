// The RACE hand-off as Accept reaches it: the Accept fixture's task folder
// (tests/scoring/accept_fixture.h) with the real hand-off in place of the
// recording one, RACE's settings in qv.ini and TASK.ini, and the pilots RACE
// knows in pilnrid.csv.
#pragma once

#include "race/race_hand_off.h"
#include "race/sql_race_database.h"
#include "scoring/accept_fixture.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace qv::test {

// Pilot number and RACE id of the pilots RACE knows.
inline std::vector<std::pair<int, int>> Race_Pilots() {
    return {{27, 127}, {5, 105}, {112, 212}, {9, 0}};
}

struct Hand_Off_Fixture : Accept_Fixture {
    Sql_Race_Database database{Sql_Race_Options{0, "MDBTools"}};
    Race_Result_Hand_Off hand_off{database};

    explicit Hand_Off_Fixture(const std::vector<std::pair<int, int>>& pilots = Race_Pilots()) {
        links.race = &hand_off;
        dir.Write("qv.ini", "[RACE]\r\nUSE_RACE_XML_OR_DB=X\r\nRACE_PATH=" + dir.Str() +
                                "\r\nRACEDBNAME=race.db\r\n");
        dir.Write("TASK03/TASK.ini", "[RACE]\r\nRACE_XML_TASK_ID=101\r\nRACE_TASK_NAME=Day 3\r\n");
        std::string ids;
        for (const auto& [number, id] : pilots)
            ids += std::to_string(number) + "," + std::to_string(id) + "\r\n";
        dir.Write("pilnrid.csv", ids);
        state.Comp_Directory = dir.Str();
        state.Program_Ini_File = dir.File("qv.ini");
    }

    // Database mode: qv.ini says "D", and RACE's file knows the pilots
    // (Race_Pilots()) and the task "Day 3" under its own key 7; TASK.ini's
    // RACE_XML_TASK_ID 101 is another task of RACE's.
    static constexpr Long Race_Task_Key = 7;
    void Use_Database(const std::vector<std::pair<int, int>>& pilots = Race_Pilots()) {
        dir.Write("qv.ini", "[RACE]\r\nUSE_RACE_XML_OR_DB=D\r\nRACE_PATH=" + dir.Str() +
                                "\r\nRACEDBNAME=race.db\r\n");
        auto opened = database.Open(dir.File("race.db"));
        ASSERT_TRUE(opened.Ok()) << opened.Error.Describe();
        Race_Connection& c = **opened.Value;
        for (const auto& [number, id] : pilots)
            ASSERT_FALSE(
                c.Insert("tblPilot", {{"pilPk", Long{id}}, {"pilNumber", Long{number}}}).Failed());
        ASSERT_FALSE(
            c.Insert("tblTask", {{"tasPk", Race_Task_Key}, {"tasName", std::string("Day 3")}})
                .Failed());
        ASSERT_FALSE(c.Insert("tblTask", {{"tasPk", Long{101}}, {"tasName", std::string("Day 1")}})
                         .Failed());
    }

    std::string Bulk() const { return Read_Task_File("RACE.xml"); }
    std::vector<std::string> Bulk_Lines() const {
        const auto lines = Read_Lines(Task_File("RACE.xml"));
        return lines ? *lines : std::vector<std::string>{};
    }
};

} // namespace qv::test
