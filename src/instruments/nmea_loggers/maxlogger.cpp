/*
 * Drives a MaxLogger over its serial link: switching it on and off, asking its status, erasing its
 * memory and downloading its flights. Each operation sends a plain text command through the job's
 * link and then reads the reply line by line until the logger falls silent, a limit is reached or
 * an end line comes. The download gathers everything in memory first, switches the logger off,
 * writes the work files and only then hands the track to the pilot-file store. The job carries the
 * link, list, prompter and program state. The session carries the debug flag and the flight
 * counter, which outlive a single call.
 */
#include "maxlogger.h"

#include "igc_task_copy.h"
#include "igc_text_download.h"
#include "work_files.h"

#include "core/files.h"
#include "core/numbers.h"
#include "core/paths.h"
#include "core/pilot_files.h"
#include "instruments/serial/serial_job.h"

#include <cstdio>
#include <utility>
#include <vector>

namespace qv {

namespace {

constexpr const char* CRLF = "\r\n";

// The debug trace, kept while the flag is on: lines for the debug file,
// and some of them for the list as well.
struct Trace {
    Maxlogger_Session& session;
    Logger_Job& job;
    // Grows in memory during the operation and reaches the debug file only when the caller writes
    // it at the end.
    std::string text;
    void File(const std::string& line) {
        // The flag is read anew for each line, so switching it on halfway through an operation
        // traces from that point on.
        if (session.Debug) text += line + CRLF;
    }
    void Both(const std::string& file_line, const std::string& list_line) {
        if (!session.Debug) return;
        File(file_line);
        job.list.Add(list_line);
    }
};

// A pause of the delay count + 1 seconds, as the logger needs between
// switching and being asked.
void Pause(Logger_Job& job, Trace* trace) {
    if (trace) trace->File("Waste Time");
    job.clock.Pause(2.0);
}

// Asks for 4800 baud before each command, because a download may have left the line at a higher
// speed. False means that the port did not open or the text was not sent.
bool Command(Logger_Job& job, const std::string& text) {
    if (!job.link.Open_Logger_Port(4800)) return false;
    return job.link.Send(text);
}

void Tell(Logger_Job& job, const std::string& text) {
    job.list.Add(text);
    job.prompter.Message_Box(text, Buttons::OK, " MaxLogger");
}

// Reads no reply. If the command cannot be sent, the status and caption stay as they were. A null
// trace means that the pauses leave no line in the debug text.
void Deactivate(Logger_Job& job, Trace* trace) {
    if (!Command(job, "$PMXL,OFF")) return;
    Pause(job, trace);
    Pause(job, trace);
    job.link.Status(" MaxLogger switched off ");
    job.caption(" MaxLogger de-activated for Track Download");
}

} // namespace

std::optional<int> Maxlogger_Baud_Digit(Long baud) {
    switch (baud) {
    case 4800:
        return 0;
    case 9600:
        return 1;
    case 19200:
        return 2;
    case 38400:
        return 3;
    case 57600:
        return 4;
    default:
        return std::nullopt;
    }
}

std::string Maxlogger_IGC_File(const Program_State& state) {
    return Join(state.Work_Directory, "maxlogger.igc");
}
std::string Maxlogger_Track_File(const Program_State& state) {
    return Join(state.Work_Directory, "maxlogger.csv");
}
std::string Maxlogger_Debug_File(const Program_State& state) {
    return Join(state.Work_Directory, "maxlogger.txt");
}
std::string Maxlogger_Flight_File(const Program_State& state, int flight) {
    char name[32];
    // The number is padded to two digits and not cut: 3 gives AMXL03.igc and 100 gives
    // AMXL100.igc. The buffer holds any int.
    std::snprintf(name, sizeof name, "AMXL%02d.igc", flight);
    return Join(state.Work_Directory, name);
}

bool Maxlogger_Activate(Logger_Job& job) {
    if (!Command(job, "$PMXL,ON")) return false;
    Pause(job, nullptr);
    // The logger says nothing to "$PMXL,ON": its status tells whether one
    // is there and switched on.
    job.link.Send("$PMXL,STA");
    bool answered = false;
    // The first line may take the long wait, later ones a single one, so the loop ends soon after
    // the last status line. Reading on to the silence also keeps leftover status lines out of the
    // next reply. The limit stops a line that never falls silent.
    for (int lines = 0, waits = Maxlogger_Silent_Waits; lines < Maxlogger_Status_Line_Limit;
         ++lines, waits = 1) {
        // Only a whole line counts as an answer; a cut or overlong one ends the loop without
        // setting the flag.
        if (Read_IGC_Text_Line(job.link, waits).Status != IGC_Line_Status::Line) break;
        answered = true;
    }
    if (!answered) {
        const std::string text = " No reply from the MaxLogger: it is not switched on." +
                                 std::string(CRLF) + " Is it connected, and is COM" +
                                 Format_Long(job.settings.Port) + " its port? ";
        job.link.Status(" No reply from the MaxLogger ");
        job.list.Add(text);
        job.prompter.Message_Box(text, Buttons::OK, " MaxLogger");
        return false;
    }
    Pause(job, nullptr);
    job.link.Status(" MaxLogger switched on ");
    job.caption(" MaxLogger activated for Track Download");
    Pause(job, nullptr);
    return true;
}

void Maxlogger_Deactivate(Logger_Job& job) {
    Deactivate(job, nullptr);
}

void Maxlogger_Status(Logger_Job& job, Maxlogger_Session& session) {
    session.Debug = false;
    Trace trace{session, job, {}};
    if (Command(job, "$PMXL,STA")) {
        job.list.Add(" status requested ");
        job.caption(" MaxLogger status requested ");
        int waits = Maxlogger_Silent_Waits;
        for (int lines = 0;; ++lines) {
            // Tested before reading, so no more than the limit is ever taken from the link.
            if (lines == Maxlogger_Status_Line_Limit) {
                job.list.Add(" The MaxLogger sent more status lines than it has: the status was "
                             "ended ");
                break;
            }
            const IGC_Text_Line line = Read_IGC_Text_Line(job.link, waits);
            waits = 1;
            if (line.Status != IGC_Line_Status::Line) break;
            job.list.Add(line.Text);
            // Counts the text plus one: a line of 35 characters is reported as 36.
            const std::string bytes =
                "MAXLOGGER Bytes " + Format_Long(static_cast<Long>(line.Text.size()) + 1);
            trace.Both(bytes, bytes);
        }
    }
    std::string path;
    // The path depends on the program state, so it is fetched inside Gui_Call; the file itself is
    // written outside it.
    Gui_Call([&] { path = Maxlogger_Debug_File(job.state); });
    Work_Files files;
    // Reached even when the command failed or debugging was off; the text is then empty.
    if (!files.Write(path, trace.text)) job.list.Add(" Could not write " + files.Failed());
}

void Maxlogger_Erase_Flash(Logger_Job& job) {
    // The port is opened before the question is asked, so the operator is not asked about an erase
    // that could not be sent. Any answer but Yes sends nothing.
    if (job.link.Open_Logger_Port(4800) &&
        job.prompter.Message_Box("You are about to erase your track log. Do you want to go ahead?",
                                 Buttons::Yes_No, "") == Answer::Yes) {
        job.link.Send("$PMXL,DEL");
        const IGC_Text_Line line = Read_IGC_Text_Line(job.link, Maxlogger_Silent_Waits);
        if (line.Status == IGC_Line_Status::Line) {
            job.list.Add(line.Text);
            job.prompter.Message_Box("Track memory erased", Buttons::OK, "");
        } else {
            // Silence and a cut line both count as a timeout. The memory may still have been
            // erased, so the message leaves the result open.
            job.list.Add(line.Status == IGC_Line_Status::Too_Long
                             ? " expected 256 # "
                             : " timeout while waiting for erase confirmation");
            job.list.Add(" Not sure if that memory erase worked");
            job.prompter.Message_Box(" Not sure if that memory erase worked", Buttons::OK, "");
        }
    }
    job.link.Close_Logger_Port();
}

Maxlogger_Download Maxlogger_Get_Track(Logger_Job& job, Maxlogger_Session& session) {
    session.Debug = false;
    Trace trace{session, job, {}};
    job.list.Clear();
    job.list.Add(" Get Track requested");
    std::string igc_path, track_path, debug_path, work;
    Gui_Call([&] {
        igc_path = Maxlogger_IGC_File(job.state);
        track_path = Maxlogger_Track_File(job.state);
        debug_path = Maxlogger_Debug_File(job.state);
        job.state.Current_Pilot.Pilot_Number = 0;
    });
    trace.File(" trkdownload ");
    Maxlogger_Download d;
    std::string igc, track;
    std::vector<std::pair<std::string, std::string>> flights; // path, text
    // Turns IGC lines into track lines, starting a new segment at each A record, so that flights
    // in one download stay apart.
    IGC_Track_Builder builder(IGC_Track_Builder::Segments::At_A_Record);
    std::string problem;
    bool port = false;
    // A baud without a digit leaves port false, and the reading loop is skipped.
    const std::optional<int> digit = Maxlogger_Baud_Digit(job.settings.Baud);
    if (digit && job.link.Open_Logger_Port(4800)) {
        job.list.Add("requesting track using " + Format_Long(job.settings.Baud));
        // The digit and the new line speed must agree: at 19200 the command is "$PMXL,IGC,2" and
        // the link goes on at 19200.
        port = job.link.Switch_Speed("$PMXL,IGC," + std::to_string(*digit),
                                     static_cast<int>(job.settings.Baud));
        int waits = Maxlogger_Silent_Waits;
        while (port) {
            if (d.Lines == IGC_Download_Line_Limit) {
                problem = "more than " + Format_Long(IGC_Download_Line_Limit) +
                          " lines, more than any flight holds";
                job.list.Add(" The MaxLogger sent more lines than any flight holds: the download "
                             "was ended ");
                break;
            }
            trace.Both(" Get  Record", "Get record ");
            const IGC_Text_Line line = Read_IGC_Text_Line(job.link, waits);
            waits = 1;
            if (session.Debug) {
                std::string bytes = line.Text;
                // The line text comes without its end, so CR LF is put back for the byte trace,
                // but only when the line was whole.
                if (line.Status == IGC_Line_Status::Line) bytes += CRLF;
                for (const char c : bytes) {
                    // The cast keeps bytes above 127 from turning negative where char is signed.
                    const std::string b = pmlr::Byte_Line(static_cast<uint8_t>(c));
                    trace.Both(b, " " + b);
                }
            }
            if (line.Status == IGC_Line_Status::Too_Long) {
                trace.Both(" exceeding  RECORD limit ", " exceeding  RECORD limit ");
                if (!session.Debug) job.list.Add(" exceeding  RECORD limit ");
                problem = "a line of " + Format_Long(IGC_Line_Limit) + " bytes without its end";
                break;
            }
            if (line.Status == IGC_Line_Status::Cut) {
                problem = "the logger stopped inside line " + Format_Long(d.Lines + 1);
                break;
            }
            // Must come before the silence test: a stop before the first line would otherwise look
            // like a logger that holds no flight.
            if (job.link.Stopped()) {
                problem = "it was stopped";
                break;
            }
            if (line.Status == IGC_Line_Status::Silent) {
                // Silence before any line leaves problem empty, which later marks the logger as
                // holding no flight.
                if (d.Lines > 0) problem = "the logger stopped before the flight's end";
                break;
            }
            const std::string& text = line.Text;
            const std::string bytes =
                "MAXLOGGER Bytes " + Format_Long(static_cast<Long>(text.size()) + 1);
            trace.Both(bytes, bytes);
            if (session.Debug) job.list.Add(text);
            trace.File(text);
            job.link.Status(text);
            job.list.Add(text);
            trace.File(" Process IGC");
            // An empty line has no first character, so a blank stands in and matches no record
            // kind.
            const char kind = text.empty() ? ' ' : text[0];
            if (kind == 'A') {
                // An A record opens a new flight file. The counter belongs to the session, so a
                // second download does not reuse the first one's names.
                ++session.Flight_Count;
                trace.File(" AMXL");
                Gui_Call([&] {
                    flights.emplace_back(Maxlogger_Flight_File(job.state, session.Flight_Count),
                                         "");
                });
                job.list.Add(" created " + flights.back().first);
            } else if (kind == 'B') {
                trace.File(" BRecord");
            } else if (kind == 'H') {
                trace.File(" HRecord");
            }
            // Appends to track whatever track line this record yields; the result tells which kind
            // of record it was.
            const auto read = builder.Add_Line(text, track);
            if (read == IGC_Track_Builder::Kind::Fix) {
                const Track_Line& f = builder.Last();
                trace.File(Format_Long(f.Fix_Time) + " " + Format_Long(builder.Date_Offset()));
                trace.File(Format_Double(f.Lat) + " " + Format_Double(f.Lon));
                job.list.Add(Format_Double(f.Lat) + " " + Format_Double(f.Lon) + " " +
                             Format_Long(f.Fix_Time) + " " + Format_Long(f.New_Segment) + " " +
                             Format_Single(f.Altitude));
            } else if (read == IGC_Track_Builder::Kind::Broken_Fix && problem.empty()) {
                // Only the first problem is kept. Reading goes on, so the IGC file still receives
                // the rest, but the download no longer counts as whole.
                problem = "line " + Format_Long(d.Lines + 1) + " is a broken B record";
            } else if (read == IGC_Track_Builder::Kind::Bad_Date && problem.empty()) {
                problem = "line " + Format_Long(d.Lines + 1) + " is a date line that is no date";
            } else if (read == IGC_Track_Builder::Kind::Date) {
                // Takes the six characters after the first five: "HFDTE150724" gives "150724". A
                // text shorter than five would throw, so this relies on the builder's Date result.
                const std::string date = " Flight date is " + text.substr(5, 6);
                trace.File(date);
                job.list.Add(date);
            }
            trace.File("IGC_OUT");
            igc += text + CRLF;
            // Lines before the first A record go to the common file only.
            if (!flights.empty()) flights.back().second += text + CRLF;
            ++d.Lines;
            if (kind == 'G' || kind == 'S') {
                d.Complete = true;
                break;
            }
        }
    }
    job.list.Add(" and end of xfer ");
    trace.File(" and end of xfer ");
    // Runs however the loop ended, and before the files are written, so a write failure cannot
    // leave the logger on.
    Deactivate(job, &trace);
    d.Fixes = builder.Fixes();
    trace.File(" closeit");
    Work_Files files;
    // The files are written even for a broken download, so that what arrived can be looked at. The
    // first failure skips the remaining writes.
    bool written = files.Write(igc_path, igc) && files.Write(track_path, track);
    for (const auto& [path, text] : flights)
        written = written && files.Write(path, text);
    written = written && files.Write(debug_path, trace.text);
    if (!written) {
        d.Complete = false;
        Tell(job, Work_File_Failure_Message("MaxLogger", files));
        return d;
    }
    // No port: its message has been shown, and nothing came to file.
    if (!port) return d;
    if (d.Lines == 0 && problem.empty()) {
        // Get Track is there only once the logger has answered its
        // activation: a logger that then sends no line holds no flight,
        // and the pilot-file store says that there are no track points.
        job.list.Add(" No flight came from the MaxLogger");
    } else if (!d.Complete || !problem.empty()) {
        d.Complete = false;
        if (d.Lines == 0) {
            Tell(job, " The track download from the MaxLogger was stopped: nothing was filed. ");
            return d;
        }
        Tell(job, " The track download from the MaxLogger did not arrive whole (" +
                      (problem.empty() ? std::string("no G record") : problem) +
                      "): nothing was filed." + CRLF + " What arrived is in " + igc_path + CRLF +
                      " Download the track again. ");
        return d;
    }
    Gui_Call([&] {
        // The task is checked inside Gui_Call, together with its use, since the state belongs to
        // the GUI thread.
        if (!job.state.Task_Loaded) return;
        Store_Pilot_Files(job.state, job.gui, "MAXLOGGER_DOWNLOAD", track_path,
                          static_cast<Integer>(std::min<Long>(d.Fixes, INT16_MAX)), "");
        // An empty download still goes to the store, but there is no received IGC text worth
        // copying.
        if (d.Lines > 0) Copy_Received_IGC(job.state, igc_path);
    });
    return d;
}

} // namespace qv
