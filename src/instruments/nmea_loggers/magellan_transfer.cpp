/*
 * Moves tracks and waypoints between the program and a Magellan receiver, one function for each
 * operation. Each opens a session through Start, and every later way out closes it. Downloads send
 * a request and pass incoming sentences through one receive loop to a handler that builds the file
 * text in memory; the file is written only after the receiver's end sentence. Uploads send one
 * waypoint at a time and wait for its acknowledgement. Program state is touched only inside
 * Gui_Call, with results copied to locals.
 */
#include "magellan_transfer.h"

#include "sentence_text.h"

#include "core/date_time.h"
#include "core/files.h"
#include "core/numbers.h"
#include "core/paths.h"
#include "core/pilot_files.h"
#include "core/pilot_id.h"
#include "core/records.h"
#include "core/text.h"
#include "core/time_base.h"
#include "instruments/serial/nmea_coordinates.h"
#include "instruments/serial/pilot_id_upload.h"
#include "instruments/serial/serial_job.h"

#include <algorithm>
#include <cctype>

namespace qv::magellan {

namespace {

constexpr char Title[] = "Magellan ";

// Checks only the first n characters, so a time such as "123456.78" passes. It has to come before
// Two, which neither checks the length nor whether the characters are digits.
bool Digits(std::string_view s, std::size_t n) {
    if (s.size() < n) return false;
    for (std::size_t i = 0; i < n; ++i)
        if (!std::isdigit(static_cast<unsigned char>(s[i]))) return false;
    return true;
}

// Turns the two digits at the given index into a number: "0930" at 2 gives 30.
int Two(std::string_view s, std::size_t at) {
    return (s[at] - '0') * 10 + (s[at + 1] - '0');
}

std::string Without_Line_End(const std::string& s) {
    std::string out = s;
    while (!out.empty() && (out.back() == '\r' || out.back() == '\n'))
        out.pop_back();
    return out;
}

void Show(Magellan_Job& job, const std::string& line) {
    job.list.Add(line);
    if (job.status) job.status(line);
}

Answer Tell(Magellan_Job& job, const std::string& text) {
    return job.prompter.Message_Box(text, Buttons::OK, Title);
}

// End is the only success; each other value names the reason for which a download is discarded.
enum class Receive_End { End, Silent, Damaged, Endless, Stopped };

// The most sentences one transfer takes: twice the 32767 points the
// program counts. A receiver that sends on past it (its NMEA output left
// on, a receiver gone wrong) is stopped there.
constexpr long Transfer_Sentence_Limit = 2 * 32767;

// Reads data sentences up to "$PMGNCMD,END", answering each sound one. A
// damaged sentence is not answered, so the receiver sends it again.
Receive_End Receive_Until_End(Magellan_Job& job,
                              const std::function<void(const std::string&)>& handle) {
    int damaged = 0;
    std::string last;
    // Every sentence read counts towards the limit, including damaged ones and acknowledgements,
    // so the loop ends after 65534 whatever arrives.
    for (long sentences = 0;; ++sentences) {
        if (sentences == Transfer_Sentence_Limit) return Receive_End::Endless;
        const Read_Status r = job.link.Read_Nmea_Sentence();
        // Tested before the status, because a stop also makes the read return Silent and would be
        // reported as a receiver that went quiet.
        if (job.link.Stopped()) return Receive_End::Stopped;
        if (r == Read_Status::Silent) return Receive_End::Silent;
        if (r == Read_Status::Too_Long || !job.link.Sentence_Ok()) {
            job.list.Add(" damaged sentence, asking again ");
            // Counts damaged sentences in a row: the fourth ends the transfer, while a sound one
            // in between sets the count back to zero.
            if (++damaged >= Max_Tries) return Receive_End::Damaged;
            continue;
        }
        damaged = 0;
        // This refers to the link's own buffer, which the next read overwrites; last therefore
        // keeps a copy.
        const std::string& s = job.link.Sentence();
        // The receiver's own acknowledgements are not answered.
        if (s.rfind("$PMGNCSM,", 0) == 0) continue;
        if (s.rfind("$PMGNCMD,END", 0) == 0) {
            job.link.Ack_Magellan_Sentence();
            return Receive_End::End;
        }
        // A sentence sent again because our answer came late is the one
        // just handled: answered again, not taken twice.
        if (s != last) handle(s);
        last = s;
        job.link.Ack_Magellan_Sentence();
    }
}

// Not meant for End: whatever is not matched above the final return is described as damage.
std::string Stopped_Text(Receive_End end, const std::string& what) {
    if (end == Receive_End::Stopped) return " The transfer was stopped. " + what;
    if (end == Receive_End::Silent)
        return " The Magellan stopped sending before the end of the transfer. " + what;
    if (end == Receive_End::Endless)
        return " The Magellan sent more than " + Format_Long(Transfer_Sentence_Limit) +
               " sentences, more than any track or waypoint list holds (is its NMEA output on?). "
               "The transfer is stopped. " +
               what;
    return " Sentences from the Magellan kept arriving damaged (" + Format_Long(Max_Tries) +
           " times). The transfer is stopped. " + what;
}

// The session start shows its own message for its failures except a stop, which is told here. On
// false the session is already closed, so callers just return.
bool Start(Magellan_Job& job) {
    if (job.link.Start_Magellan_Session(job.settings, job.device)) return true;
    if (job.link.Stopped()) Tell(job, " The transfer was stopped. ");
    job.link.Stop_Magellan_Session();
    return false;
}

// A request that goes unanswered ends the transfer with this message.
bool Request(Magellan_Job& job, const std::string& text, const std::string& what) {
    // As with Start, a false result means that the message was shown and the session closed.
    if (job.link.Send_Magellan_Request(text)) return true;
    Tell(job, job.link.Stopped() ? " The transfer was stopped. " + what
                                 : " The Magellan did not acknowledge " + text + " " + what);
    job.link.Stop_Magellan_Session();
    return false;
}

bool Send_Magellan_Waypoint(Magellan_Job& job, const Waypoint_Record& wp) {
    return job.link.Send_Magellan_Request(Magellan_Waypoint_Sentence(wp));
}

// False when the waypoint was made but the receiver did not take it.
bool Send_Pilot_Id_Waypoint(Magellan_Job& job) {
    std::optional<Waypoint_Record> wp;
    Gui_Call([&] { wp = Create_Pilot_ID_Waypoint(job.state, job.gui); });
    // No waypoint made means nothing to send, which counts as success.
    if (!wp) return true;
    if (job.status) job.status(wp->Comment);
    if (!Send_Magellan_Waypoint(job, *wp)) {
        Tell(job, " The Magellan did not acknowledge the pilot ID waypoint " + wp->Name +
                      ". It is not in the GPS. ");
        return false;
    }
    // Logged only after the receiver has acknowledged the waypoint, so a refused one leaves no
    // entry.
    Gui_Call([&] {
        Write_Activity_Log(job.state, job.gui, "CREATE_PILOTID", "Magellan");
        Write_Pilot_ID_Log(job.state, job.gui, "Magellan");
    });
    return true;
}

} // namespace

// Splits at commas and stops at "*". Index 0 is an empty placeholder, so the first value has index
// 1: "$PMGNTRK,4130.12,N*" gives an empty string, "4130.12" and "N". Empty fields keep their
// place, and a sentence without a comma gives the placeholder alone.
std::vector<std::string> Sentence_Fields(std::string_view sentence) {
    std::vector<std::string> fields{""};
    const std::size_t comma = sentence.find(',');
    if (comma == std::string_view::npos) return fields;
    std::string_view rest = sentence.substr(comma + 1);
    rest = rest.substr(0, rest.find('*'));
    while (true) {
        const std::size_t next = rest.find(',');
        fields.emplace_back(rest.substr(0, next));
        if (next == std::string_view::npos) break;
        rest.remove_prefix(next + 1);
    }
    return fields;
}

// An escape byte followed by two hex digits stands for one character: with 41 it gives "A". The
// decoded character passes through the same filter as the others, so an escaped quotation mark
// (22) or control code also becomes a blank.
std::string Safe_Receiver_Text(std::string_view text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        auto c = static_cast<unsigned char>(text[i]);
        if (c == 0x1B && i + 2 < text.size() &&
            std::isxdigit(static_cast<unsigned char>(text[i + 1])) &&
            std::isxdigit(static_cast<unsigned char>(text[i + 2]))) {
            c = static_cast<unsigned char>(
                std::stoi(std::string(text.substr(i + 1, 2)), nullptr, 16));
            i += 2;
        }
        out += (c < 0x20 || c == 0x7F || c == '"') ? ' ' : static_cast<char>(c);
    }
    return out;
}

