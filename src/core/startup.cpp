/*
 * Brings the program from its start to a loaded competition, and holds the folder and window-order
 * rules that the menus share. Main_Window_Load sets defaults, then calls
 * Load_Settings_And_Competition, which reads the settings files in turn and can go on to
 * Auto_Load_Task. The steps pass data through Program_State, so a value read early, such as
 * Comp_Directory or Comp_ID, decides which files later steps open. The load stops at the first
 * setting that can not be read, after a message, and keeps what was set before it.
 */
#include "startup.h"

#include "files.h"
#include "ini_file.h"
#include "paths.h"
#include "settings.h"

#include <cstdio>
#include <filesystem>
#include <system_error>

namespace qv {

namespace {

constexpr int Garmin_Entries = 9;
const char* const CRLF = "\r\n";

// Without a prompter the text is dropped and the caller carries on, so return values must not
// depend on the operator having seen it.
void Tell(Services& services, const std::string& text) {
    if (services.prompter) services.prompter->Message_Box(text, Buttons::OK, Program_Title);
}

void Add_Line(Services& services, const std::string& line) {
    if (services.lstTask) services.lstTask->Add(line);
}

void Set_Caption(Services& services, const std::string& caption) {
    if (services.main_window) services.main_window->Set_Caption(caption);
}

// An index of -1 stands for an entry that is no member of a numbered group, as with mnuRACE; the
// Garmin entries pass 0 to 8.
void Enable(Services& services, const std::string& name, bool on, int index = -1) {
    if (services.main_window) services.main_window->Enable_Menu(name, on, index);
}

// A settings read that stopped at a value: which file, key and value.
void Tell_Failed_Key(Services& services, const std::string& path, const Read_Result& r) {
    Tell(services, "In the " + path + " file" + CRLF + " the value \"" + r.Failed_Value + "\" of " +
                       r.Failed_Key + " can not be read");
}

// The main window's Garmin entries follow the ports that were read.
class Main_Garmin_Menu : public Garmin_Menu {
  public:
    explicit Main_Garmin_Menu(Services& services) : services_(services) {}
    void Enable_Garmin_Entry(int index, bool on) override {
        Enable(services_, "mnuGarmin08", on, index);
    }

