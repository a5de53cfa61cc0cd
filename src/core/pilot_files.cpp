/*
 * Files a track under a pilot number and keeps a log that is later searched for names. Storing
 * runs in a fixed order: settle number and target with the operator, copy the waypoints, copy the
 * track, write the log record, then open scoring. The number and name settled on the way stay in
 * Current_Pilot, where the log writer and the IGC copies pick them up. The record written right
 * after a name is typed is the one the name lookup searches for.
 */
#include "pilot_files.h"

#include "date_time.h"
#include "files.h"
#include "numbers.h"
#include "paths.h"
#include "pilot_id.h"
#include "records.h"
#include "text.h"

#include <cstdio>
#include <filesystem>
#include <vector>

namespace qv {

namespace {

enum class Write_Mode { Overwrite, Append };

// Writes the lines, each ending in CR LF, as the pilot file: after the old
// content when appending. The whole file goes through a temporary file and
// a rename, so a failure at any point leaves the old file as it was.
bool Write_Pilot_File(const std::string& target, const std::vector<std::string>& lines,
                      Write_Mode mode) {
    std::string content;
    // The mode is chosen from the track file, so an appended waypoint file may not exist yet; it
    // is then simply created.
    if (mode == Write_Mode::Append && Is_File(target)) {
        auto old = Read_File(target);
        // Going on with empty content would replace the old fixes by the new lines alone.
        if (!old) return false;
        content = std::move(*old);
        // A last line without its line end (a copy that failed part way)
        // must not take the first new fix into it.
        if (!content.empty() && !Ends_In_Line_End(content)) content += "\r\n";
    }
    for (const auto& line : lines) {
        content += line;
        content += "\r\n";
    }
    return Write_File_Atomic(target, content);
}

// A copy that fails anywhere reports false and leaves the target alone.
bool Copy_Lines(const std::string& source, const std::string& target, Write_Mode mode) {
    // Going through lines instead of bytes gives the target CR LF ends, the last line included,
    // whatever ends the source had.
    auto lines = Read_Lines(source);
    return lines && Write_Pilot_File(target, *lines, mode);
}

// Steps from the pilot number to the copied track; true only when the
// track was stored.
bool Settle_And_Copy(Program_State& state, const Services& services, const std::string& source,
                     const std::string& track_file, Integer track_points,
                     const std::string& waypoint_file) {
    Prompter& prompter = *services.prompter;
    Pilot_State& pilot = state.Current_Pilot;

    // With Auto_Mode "N" a number left in the state must be confirmed; in other modes it is used
    // as it stands. No clears it so that the loop below asks, and anything but Yes or No gives up
    // the filing.
    if (state.Auto_Mode == "N" && pilot.Pilot_Number > 0) {
        const Answer a = prompter.Message_Box(" Use Pilot ID " + Format_Long(pilot.Pilot_Number),
                                              Buttons::Yes_No_Cancel);
        if (a == Answer::No)
            pilot.Pilot_Number = 0;
        else if (a != Answer::Yes)
            return false;
    }

    // One allowance for the whole loop: Ask_Pilot_Number counts it down through the reference, so
    // coming back after Cancel at the overwrite question does not refill it and the loop must end.
    int asks_left = Max_Pilot_Number_Asks;
    // Covers 0, nobody identified, and the -1 that Check_Pilot_ID_Waypoint gives when the operator
    // refuses a number.
    bool ask = pilot.Pilot_Number < 1;
    std::string track_target, waypoint_target;
    Write_Mode mode = Write_Mode::Overwrite;
    for (;;) {
        if (ask) {
            bool refused = false;
            auto number =
                Ask_Pilot_Number(prompter, " Enter Pilot Number or nothing, empty, blank to quit",
                                 " Pilot Number Required", asks_left, &refused);
            if (!number) {
                // The operator did not quit: say so, and where the track is.
                if (refused) prompter.Message_Box(Track_Not_Filed_Message(track_file));
                return false;
            }
            pilot.Pilot_Number = *number;
            // Cancelling this box does not stop the filing: the name is left blank and the number
            // stands.
            auto name = prompter.Input_Box("Enter Pilot Name ", "Pilot Name required ", "");
            pilot.Pilot_Name = Fixed(name.value_or(""), 20);
            // Must come after number and name are set, since the record takes both from
            // Current_Pilot. Written before the copy, it lets Filed_Pilot_Name find the name even
            // when the filing fails later.
            Write_Activity_Log(state, services, "NO_PILOTNUMBER", source);
        }

        services.lstTask->Add(Format_Long(pilot.Pilot_Number));
        const std::string number = Five_Digit_Number(pilot.Pilot_Number);
        // Resolve gives a path whether or not the folder exists, hence the test that follows. With
        // an empty Task_Directory it would give a PILOTDATA relative to the working folder, so
        // that case is kept apart.
        const std::string pilotdata =
            state.Task_Directory.empty() ? "" : Resolve(state.Task_Directory, "PILOTDATA");
        if (pilotdata.empty() || !Is_Directory(pilotdata)) {
            prompter.Message_Box(" Problem finding file. Does PILOTDATA Directory exist? ");
            return false;
        }
        // Pilot 17 gets 00017TRK.csv and 00017WPT.csv.
        track_target = Resolve(pilotdata, number + "TRK.csv");
        waypoint_target = Resolve(pilotdata, number + "WPT.csv");

        mode = Write_Mode::Overwrite;
        // The track file alone is tested; the answer given for it holds for the waypoint file too.
        if (!File_Exists(track_target)) break;
        const Answer a =
            prompter.Message_Box(track_target + "\r\n" + " already exists. Yes = Overwrite? " +
                                     "\r\n" + " NO = Append , Cancel = retry ",
                                 Buttons::Yes_No_Cancel);
        if (a == Answer::Yes) break;
        if (a == Answer::No) {
            mode = Write_Mode::Append;
            break;
        }
        // Without this the next pass would keep the number and put the same overwrite question
        // again.
        ask = true;
    }

    // The waypoints go first, so a failure here returns before the track file is touched.
    if (!waypoint_file.empty() && state.Use_Waypoints == "Y") {
        if (!Copy_Lines(waypoint_file, waypoint_target, mode)) {
            prompter.Message_Box(" Problem with waypoint files" + std::string("\r\n") +
                                 waypoint_target + "\r\n" + waypoint_file);
            return false;
        }
    }

    // Tested only now, so a download with waypoints but no track still leaves its waypoints under
    // the pilot, though it counts as not stored.
    if (track_points < 1) {
        prompter.Message_Box(" There are no Track points");
        Write_Activity_Log(state, services, "NO_TRACK", source);
        return false;
    }
    if (!Copy_Lines(track_file, track_target, mode)) {
        prompter.Message_Box(" Problem with trackdata files" + std::string("\r\n") + track_target +
                             "\r\n" + track_file);
        return false;
    }
    return true;
}

} // namespace

std::string Five_Digit_Number(Integer number) {
    return Format_Pattern(number, "00000");
}

std::optional<Integer> Ask_Pilot_Number(Prompter& prompter, const std::string& prompt,
                                        const std::string& title, int& asks_left, bool* refused) {
    // Cleared at the start, so a caller that looks after a quit or a good number finds false.
    if (refused) *refused = false;
    while (asks_left > 0) {
        --asks_left;
        auto answer = prompter.Input_Box(prompt, title, "0");
        if (!answer || answer->empty()) return std::nullopt;
        // "12abc" counts as 12 and "1.5" as 2, while "0.5" rounds to the even 0 and is asked again
        // like a text without a number.
        const double number = Round_Half_Even(Leading_Number(*answer));
        if (number == 0.0) {
            // Asked again without a word, the operator cannot tell a typing
            // slip from a box that did not take the answer.
            if (asks_left > 0) prompter.Message_Box(Not_A_Pilot_Number_Message(*answer));
            continue;
        }
        // Checked before the cast, because converting a double that Integer cannot hold is
        // undefined. Unlike 0, a number out of range ends the asking at once: 32767.4 has been
        // rounded to 32767 and passes, 32767.5 has become 32768 and is refused.
        if (number < 1.0 || number > 32767.0) break;
        return static_cast<Integer>(number);
    }
    if (refused) *refused = true;
    return std::nullopt;
}

std::string Not_A_Pilot_Number_Message(const std::string& answer) {
    return " \"" + answer +
           "\" is not a pilot number: enter a number from 1 to 32767, or "
           "nothing to quit.";
}

std::string Track_Not_Filed_Message(const std::string& track_file) {
    return " No pilot number from 1 to 32767: the track was not filed.\r\n"
           " The downloaded track is still in\r\n " +
           track_file;
}

bool Store_Pilot_Files(Program_State& state, const Services& services, const std::string& source,
                       const std::string& track_file, Integer track_points,
                       const std::string& waypoint_file) {
    // Comes before the log record because it may change the number and name that the record takes
    // from Current_Pilot.
    const bool stored =
        Settle_And_Copy(state, services, source, track_file, track_points, waypoint_file);
    Write_Activity_Log(state, services, "RENAME_FILE", source);
    // Without track points stored is false already, so this branch only adds the message and holds
    // back no scoring window.
    if (track_points < 1)
        services.prompter->Message_Box(" With no track points nothing to score ");
    else if (stored && state.Task_Loaded)
        Show_Scoring_Window(state, services);
    return stored;
}

void Show_Scoring_Window(const Program_State& state, const Services& services) {
    services.lstTask->Clear();
    if (state.Comp_Type == "H") {
        services.host->Show_Window("HandTowScore");
        return;
    }
    // The scoring window takes the colour of the instrument it scores for.
    services.host->Set_Back_Colour("Cylinder", state.Instrument_Colour);
    services.host->Show_Window("Cylinder");
}

void Write_Activity_Log(const Program_State& state, const Services& services, std::string_view tag,
                        std::string_view source) {
    // An empty directory would make Resolve name a qvlog.csv in the working folder.
    if (state.Comp_Directory.empty()) return;
    // Filed_Pilot_Name reads these fields by position: the tag is field 0, the number 2 and the
    // name 3. Moving one breaks the lookup, also for logs already written.
    const std::string line = Record_Writer()
                                 .Text(tag)
                                 .Date(services.clock->Now())
                                 .Whole(state.Current_Pilot.Pilot_Number)
                                 .Text(Fixed(state.Current_Pilot.Pilot_Name, 20))
                                 .Text(source)
                                 .Text(Computer_Name())
                                 .Line();
    Append_Text(Resolve(state.Comp_Directory, "qvlog.csv"), line);
}

std::string Filed_Pilot_Name(const Program_State& state, Integer number) {
    if (state.Comp_Directory.empty()) return "";
    const auto lines = Read_Lines(Resolve(state.Comp_Directory, "qvlog.csv"));
    if (!lines) return "";
    std::string name;
    // Reads to the end so that a later record replaces an earlier one. A record with a blank name
    // is passed over and does not wipe out a name found before it.
    for (const auto& line : *lines) {
        const auto f = Read_Record(line);
        if (f.size() < 4 || f[0].Text != "NO_PILOTNUMBER") continue;
        const std::optional<double> n = f[2].Strict();
        if (n && *n == number && !Trim(f[3].Text).empty()) name = f[3].Text;
    }
    return name;
}

std::string Known_Pilot_Name(const Program_State& state, Integer number) {
    // An identification may have been logged with a blank name; Trim makes that count as none, so
    // the name typed at filing gets its turn.
    const std::string logged = Lookup_Pilot_Name(state, number);
    return Trim(logged).empty() ? Filed_Pilot_Name(state, number) : logged;
}

bool Copy_IGC_To_Task(const Program_State& state, const std::string& igc_path) {
    const std::optional<std::string> text = Read_File(igc_path);
    if (!text || state.Task_Directory.empty()) return false;
    // Pilot 17 in task 3 gives 17TASK3.IGC, without the leading zeros of the PILOTDATA names.
    const std::string target = Resolve(Resolve(state.Task_Directory, "IGC"),
                                       Format_Long(state.Current_Pilot.Pilot_Number) + "TASK" +
                                           Format_Long(state.Task_Number) + ".IGC");
    // All unidentified pilots of a task share the name 0TASK3.IGC, so an existing one may only be
    // written again with the same bytes. One that cannot be read counts as different. With any
    // other number the new file replaces the old.
    if (state.Current_Pilot.Pilot_Number == 0 && Is_File(target)) {
        const std::optional<std::string> there = Read_File(target);
        if (!there || *there != *text) return false;
    }
    return Write_File_Atomic(target, *text);
}

void Copy_IGC_Long_Name(const Program_State& state, const std::string& igc_path) {
    const std::string name = Format_Date_Time(state.Task_Date, "yyyy-mm-dd") + "-" +
                             Fixed(state.Comp_ID, 6) + "-TASK" + Format_Long(state.Task_Number) +
                             "-" + Format_Long(state.Current_Pilot.Pilot_Number) + ".IGC";
    // The competition id comes from a settings file: a name built from it
    // must stay inside the IGC folder.
    if (state.Task_Directory.empty() || !Is_Safe_File_Name(name)) return;
    const std::string folder = Resolve(state.Task_Directory, "IGC");
    if (!Is_Directory(folder)) return;
    auto content = Read_File(igc_path);
    if (!content) return;
    // Resolve picks up an existing file whose name differs only in letter case, so a repeated
    // export replaces it instead of adding a second.
    Write_File_Atomic(Resolve(folder, name), *content);
}

bool File_Exists(const std::string& path) {
    if (path.empty()) return false;
    std::string found = path;
    // The spelling as given is tried first; the search through the folders is needed only when
    // that fails.
    if (!Is_File(found)) {
        const fs::path p(path);
        // Find_Existing takes its base as it is and matches only what follows. The base is
        // therefore the root of an absolute path, or the current folder for a relative one.
        const std::string base = p.has_root_path() ? p.root_path().string() : ".";
        auto existing = Find_Existing(base, p.relative_path().string());
        if (!existing || !Is_File(*existing)) return false;
        found = *existing;
    }
    // A file can exist and still refuse reading, so it is opened for proof; "rb" creates nothing.
    std::FILE* f = std::fopen(found.c_str(), "rb");
    if (!f) return false;
    std::fclose(f);
    return true;
}

} // namespace qv
