// The files scorers really have, edited in Windows (and other) editors:
// with and without a UTF-8 byte-order mark, lines ending in CR LF, LF, a
// lone CR or CR CR LF. Each shape of the same competition must read as the
// same competition: qv.ini, COMP.INI, TASK.ini, task.csv, the turnpoint
// file and a track file, through the readers the program uses.
#include "task_editor_fixture.h"

#include "core/files.h"
#include "core/ini_file.h"
#include "core/numbers.h"
#include "core/paths.h"
#include "core/settings.h"
#include "core/startup.h"
#include "core/track_file.h"
#include "scoring/track_reader.h"
#include "setup/task_editor_model.h"
#include "support/doubles.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace qv {
namespace {

using namespace qv::test;

struct Shape {
    const char* name;
    bool bom;
    const char* eol;
};

const Shape Shapes[] = {
    {"CrLf", false, "\r\n"},     {"Lf", false, "\n"},           {"Cr", false, "\r"},
    {"CrCrLf", false, "\r\r\n"}, {"BomCrLf", true, "\r\n"},     {"BomLf", true, "\n"},
    {"BomCr", true, "\r"},       {"BomCrCrLf", true, "\r\r\n"},
};

void PrintTo(const Shape& s, std::ostream* os) {
    *os << s.name;
}

// The text (written with CR LF) in the shape.
std::string Shaped(const std::string& crlf_text, const Shape& shape) {
    std::string out = shape.bom ? "\xEF\xBB\xBF" : "";
    for (std::size_t at = 0; at < crlf_text.size();) {
        const std::size_t nl = crlf_text.find("\r\n", at);
        if (nl == std::string::npos) {
            out += crlf_text.substr(at);
            break;
        }
        out += crlf_text.substr(at, nl - at) + shape.eol;
        at = nl + 2;
    }
    return out;
}

class No_Startup_Window : public Startup_Window {
  public:
    void Set_Menu_Caption(const std::string&, const std::string&) override {}
    void Point_Task_Chooser(const std::string&) override {}
    void Show_Task_Load(const Task_Load_Result&) override {}
};

// A blank line between sections and a key after the first of each, so a
// file read as one line (or a section lost to a mark) shows.
std::string Qv_Ini(const std::string& comp) {
    return "[QVGPS]\r\nSCORE_A_COMP=Y\r\nQV_COMP_DIRECTORY=" + comp +
           "\r\nTIMEZONE=5\r\n\r\n[COMP]\r\nMAX_SPEED=85.5\r\nGPS_ERROR=0.007\r\n";
}

const char* const Track = "46.4531,8.112,522410400,1,2200\r\n"
                          "\r\n"
                          "46.4086,8.1025,522410410,0,2210.5\r\n"
                          "46.43,8.175,522410420,0,2190\r\n";

// What the program read, as lines to compare and show.
std::vector<std::string> Read_Back(const Shape& shape) {
    Temp_Dir dir;
    dir.Copy_Fixture("core/shell/comp", "comp");
    dir.Write("comp/TASK03/PILOTDATA/00017TRK.csv", Track);
    dir.Write("prog/qv.ini", Qv_Ini(dir.File("comp")));
    dir.Write("cwd/.keep", "");
    for (const char* file :
         {"prog/qv.ini", "comp/COMP.INI", "comp/TASK03/TASK.ini", "comp/TASK03/task.csv",
          "comp/SHELL3.csv", "comp/TASK03/PILOTDATA/00017TRK.csv"})
        dir.Write(file, Shaped(dir.Read(file), shape));

    Test_Services ts;
    Program_State state;
    No_Startup_Window window;
    Main_Window_Load(state, ts.services, window, dir.File("prog"), dir.File("cwd"));

    std::vector<std::string> got;
    auto add = [&](const std::string& what, std::string value) {
        for (auto at = value.find(dir.Str()); at != std::string::npos; at = value.find(dir.Str()))
            value.replace(at, dir.Str().size(), "{DIR}");
        got.push_back(what + "=" + value);
    };
    for (const auto& text : ts.prompter.Texts())
        add("message", text);
    add("comp loaded", Format_Long(state.Comp_Loaded));
    add("task loaded", Format_Long(state.Task_Loaded));
    add("comp id", state.Comp_ID);
    add("comp folder", state.Comp_Directory);
    add("turnpoint file", state.Turnpoint_File);
    add("time zone", Format_Long(state.Time_Zone));
    add("scan range", Format_Double(state.Scan_Range));
    add("task", Format_Long(state.Task_Number));
    add("task date", Format_Double(static_cast<double>(state.Task_Date.Seconds)));
    add("start opens", Format_Long(state.SS_Time_Open_Seconds));
    for (int i = 0; i < state.Task_Row_Count; ++i) {
        const Task_Point& r = state.Task_Row_Table[static_cast<size_t>(i)];
        add("row", r.Label + "|" + r.Marker + "|" + r.Waypoint_Name + "|" +
                       Format_Double(r.Position.Lat) + "|" + Format_Double(r.Position.Lon) + "|" +
                       Format_Double(r.Radius));
    }
    add("turnpoints", Format_Long(state.Turnpoint_Count));
    add("distance", Format_Double(state.Task_Distance));

    // qv.ini alone, before the competition and the task overlay it.
    Program_State fresh;
    Init_QV(fresh, dir.File("prog"), dir.File("cwd"), ts.clock.Current);
    add("qv.ini read",
        Format_Long(Read_Program_Settings(fresh, ts.services, dir.File("prog/qv.ini")) &&
                    Read_Comp_Settings(fresh, ts.services, dir.File("prog/qv.ini"))));
    add("qv.ini time zone", Format_Long(fresh.Time_Zone));
    add("qv.ini max speed", Format_Double(fresh.Max_Speed));
    add("qv.ini gps error", Format_Double(fresh.GPS_Error));

    // The turnpoint file through the task editor's waypoint grid.
    Recording_Setup_Hooks hooks;
    Task_Editor_Model editor{state, ts.services, hooks};
    editor.Open();
    for (const auto& cells : editor.Waypoint_Rows()) {
        std::string row;
        for (const auto& cell : cells)
            row += cell + "|";
        add("waypoint", row);
    }

    Track_Reader reader;
    add("track opened",
        Format_Long(reader.Open(dir.File("comp/TASK03/PILOTDATA"), "00017TRK.csv")));
    Track_Line fix;
    while (!reader.At_End()) {
        if (!reader.Read(fix)) {
            add("track", "unreadable line");
            break;
        }
        add("fix", Format_Track_Line(fix));
    }

    // A key written into qv.ini: every other key still reads as before.
    EXPECT_TRUE(Write_Ini_Value(dir.File("prog/qv.ini"), "comp", "GPS_ERROR", "0.005"));
    for (const auto& e : Load_Ini_File(dir.File("prog/qv.ini"))->Entries())
        add("after write", e.Section + "|" + e.Key + "|" + e.Value);
    return got;
}

class File_Shapes : public ::testing::TestWithParam<Shape> {};

TEST_P(File_Shapes, ReadAsTheSameCompetition) {
    static const std::vector<std::string> reference = Read_Back(Shapes[0]);
    // The reference itself is the whole competition, not an empty reading.
    ASSERT_EQ(reference[0], "comp loaded=-1");
    ASSERT_EQ(reference[1], "task loaded=-1");
    const auto rows = std::count_if(reference.begin(), reference.end(),
                                    [](const std::string& l) { return l.rfind("row=", 0) == 0; });
    EXPECT_EQ(rows, 4);
    EXPECT_NE(std::find(reference.begin(), reference.end(), "row=TO  |  |A01TOF|46.4531|8.112|0.4"),
              reference.end());
    EXPECT_NE(std::find(reference.begin(), reference.end(), "qv.ini max speed=85.5"),
              reference.end());
    EXPECT_NE(
        std::find(reference.begin(), reference.end(), "fix=46.4086,8.1025,522410410,0,2210.5\r\n"),
        reference.end());

    EXPECT_EQ(Read_Back(GetParam()), reference);
}

INSTANTIATE_TEST_SUITE_P(Editors, File_Shapes, ::testing::ValuesIn(Shapes),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace qv
