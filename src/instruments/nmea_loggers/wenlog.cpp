/*
 * Runs each exchange with the logger over the job's link and turns what arrives into list lines,
 * work files and program state. An operation closes the port, opens it at the speed it needs,
 * sends its command, reads any reply and closes the port again. The binary download decodes frames
 * into track text and builds the IGC text from that; the IGC download goes the other way, keeping
 * the received text and deriving the track from it line by line. Shared program state is read and
 * written inside Gui_Call, with local copies carried through the transfer.
 */
#include "wenlog.h"

#include "igc_task_copy.h"
#include "igc_text_download.h"
#include "logit.h"
#include "work_files.h"

#include "core/files.h"
#include "core/numbers.h"
#include "core/paths.h"
#include "core/pilot_files.h"
#include "core/pilot_id.h"
#include "core/text.h"
#include "core/time_base.h"
#include "instruments/serial/nmea_sentence.h"
#include "instruments/serial/serial_job.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace qv {

namespace {

constexpr const char* CRLF = "\r\n";

// A "$...*" command with its checksum (Send adds CR LF).
bool Send_Checked(Logger_Job& job, const std::string& text) {
    // The text must already end in its star, as "$PBRIGC,*" does, because the checksum is appended
    // directly behind it.
    return job.link.Send(text + Compute_Nmea_Checksum(text));
}

// The session frame: the end command at 4800 and the port reopened at baud.
bool Open_Session(Logger_Job& job, int baud, bool pause) {
    // Closing comes first, so the pause falls between the old session and the new one. The callers
    // close the port even when this returns false.
    job.link.Close_Logger_Port();
    if (pause) job.clock.Pause(1.0);
    return job.link.Open_Logger_Port(baud);
}

std::string Field(const std::string& s, std::size_t position, std::size_t width) {
    // Positions count from 1, so position 14 with width 5 takes indexes 13 to 17. The size test
    // keeps substr from throwing when a reply ends before the field; such a field is listed as
    // empty text brought to the width.
    return Fixed(position - 1 < s.size() ? std::string_view(s).substr(position - 1, width) : "",
                 width);
}

// A line's bytes as they came (its CR LF included), one list line each:
// decimal, hexadecimal and the character, each after prefix but the byte
// after the CR.
void List_Line_Bytes(Logger_Job& job, const std::string& text, const std::string& prefix) {
    // The text arrives without its line end, so the CR is put back here and the LF is listed after
    // the loop.
    for (const char c : text + "\r")
        job.list.Add(prefix + pmlr::Byte_Line(static_cast<uint8_t>(c)));
    job.list.Add(pmlr::Byte_Line('\n'));
}

// The reply to a "$PWEN" question, listed and shown as the window shows it.
std::optional<std::string> Ask(Logger_Job& job, const std::string& command) {
    job.list.Add(command);
    // The result of the send is not looked at: a command that never left shows up as a missing
    // reply, which the callers handle.
    Send_Checked(job, command);
    const auto reply = job.link.Read_Nmea_Sentence(true);
    if (reply) {
        // The two added bytes stand for the CR and LF, so a reply of 18 characters is listed as
        // 20.
        job.list.Add("NMEA record length " + Format_Long(static_cast<Long>(reply->size()) + 2));
        job.list.Add(*reply);
    }
    return reply;
}

} // namespace

// Line ends come off before the blanks, and one leading plus is dropped before the strict
// conversion: " +02" followed by CR LF becomes "+02", then "02", then 2. Text that is no number
// gives nullopt, which callers must keep apart from a real 0.
std::optional<Long> Wenlog_Whole_Number(std::string_view text) {
    std::string t(text);
    while (!t.empty() && (t.back() == '\r' || t.back() == '\n'))
        t.pop_back();
    t = Trim(t);
    if (!t.empty() && t[0] == '+') t.erase(0, 1);
    const auto v = Strict_Number(t);
    if (!v) return std::nullopt;
    // A number past 32 bits ("3333333333") is no answer the logger gives.
    const auto n = To_Long(*v);
    // Comparing back with the double also refuses fractions: 2.5 equals no whole number, so it is
    // not rounded into an answer.
    if (!n || *v != static_cast<double>(*n)) return std::nullopt;
    return *n;
}