// Only "F" is converted: 1000 feet become 304.8 metres before the conversion to a whole number.
// Other units are taken as metres, and a value that does not fit gives 0.
Long Magellan_Altitude(std::string_view value, std::string_view unit) {
    const double v = Leading_Number(value);
    const double metres = unit == "F" ? v * 0.3048 : v;
    return To_Long(metres).value_or(0);
}

// Turns the fields into a track line, or gives nothing for an unusable fix. The date and segment
// name are carried from call to call, so one decoder must see the fixes of one download in their
// order.
std::optional<Track_Line> Track_Decoder::Decode(const std::vector<std::string>& f) {
    if (f.size() < 8) return std::nullopt;
    const std::string& time = f[7];
    // The digit test must stand first, as it guarantees the six characters that Two reads.
    if (!Digits(time, 6) || Two(time, 0) > 23 || Two(time, 2) > 59 || Two(time, 4) > 59)
        return std::nullopt;
    const std::string date = f.size() > 10 ? f[10] : "";
    if (Digits(date, 6)) {
        const int day = Two(date, 0), month = Two(date, 2);
        const int year = IGC_Full_Year(Two(date, 4));
        // Converting to a day count and back exposes days that do not exist: 31 February 2023
        // comes back as 3 March and the fix is dropped.
        const Date_Parts back = Civil_From_Days(Days_From_Civil(year, month, day));
        if (month < 1 || month > 12 || day < 1 || back.Month != month || back.Day != day)
            return std::nullopt;
        // Seconds from 31 December 1989 to the date, so 1 January 1990 gives 86400.
        const Long offset = static_cast<Long>(
            (Days_From_Civil(year, month, day) - Days_From_Civil(1989, 12, 31)) * 86400);
        // The clock is set only when the date changes. A later fix without a usable date goes on
        // with the last one.
        if (!date_ || *date_ != offset) {
            date_ = offset;
            clock_.Set_Date(offset);
        }
    } else if (!date_) {
        return std::nullopt; // no date yet to put the time on
    }
    Track_Line line;
    line.Lat = Decode_Nmea_Latitude(f[1]) * (f[2] == "S" ? -1 : 1);
    line.Lon = Decode_Nmea_Longitude(f[3]) * (f[4] == "W" ? -1 : 1);
    line.Altitude = static_cast<Single>(Magellan_Altitude(f[5], f[6]));
    // The time of day goes in as seconds: 12:34:56 gives 43200 + 2040 + 56 = 45296.
    line.Fix_Time = clock_.Fix_Time(Two(time, 0) * 3600 + Two(time, 2) * 60 + Two(time, 4));
    const std::string name = f.size() > 9 ? Trim(f[9]) : "";
    // The first accepted fix starts a segment, as does a name that differs from the previous
    // fix's. An unnamed fix starts none but clears the remembered name, so the names A, blank, A
    // give 1, 0, 1.
    line.New_Segment = first_ || (!name.empty() && name != name_) ? 1 : 0;
    name_ = name;
    first_ = false;
    return line;
}

