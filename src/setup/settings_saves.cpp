/*
 * Opens and saves the settings windows: settings are read from ini files into Program_State, and a
 * save checks the input, writes the files and, where the competition changes, updates the main
 * window. Save_Log gathers the results of a save's writes, so one failed file does not stop the
 * next, and they decide the Save_Result. Saves that define a competition start with
 * Begin_Comp_Save, which can refuse before any settings file is written. The wizard's open
 * functions fill Wizard_Data, from which Propose_Comp_Directories later derives the folders. The
 * prompter, main window and window host in Services may each be null; their step is then passed
 * over.
 */
#include "settings_saves.h"

#include "core/files.h"
#include "core/ini_file.h"
#include "core/numbers.h"
#include "core/paths.h"
#include "core/platform_paths.h"
#include "core/settings.h"
#include "core/startup.h"
#include "core/task_loader.h"
#include "core/text.h"
#include "settings_rules.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

namespace qv {

const char* const Wizard_Server_Saved_Message =
    " Basic Competition settings defined. Now you have to do the Turnpoints next";

namespace {

// Without a prompter the text is dropped, so callers keep the failure itself in Save_Log or in
// their return value.
void Say(Services& services, const std::string& text) {
    if (services.prompter) services.prompter->Message_Box(text, Buttons::OK);
}

// Each writer's result; a file that could not be written is named.
class Save_Log {
  public:
    explicit Save_Log(Services& services) : services_(services) {}
    // Said once for each file, however many of its groups failed.
    void Wrote(bool ok, const std::string& path) {
        if (ok) return;
        failed_ = true;
        // The failure is already counted at this point; only the repeated message is held back, as
        // when both settings groups fail on the same path.
        if (std::find(unwritten_.begin(), unwritten_.end(), path) != unwritten_.end()) return;
        unwritten_.push_back(path);
        Say(services_,
            " Can not write " + (path.empty() ? std::string("the settings file") : path));
    }
    // One level, as the operator typed it; an existing folder (in any
    // letter case) is fine.
    void Create_Folder(const std::string& folder) {
        if (folder.empty()) return;
        std::filesystem::path p(folder);
        // A trailing separator leaves the path without a file name. Dropping it turns "/data/ABC/"
        // into "/data/ABC", which the lookup below can split into "/data" and "ABC".
        if (!p.has_filename()) p = p.parent_path();
        // A plain file of that name does not count as the folder, so the code goes on to
        // create_directory, which then fails and is reported.
        if (const auto existing = Find_Existing(p.parent_path().string(), p.filename().string());
            existing && Is_Directory(*existing))
            return;
        std::error_code ec;
        // create_directory also returns false when the folder is already there, hence the second
        // look at the disk. It makes no parent folders, so a path whose parent does not exist ends
        // in the message.
        if (std::filesystem::create_directory(p, ec) || Is_Directory(p.string())) return;
        failed_ = true;
        Say(services_, " Can not create " + folder);
    }
    bool Failed() const { return failed_; }