std::string Wenlog_Set_Time_Zone_Command(Integer time_zone) {
    char buf[8];
    // The sign sits in the format and the number is passed without it, so that the two digits are
    // padded alike on both sides of zero: 2 gives "+02", -5 gives "-05" and 0 gives "+00".
    std::snprintf(buf, sizeof buf, time_zone >= 0 ? "+%02d" : "-%02d",
                  time_zone >= 0 ? time_zone : -time_zone);
    return std::string("$PWEN,SETTMZ,") + buf + ",*";
}

std::string Wenlog_Set_Pilot_Command(Integer pilot_number) {
    // Leading zeros fill the five places, so 7 goes out as 00007, the same width the reply is read
    // back with.
    return "$PWEN,SETPNR," + Format_Pattern(pilot_number, "00000") + ",*";
}

std::optional<Integer> Wenlog_Pilot_Number_Reply(const std::string& reply) {
    // The number ends at character 18, so a shorter reply cannot hold it whole and substr is not
    // tried.
    if (reply.size() < 18) return std::nullopt;
    const auto n = Wenlog_Whole_Number(reply.substr(13, 5));
    // Five digits can say up to 99999 but the result has 16 bits. 40000 is therefore refused here
    // instead of being changed by the cast.
    if (!n || *n < 0 || *n > INT16_MAX) return std::nullopt;
    return static_cast<Integer>(*n);
}

// No date is among these lines: the HFDTE line comes with the first fix that starts a segment. A
// track without fixes thus yields the header alone.
std::string Wenlog_IGC_Header() {
    std::string h;
    for (const char* line :
         {"AVEM413QVCODE", "HFFXA100", "HFPLTPILOT:QV", "HFGTYGLIDERTYPE: NA", "HFGIDGLIDERID: NA",
          "HFDTM100GPSDATUM: WGS84", "HFGPSGPS:WEN_LOG", "HFRFWFIRMWAREVERSION:1.0",
          "HFRHWHARDWAREVERSION:1.00", "HFFTYFRTYPE: VEM , WEN_LOG"}) {
        h += line;
        h += CRLF;
    }
    return h;
}

void Append_Wenlog_B_Record(std::string& igc, const Track_Line& fix) {
    // The file is UTC throughout, as every IGC file is: the fix's GPS
    // seconds with no zone added.
    const Date_Time utc = Seconds_To_Local_Date(fix.Fix_Time, 0);
    // The date line has to come before the B record, which carries only a time of day. Each new
    // segment repeats it, even on the same day.
    if (fix.New_Segment == 1) igc += "HFDTE" + Format_IGC_Date(utc) + CRLF;
    igc += 'B';
    Append_IGC_Time(igc, utc);
    Append_IGC_Latitude(igc, fix.Lat);
    Append_IGC_Longitude(igc, fix.Lon);
    // An altitude of exactly zero marks the fix V, which in an IGC file means that it has no
    // usable GPS altitude.
    igc += fix.Altitude == 0 ? 'V' : 'A';
    // Whole metres in five digits, never negative (the logger's field is
    // unsigned); a track line's altitude may be any number, so it is held
    // to the field before it becomes a whole number.
    const double metres = std::isfinite(fix.Altitude) ? fix.Altitude : 0.0;
    // The order matters: NaN would pass through clamp, and casting a double outside the integer's
    // range is undefined. The cast drops the fraction, so 1234.9 becomes 1234, while 123456 is
    // held to 99999.
    const Long alt = static_cast<Long>(std::clamp(metres, 0.0, 99999.0));
    const std::string five = Format_Pattern(static_cast<double>(alt), "00000");
    // A B record has a pressure altitude followed by a GPS altitude. The one known height fills
    // both, so 850 is written as "0085000850".
    igc += five + five + CRLF;
}