Waypoint_Record Decode_Magellan_Waypoint(const std::vector<std::string>& f) {
    // Missing fields read as empty text, so a short sentence still gives a record and no index
    // runs past the end.
    auto field = [&f](std::size_t i) { return i < f.size() ? f[i] : std::string(); };
    Waypoint_Record wp;
    wp.Position.Lat = Decode_Nmea_Latitude(field(1)) * (field(2) == "S" ? -1 : 1);
    wp.Position.Lon = Decode_Nmea_Longitude(field(3)) * (field(4) == "W" ? -1 : 1);
    wp.Altitude = static_cast<Single>(Magellan_Altitude(field(5), field(6)));
    wp.Name = Fixed(Safe_Receiver_Text(field(7)), 6);
    wp.Comment = Fixed(Safe_Receiver_Text(field(8)), 40);
    return wp;
}

// Ends at "*" because Send_Magellan_Command adds the checksum and line end. The altitude is padded
// to four digits, so 75 metres are sent as 0075.
std::string Magellan_Waypoint_Sentence(const Waypoint_Record& wp) {
    return "$PMGNWPL," + Format_Nmea_Lat(wp.Position.Lat) + Format_Nmea_Lon(wp.Position.Lon) +
           Format_Pattern(wp.Altitude, "0000") + ",M," + Sentence_Text(Fixed(wp.Name, 6)) + "," +
           Sentence_Text(Fixed(wp.Comment, 40)) + "*";
}

