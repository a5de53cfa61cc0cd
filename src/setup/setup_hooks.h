// What the task editor's saves hand to the rest of the program: the
// OziExplorer pin file's header, RACE's task file and the task's KML files
// (written by the file-export and RACE subsystems from the task file just
// saved), and the Task_Info window that shows a task once it is loaded.
#pragma once

#include "core/program_state.h"
#include "core/seams.h"
#include "core/task_loader.h"

namespace qv {

class Setup_Hooks {
  public:
    virtual ~Setup_Hooks() = default;
    // Appends the datum line to the task's oziPinfile.txt and sets
    // Pilotdata_Directory to the task's PILOTDATA folder.
    virtual void Start_Ozi_Pin_File(Program_State& state, Services& services) = 0;
    // Writes TASK.XML for RACE from the task file (needs Task_Loaded).
    virtual void Create_Task_XML(Program_State& state, Services& services) = 0;
    // TASK.KML / TASK.KMZ and TASK2.KML / TASK2.KMZ (need Task_Loaded).
    virtual void Export_Task_KML(Program_State& state, Services& services) = 0;
    virtual void Export_Task2_KML(Program_State& state, Services& services) = 0;
    // Shows the Task_Info window with what a successful load gave.
    virtual void Show_Task_Load(const Task_Load_Result& result) = 0;
};

// Until the export and RACE subsystems stand: nothing is exported, and the
// pin-file header only moves the pilot-data folder as it would.
class Pending_Setup_Hooks : public Setup_Hooks {
  public:
    void Start_Ozi_Pin_File(Program_State& state, Services&) override;
    void Create_Task_XML(Program_State&, Services&) override {}
    void Export_Task_KML(Program_State&, Services&) override {}
    void Export_Task2_KML(Program_State&, Services&) override {}
    void Show_Task_Load(const Task_Load_Result&) override {}
};

} // namespace qv