std::string Wenlog_IGC_From_Track(std::string_view track_text) {
    std::string igc = Wenlog_IGC_Header();
    std::size_t at = 0;
    while (at < track_text.size()) {
        std::size_t end = track_text.find('\n', at);
        // A last line without a line feed is still read: end becomes the size, and the step to end
        // + 1 then finishes the loop. Lines that do not parse as a fix are passed over.
        if (end == std::string_view::npos) end = track_text.size();
        if (const auto fix = Parse_Track_Line(track_text.substr(at, end - at)))
            Append_Wenlog_B_Record(igc, *fix);
        at = end + 1;
    }
    return igc;
}

std::string Wenlog_Binary_Track_File(const Program_State& state) {
    // Only letter case separates these two names from those of the IGC download. Where the file
    // system ignores case, both kinds of download write the same pair of files.
    return Join(state.Work_Directory, "WenLog.csv");
}
std::string Wenlog_Binary_IGC_File(const Program_State& state) {
    return Join(state.Work_Directory, "WenLog.igc");
}
std::string Wenlog_Track_File(const Program_State& state) {
    return Join(state.Work_Directory, "wenlog.csv");
}
std::string Wenlog_IGC_File(const Program_State& state) {
    return Join(state.Work_Directory, "wenlog.igc");
}

namespace {

// Every track the logger holds, one DEBUT-to-FIN transfer each, into one
// track file in the order sent. Data frames are read by their entry count,
// so a CR LF inside a fix does not cut a frame short. The debug levels add
// each frame's bytes and length (1), its text and "l 11 end" (1), its
// bytes 5 to 7 (2), and the second and type bytes of each frame acted on.
pmlr::Track_Download Download_Wenlog_Track(Logger_Job& job, Integer time_zone,
                                           Wenlog_Debug& debug) {
    pmlr::Track_Download t;
    // This result stands for both early returns below, the port that does not open and the speed
    // change that fails.
    t.Result = pmlr::Outcome::No_Port;
    job.link.Close_Logger_Port();
    if (!job.link.Open_Logger_Port(4800)) return t;
    const int baud = static_cast<int>(job.settings.Baud);
    if (const auto command = pmlr::Track_Command(baud)) {
        const bool switched = job.link.Switch_Speed(*command, baud);
        // Listed before the switch is judged, so the operator sees which command was tried even
        // when it failed.
        job.list.Add("Using " + std::string(*command));
        if (!switched) return t;
    }
    int frames = 0;
    // Every read is counted, the failed ones too, and the count runs on over all tracks, so
    // Block_Frame_Limit bounds the whole transfer and not one track. The debug level is looked at
    // afresh for each frame and may change while the transfer runs.
    auto read = [&] {
        ++frames;
        pmlr::Frame f = job.link.Read_Pmlr_Frame(pmlr::Fix_Size);
        if (debug >= 1) {
            for (const char c : f.Bytes)
                job.list.Add(pmlr::Byte_Line(static_cast<uint8_t>(c)));
            job.list.Add(" lenght " + Format_Long(f.Ok() ? f.Length() : 0));
        }
        return f;
    };
    // Only a frame of type 0 adds to the track; the start, end and unknown types are just listed.
    // The frame must have passed Ok before it comes here.
    auto dispatch = [&](const pmlr::Frame& frame) {
        if (debug >= 1) {
            job.list.Add(" cc " + Format_Long(frame.Length() >= 2
                                                  ? static_cast<uint8_t>(frame.Bytes[1])
                                                  : 0));
            job.list.Add(" b1 " + Format_Long(frame.Type() < 0 ? 0 : frame.Type()));
        }
        const int type = frame.Type();
        if (type == 'D') {
            job.list.Add("Debut ");
        } else if (type == 'F') {
            job.list.Add(" FIN ");
        } else if (type != 0) {
            job.list.Add(" ooops, something unknown ");
            job.list.Add(Format_Long(type));
        } else {
            // The entries start at byte 6 and follow one another without a gap, so the third one
            // begins at 6 + 2 * Fix_Size.
            for (int i = 0; i < frame.Entries(); ++i) {
                const pmlr::Pmlr_Fix fix = pmlr::Decode_Pmlr_Fix(
                    std::string_view(frame.Bytes).substr(6 + i * pmlr::Fix_Size), time_zone);
                job.link.Status(pmlr::Fix_List_Line(fix));
                job.list.Add(pmlr::Fix_List_Line(fix));
                Append_Track_Line(t.Track_Text, pmlr::Pmlr_Track_Line(fix));
                // The pilot-file store takes the count in 16 bits.
                if (t.Fixes < INT16_MAX) ++t.Fixes;
            }
        }
    };
    pmlr::Frame frame = read();
    // Decided once, after the first read: not a single byte means no reply, while bytes that form
    // no DEBUT mean that something else answered. The loop below replaces either result as soon as
    // a track starts.
    t.Result = job.link.Bytes_Received() == 0 ? pmlr::Outcome::No_Reply : pmlr::Outcome::No_Debut;
    // A start frame is known by its length alone. Each turn of this loop takes one track, and the
    // inner loop handles the frame in hand before it reads the next.
    while (frame.Ok() && frame.Length() == pmlr::Debut_Length) {
        // Set at the start of each track and taken back only by the two early returns inside, so a
        // broken second track makes the whole download incomplete although the first one arrived.
        t.Result = pmlr::Outcome::Complete;
        job.list.Add("Found a DEBUT ? " + frame.Text(5, 5));
        while (true) {
            dispatch(frame);
            if (frames >= pmlr::Block_Frame_Limit) {
                job.list.Add(
                    " more frames than any logger's memory holds: the transfer was ended ");
                // The fixes gathered so far stay in the returned value; the result is what tells
                // the caller that the transfer did not end by itself.
                t.Result = pmlr::Outcome::Endless;
                return t;
            }
            frame = read();
            if (!frame.Ok()) {
                job.list.Add(" Not a complete sentence ");
                t.Result = pmlr::Outcome::Incomplete;
                return t;
            }
            if (debug >= 1) job.list.Add(frame.Bytes);
            if (debug >= 2) job.list.Add(frame.Text(5, 3));
            // The text is tested before the length, so that a recognised FIN is also listed by
            // dispatch. A frame that merely has the closing length ends the track without that.
            if (frame.Text(5, 3) == "FIN") {
                job.list.Add("found Fin ");
                dispatch(frame);
                break;
            }
            if (frame.Length() == pmlr::Fin_Length) {
                if (debug >= 1) job.list.Add(" l 11 end ");
                break;
            }
        }
        // Looks for another DEBUT. Silence here is the normal end, and the result stays Complete.
        frame = read();
    }
    job.list.Add(" No more DEBUT, done ");
    return t;
}

} // namespace

