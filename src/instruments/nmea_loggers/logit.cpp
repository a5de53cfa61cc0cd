/*
 * Runs the Log_It's window operations on the transfer's thread: scoring a track, showing the
 * identity, writing a pilot ID and erasing the track memory. Each closes the logger port first,
 * opens it at 4800 baud for the command exchange, and closes it again at its end. Values from the
 * program state are copied out inside Gui_Call and used afterwards as locals. Scoring goes from
 * the identity to the download and then through Keep_Pmlr_Track, which decides whether the track
 * may be filed. Writing and erasing are confirmed by asking the logger again, not by assuming that
 * the command worked.
 */
#include "logit.h"

#include "work_files.h"

#include "core/files.h"
#include "core/numbers.h"
#include "core/paths.h"
#include "core/pilot_files.h"
#include "core/pilot_id.h"
#include "core/text.h"
#include "instruments/serial/serial_job.h"

namespace qv {

namespace {

// Position counts from 1: position 23 with width 9 takes indexes 22 to 30. The size test keeps
// substr from throwing on a short sentence, and Fixed then fills the field with blanks, so callers
// can rely on its full width.
std::string Field(const std::string& s, std::size_t position, std::size_t width) {
    return Fixed(position - 1 < s.size() ? std::string_view(s).substr(position - 1, width) : "",
                 width);
}

void List_Identity(Message_List& list, const Logit_Identity& id) {
    list.Add("B9 is " + id.B);
    list.Add("C10  is " + id.C);
    list.Add("DEF19 is " + id.DEF);
}

// The identity sentence after the request; nullopt when none came whole.
std::optional<std::string> Request_Identity(Logger_Job& job) {
    job.link.Send(pmlr::Identity_Command);
    return job.link.Read_Nmea_Sentence();
}

} // namespace

Logit_Identity Logit_Identity_Fields(const std::string& sentence) {
    return {Field(sentence, 23, 9), Field(sentence, 33, 10), Field(sentence, 54, 19)};
}

std::string Logit_Track_File(const Program_State& state) {
    return Resolve(state.Work_Directory, "logittrk.csv");
}

std::string Download_Broken_Message(const std::string& logger, const std::string& track_file) {
    return " The track download from the " + logger +
           " broke off before its end: nothing was filed." + "\r\n" +
           " The fixes that arrived are in " + track_file + "\r\n" + " Download the track again. ";
}

std::string Download_Endless_Message(const std::string& logger) {
    return " The " + logger +
           " sent more than any track holds and was stopped: nothing was filed." + "\r\n" +
           " Is the " + logger + " on this port? Download the track again. ";
}

std::string Download_Stopped_Message(const std::string& logger) {
    return " The download from the " + logger + " was stopped: nothing was filed. ";
}

std::string No_Reply_Message(const std::string& logger, Integer port) {
    return " No reply from the " + logger + ": nothing was downloaded or filed." + "\r\n" +
           " Is the " + logger + " connected and switched on, and is COM" + Format_Long(port) +
           " its port? ";
}

void Tell_Operator(Logger_Job& job, const std::string& text, const std::string& title) {
    job.list.Add(text);
    job.prompter.Message_Box(text, Buttons::OK, title);
}

// The order of the tests decides what the operator hears. A stop comes before the silence test,
// and both return before anything is written. The incomplete and endless cases come after the
// write, because what arrived is to be kept in the file even though it is not filed.
bool Keep_Pmlr_Track(Logger_Job& job, const std::string& logger, const std::string& track_path,
                     const pmlr::Track_Download& d, bool answered, const Work_File_Texts& also) {
    using pmlr::Outcome;
    // The port's own message has been shown.
    if (d.Result == Outcome::No_Port) return false;
    if (job.link.Stopped()) {
        Tell_Operator(job, Download_Stopped_Message(logger), " " + logger);
        return false;
    }
    // With answered set, a silent download does not end here: its text is written like any other
    // and the function goes on to return true.
    if (d.Result == Outcome::No_Reply && !answered) {
        Tell_Operator(job, No_Reply_Message(logger, job.settings.Port), " " + logger);
        return false;
    }
    Work_Files files;
    bool written = files.Write(track_path, d.Track_Text);
    // The first failed write stops the rest, since files.Write is no longer called once written is
    // false.
    for (const auto& [path, text] : also)
        written = written && files.Write(path, text);
    // A write failure has to be told before a broken transfer, whose message says that the fixes
    // are in the track file.
    if (!written) {
        Tell_Operator(job, Work_File_Failure_Message(logger, files), " " + logger);
        return false;
    }
    if (d.Result == Outcome::Incomplete) {
        Tell_Operator(job, Download_Broken_Message(logger, track_path), " " + logger);
        return false;
    }
    if (d.Result == Outcome::Endless) {
        Tell_Operator(job, Download_Endless_Message(logger), " " + logger);
        return false;
    }
    return true;
}

// Runs at 4800 baud whatever the window's baud setting is. The pilot number changes only after
// three checks: a whole sentence came, its name begins with Comp_ID, and the number field holds a
// whole number.
bool Identify_Logit_Pilot(Logger_Job& job, bool* answered) {
    bool found = false;
    if (answered) *answered = false;
    job.link.Close_Logger_Port();
    if (job.link.Open_Logger_Port(4800)) {
        const auto sentence = Request_Identity(job);
        // Any received bytes count as an answer, even without a whole sentence. Keep_Pmlr_Track
        // then does not report a logger that is evidently talking as absent.
        if (answered) *answered = sentence.has_value() || job.link.Bytes_Received() > 0;
        if (!sentence) {
            job.list.Add(" Problem getting id info ");
        } else {
            const Logit_Identity id = Logit_Identity_Fields(*sentence);
            List_Identity(job.list, id);
            std::string comp_id;
            // Both sides of the comparison are six characters wide: Comp_ID is padded here, and B
            // was already made nine wide by Field. A shorter Comp_ID therefore matches only when
            // blanks follow it in the identity.
            Gui_Call([&] { comp_id = Fixed(job.state.Comp_ID, 6); });
            if (id.B.substr(0, 6) != comp_id) {
                job.prompter.Message_Box(id.B.substr(0, 6) +
                                             " does not match the COMP_ID to be used " + comp_id,
                                         Buttons::OK, " Wrong COMP");
            } else if (const auto v = Strict_Number(id.C.substr(0, 5))) {
                // Comparing the converted number with the original rejects fractions: 12.5 can
                // equal no whole n, so the pilot number stays as it was.
                if (const auto n = To_Integer(*v); n && *v == static_cast<double>(*n)) {
                    Gui_Call([&] { job.state.Current_Pilot.Pilot_Number = *n; });
                    job.list.Add("Found Pilot Number " + Format_Long(*n));
                    found = true;
                }
            }
        }
        // Sent on every path once the port is open, also after a missing identity or a wrong
        // competition.
        job.link.Send(pmlr::End_Command);
    }
    job.link.Close_Logger_Port();
    return found;
}

// The steps depend on their order: identify the pilot, empty the old track file, download, close
// the port, write the track, then file it. The download uses the window's baud setting, unlike the
// identity exchange before it.
void Logit_Score_Track(Logger_Job& job) {
    job.list.Clear();
    bool answered = false;
    // Identify_Logit_Pilot leaves the number alone when it fails, so it is cleared here. Otherwise
    // the new track could be filed under the previous pilot.
    if (!Identify_Logit_Pilot(job, &answered))
        Gui_Call([&] { job.state.Current_Pilot.Pilot_Number = 0; });
    std::string path;
    Integer time_zone = 0;
    Gui_Call([&] {
        path = Logit_Track_File(job.state);
        time_zone = job.state.Time_Zone;
    });
    job.list.Add("Using " + path);
    // The last download's file goes first, so that no earlier pilot's
    // track is left under this download's name; a folder that takes no
    // file is said before the logger is asked for its track.
    Work_Files files;
    if (!files.Write(path, "")) {
        Tell_Operator(job, Work_File_Failure_Message("Log_It", files), " Log_It");
        return;
    }
    const pmlr::Track_Download d = job.link.Download_Pmlr_Track(job.settings.Baud, time_zone);
    job.link.Close_Logger_Port();
    if (!Keep_Pmlr_Track(job, "Log_It", path, d, answered)) return;
    Gui_Call([&] {
        // Without a loaded task the operation ends with the track file written and nothing filed.
        // The exports run only when the store reports success and an exporter is present.
        if (!job.state.Task_Loaded) return;
        if (Store_Pilot_Files(job.state, job.gui, "LOG_IT_DOWNLOAD", path, d.Fixes, "") &&
            job.gui.exports)
            job.gui.exports->After_Download(path);
    });
}

// Only lists the fields: neither the pilot number nor other program state is touched, and the name
// is not compared with Comp_ID.
void Logit_Receive_ID(Logger_Job& job) {
    job.link.Close_Logger_Port();
    job.clock.Pause(1.0);
    if (job.link.Open_Logger_Port(4800)) {
        if (const auto sentence = Request_Identity(job))
            List_Identity(job.list, Logit_Identity_Fields(*sentence));
        else
            job.list.Add(" Problem getting id info ");
        job.link.Send(pmlr::End_Command);
    }
    job.link.Close_Logger_Port();
}

void Logit_Send_Pilot_ID(Logger_Job& job) {
    job.link.Close_Logger_Port();
    job.clock.Pause(1.0);
    const auto answer =
        job.prompter.Input_Box(" Enter Pilot Number", " Pilot Number Required", "0");
    // A cancelled box counts as an empty answer. A typed fraction is rounded half to even, so 12.5
    // becomes 12 and 13.5 becomes 14.
    const auto number = To_Integer(Round_Half_Even(Leading_Number(answer.value_or(""))));
    if (number) {
        Gui_Call([&] { job.state.Current_Pilot.Pilot_Number = *number; });
        // Zero is stored as the current pilot number, but no name is asked for and nothing is sent
        // to the logger.
        if (*number != 0) {
            const std::string typed =
                job.prompter.Input_Box(" Enter Pilot Name", " Pilot Name please", "      ")
                    .value_or("");
            std::string comp_id;
            Gui_Call([&] {
                job.state.Current_Pilot.Pilot_Name = Fixed(typed, 20);
                comp_id = Fixed(job.state.Comp_ID, 6);
            });
            // Six characters of Comp_ID and three of the name make nine, the width of field B, so
            // the string read back can be compared directly. The options are seven wide: pilot 42
            // gives three blanks, 42 and two blanks.
            const std::string name = comp_id + Fixed(std::string_view(typed).substr(0, 3), 3);
            const std::string options = Format_At(Format_Long(*number), 5) + "  ";
            if (job.link.Open_Logger_Port(4800)) {
                job.link.Send(pmlr::Id_Sentence(name, options));
                // The logger says nothing to an identity it stores: read it
                // back to know that it holds it.
                const auto sentence = Request_Identity(job);
                const Logit_Identity id =
                    sentence ? Logit_Identity_Fields(*sentence) : Logit_Identity{};
                // All three conditions are needed for a confirmation. Only the first seven
                // characters of C are compared, because the field is ten wide and the options fill
                // just its beginning.
                if (sentence && id.B == name && id.C.substr(0, 7) == options) {
                    job.list.Add(" The Log_It holds the pilot ID " + name + " " + options);
                } else {
                    const std::string text =
                        " The Log_It did not confirm the pilot ID: it may not hold it." +
                        std::string("\r\n") + " Send it again. ";
                    job.list.Add(text);
                    job.prompter.Message_Box(text, Buttons::OK, " Pilot ID not stored");
                }
            }
        }
    }
    job.link.Close_Logger_Port();
    Gui_Call([&] {
        Write_Activity_Log(job.state, job.gui, "CREATE_PILOTID", "LOG_IT");
        Write_Pilot_ID_Log(job.state, job.gui, "LOG_IT");
    });
}

void Logit_Erase_Flash(Logger_Job& job) {
    job.link.Close_Logger_Port();
    job.clock.Pause(1.0);
    if (job.link.Open_Logger_Port(4800)) {
        // The question comes only once the port is open, so the operator is not asked about a
        // logger that cannot be reached. Any answer but Yes leaves the memory alone.
        if (job.prompter.Message_Box("Do you want to clear the track log memory in the Log_It?",
                                     Buttons::Yes_No, " Clear Log?") == Answer::Yes) {
            job.link.Send(pmlr::Erase_Command);
            // A flash erase takes the logger a moment.
            job.clock.Pause(1.0);
            // A missing reply counts as not empty, so silence is never reported as a cleared log.
            if (job.link.Track_Memory_Empty().value_or(false)) {
                job.list.Add("Tracklog cleared");
                job.prompter.Message_Box("Tracklog cleared", Buttons::OK, "Cleared");
            } else {
                const std::string text =
                    " The Log_It did not confirm that its track log is clear." +
                    std::string("\r\n") + " Erase it again before the flight. ";
                job.list.Add(text);
                job.prompter.Message_Box(text, Buttons::OK, " Not cleared");
            }
        }
    }
    job.link.Close_Logger_Port();
}

} // namespace qv
