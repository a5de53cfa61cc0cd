// A competition "ABC   " (an id of three letters, so its file names hold
// blanks) with the turnpoint id file and task 3 of tests/data/race/xml_files,
// loaded as the task of 22 October 2005, and golden files compared byte for
// byte (written instead when QV_UPDATE_GOLDEN is set).
#pragma once

#include "core/date_time.h"
#include "core/files.h"
#include "core/paths.h"
#include "core/program_state.h"
#include "support/doubles.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

namespace qv::test {

struct Xml_Files_Fixture {
    Temp_Dir dir;
    Test_Services ts;
    Program_State state;

    Xml_Files_Fixture() {
        Init_QV(state, dir.File("program"), dir.File("comp"), Make_Date(2005, 10, 22, 9, 0, 0));
        state.Comp_ID = "ABC   ";
        state.Comp_Directory = dir.File("comp");
        state.Turnpoint_File = Join(state.Comp_Directory, "ABC   .csv");
        state.Turnpoint_XMLID_File = Join(state.Comp_Directory, "ABC   _XMLID.csv");
        dir.Write("comp/ABC   _XMLID.csv", Data("ABC_XMLID.csv"));
        dir.Write("comp/TASK03/task.csv", Data("TASK03/task.csv"));
        state.Task_Directory = dir.File("comp/TASK03");
        state.Task_Number = 3;
        state.Task_Loaded = True_Flag;
        state.Task_Date = Make_Date(2005, 10, 22);
        state.SS_Open_Date = Make_Date(2005, 10, 22, 12, 0, 0);
        state.SS_Close_Date = Make_Date(2005, 10, 22, 14, 5, 9);
        state.ES_Date = Make_Date(2005, 10, 22, 17, 30, 0);
    }

    static std::string Data(const std::string& relative) {
        return Read_File(Test_Data("race/xml_files/" + relative)).value_or("<missing>");
    }

    std::vector<std::string> Boxes() const {
        std::vector<std::string> boxes;
        for (const auto& asked : ts.prompter.Log)
            if (asked.Kind == "message") boxes.push_back(asked.Text);
        return boxes;
    }

    void Expect_Golden(const std::string& relative, const std::string& golden) const {
        const std::string actual = dir.Read(relative);
        const std::string path = Test_Data("race/xml_files/" + golden);
        if (std::getenv("QV_UPDATE_GOLDEN")) {
            std::ofstream(path, std::ios::binary) << actual;
            return;
        }
        EXPECT_EQ(actual, Data(golden)) << relative << " against " << golden;
    }
};

} // namespace qv::test