  private:
    Services& services_;
    bool failed_ = false;
    // Paths already named to the operator.
    std::vector<std::string> unwritten_;
};

// Results going straight into RACE's database need its file; the save goes
// on without it. True when the warning was shown.
bool Check_Race_Database(const Program_State& state, Services& services) {
    // The database file matters only in direct mode; with the XML mode or RACE switched off there
    // is nothing to warn about.
    if (state.Use_Race != "Y" || state.Use_Race_XML_Or_DB != "D") return false;
    if (Find_Existing(state.Race_Path, state.Race_DB_Name)) return false;
    Say(services, " Can not find " + Race_Database_Path(state));
    return true;
}

// Tests the text of the box and not state.Comp_Directory: Comp_Directory_Typed ignores an empty
// text, so the state would still show the previous folder and hide the empty box.
bool Refuse_Empty_Comp_Directory(Services& services, const std::string& box) {
    if (!Comp_Directory_Box_Refused(box)) return false;
    Say(services, Empty_Comp_Directory_Message);
    return true;
}

std::string Inifiles_Folder(const Program_State& state) {
    return With_Separator(Resolve(state.Program_Directory, "inifiles"));
}

// Both paths are built from Comp_Directory and Comp_ID, so this has to run again after either of
// them changes and before anything uses the turnpoint files.
void Set_Turnpoint_Files(Program_State& state) {
    state.Turnpoint_File = Resolve(state.Comp_Directory, state.Comp_ID + ".csv");
    state.Turnpoint_XMLID_File = Resolve(state.Comp_Directory, state.Comp_ID + "_XMLID.csv");
}

void Set_Main_Caption(Services& services, const std::string& caption) {
    if (services.main_window) services.main_window->Set_Caption(caption);
}

// Puts both settings groups into both files, the program's ini file and the competition's copy.
// All four writes are tried whatever the earlier ones gave, and each result goes into the log.
void Write_Comp_Then_Program(Program_State& state, Services& services, Save_Log& log) {
    const std::string copy = Comp_Settings_Copy_Path(state);
    log.Wrote(Write_Comp_Settings(state, services, state.Program_Ini_File), state.Program_Ini_File);
    log.Wrote(Write_Comp_Settings(state, services, copy), copy);
    log.Wrote(Write_Program_Settings(state, services, state.Program_Ini_File),
              state.Program_Ini_File);
    log.Wrote(Write_Program_Settings(state, services, copy), copy);
}

// A warning keeps the window open even when every file was written, so that the operator can still
// correct the setting it was about.
Save_Result Ended(const Save_Log& log, bool warned = false) {
    return log.Failed() || warned ? Save_Result::Saved_Stay_Open : Save_Result::Saved;
}

// The start of the saves that define a competition: an empty competition
// folder box or a blank competition id refuses the save; a missing RACE
// database only warns; then the folders (the shared competition folder only
// where this PC keeps it). A folder that cannot be made stops the save
// before any file is written, so qv.ini never names a folder that is not
// there.
bool Begin_Comp_Save(Program_State& state, Services& services,
                     const std::string& comp_directory_box, Save_Log& log, bool make_comp_folder) {
    if (Refuse_Empty_Comp_Directory(services, comp_directory_box)) return false;
    // Comp_ID is padded to six characters, so a blank id is a string of spaces and has to be
    // trimmed before the test.
    if (Trim(state.Comp_ID).empty()) {
        Say(services, Empty_Comp_ID_Message);
        return false;
    }
    Check_Race_Database(state, services);
    log.Create_Folder(Inifiles_Folder(state));
    if (make_comp_folder) log.Create_Folder(state.Comp_Directory);
    log.Create_Folder(state.Work_Directory);
    // The callers pass a fresh log, so a failure in it can only come from the folders above. On
    // false they return Not_Saved with no settings file touched.
    return !log.Failed();
}

// Task 7 becomes "07", as the names of the task folders need it.
std::string Two_Digits(Integer n) {
    return Format_Pattern(n, "00");
}

// The Garmin menu entries are the main window's.
class Main_Window_Garmin_Menu : public Garmin_Menu {
  public:
    explicit Main_Window_Garmin_Menu(Main_Window_Link* main) : main_(main) {}
    void Enable_Garmin_Entry(int index, bool on) override {
        // The entries share one menu name and are told apart by the index.
        if (main_) main_->Enable_Menu("mnuGarmin08", on, index);
    }

