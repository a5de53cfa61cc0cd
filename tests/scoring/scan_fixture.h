// Test helpers of the scoring engine: the hand-built task and tracks of
// scan_task.h with the recording seams of the tests.
#pragma once

#include "scan_task.h"
#include "support/doubles.h"

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace qv::test {

// A program state on the task day of Set_Task_Day, with scripted seams, a
// recorded analysis list and a recorded task map. Tests change what they
// need.
struct Scan_Fixture {
    Program_State state;
    Test_Services seams;
    Memory_Message_List analist;
    Recording_Track_Drawing map;
    Scan_Context ctx{state, analist, seams.services, map};

    Scan_Fixture() { Set_Task_Day(state); }

    Long Local(int h, int m, int s = 0) const { return test::Local(state, h, m, s); }
    void Set_Time(Date_Time& date, Long& seconds, int h, int m, int s = 0) {
        test::Set_Time(state, date, seconds, h, m, s);
    }
    void Set_Task(std::initializer_list<Row_Spec> rows) { test::Set_Task(state, rows); }
};

// The bytes of a file of tests/data.
inline std::string Golden_Text(const std::string& data_relative) {
    std::ifstream in(Test_Data(data_relative), std::ios::binary);
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// The lines of a golden text file (LF or CR LF line ends).
inline std::vector<std::string> Golden_Lines(const std::string& data_relative) {
    std::ifstream in(Test_Data(data_relative), std::ios::binary);
    std::vector<std::string> lines;
    std::string line;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(line);
    }
    return lines;
}

} // namespace qv::test
