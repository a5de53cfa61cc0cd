// A competition "ABCD  " (four letters, so its file names hold blanks) in
// a temporary folder, with the turnpoint file of tests/data, a program
// state as after Setup/Task/Create, and recording hooks for the saves.
#pragma once

#include "core/date_time.h"
#include "core/files.h"
#include "core/paths.h"
#include "core/program_state.h"
#include "setup/setup_hooks.h"
#include "support/doubles.h"

#include <string>
#include <vector>

namespace qv::test {

class Recording_Setup_Hooks : public Setup_Hooks {
  public:
    // Each call with the Task_Loaded flag and the task folder it saw.
    struct Call {
        std::string Name;
        bool Task_Loaded = false;
        std::string Task_Directory;
    };
    std::vector<Call> Calls;
    std::vector<Task_Load_Result> Loads;

    void Start_Ozi_Pin_File(Program_State& s, Services&) override {
        Record("Start_Ozi_Pin_File", s);
    }
    void Create_Task_XML(Program_State& s, Services&) override { Record("Create_Task_XML", s); }
    void Export_Task_KML(Program_State& s, Services&) override { Record("Export_Task_KML", s); }
    void Export_Task2_KML(Program_State& s, Services&) override { Record("Export_Task2_KML", s); }
    void Show_Task_Load(const Task_Load_Result& result) override { Loads.push_back(result); }

    std::vector<std::string> Names() const {
        std::vector<std::string> names;
        for (const auto& c : Calls)
            names.push_back(c.Name);
        return names;
    }

  private:
    void Record(const char* name, const Program_State& s) {
        Calls.push_back({name, s.Task_Loaded != False_Flag, s.Task_Directory});
    }
};

struct Editor_Fixture {
    Temp_Dir dir;
    Test_Services ts;
    Recording_Setup_Hooks hooks;
    Program_State state;
    std::string comp;

    Editor_Fixture() {
        comp = dir.File("comp");
        dir.Write("comp/ABCD  .csv",
                  Read_File(Test_Data("setup/task_editor/turnpoints.csv")).value_or(""));
        ts.clock.Current = Make_Date(2005, 10, 22, 9, 30, 0);
        Init_QV(state, dir.File("program"), comp, ts.clock.Current);
        state.Comp_ID = "ABCD  ";
        state.Turnpoint_File = Join(comp, "ABCD  .csv");
        state.Turnpoint_XMLID_File = Join(comp, "ABCD  _XMLID.csv");
        Create_Task();
    }

    // What Setup/Task/Create does before it shows the editor.
    void Create_Task() {
        Reset_Task_Defaults(state);
        state.Auto_Task = 0;
        state.Task_Loaded = False_Flag;
        state.Task_Number = 0;
    }

    std::string Comp_File(const std::string& relative) const { return Join(comp, relative); }
};

} // namespace qv::test
