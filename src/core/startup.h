// Start-up and shut-down of the program, without the windows: the main
// window's load in its order, the settings-and-competition load (run again
// by Setup/Comp/Load), the automatic load of the competition's last task,
// the task chooser's rules, and the order in which windows are unloaded.
//
// A failure of the competition load says what failed: the competition
// folder that is missing, the default task folder that is missing, or the
// settings file and key whose value did not convert. The load then ends
// and the program opens without a competition (or without a task).
#pragma once

#include "program_state.h"
#include "seams.h"
#include "task_loader.h"

#include <optional>
#include <string>
#include <vector>

namespace qv {

inline constexpr const char* Program_Title = "QV";
struct Version_Number {
    int Major;
    int Minor;
    int Revision;
};
inline constexpr Version_Number Program_Version{0, 1, 0};
// "Version " + major.minor.revision, without leading zeros.
std::string Version_Text();

// What the start-up does to the main window beyond its caption and the
// enabling of its menu entries (Main_Window_Link in Services).
class Startup_Window {
  public:
    virtual ~Startup_Window() = default;
    virtual void Set_Menu_Caption(const std::string& name, const std::string& caption) = 0;
    // Moves the task chooser's folder list to a folder (making the chooser,
    // hidden, when it does not exist yet). The chooser's own handler then
    // runs Choose_Task_Directory, which the start-up has already done.
    virtual void Point_Task_Chooser(const std::string& directory) = 0;
    // Shows what a task load gave: the Task_Info window with its caption and
    // lines.
    virtual void Show_Task_Load(const Task_Load_Result& result) = 0;
};

// The main window's load: Garmin entries off, Init_QV, the settings and
// competition load, the RACE menu by USE_RACE, and the inifiles,
// competition and work folders made when missing (silently).
// program_directory holds qv.ini; current_directory is the folder current
// when the program started.
void Main_Window_Load(Program_State& state, Services& services, Startup_Window& window,
                      const std::string& program_directory, const std::string& current_directory);

// Reads qv.ini (program, competition and Garmin settings) and, unless
// SCORE_A_COMP is "N", the competition: COMP.INI over the settings, the
// turnpoint file check, COMP_ID and AUTO_TASK, and the task AUTO_TASK names.
// Returns false when a step failed (its message has been shown).
bool Load_Settings_And_Competition(Program_State& state, Services& services,
                                   Startup_Window& window);

// Loads task Auto_Task of the competition. False when its folder is missing.
bool Auto_Load_Task(Program_State& state, Services& services, Startup_Window& window);

// Clears the list and adds the four hint lines.
void Show_Start_Hints(Message_List& list);

// The folder of task n: the competition folder and "task" with at least two
// digits (task07), in the spelling the disk has when one exists.
std::string Auto_Task_Directory(const std::string& comp_directory, int task_number);

// Setup/Comp/Load with the chosen competition settings copy: its sections
// and keys are written into qv.ini (keys and sections the copy lacks stay),
// the operator is told, and the settings and competition load runs again
// (Init_QV does not). False when qv.ini could not be updated.
bool Load_Comp_Settings_Copy(Program_State& state, Services& services, Startup_Window& window,
                             const std::string& copy_path);
// Writes every key of every section of source into target, in place.
// False when source cannot be read or target cannot be written.
bool Merge_Ini_Sections(const std::string& source, const std::string& target);
// Where Setup/Comp/Load's file dialog opens: inifiles/ beside the program.
std::string Comp_Copies_Directory(const Program_State& state);

// The task chooser's rules.
// Its folder list moved to a folder: that is the task folder now, with its
// PILOTDATA and IGC folders, and no pilot is current.
void Choose_Task_Directory(Program_State& state, const std::string& directory);
// LOAD TASK takes only a folder whose name ends in "TASK" and two
// characters (upper case as written); otherwise it shows its message and
// returns false.
bool Check_Task_Directory(const Program_State& state, Services& services);

// The About box's texts: the program's description and legal notice.
extern const char* const Program_Description;
extern const char* const Program_Disclaimer;
// The operating system's system information tool, when it has one that can
// be found; this platform keeps no registry entry for one.
std::optional<std::string> Find_System_Info_Tool();
// Starts that tool without waiting for it; when there is none, or it does
// not start, says "System Information Is Unavailable At This Time".
void StartSysInfo(Services& services);

// The help file, relative to the program's folder.
std::string Help_File_Path(const std::string& program_directory);

// The windows unloaded first by the exit, in order; every other window
// follows, then the main window.
const std::vector<std::string>& Exit_Unload_Order();
// The windows LOAD TASK unloads before loading.
const std::vector<std::string>& Load_Task_Unload_Order();

} // namespace qv