void Wenlog_Binary_Download(Logger_Job& job, Wenlog_Debug& debug) {
    debug = 0;
    job.list.Clear();
    std::string track_path, igc_path;
    Integer time_zone = 0;
    // Paths and zone are copied out once, so a change made in the window during the transfer
    // cannot mix two zones in one track.
    Gui_Call([&] {
        track_path = Wenlog_Binary_Track_File(job.state);
        igc_path = Wenlog_Binary_IGC_File(job.state);
        time_zone = job.state.Time_Zone;
    });
    // The last download's files go first, so that no earlier pilot's track
    // is left under this download's names; a folder that takes no file is
    // said before the logger is asked for its track.
    Work_Files files;
    if (!files.Write(track_path, "") || !files.Write(igc_path, Wenlog_IGC_Header())) {
        Tell_Operator(job, Work_File_Failure_Message("WenLog", files), " WenLog");
        return;
    }
    const pmlr::Track_Download d = Download_Wenlog_Track(job, time_zone, debug);
    job.list.Add(" and end of xfer ");
    job.link.Close_Logger_Port();
    // A false return ends the operation before anything is filed for the pilot. The IGC text is
    // rebuilt from the same track text, so both files describe the same fixes.
    if (!Keep_Pmlr_Track(job, "WenLog", track_path, d, false,
                         {{igc_path, Wenlog_IGC_From_Track(d.Track_Text)}}))
        return;
    Gui_Call([&] {
        if (!job.state.Task_Loaded) return;
        // The export runs only after the storing succeeded, and the pointer is tested before it is
        // used. Without a loaded task the work files remain and nothing is filed.
        if (Store_Pilot_Files(job.state, job.gui, "WenLogMLR_DOWNLOAD", track_path, d.Fixes, "") &&
            job.gui.exports)
            job.gui.exports->After_Download(track_path);
    });
    job.link.Status(" Done ");
}

