// What the settings windows and the setup wizard do when they open and when
// they save: which files they read and write, in which order, and what they
// say. The windows call these with the program-wide state.
#pragma once

#include "core/program_state.h"
#include "core/race_database.h"
#include "core/seams.h"
#include "core/settings.h"
#include "setup/settings_race_files.h"

#include <string>
#include <vector>

namespace qv {

// The RACE services a settings window may be given; either may be null.
struct Setup_Links {
    Race_Database* race_database = nullptr;
    Race_Competition_Files* race_files = nullptr;
};

// How a save ended: nothing written, written but the window stays open (a
// warning was shown or a file could not be written), or done.
enum class Save_Result { Not_Saved, Saved_Stay_Open, Saved };

// A reader that stopped at a value it could not convert: the operator is
// told which one; the values read before it stay in force.
void Report_Read_Failure(Services& services, const Read_Result& result, const std::string& path);

// The program keys and then the competition group of qv.ini (the
// competition settings, options and first wizard pages when they open).
void Read_Program_And_Comp_Settings(Program_State& state, Services& services);

// ---- daily task settings (TaskSetup)

// The task's TASK.ini when a task is loaded: competition and RACE task keys.
void Open_Task_Setup(Program_State& state, Services& services);
std::string Task_Setup_Save_Caption(const Program_State& state);

struct Race_Task_Listing {
    bool Ok = false;
    std::vector<std::string> Lines; // what the list shows
    std::vector<Race_Task> Tasks;   // the task behind each line (Ok only)
};
// RACE's task list; on failure the message box and three lines saying so.
// A null database is a database that cannot be read.
Race_Task_Listing List_RACE_Tasks(const Program_State& state, Services& services,
                                  Race_Database* database);
std::string Race_Task_Line(const Race_Task& task); // name, seven blanks, key

Save_Result Save_Task_Setup(Program_State& state, Services& services);

// ---- competition settings (CompSetup) and options (QV_Options)

// comp_directory_box: the text of the window's competition folder box.
Save_Result Save_Comp_Setup(Program_State& state, Services& services, const Setup_Links& links,
                            const std::string& comp_directory_box);
// After "Use RACE" was ticked or cleared: the loaded task's TASK.ini may
// hold its own USE_RACE, which the next task load puts back over qv.ini.
// Then the operator is told so and asked whether the task's key is to be
// set to the new value as well (Yes writes it).
void Offer_Use_Race_For_Task(Program_State& state, Services& services);

Save_Result Save_Options(Program_State& state, Services& services,
                         const std::string& comp_directory_box);

// ---- KML and GPX settings (KMLSetup, GPXSetup): the path box's text

Save_Result Save_KML_Setup(Program_State& state, Services& services, const std::string& exe_box);
Save_Result Save_GPX_Setup(Program_State& state, Services& services, const std::string& exe_box);

// ---- setup wizard

// The folders under which the server keeps its competitions and the
// client reaches them; the wizard's own, not settings.
struct Wizard_Data {
    std::string Server_Base_Directory;
    std::string Client_Base_Directory;
    // What qv.ini names when a path's first page opens ("" for a key it
    // lacks): the pages propose these folders rather than the defaults.
    std::string Named_Comp_Directory;
    std::string Named_Work_Directory;
    std::string Named_Comp_ID;
};

// First page of a path: qv.ini's program and competition keys, then the
// base folder's proposal: the folder that holds the competition folder
// qv.ini names, else the default.
void Open_Wizard_Server(Program_State& state, Services& services, Wizard_Data& wizard);
void Open_Wizard_Client(Program_State& state, Services& services, Wizard_Data& wizard);
// Directory page: base/Comp_ID, or the competition folder qv.ini names
// while the base folder and the id are still the ones it names; the work
// folder qv.ini names, else the default.
void Propose_Comp_Directories(Program_State& state, const std::string& base_directory,
                              const Wizard_Data& wizard);
// RACE page: RACE's database in the competition folder, named by the id.
void Propose_Race_Database(Program_State& state);
// Garmin page: buffer 1024, then [GARMIN] of qv.ini.
void Open_Wizard_Garmin(Program_State& state, Services& services);

// After a server or client save: a task loaded from another competition
// folder is unloaded (its tables, folders and current pilot, and the
// windows that show it), so nothing is filed into the old competition.
void Unload_Other_Competition_Task(Program_State& state, Services& services);

Save_Result Save_Wizard_Server(Program_State& state, Services& services,
                               const std::string& comp_directory_box);
Save_Result Save_Wizard_Client(Program_State& state, Services& services,
                               const std::string& comp_directory_box);
Save_Result Save_Wizard_Garmin(Program_State& state, Services& services);

extern const char* const Wizard_Server_Saved_Message;

} // namespace qv