Transfer_Outcome Score_A_Track(Magellan_Job& job) {
    std::string work;
    bool task = false;
    // The pilot is cleared before the transfer, so a failed download does not leave the previous
    // pilot selected.
    Gui_Call([&] {
        job.state.Current_Pilot.Pilot_Number = 0;
        job.state.Current_Pilot.Pilot_Name = std::string(20, ' ');
        work = job.state.Work_Directory;
        task = job.state.Task_Loaded == True_Flag;
    });
    job.list.Clear();
    const std::string path = Join(work, "MagellanTrk.csv");
    job.list.Add("Using " + path);
    if (!Start(job)) return Transfer_Outcome::Failed;
    if (!Request(job, "$PMGNCMD,TRACK,2*", "The track was not downloaded. "))
        return Transfer_Outcome::Failed;
    std::string text;
    Long points = 0;
    Track_Decoder decoder;
    const Receive_End end = Receive_Until_End(job, [&](const std::string& s) {
        std::optional<Track_Line> fix;
        // Other sentences and undecodable fixes are listed and left out of the file, but the
        // receive loop still acknowledges them, so the transfer goes on.
        if (s.rfind("$PMGNTRK", 0) == 0) fix = decoder.Decode(Sentence_Fields(s));
        if (!fix) {
            job.list.Add(" not a trackpoint ");
            return;
        }
        Show(job, Format_Long(points) + " " + Format_Double(fix->Lat) + " " +
                      Format_Double(fix->Lon) + " " + Format_Single(fix->Altitude) + " " +
                      Format_General_Date(Seconds_To_Local_Date(fix->Fix_Time, 0)));
        Append_Track_Line(text, *fix);
        ++points;
    });
    if (end == Receive_End::End) job.list.Add(" and end of xfer ");
    // The session is closed before the messages and the file work, so the port is not held while a
    // box waits for the operator.
    job.link.Stop_Magellan_Session();
    if (end != Receive_End::End) {
        Tell(job, Stopped_Text(end, "The track was not filed. "));
        return Transfer_Outcome::Failed;
    }
    // This is the first time the file is touched, so an aborted transfer leaves an earlier one as
    // it was.
    if (!Write_File_Atomic(path, text)) {
        Tell(job, " Problem with trackdata files " + path);
        return Transfer_Outcome::Failed;
    }
    if (task)
        Gui_Call([&] {
            // The store only asks whether there are points; a longer track is
            // filed whole all the same.
            const auto count = static_cast<Integer>(std::min<Long>(points, 32767));
            if (Store_Pilot_Files(job.state, job.gui, "Magellan_DOWNLOAD", path, count, "") &&
                job.gui.exports)
                job.gui.exports->After_Download(path);
        });
    return Transfer_Outcome::Done;
}

Transfer_Outcome Get_Waypoints(Magellan_Job& job) {
    std::string work;
    Gui_Call([&] { work = job.state.Work_Directory; });
    job.list.Clear();
    const std::string path = Join(work, "MagellanWpt.csv");
    job.list.Add("Using " + path);
    if (!Start(job)) return Transfer_Outcome::Failed;
    if (!Request(job, "$PMGNCMD,WAYPOINT*", "The waypoints were not downloaded. "))
        return Transfer_Outcome::Failed;
    std::string text;
    Long count = 0;
    const Receive_End end = Receive_Until_End(job, [&](const std::string& s) {
        job.list.Add(Safe_Receiver_Text(Without_Line_End(s)));
        if (s.rfind("$PMGNWPL", 0) != 0) {
            job.list.Add(" not a waypoint ");
            return;
        }
        const std::vector<std::string> f = Sentence_Fields(s);
        auto field = [&f](std::size_t i) { return i < f.size() ? f[i] : std::string(); };
        job.list.Add(Safe_Receiver_Text(field(1) + " " + field(2) + field(3) + " " + field(4) +
                                        field(5) + " " + field(6)));
        // Decoded from the raw fields, because the name and comment are cleaned inside the
        // decoder; the cleaned text above serves only the list.
        const Waypoint_Record wp = Decode_Magellan_Waypoint(f);
        Show(job, Format_Long(count) + " " + Format_Double(wp.Position.Lat) + " " +
                      Format_Double(wp.Position.Lon) + " " + Format_Single(wp.Altitude) + " " +
                      wp.Name);
        ++count;
        text += Format_Waypoint_Line(wp);
        bool found = false;
        std::string said;
        // The message is built in the same call that may change the pilot, so it is read on the
        // GUI thread and used here as a plain copy. The pilot is set as waypoints arrive, and a
        // later failure of the transfer does not undo it.
        Gui_Call([&] {
            found = Read_Pilot_ID_Waypoint(job.state, job.gui, wp, "Magellan");
            said = "Found Pilot " + Format_Long(job.state.Current_Pilot.Pilot_Number) + " " +
                   job.state.Current_Pilot.Pilot_Name;
        });
        if (found) {
            job.list.Add(said);
            if (job.caption) job.caption(said);
        }
    });
    if (end == Receive_End::End) job.list.Add(" and end of xfer ");
    job.link.Stop_Magellan_Session();
    if (end != Receive_End::End) {
        Tell(job, Stopped_Text(end, "The waypoint file was not written. "));
        return Transfer_Outcome::Failed;
    }
    if (!Write_File_Atomic(path, text)) {
        Tell(job, " Problem with waypoint file " + path);
        return Transfer_Outcome::Failed;
    }
    return Transfer_Outcome::Done;
}