namespace {

// The lines received, as the window counts them (16 bits).
Integer Lines_Received(Long lines) {
    // 40000 lines are returned as 32767; messages and limits use the full count.
    return static_cast<Integer>(std::min<Long>(lines, INT16_MAX));
}

} // namespace

Integer Wenlog_IGC_Download(Logger_Job& job, Wenlog_Debug& debug) {
    debug = 0;
    std::string track_path, igc_path;
    Integer port = 1;
    Gui_Call([&] {
        // Cleared first, so that a flight without an HFCID line does not keep the previous pilot's
        // number.
        job.state.Current_Pilot.Pilot_Number = 0;
        track_path = Wenlog_Track_File(job.state);
        igc_path = Wenlog_IGC_File(job.state);
        port = job.settings.Port;
    });
    job.list.Clear();
    std::string igc, track;
    // Counted in 32 bits: a long flight has more lines than 16 bits hold.
    Long lines = 0;
    std::string problem; // why the flight did not arrive whole
    IGC_Track_Builder builder(IGC_Track_Builder::Segments::At_Date);
    if (Open_Session(job, Wenlog_IGC_Baud, true)) {
        Send_Checked(job, "$PBRIGC,*");
        job.clock.Pause(1.0);
        while (true) {
            if (lines >= IGC_Download_Line_Limit) {
                problem = "more than " + Format_Long(IGC_Download_Line_Limit) +
                          " lines, more than any flight holds";
                job.list.Add(" The WenLog sent more lines than any flight holds: the download was "
                             "ended ");
                break;
            }
            const IGC_Text_Line line = Read_IGC_Text_Line(job.link);
            // Silence is the only regular end of the flight. The other ways out of the loop set a
            // problem, which later prevents the filing.
            if (line.Status == IGC_Line_Status::Silent) break;
            if (line.Status == IGC_Line_Status::Too_Long) {
                job.list.Add(" exceeding IGC RECORD limit ");
                job.list.Add(line.Text);
                problem = "a line of " + Format_Long(IGC_Line_Limit) + " bytes without its end";
                break;
            }
            if (line.Status == IGC_Line_Status::Cut) {
                problem = "the logger stopped inside line " + Format_Long(lines + 1);
                break;
            }
            const std::string& text = line.Text;
            if (debug >= 2) {
                List_Line_Bytes(job, text, "");
                job.list.Add("IGC Bytes " + Format_Long(static_cast<Long>(text.size()) + 2));
                job.list.Add(text);
            }
            job.link.Status(text);
            job.list.Add(text);
            igc += text + CRLF;
            ++lines;
            // The line is counted before it is judged, so the messages name it counting from 1. A
            // bad line does not stop the download: the rest is still received for the IGC file,
            // and the first bad line is the one remembered.
            const auto kind = builder.Add_Line(text, track);
            if (kind == IGC_Track_Builder::Kind::Broken_Fix && problem.empty())
                problem = "line " + Format_Long(lines) + " is a broken B record";
            if (kind == IGC_Track_Builder::Kind::Bad_Date && problem.empty())
                problem = "line " + Format_Long(lines) + " is a date line that is no date";
            // An empty line is no danger here: std::string gives a null character at index 0. A G
            // line does not end the loop, as more lines may follow it.
            if (text[0] == 'G') {
                job.list.Add(" G done");
                job.link.Status(" G done");
            } else if (text.compare(0, 5, "HFCID") == 0) {
                // "HFCID00123" gives pilot 123. A number that is unreadable or past 32767 leaves
                // the 0 set at the start.
                if (const auto n = Wenlog_Whole_Number(text.substr(5));
                    n && *n >= 0 && *n <= INT16_MAX) {
                    Gui_Call(
                        [&] { job.state.Current_Pilot.Pilot_Number = static_cast<Integer>(*n); });
                    job.list.Add(" Found Pilot Number " + Format_Long(*n));
                }
            } else if (text.compare(0, 5, "HFTZN") == 0) {
                const auto n = Wenlog_Whole_Number(text.substr(5));
                Integer zone = 0;
                Gui_Call([&] {
                    if (n && Wenlog_Time_Zone_Ok(*n))
                        job.state.Time_Zone = static_cast<Integer>(*n);
                    // Reads back the zone in force, so after an unusable value such as 15 the list
                    // shows the old offset, not the one received.
                    zone = job.state.Time_Zone;
                });
                job.list.Add(" Found Timezone offset " + Format_Long(zone));
            }
        }
    }
    // Tested first, so an operator who stops before the first line is not sent to check the cable.
    // A port that did not open ends in the second branch, with no lines.
    if (job.link.Stopped()) {
        job.list.Add(" Download stopped ");
    } else if (lines == 0) {
        job.list.Add(" Problem  establishing a communication ");
        job.list.Add(" Is the Logger connected ?");
        job.list.Add(" Is the cable plugged in with the PC end to the PC side?");
        job.list.Add(" Is the Logger switched on?");
        job.list.Add(" Is the COM" + Format_Long(port) + " Port correct ?");
    }
    job.link.Close_Logger_Port();
    Work_Files files;
    // Written whatever the outcome, even empty, so an earlier flight does not remain under these
    // names and the message about a broken download can point to what arrived.
    const bool written = files.Write(igc_path, igc) && files.Write(track_path, track);
    job.list.Add(Format_Long(lines));
    if (!written) {
        Tell_Operator(job, Work_File_Failure_Message("WenLog", files), " WenLog");
        return Lines_Received(lines);
    }
    if (job.link.Stopped()) {
        // Stopped by the operator: said as every logger says it, nothing
        // filed, whatever had arrived.
        Tell_Operator(job, Download_Stopped_Message("WenLog"), " WenLog");
        return Lines_Received(lines);
    }
    if (lines <= 0) return 0;
    if (!problem.empty()) {
        const std::string text = " The IGC download from the WenLog did not arrive whole (" +
                                 problem + "): nothing was filed." + CRLF + " What arrived is in " +
                                 igc_path + CRLF + " Download the track again. ";
        job.list.Add(text);
        job.prompter.Message_Box(text, Buttons::OK, " WenLog");
        return Lines_Received(lines);
    }
    Gui_Call([&] {
        // Filing the track needs a loaded task, but the received IGC file is handed on either way.
        // The fix count is held to 16 bits for the store.
        if (job.state.Task_Loaded)
            Store_Pilot_Files(job.state, job.gui, "WENLOG_DOWNLOAD", track_path,
                              static_cast<Integer>(std::min<Long>(builder.Fixes(), INT16_MAX)), "");
        Copy_Received_IGC(job.state, igc_path);
    });
    return Lines_Received(lines);
}