  private:
    // Held by reference, so the menu object must not outlive the Services it was made with; the
    // load keeps it as a local.
    Services& services_;
};

// The competition folder as the current directory reads once it has moved
// there: a full path without a trailing separator.
std::string As_Current_Directory(const std::string& directory) {
    // If the absolute path can not be formed, the text is used as given. Normalizing works on the
    // text alone: "/comps/x/../b/" becomes "/comps/b/", and the loop then cuts it to "/comps/b".
    // The size test keeps a bare root "/" from becoming empty.
    std::error_code ec;
    std::filesystem::path p = std::filesystem::absolute(directory, ec);
    if (ec) p = directory;
    std::string text = p.lexically_normal().string();
    while (text.size() > 1 && Ends_With_Separator(text))
        text.pop_back();
    return text;
}

// Makes one level, so the parent must exist already. A folder that is already there is no error,
// and a real failure is swallowed because ec is not looked at.
void Make_Folder(const std::string& path) {
    if (path.empty()) return;
    std::error_code ec;
    std::filesystem::create_directory(path, ec);
}

} // namespace

std::string Version_Text() {
    return "Version " + std::to_string(Program_Version.Major) + "." +
           std::to_string(Program_Version.Minor) + "." + std::to_string(Program_Version.Revision);
}

void Show_Start_Hints(Message_List& list) {
    list.Clear();
    list.Add(" F1 to get Online Help, ( if installed )");
    list.Add(" Use WIZARD or SETUP/COMP/CREATE to define a new competition");
    list.Add(" Use GARMIN to get turnpoints from a Garmin GPS");
    list.Add(" Use CONVERT for IGC, OZI, Gardown ... Files and score them in QV");
}

void Main_Window_Load(Program_State& state, Services& services, Startup_Window& window,
                      const std::string& program_directory, const std::string& current_directory) {
    // The entries go off before the settings are read, since the Garmin read may turn some on
    // again through Main_Garmin_Menu.
    for (int i = 0; i < Garmin_Entries; ++i)
        Enable(services, "mnuGarmin08", false, i);
    // Defaults must be in place before the load, because a later Init_QV would overwrite what the
    // files gave.
    Init_QV(state, program_directory, current_directory,
            services.clock ? services.clock->Now() : Date_Time{});
    // The result is ignored on purpose of order: the RACE menu and the folders below are handled
    // even when the load stopped early, with whatever values state holds by then.
    Load_Settings_And_Competition(state, services, window);

    // Anything but "N" counts as on, so a blank flag leaves the RACE menu enabled too.
    const bool race = state.Use_Race != "N";
    Enable(services, "mnuRACE", race);
    if (race) {
        window.Set_Menu_Caption("mnuRACE2CSV", "RACE > " + state.Comp_ID + ".csv");
        window.Set_Menu_Caption("mnuCSV2RACE", state.Comp_ID + ".csv > RACE");
        window.Set_Menu_Caption("createPIDfile", state.Race_DB_Name + ">pilnrid.csv");
    }

    Make_Folder(Comp_Copies_Directory(state));
    Make_Folder(state.Comp_Directory);
    Make_Folder(state.Work_Directory);
}

bool Load_Settings_And_Competition(Program_State& state, Services& services,
                                   Startup_Window& window) {
    // Cleared first so that a repeated load which fails early does not leave the previous
    // competition marked as loaded.
    state.Comp_Loaded = False_Flag;
    if (services.lstTask) Show_Start_Hints(*services.lstTask);

    const std::string ini = state.Program_Ini_File;
    if (auto r = Read_Program_Settings(state, services, ini); !r) {
        Tell_Failed_Key(services, ini, r);
        return false;
    }
    if (auto r = Read_Comp_Settings(state, services, ini); !r) {
        Tell_Failed_Key(services, ini, r);
        return false;
    }
    Main_Garmin_Menu garmin(services);
    if (auto r = Read_Garmin_Settings(state, services, ini, &garmin); !r) {
        Tell_Failed_Key(services, ini, r);
        return false;
    }

    // Success without a competition: Comp_Loaded stays false, though the caller gets true.
    if (state.Score_A_Comp == "N") return true;

    if (!Is_Directory(state.Comp_Directory)) {
        Tell(services,
             "In the " + ini + CRLF +
                 " file the QV_COMP_DIRECTORY variable is set to a non existing directory" + CRLF +
                 state.Comp_Directory);
        return false;
    }
    Add_Line(services, " Current Directory is " + As_Current_Directory(state.Comp_Directory));
    // The competition folder serves as the task folder until an automatic task load replaces it,
    // so the task paths never point into an earlier competition.
    Choose_Task_Directory(state, state.Comp_Directory);
    window.Point_Task_Chooser(state.Comp_Directory);

    // Read after the program's own file so that its values win. A missing COMP.ini is no failure;
    // the values already read then stand.
    if (auto comp_ini = Find_Existing(state.Comp_Directory, "COMP.ini")) {
        if (auto r = Read_Program_Settings(state, services, *comp_ini); !r) {
            Tell_Failed_Key(services, *comp_ini, r);
            return false;
        }
        if (auto r = Read_Comp_Settings(state, services, *comp_ini); !r) {
            Tell_Failed_Key(services, *comp_ini, r);
            return false;
        }
    }

    const std::string turnpoints = Resolve(state.Comp_Directory, state.Comp_ID + ".csv");
    // A missing turnpoint file brings a message but does not end the load, and the path is still
    // stored below.
    if (!Is_File(turnpoints)) {
        Tell(services, state.Comp_Directory + " has no " + state.Comp_ID + ".csv  file " + CRLF +
                           " Use GARMIN DOWNLOAD and COPY to build up a turnpoint data file ");
    }
    state.Turnpoint_File = turnpoints;
    state.Turnpoint_XMLID_File = Resolve(state.Comp_Directory, state.Comp_ID + "_XMLID.csv");
    // Set before the default task file is read, so a failure there returns false while the
    // competition itself stays loaded.
    state.Comp_Loaded = True_Flag;
    Set_Caption(services, " Using " + state.Comp_ID);

    if (auto r = Read_Default_Task_File(state, services); !r) {
        Tell_Failed_Key(services, Resolve(state.Comp_Directory, "COMP.INI"), r);
        return false;
    }
    // Zero or a negative number means no task is loaded automatically, which counts as success.
    if (state.Auto_Task > 0) return Auto_Load_Task(state, services, window);
    return true;
}

std::string Auto_Task_Directory(const std::string& comp_directory, int task_number) {
    // Sixteen characters hold "task", the longest int with its sign (11) and the closing zero. Two
    // digits are a minimum: 7 gives task07 and 123 gives task123.
    char name[16];
    std::snprintf(name, sizeof name, "task%02d", task_number);
    return Resolve(comp_directory, name);
}

// The folder is tested before any state changes, so a missing one leaves the current task folder
// as it was. True means that the folder was there and Setup_Task ran; what the task load gave goes
// to the window, not into the return value.
bool Auto_Load_Task(Program_State& state, Services& services, Startup_Window& window) {
    const std::string dir = Auto_Task_Directory(state.Comp_Directory, state.Auto_Task);
    if (!Is_Directory(dir)) {
        Tell(services, "In the " + Resolve(state.Comp_Directory, "COMP.INI") + " file" + CRLF +
                           " AUTO_TASK is set to " + std::to_string(state.Auto_Task) +
                           ", a task directory that does not exist" + CRLF + dir);
        return false;
    }
    state.Task_Directory = dir;
    window.Point_Task_Chooser(dir);
    // Must come before Setup_Task, so that the pilot data and IGC folders belong to this task when
    // it is loaded.
    Choose_Task_Directory(state, dir);
    window.Show_Task_Load(Setup_Task(state, services));
    Set_Caption(services, " Using " + state.Task_Directory);
    return true;
}

std::string Comp_Copies_Directory(const Program_State& state) {
    return Resolve(state.Program_Directory, "inifiles");
}

// The source is loaded completely before the target is touched, so an unreadable copy leaves the
// target unchanged.
bool Merge_Ini_Sections(const std::string& source, const std::string& target) {
    auto copy = Load_Ini_File(source);
    if (!copy) return false;
    return Write_Ini_Values(target, copy->Entries());
}

bool Load_Comp_Settings_Copy(Program_State& state, Services& services, Startup_Window& window,
                             const std::string& copy_path) {
    if (!Merge_Ini_Sections(copy_path, state.Program_Ini_File)) {
        Tell(services, state.Program_Ini_File + " could not be updated from " + copy_path);
        return false;
    }
    Tell(services, state.Program_Ini_File + " replaced with " + copy_path);
    // The merge has to be finished by now, because this reads the same file again. Its result is
    // not passed on: true from this method says that the file was updated, not that the
    // competition loaded.
    Load_Settings_And_Competition(state, services, window);
    return true;
}

void Choose_Task_Directory(Program_State& state, const std::string& directory) {
    state.Task_Directory = directory;
    state.Pilotdata_Directory = Resolve(directory, "PILOTDATA");
    state.IGC_Directory = Resolve(directory, "IGC");
    // The pilot number is reset because it refers to the pilot data of the folder just left.
    state.Current_Pilot.Pilot_Number = 0;
}

bool Check_Task_Directory(const Program_State& state, Services& services) {
    const std::string& dir = state.Task_Directory;
    // The last six characters must begin with "TASK": "/comp/TASK07" passes, while "/comp/task07"
    // and "/comp/TASK123" do not, the latter leaving "ASK123". A shorter text is compared whole,
    // which avoids a substr start below zero.
    const std::string last_six = dir.size() >= 6 ? dir.substr(dir.size() - 6) : dir;
    if (last_six.rfind("TASK", 0) == 0) return true;
    Tell(services, " You must select a TASKxx directory so that the folder opens");
    return false;
}

const char* const Program_Description =
    "QV verifies the GPS tracks of hang gliding and paragliding competition pilots "
    "against the day's task and hands the results to RACE.";
const char* const Program_Disclaimer =
    "Free shareware for the Hang Gliding and Paragliding Community. This program is "
    "provided as it is, without any warranty; use it at your own risk.";

std::optional<std::string> Find_System_Info_Tool() {
    // The empty result sends StartSysInfo straight to its message.
    return std::nullopt;
}

void StartSysInfo(Services& services) {
    const auto tool = Find_System_Info_Tool();
    if (tool && services.launcher && services.launcher->Start(*tool, {})) return;
    Tell(services, "System Information Is Unavailable At This Time");
}

// Steps out of the program folder by text alone, without checking that the file exists:
// "/opt/qv/bin" gives "/opt/qv/doc/qv.chm".
std::string Help_File_Path(const std::string& program_directory) {
    return (std::filesystem::path(program_directory) / ".." / "doc" / "qv.chm")
        .lexically_normal()
        .string();
}

// The list is built on the first call and shared afterwards, so the returned reference stays valid
// until the program ends.
const std::vector<std::string>& Exit_Unload_Order() {
    static const std::vector<std::string> order{"Task_Info", "Cylinder",  "FullScreenZoom",
                                                "GARMIN",    "Task_Draw", "FixedZoom",
                                                "MaxLogger", "MLR",       "LogIt"};
    return order;
}

// These are the leading names of Exit_Unload_Order in the same order; MaxLogger, MLR and LogIt are
// left out here. A window added to one list may belong in the other.
const std::vector<std::string>& Load_Task_Unload_Order() {
    static const std::vector<std::string> order{"Task_Info", "Cylinder",  "FullScreenZoom",
                                                "GARMIN",    "Task_Draw", "FixedZoom"};
    return order;
}

} // namespace qv