  private:
    Main_Window_Link* main_;
};

} // namespace

// Silent after a good read; otherwise it names the key and the value that the read stopped at, so
// that the operator can find them in the file.
void Report_Read_Failure(Services& services, const Read_Result& result, const std::string& path) {
    if (result.Failed)
        Say(services,
            " Can not read " + result.Failed_Key + "=" + result.Failed_Value + " in " + path);
}

// The competition group is read even when the program group failed, so the operator may see two
// messages.
void Read_Program_And_Comp_Settings(Program_State& state, Services& services) {
    const std::string& ini = state.Program_Ini_File;
    Report_Read_Failure(services, Read_Program_Settings(state, services, ini), ini);
    Report_Read_Failure(services, Read_Comp_Settings(state, services, ini), ini);
}

// ---- daily task settings

void Open_Task_Setup(Program_State& state, Services& services) {
    if (!state.Task_Loaded) return;
    // The values go into the same Program_State fields that the competition's settings use, so
    // from here on the program works with the task's own values. Without a loaded task the fields
    // stay as they are.
    const std::string path = Resolve(state.Task_Directory, "TASK.ini");
    Report_Read_Failure(services, Read_Comp_Settings(state, services, path), path);
    Report_Read_Failure(services, Read_Race_Task_Settings(state, services, path), path);
}

namespace {

// The folder the task settings are saved into: the task's own (spelt as it
// is on disk, TASK01 for task 1 whatever the case asked for), or with task
// number 0 the competition's.
std::string Task_Setup_Folder(const Program_State& state) {
    // Task 3 gives the name "task03" to look for under the competition folder.
    if (state.Task_Number > 0)
        return Resolve(state.Comp_Directory, "task" + Two_Digits(state.Task_Number));
    return state.Comp_Directory;
}

} // namespace

std::string Task_Setup_Save_Caption(const Program_State& state) {
    // The caption names the file the save writes.
    if (state.Task_Number > 0)
        return "Save these Settings into \n\r" + Resolve(Task_Setup_Folder(state), "TASK.ini");
    return " Save these Settings into \n\r" + Join(state.Comp_Directory, "Taskxx/TASK.ini");
}

std::string Race_Task_Line(const Race_Task& task) {
    return task.Name + "       " + std::to_string(task.Key);
}

// Fills the list with one line per task, or with the text of the problem so that the window has
// something to show in its place. Ok is set only when at least one task was read.
Race_Task_Listing List_RACE_Tasks(const Program_State& state, Services& services,
                                  Race_Database* database) {
    Race_Task_Listing listing;
    const std::string path = Race_Database_Path(state);
    Race_Outcome<std::vector<Race_Task>> tasks;
    // This preset error stands when no database is given, so a null pointer is reported in the
    // same way as a file that can not be opened.
    tasks.Error.Kind = Race_Failure::Cannot_Open;
    if (database) tasks = database->Read_Tasks(path);
    // A read that worked but found no task does not count as a listing; it falls through and
    // becomes No_Row below.
    if (tasks.Ok() && !tasks.Value->empty()) {
        listing.Ok = true;
        listing.Tasks = *tasks.Value;
        for (const auto& t : listing.Tasks)
            listing.Lines.push_back(Race_Task_Line(t));
        return listing;
    }
    const Race_Failure failure = tasks.Ok() ? Race_Failure::No_Row : tasks.Error.Kind;
    // A locked file is grouped with one that can not be opened, because in both cases nothing
    // could be read from it.
    if (failure == Race_Failure::Cannot_Open || failure == Race_Failure::Locked) {
        Say(services, "problem with opening RACE database \r\n" + path + "\r\n" + path);
        listing.Lines = {"problem with opening RACE database ", " " + path, " " + path};
        return listing;
    }
    // The file opened: what is missing is in it, and saying "opening"
    // would send the scorer looking for the file.
    std::string reason;
    if (failure == Race_Failure::No_Row)
        reason = "its table tblTask holds no task: define the task in RACE first";
    else if (failure == Race_Failure::Missing_Table)
        reason = "it has no table tblTask";
    else
        reason = "its tasks could not be read: " + tasks.Error.Describe();
    Say(services, "RACE database " + path + " opened, but " + reason);
    listing.Lines = {"RACE database opened, but " + reason, " " + path};
    return listing;
}

// Saves the settings for one task into its TASK.ini. RACE problems only warn and are remembered
// for the result; the one thing that stops the save is the operator not agreeing to overwrite an
// existing file.
Save_Result Save_Task_Setup(Program_State& state, Services& services) {
    bool warned = Check_Race_Database(state, services);
    // The task id is needed only when results go straight into the database, so the XML mode
    // accepts 0.
    if (state.Use_Race == "Y" && state.Use_Race_XML_Or_DB == "D" && state.Race_XML_Task_ID <= 0) {
        Say(services, " RACE TASK ID should be greater than 0 ");
        warned = true;
    }
    const std::string folder = Task_Setup_Folder(state);
    // The task's folders now follow the task number, with PILOTDATA and IGC below the task folder.
    // With task number 0 the three directories keep their values.
    if (state.Task_Number > 0) {
        state.Task_Directory = folder;
        state.Pilotdata_Directory = Resolve(folder, "PILOTDATA");
        state.IGC_Directory = Resolve(folder, "IGC");
    }
    const std::string file = Resolve(folder, "TASK.ini");
    // Any answer other than Yes leaves the file untouched. Without a prompter nobody can be asked,
    // and the file is overwritten.
    if (Is_File(file) && services.prompter &&
        services.prompter->Message_Box(file + " \n\r already exists. Overwrite ?",
                                       Buttons::Yes_No) != Answer::Yes)
        return Save_Result::Not_Saved;
    Save_Log log(services);
    log.Wrote(Write_Comp_Settings(state, services, file), file);
    // Both groups go into the same TASK.ini, so a file that can not be written is named once
    // although two writes failed.
    log.Wrote(Write_Race_Task_Settings(state, services, file), file);
    return Ended(log, warned);
}

// ---- competition settings and options

Save_Result Save_Comp_Setup(Program_State& state, Services& services, const Setup_Links& links,
                            const std::string& comp_directory_box) {
    Save_Log log(services);
    if (!Begin_Comp_Save(state, services, comp_directory_box, log, true))
        return Save_Result::Not_Saved;
    // The RACE turnpoint table comes from the turnpoint id file of the id
    // being saved, so the paths are set first.
    Set_Turnpoint_Files(state);
    if (links.race_files) {
        // Each RACE file has its own try block: an exception from the first must not skip the
        // second, and neither may keep the settings below from being written. These failures do
        // not enter the Save_Result.
        try {
            links.race_files->Create_Comp_XML();
        } catch (...) {
        }
        try {
            links.race_files->Create_Turnpoints_XML();
        } catch (...) {
        }
    }
    Write_Comp_Then_Program(state, services, log);
    Set_Main_Caption(services, " Using " + state.Comp_ID);
    return Ended(log);
}

// Deals with a loaded task whose TASK.ini disagrees with the USE_RACE just chosen. With "Y" in the
// file and "N" in the state it asks, and on Yes it writes "N" into that one key.
void Offer_Use_Race_For_Task(Program_State& state, Services& services) {
    if (!state.Task_Loaded || !services.prompter) return;
    const auto task_ini = Find_Existing(state.Task_Directory, "TASK.ini");
    if (!task_ini) return;
    // Trimmed and in upper case, so that " y " in the file compares equal to the program's "Y".
    const std::string held = Upper(Trim(Read_Ini_Value(*task_ini, "COMP", "USE_RACE", "")));
    // A file without the key overrides nothing, and an equal value causes no conflict, so neither
    // needs a question.
    if (held.empty() || held == state.Use_Race) return;
    const std::string wanted = state.Use_Race;
    const Answer a = services.prompter->Message_Box(
        " The loaded task's " + *task_ini + " holds USE_RACE=" + held +
            ", and a task's settings win over these: the next task load sets USE_RACE=" + held +
            " again.\r\n Set USE_RACE=" + wanted + " in " + *task_ini + " as well?",
        Buttons::Yes_No);
    if (a != Answer::Yes) return;
    if (!Write_Ini_Value(*task_ini, "COMP", "USE_RACE", wanted))
        Say(services,
            " Could not write " + *task_ini + ": USE_RACE stays " + held + " for the task.");
}

Save_Result Save_Options(Program_State& state, Services& services,
                         const std::string& comp_directory_box) {
    // Only the folder box can refuse this save; no folders are made and the turnpoint paths stay
    // as they are.
    if (Refuse_Empty_Comp_Directory(services, comp_directory_box)) return Save_Result::Not_Saved;
    Save_Log log(services);
    Write_Comp_Then_Program(state, services, log);
    // The window stays open after its save.
    return log.Failed() ? Save_Result::Saved_Stay_Open : Save_Result::Saved;
}

// ---- KML and GPX settings

Save_Result Save_KML_Setup(Program_State& state, Services& services, const std::string& exe_box) {
    // The box goes into the state first because the writer is given only the state, not the box.
    // The new path stays in use for this run even when the file can not be written.
    state.Earth_Google_Exe = exe_box;
    Save_Log log(services);
    log.Wrote(Write_KML_Settings(state, services, state.Program_Ini_File), state.Program_Ini_File);
    return Ended(log);
}

// Works like the KML save: one group, written to the program's ini file only and not to the
// competition's copy.
Save_Result Save_GPX_Setup(Program_State& state, Services& services, const std::string& exe_box) {
    state.WorldWind_Exe = exe_box;
    Save_Log log(services);
    log.Wrote(Write_GPX_Settings(state, services, state.Program_Ini_File), state.Program_Ini_File);
    return Ended(log);
}

// ---- setup wizard

namespace {

// The folder without trailing separators.
std::string Without_Trailing_Separator(std::string folder) {
    // The last character is never removed, so the root "/" stays "/", while "/data/ABC//" becomes
    // "/data/ABC".
    while (folder.size() > 1 && (folder.back() == '/' || folder.back() == '\\'))
        folder.pop_back();
    return folder;
}

// The folder that holds the given one.
std::string Parent_Folder(const std::string& folder) {
    const std::string f = Without_Trailing_Separator(folder);
    const std::size_t at = f.find_last_of("/\\");
    if (at == std::string::npos) return "";
    // "/data/ABC/" gives "/data". For "/ABC" the separator is at position 0 and is kept, so the
    // parent is "/" and not an empty text; a bare "ABC" has no parent and gave "" above.
    return f.substr(0, at == 0 ? 1 : at);
}

// Records what the ini file really names, because the state alone does not show whether a value
// came from the file. A file that can not be loaded, or an absent key, gives an empty text.
void Note_Named_Folders(const Program_State& state, Wizard_Data& wizard) {
    const std::optional<Ini_Document> ini = Load_Ini_File(state.Program_Ini_File);
    const auto named = [&ini](std::string_view section, std::string_view key) {
        const std::optional<std::string> v = ini ? ini->Find_Value(section, key) : std::nullopt;
        return v ? Trim(*v) : std::string();
    };
    wizard.Named_Comp_Directory = named("QVGPS", "QV_COMP_DIRECTORY");
    wizard.Named_Work_Directory = named("QVGPS", "QV_WORK_DIRECTORY");
    // The id is taken from the state and not from the file's raw text, so that
    // Propose_Comp_Directories compares two ids of the same form. The settings must therefore have
    // been read before this runs.
    wizard.Named_Comp_ID = named("COMP", "COMP_ID").empty() ? std::string() : state.Comp_ID;
}

// With "/data/ABC" named in the file the base is "/data", so new competitions are proposed beside
// the existing one; the default serves only when no folder is named.
std::string Base_Directory(const Wizard_Data& wizard, std::string default_directory) {
    return wizard.Named_Comp_Directory.empty() ? default_directory
                                               : Parent_Folder(wizard.Named_Comp_Directory);
}

} // namespace

void Open_Wizard_Server(Program_State& state, Services& services, Wizard_Data& wizard) {
    // The read has to come before Note_Named_Folders, which takes the competition id from the
    // state.
    Read_Program_And_Comp_Settings(state, services);
    Note_Named_Folders(state, wizard);
    wizard.Server_Base_Directory = Base_Directory(wizard, Default_Server_Base_Directory());
}

void Open_Wizard_Client(Program_State& state, Services& services, Wizard_Data& wizard) {
    Read_Program_And_Comp_Settings(state, services);
    Note_Named_Folders(state, wizard);
    wizard.Client_Base_Directory = Base_Directory(wizard, Default_Client_Base_Directory());
}

void Propose_Comp_Directories(Program_State& state, const std::string& base_directory,
                              const Wizard_Data& wizard) {
    const std::string& named = wizard.Named_Comp_Directory;
    // Keeps a folder whose name differs from the id. With "/data/Worlds" named for id ABC123 and
    // base "/data", that folder is proposed again; after the id changes to XYZ789, or with another
    // base, the proposal is the base joined with the id. The base loses its trailing separator
    // first because Parent_Folder returns none below the root.
    const bool as_named = !named.empty() && state.Comp_ID == wizard.Named_Comp_ID &&
                          Without_Trailing_Separator(base_directory) == Parent_Folder(named);
    state.Comp_Directory =
        Directory_From_Box(as_named ? named : Join(base_directory, state.Comp_ID));
    state.Work_Directory =
        Directory_From_Box(wizard.Named_Work_Directory.empty() ? Default_Wizard_Work_Directory()
                                                               : wizard.Named_Work_Directory);
}

// Takes the competition's id and folder as they stand, so it belongs after
// Propose_Comp_Directories and has to be repeated when either changes.
void Propose_Race_Database(Program_State& state) {
    state.Race_DB_Name = state.Comp_ID + ".mdb";
    state.Race_Path = state.Comp_Directory;
}

void Open_Wizard_Garmin(Program_State& state, Services& services) {
    state.Garmin_Buffer_Size = 1024;
    // The adapter lives only for this call; it passes the menu changes made during the read on to
    // the main window, or drops them when there is none.
    Main_Window_Garmin_Menu menu(services.main_window);
    Report_Read_Failure(services,
                        Read_Garmin_Settings(state, services, state.Program_Ini_File, &menu),
                        state.Program_Ini_File);
}

// Drops the loaded task when it belongs to another competition than the one now in Comp_Directory,
// so that new settings are not mixed with old task data. Comp_Directory must already hold the new
// folder.
void Unload_Other_Competition_Task(Program_State& state, Services& services) {
    if (!state.Task_Loaded && state.Task_Directory.empty()) return;
    std::error_code ec;
    // The folders are compared on disk, not as text, so two spellings of one folder match. If the
    // comparison fails, for example because a folder is gone, the result is false and the task is
    // unloaded.
    if (!state.Task_Directory.empty() &&
        std::filesystem::equivalent(Parent_Folder(state.Task_Directory), state.Comp_Directory, ec))
        return;
    Clear_Task_Tables(state);
    // With the flag cleared and the number 0, Open_Task_Setup does nothing and Task_Setup_Folder
    // falls back to the competition folder.
    state.Task_Loaded = False_Flag;
    state.Task_Number = 0;
    state.Task_Directory.clear();
    state.Pilotdata_Directory.clear();
    state.IGC_Directory.clear();
    state.Current_Pilot.Pilot_Number = 0;
    // The name is reset to 20 blanks, not to an empty text.
    state.Current_Pilot.Pilot_Name = std::string(20, ' ');
    // The windows go after the tables are cleared, so one that is opened again, such as the task
    // map, draws from the new state.
    if (services.host)
        for (const std::string& window : Load_Task_Unload_Order())
            services.host->Unload_Window(window);
    // The pin map draws the loaded task: it waits for the next task load.
    if (services.main_window) services.main_window->Enable_Menu("mnuPinChart", false);
}

Save_Result Save_Wizard_Server(Program_State& state, Services& services,
                               const std::string& comp_directory_box) {
    Save_Log log(services);
    if (!Begin_Comp_Save(state, services, comp_directory_box, log, true))
        return Save_Result::Not_Saved;
    const std::string& ini = state.Program_Ini_File;
    // The program group goes only into the program's ini file here; the copy gets the competition
    // group alone.
    log.Wrote(Write_Program_Settings(state, services, ini), ini);
    log.Wrote(Write_Comp_Settings(state, services, ini), ini);
    const std::string copy = Comp_Settings_Copy_Path(state);
    log.Wrote(Write_Comp_Settings(state, services, copy), copy);
    Set_Turnpoint_Files(state);
    // Placed after the writes, so a save that was refused leaves the loaded task as it was. It
    // also runs when a write failed, since the state already holds the new competition.
    Unload_Other_Competition_Task(state, services);
    Set_Main_Caption(services, " Using " + state.Comp_ID);
    // The closing message says that the settings are defined, so it is left out when a file could
    // not be written.
    if (log.Failed()) return Save_Result::Saved_Stay_Open;
    Say(services, Wizard_Server_Saved_Message);
    return Save_Result::Saved;
}

Save_Result Save_Wizard_Client(Program_State& state, Services& services,
                               const std::string& comp_directory_box) {
    Save_Log log(services);
    // The shared competition folder is the server's: not created here.
    if (!Begin_Comp_Save(state, services, comp_directory_box, log, false))
        return Save_Result::Not_Saved;
    // Unlike the server page, this one puts the program group into the copy as well.
    Write_Comp_Then_Program(state, services, log);
    Set_Turnpoint_Files(state);
    Unload_Other_Competition_Task(state, services);
    Set_Main_Caption(services, " Using remote " + state.Comp_ID);
    return Ended(log);
}

// Writes the Garmin group to the program's ini file and to the copy without any checks, and makes
// no folders.
Save_Result Save_Wizard_Garmin(Program_State& state, Services& services) {
    Save_Log log(services);
    const std::string copy = Comp_Settings_Copy_Path(state);
    log.Wrote(Write_Garmin_Settings(state, services, state.Program_Ini_File),
              state.Program_Ini_File);
    log.Wrote(Write_Garmin_Settings(state, services, copy), copy);
    return Ended(log);
}

} // namespace qv