void Wenlog_Get_Time_Zone(Logger_Job& job) {
    job.list.Clear();
    if (Open_Session(job, 4800, true)) {
        const auto reply = Ask(job, "$PWEN,GETTMZ,*");
        if (!reply) {
            job.list.Add(" Problem getting Time Zone info ");
        } else {
            // The number is all that follows the fifth character, so five characters and then
            // "+02" give 2. A reply too short for that gives empty text instead of an exception
            // from substr.
            const auto n = Wenlog_Whole_Number(reply->size() > 5 ? reply->substr(5) : "");
            if (n && Wenlog_Time_Zone_Ok(*n))
                Gui_Call([&] { job.state.Time_Zone = static_cast<Integer>(*n); });
            // Shows the reply as received, even when its number was refused and the program's
            // offset stayed as it was.
            job.link.Status("TimeZone is " + *reply);
        }
    }
    job.link.Close_Logger_Port();
}

void Wenlog_Store_Time_Zone(Logger_Job& job) {
    job.list.Clear();
    Integer zone = 0;
    Gui_Call([&] { zone = job.state.Time_Zone; });
    if (Open_Session(job, 4800, false)) {
        job.list.Add(Format_Long(zone));
        const std::string command = Wenlog_Set_Time_Zone_Command(zone);
        job.list.Add(command);
        // No reply is read, so nothing here tells whether the logger took the offset.
        Send_Checked(job, command);
    }
    job.link.Close_Logger_Port();
}