Transfer_Outcome Waypoint_Upload(Magellan_Job& job) {
    std::string turnpoints, comp_id;
    Gui_Call([&] {
        turnpoints = job.state.Turnpoint_File;
        comp_id = Fixed(job.state.Comp_ID, 6);
    });
    job.list.Clear();
    if (!Start(job)) return Transfer_Outcome::Failed;
    // The session is already open here, so each failure from this point on must close it before
    // returning.
    const std::optional<std::vector<std::string>> lines = Read_Lines(turnpoints);
    if (!lines) {
        Tell(job, turnpoints + " not found?");
        job.link.Stop_Magellan_Session();
        return Transfer_Outcome::Failed;
    }
    for (const std::string& line : *lines) {
        if (Trim(line).empty()) continue; // a blank line, such as editors leave at the end
        const std::optional<Waypoint_Record> wp = Parse_Waypoint_Line(line);
        if (!wp) {
            job.link.Stop_Magellan_Session();
            return Transfer_Outcome::Failed;
        }
        const std::string ident = Trim_Right(Read_Record(line).at(0).Text);
        // An entry that looks like a pilot ID is reported and skipped, and the upload goes on with
        // the next line.
        if (const auto box = Pilot_ID_Lookalike_Box(ident, comp_id, turnpoints)) {
            Tell(job, *box);
            continue;
        }
        // Waits for the acknowledgement before the next line is read. A refusal ends the upload,
        // but the waypoints acknowledged before it have already been sent.
        if (!Send_Magellan_Waypoint(job, *wp)) {
            Tell(job, " The Magellan did not acknowledge waypoint " + wp->Name +
                          ". The upload is stopped there. ");
            job.link.Stop_Magellan_Session();
            return Transfer_Outcome::Failed;
        }
        if (job.status)
            job.status(wp->Name + " NS " + Format_Double(wp->Position.Lat) + " " + "EW " +
                       Format_Double(wp->Position.Lon) + " " + " ALTITUDE " +
                       Format_Single(wp->Altitude) + " " + wp->Comment);
        job.list.Add(wp->Name);
    }
    // Starts true so that declining the pilot ID still ends as Done; only a pilot ID waypoint that
    // was made and not acknowledged turns the outcome into Failed.
    bool sent = true;
    if (job.prompter.Message_Box(" Add a Pilot ID Waypoint now?", Buttons::Yes_No, Title) ==
        Answer::Yes)
        sent = Send_Pilot_Id_Waypoint(job);
    job.link.Stop_Magellan_Session();
    return sent ? Transfer_Outcome::Done : Transfer_Outcome::Failed;
}

// Opens a session for this one waypoint and closes it before giving the outcome, which is also
// Done when no waypoint was made.
Transfer_Outcome Pilot_ID_Into_Magellan(Magellan_Job& job) {
    if (!Start(job)) return Transfer_Outcome::Failed;
    const bool sent = Send_Pilot_Id_Waypoint(job);
    job.link.Stop_Magellan_Session();
    return sent ? Transfer_Outcome::Done : Transfer_Outcome::Failed;
}

} // namespace qv::magellan
