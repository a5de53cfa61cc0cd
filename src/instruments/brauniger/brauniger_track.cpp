/*
 * Takes a flight off the serial port line by line and lets it replace the IGC file only when its G
 * record was seen. Receive_IGC_Lines cuts the bytes into lines for a callback; in
 * Download_IGC_Flight that callback writes them to an Igc_Temp_File and then reports them to the
 * window. The receipt's G_Seen, not its End, decides between Commit and Discard. Open_Igc_Port
 * does the port set-up on a bare port, and Hand_On_Track files the finished track and IGC file.
 */
#include "brauniger_track.h"

#include "core/date_time.h"
#include "core/files.h"
#include "core/paths.h"
#include "core/pilot_files.h"
#include "core/time_base.h"
#include "formats/igc_records.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

namespace qv::brauniger {

namespace {

// The closing G record: "G" and its security code. A receiver's NMEA
// sentence whose "$" was lost (input discarded in the middle of it, a GPS
// on the instrument's port) also starts with G, but it has fields and a
// checksum, which no G record has: taken for the G record, it would end
// the download as a whole flight.
bool Is_G_Line(std::string_view line) {
    // "G3F2A9" passes; "GPRMC,1200*5A" does not, because of its comma and star.
    return !line.empty() && line[0] == 'G' && line.find_first_of(",*") == std::string_view::npos;
}

} // namespace

Igc_Receipt Receive_IGC_Lines(Comm_Port& port, Clock& clock, const Igc_Receive_Options& options,
                              const std::function<bool(std::string_view line)>& on_line) {
    Igc_Receipt r;
    std::string line;
    line.reserve(Igc_Line_Max + 1);
    bool any = false;
    int64_t last = clock.Monotonic_Ms();
    while (true) {
        if (options.Stop && options.Stop->load()) {
            r.End = Igc_End::Stopped;
            return r;
        }
        if (!port.Is_Open()) {
            r.End = Igc_End::Port_Closed;
            return r;
        }
        const int waiting = port.In_Buffer_Count();
        const std::string bytes = waiting > 0 ? port.Read(waiting) : std::string();
        if (bytes.empty()) {
            const int64_t limit = !line.empty() ? options.Byte_Gap_Ms
                                  : any         ? options.Idle_Ms
                                                : options.First_Byte_Ms;
            // The instrument sends its G line last: when its end does not
            // come, the flight has come all the same.
            const bool g_pending = options.G_Line_Gap_Ms >= 0 && Is_G_Line(line);
            // A pending G line can only shorten the wait. With last at 20000, a limit of 10000 and
            // a G gap of 500, the silence ends at 20500; at 20300 left is 200.
            const int64_t left = last +
                                 (g_pending ? std::min(limit, options.G_Line_Gap_Ms) : limit) -
                                 clock.Monotonic_Ms();
            if (left <= 0) {
                // The order of the tests matters: a partial G line must count as the G record
                // before it can count as stalled. Another partial line after an earlier G line
                // ends as Line_Stalled, yet G_Seen stays true and the receipt is complete.
                r.G_Seen = r.G_Seen || g_pending;
                r.End = g_pending       ? Igc_End::G_Record
                        : !line.empty() ? Igc_End::Line_Stalled
                        : r.G_Seen      ? Igc_End::G_Record
                        : any           ? Igc_End::Cut_Off
                                        : Igc_End::No_Reply;
                return r;
            }
            // Short waits bring the loop back to the stop and port tests: with 9950 ms left and
            // the default Poll_Ms it waits 100, with 40 left it waits 40.
            port.Wait_For_Input(static_cast<int>(std::min<int64_t>(left, options.Poll_Ms)));
            continue;
        }
        any = true;
        last = clock.Monotonic_Ms();
        r.Bytes += static_cast<int64_t>(bytes.size());
        if (r.Bytes > options.Max_Bytes) {
            r.End = Igc_End::Too_Much;
            return r;
        }
        for (const char c : bytes) {
            if (c == '\r' || c == 17 || c == 19) continue;
            if (c != '\n') {
                // Tested before the append: a line of 1023 characters is still accepted, and a
                // 1024th ends the download.
                if (static_cast<int>(line.size()) >= Igc_Line_Max) {
                    r.End = Igc_End::Line_Too_Long;
                    return r;
                }
                line += c;
                continue;
            }
            // The view points into line, which is cleared below, so the callback must copy what it
            // keeps. A refused line is not counted.
            if (!on_line(line)) {
                r.End = Igc_End::Write_Failed;
                return r;
            }
            ++r.Lines;
            const char kind = line.empty() ? '\0' : line[0];
            const bool g_record = Is_G_Line(line);
            line.clear();
            if (kind == 'B') ++r.B_Records;
            if (g_record) {
                r.G_Seen = true;
                if (options.Stop_At_G) {
                    r.End = Igc_End::G_Record;
                    return r;
                }
            }
        }
    }
}

std::string Igc_Receipt_Text(const Igc_Receipt& r) {
    // A G record makes the download whole even when a stop, a stall or a closed port ended it, so
    // this test comes before End is looked at.
    if (r.Complete()) return "";
    std::string why;
    switch (r.End) {
    case Igc_End::No_Reply:
        return " No reply from the instrument: select a flight on it and try again";
    case Igc_End::Stopped:
        why = "it was stopped";
        break;
    case Igc_End::Cut_Off:
    case Igc_End::G_Record:
        why = "the instrument stopped sending";
        break;
    case Igc_End::Line_Stalled:
        why = "a line stopped without its end";
        break;
    case Igc_End::Line_Too_Long:
        why = "exceeding IGC RECORD limit";
        break;
    case Igc_End::Too_Much:
        why = "more than " + std::to_string(Igc_Max_Bytes / (1024 * 1024)) +
              " MiB, more than any flight: is another device on the port?";
        break;
    case Igc_End::Port_Closed:
        why = "the port closed";
        break;
    case Igc_End::Write_Failed:
        why = "the IGC file could not be written";
        break;
    }
    return " Incomplete download (" + why + "): " + std::to_string(r.B_Records) +
           " B records received, no G record. The flight is not scored.";
}

// temp_ is built from the member target_, because the parameter has been moved from by then. This
// relies on target_ being declared before temp_, as members are initialised in declaration order.
// "a.igc" gives "a.igc.part" in the same folder, so Commit needs only a rename.
Igc_Temp_File::Igc_Temp_File(std::string target)
    : target_(std::move(target)), temp_(target_ + ".part") {}

Igc_Temp_File::~Igc_Temp_File() {
    Close();
}

bool Igc_Temp_File::Open() {
    Close();
    failed_ = false;
    // Binary mode keeps the CR LF of Write_Line as written; a text stream on Windows would put
    // another CR before the LF. Opening also empties a .part file left from before.
    file_ = std::fopen(temp_.c_str(), "wb");
    return file_ != nullptr;
}

bool Igc_Temp_File::Write_Line(std::string_view line) {
    if (!file_) return false;
    // failed_ is reset only by Open, so one short write makes the later lines and the Commit fail
    // too.
    if (std::fwrite(line.data(), 1, line.size(), file_) != line.size() ||
        std::fwrite("\r\n", 1, 2, file_) != 2)
        failed_ = true;
    return !failed_;
}

void Igc_Temp_File::Close() {
    if (!file_) return;
    // Buffered text may reach the disk only here, so a full disk can first show as a failed
    // fclose. Commit therefore closes before it tests failed_.
    if (std::fclose(file_) != 0) failed_ = true;
    file_ = nullptr;
}

bool Igc_Temp_File::Commit() {
    Close();
    if (failed_) return false;
    std::error_code ec;
    std::filesystem::rename(temp_, target_, ec);
    return !ec;
}

void Igc_Temp_File::Discard() {
    Close();
    std::error_code ec;
    std::filesystem::remove(temp_, ec);
}

namespace {

// What the polled download lists of a line: the G record's end, and the
// flight date of an HFDTE record.
void List_Igc_Line(Brauniger_Link& link, std::string_view line) {
    if (line.empty()) return;
    if (Is_G_Line(line)) {
        link.List("Done ");
        link.Label(" G done");
    }
    Long offset = 0;
    if (line[0] == 'H' && Parse_IGC_HFDTE(line, offset) == IGC_Date_Line::Date)
        link.List(" Flight date is " + Format_General_Date(Seconds_To_Local_Date(offset, 0)));
}

} // namespace

Igc_Download Download_IGC_Flight(Brauniger_Link& link, const std::string& igc_path,
                                 bool stop_at_g) {
    Igc_Download d;
    Igc_Temp_File file(igc_path);
    // Opened before the port is touched, so a path that can not be written costs no exchange with
    // the instrument.
    if (!file.Open()) {
        link.List(" Can not write " + igc_path);
        d.Receipt.End = Igc_End::Write_Failed;
        return d;
    }
    link.Close_Brauniger_Port();
    link.Wait_One_Second();
    // Opening for receiving discards old input, so it must come before the request; done later, it
    // could throw away the beginning of the reply.
    d.Port_Ok = link.Open_Brauniger_Receive_Port();
    if (d.Port_Ok && link.Send_Request(Igc_Request)) {
        Igc_Receive_Options options;
        // Eleven polls, each followed by the pause, for every byte; at least
        // a second whatever the delay setting.
        const auto patience =
            static_cast<int64_t>(std::max(1000.0, 11 * 1000.0 * link.Pause_Seconds));
        // A pause of 1 second gives 11000 ms for all three limits, 3 seconds give 33000, and 0
        // gives the floor of 1000.
        options.First_Byte_Ms = options.Byte_Gap_Ms = options.Idle_Ms = patience;
        options.Stop_At_G = stop_at_g;
        options.G_Line_Gap_Ms = Igc_G_Line_Gap_Ms;
        options.Stop = link.Stop;
        d.Receipt = Receive_IGC_Lines(link.Port(), *link.Services().clock, options,
                                      [&](std::string_view line) {
                                          // Written first: a line the file refused is not listed,
                                          // and the download ends as Write_Failed.
                                          if (!file.Write_Line(line)) return false;
                                          List_Igc_Line(link, line);
                                          return true;
                                      });
    } else {
        d.Receipt.End = Igc_End::Port_Closed;
    }
    if (d.Receipt.Lines <= 0) {
        link.List(" Switch COMPEO to Menu / Flightmemory ");
        link.List(" and select a flight ");
    }
    link.Close_Brauniger_Port();
    link.Label(" received " + std::to_string(d.Receipt.Lines));
    if (d.Receipt.Complete())
        d.Written = file.Commit();
    else
        file.Discard();
    return d;
}

std::optional<std::string> Open_Igc_Port(Comm_Port& port, int number, const std::string& device,
                                         int buffer_size) {
    // A returned text is the reason of a failure; an empty optional means the port is open.
    if (!port.Set_Comm_Port(number, device)) return std::string("no such port");
    port.Set_Settings("57600,N,8,1");
    port.Set_Handshaking(Handshaking::XOn_XOff);
    port.Set_In_Buffer_Size(buffer_size);
    port.Set_Input_Len(0);
    port.Set_Input_Mode(Input_Mode::Binary);
    std::optional<std::string> failed = port.Open();
    if (failed) {
        port.Close();
        return failed;
    }
    port.Discard_Input();
    return std::nullopt;
}

void Hand_On_Track(Program_State& state, const Services& services, const std::string& source,
                   const std::string& track_path, Long fixes, const std::string& igc_path,
                   bool long_name) {
    // The count is clipped before it is narrowed to Integer: 40000 fixes are passed on as 32767.
    if (state.Task_Loaded)
        Store_Pilot_Files(state, services, source, track_path,
                          static_cast<Integer>(std::min<Long>(fixes, 32767)), "");
    // With long_name set and copied false, pilot 7 still gets the dated copy, pilot 0 does not.
    const bool copied = Copy_IGC_To_Task(state, igc_path);
    // The dated name of an unidentified pilot (number 0) is that of every
    // other one: where the task copy was kept from replacing another
    // unknown pilot's file, the dated copy is kept from it too.
    if (long_name && (copied || state.Current_Pilot.Pilot_Number != 0))
        Copy_IGC_Long_Name(state, igc_path);
}

} // namespace qv::brauniger