namespace {

// Needs an open session and leaves it open, which lets the caller that has just set a number ask
// for it in the same session. No reply and an unreadable number both give nullopt.
std::optional<Integer> Query_Pilot(Logger_Job& job) {
    const auto reply = Ask(job, "$PWEN,GETPNR,*");
    if (!reply) {
        job.list.Add(" Problem getting Pilot Number info ");
        return std::nullopt;
    }
    job.list.Add(Field(*reply, 14, 5));
    return Wenlog_Pilot_Number_Reply(*reply);
}

} // namespace

void Wenlog_Query_Pilot_Number(Logger_Job& job) {
    job.list.Clear();
    if (Open_Session(job, 4800, true)) {
        if (const auto n = Query_Pilot(job)) {
            Gui_Call([&] { job.state.Current_Pilot.Pilot_Number = *n; });
            job.list.Add("Pilot Number is " + Format_Long(*n));
            job.link.Status("Pilot Number is " + Format_Long(*n));
        }
    }
    job.link.Close_Logger_Port();
}

void Wenlog_Put_Pilot_Number(Logger_Job& job) {
    job.list.Clear();
    if (!Open_Session(job, 4800, true)) {
        job.link.Close_Logger_Port();
        return;
    }
    // From here on the port is open, so every way out has to go through this.
    auto done = [&] { job.link.Close_Logger_Port(); };
    if (job.prompter.Message_Box(
            "Defining a new pilot number will also erase your track log. Do you want to go ahead?",
            Buttons::Yes_No, "") != Answer::Yes)
        return done();
    const std::string answer =
        job.prompter.Input_Box("Pilot Number up to 5 digits ", "Maximum 5 digits ", "")
            .value_or("");
    // Only the first five characters count: "123456" is taken as 12345. A cancelled box, like a
    // number past 32767, ends the operation before anything is sent.
    const auto n = Wenlog_Whole_Number(Fixed(std::string_view(answer).substr(0, 5), 5));
    if (!n || *n < 0 || *n > INT16_MAX) return done();
    const Integer number = static_cast<Integer>(*n);
    std::string comp_id;
    Gui_Call([&] { comp_id = job.state.Comp_ID; });
    std::string name = job.prompter
                           .Input_Box(comp_id + " " + Format_Pattern(number, "00000") + "\n\r" +
                                          " Enter Pilot Name ",
                                      "Pilot Name required ", "")
                           .value_or("");
    // Changes only the plain letters a to z, leaving all other bytes, such as those of accented
    // letters, as typed. Cancelling the name box does not stop the operation; the name is then
    // empty.
    for (char& c : name)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    name = Fixed(name, 20);
    // The program takes over number and name before the logger has confirmed them, and they stay
    // even when the confirmation fails.
    Gui_Call([&] {
        job.state.Current_Pilot.Pilot_Number = number;
        job.state.Current_Pilot.Pilot_Name = name;
    });
    job.list.Add(Format_Long(number) + " " + name);
    const std::string command = Wenlog_Set_Pilot_Command(number);
    job.list.Add(command);
    Send_Checked(job, command);
    // The logger says nothing to the number it takes: ask it back, so the
    // operator hears "set" only when the logger holds it.
    job.clock.Pause(1.0);
    const auto held = Query_Pilot(job);
    // No reply, an unreadable one and a different number all count as not confirmed, and neither
    // log is then written.
    if (held && *held == number) {
        job.prompter.Message_Box("Pilot Number set and Track memory erased", Buttons::OK, "");
        Gui_Call([&] {
            Write_Activity_Log(job.state, job.gui, "CREATE_PILOTID", "WENLOG");
            Write_Pilot_ID_Log(job.state, job.gui, "WENLOG");
        });
    } else {
        const std::string text = " The WenLog did not confirm pilot number " + Format_Long(number) +
                                 ": it may not hold it." + CRLF + " Put it again. ";
        job.list.Add(text);
        job.prompter.Message_Box(text, Buttons::OK, " Pilot number not stored");
    }
    done();
}

void Wenlog_Receive_ID(Logger_Job& job) {
    job.list.Clear();
    if (Open_Session(job, 4800, false)) {
        job.list.Add(std::string(pmlr::Identity_Command));
        job.link.Send(pmlr::Identity_Command);
        if (const auto reply = job.link.Read_Nmea_Sentence(true)) {
            // The fields cover characters 23 to 31, 33 to 42 and 44 to 62; the single characters
            // between them are not listed.
            job.list.Add("B9 is " + Field(*reply, 23, 9));
            job.list.Add("C10  is " + Field(*reply, 33, 10));
            job.list.Add("DEF19 is " + Field(*reply, 44, 19));
        } else {
            job.list.Add(" Problem getting id info ");
        }
        job.link.Send(pmlr::End_Command);
    }
    job.link.Close_Logger_Port();
}

void Wenlog_Send_ID(Logger_Job& job) {
    job.list.Clear();
    job.link.Close_Logger_Port();
    // Both questions are asked while the port is closed, so an empty or cancelled answer can
    // return at once with nothing to undo.
    const std::string name =
        job.prompter.Input_Box("Name maximum 9 characters ", "Maximum 9 characters ", "")
            .value_or("");
    if (name.empty()) return;
    const std::string options =
        job.prompter.Input_Box(" Options  maximum 7 characters", "Maximum 7 characters ", "")
            .value_or("");
    if (options.empty()) return;
    if (job.link.Open_Logger_Port(4800)) {
        const std::string sentence = pmlr::Id_Sentence(name, options);
        job.list.Add(sentence);
        job.link.Send(sentence);
    }
    job.link.Close_Logger_Port();
}

void Wenlog_Erase_Flash(Logger_Job& job) {
    job.list.Clear();
    if (Open_Session(job, 4800, false)) {
        if (job.prompter.Message_Box(
                "You are about to erase your track log. Do you want to go ahead?", Buttons::Yes_No,
                "") == Answer::Yes) {
            job.link.Send(pmlr::Erase_Command);
            job.clock.Pause(1.0);
            // Erased only when a track transfer then holds no fix.
            if (job.link.Track_Memory_Empty().value_or(false)) {
                job.prompter.Message_Box("Track memory erased", Buttons::OK, "");
            } else {
                const std::string text =
                    " The WenLog did not confirm that its track memory is erased." +
                    std::string(CRLF) + " Erase it again before the flight. ";
                job.list.Add(text);
                job.prompter.Message_Box(text, Buttons::OK, " Not erased");
            }
        }
    }
    job.link.Close_Logger_Port();
}

void Wenlog_Dump(Logger_Job& job, Wenlog_Debug& debug) {
    if (Open_Session(job, 4800, false)) {
        // Cleared only once the port is open, so a failed opening leaves the earlier list
        // standing. The debug level is not reset here, unlike in the downloads.
        job.list.Clear();
        Send_Checked(job, "$DUMPIT,*");
        job.clock.Pause(1.0);
        for (int lines = 0;; ++lines) {
            if (lines == IGC_Download_Line_Limit) {
                job.list.Add(" The WenLog sent more lines than its memory holds: the dump was "
                             "ended ");
                break;
            }
            if (debug >= 1)
                if (const int waiting = job.link.Bytes_Waiting(); waiting > 0)
                    job.list.Add("MS Comm input buffer Byte count " + Format_Long(waiting));
            const IGC_Text_Line line = Read_IGC_Text_Line(job.link);
            if (line.Status == IGC_Line_Status::Too_Long) {
                job.list.Add(" exceeding  RECORD limit ");
                job.list.Add(line.Text);
            }
            // Silence, a cut line and an overlong one all end the dump; of these only the overlong
            // line is listed.
            if (line.Status != IGC_Line_Status::Line) break;
            if (debug >= 2) List_Line_Bytes(job, line.Text, " b1 is ");
            if (debug >= 1)
                job.list.Add(" Bytes " + Format_Long(static_cast<Long>(line.Text.size()) + 2));
            if (debug >= 2) job.list.Add(line.Text);
            job.link.Status(line.Text);
            job.list.Add(line.Text);
        }
    }
    job.link.Close_Logger_Port();
}

} // namespace qv
