// The flight selected on a Compeo, Competino or Galileo, sent as the
// instrument's own IGC text in answer to "$PBRIGC,*". One receiver serves
// the event-driven download windows and the Galileo's polled downloads:
// bytes are gathered into lines (CR, XON and XOFF dropped, LF ends a line),
// every line goes to the caller, and each wait is bounded so a silent or
// stalled instrument ends the download with a reason, never a hang.
//
// The lines are written to a temporary file beside the IGC file; only a
// download that arrived whole (its G record came) replaces the IGC file.
#pragma once

#include "core/program_state.h"
#include "core/seams.h"
#include "core/types.h"
#include "instruments/brauniger/brauniger_link.h"
#include "instruments/serial/comm_port.h"

#include <atomic>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>
#include <string_view>

namespace qv::brauniger {

// The IGC request: "$PBRIGC,*21" CR LF on the wire.
constexpr std::string_view Igc_Request = "$PBRIGC,*";

// The longest line kept: an IGC line is far shorter; more without a line
// end is no IGC text.
constexpr int Igc_Line_Max = 1023;

// The most a flight can be: a Compeo's longest flight at one fix a second
// (15 hours, 54,000 B records of some 50 bytes) is under 3 MB. More than
// this is no flight (a GPS receiver on the port, a line that never stops)
// and ends the download: at 57600 baud it is some 25 minutes of wire time.
constexpr int64_t Igc_Max_Bytes = 8 * 1024 * 1024;
// How long the polled downloads wait for the end of a G line before they
// take the flight as ended: the line's bytes follow one another closely.
constexpr int64_t Igc_G_Line_Gap_Ms = 500;

struct Igc_Receive_Options {
    int64_t First_Byte_Ms = 30000; // from the request to the first byte
    int64_t Byte_Gap_Ms = 10000;   // between two bytes of one line
    int64_t Idle_Ms = 10000;       // between lines: silence ends the download
    bool Stop_At_G = false;        // end at the first G line
    // A G line whose bytes stop before its line end ends the flight after
    // this silence, the partial line neither written nor counted (the
    // polled downloads); -1: it is a line cut short like any other.
    int64_t G_Line_Gap_Ms = -1;
    int64_t Max_Bytes = Igc_Max_Bytes;
    int Poll_Ms = 100; // how often a stop is looked for
    const std::atomic<bool>* Stop = nullptr;
};

enum class Igc_End {
    G_Record,      // the G line came (and, unless it stops there, silence)
    Stopped,       // the operator ended it
    No_Reply,      // nothing at all came
    Cut_Off,       // lines came, then silence, without a G line
    Line_Stalled,  // a line stopped without its line end
    Line_Too_Long, // more than Igc_Line_Max characters without a line end
    Too_Much,      // more bytes than any flight (Max_Bytes)
    Port_Closed,
    Write_Failed, // the caller refused a line
};

struct Igc_Receipt {
    Igc_End End = Igc_End::No_Reply;
    Long Lines = 0;
    Long B_Records = 0;
    int64_t Bytes = 0; // received
    bool G_Seen = false;
    // A download that can be scored as a whole flight.
    bool Complete() const { return G_Seen; }
};

// Reads lines until the G line (Stop_At_G), silence, a stall, a stop, the
// bound or a fault. on_line gets each line without its end and returns false when it
// could not keep it.
Igc_Receipt Receive_IGC_Lines(Comm_Port& port, Clock& clock, const Igc_Receive_Options& options,
                              const std::function<bool(std::string_view line)>& on_line);

// What the operator is told of a download that is not a whole flight; ""
// for a complete one.
std::string Igc_Receipt_Text(const Igc_Receipt& receipt);

// The IGC text written line by line (CR LF) to a temporary file, put in
// place of the target only by Commit.
class Igc_Temp_File {
  public:
    explicit Igc_Temp_File(std::string target);
    ~Igc_Temp_File();
    Igc_Temp_File(const Igc_Temp_File&) = delete;
    Igc_Temp_File& operator=(const Igc_Temp_File&) = delete;

    bool Open();
    bool Write_Line(std::string_view line);
    void Close();
    // Closes and renames the temporary file over the target.
    bool Commit();
    // Closes and removes the temporary file; the target stays as it was.
    void Discard();
    const std::string& Temp_Path() const { return temp_; }

  private:
    std::string target_;
    std::string temp_;
    std::FILE* file_ = nullptr;
    bool failed_ = false;
};

// The polled download of the Galileo window: the port closed, a pause, the
// port opened for the reply and the request sent; then the lines are read
// with a patience of 11 pauses for each byte, into the IGC file, which is
// replaced only when the flight came whole. stop_at_g ends it at the first
// G line; otherwise it ends when the instrument falls silent. A G line whose
// line end never comes ends the flight without it. The link's Stop ends it
// too.
struct Igc_Download {
    bool Port_Ok = false;
    Igc_Receipt Receipt;
    bool Written = false; // the IGC file now holds this flight
};
Igc_Download Download_IGC_Flight(Brauniger_Link& link, const std::string& igc_path, bool stop_at_g);

// Opens the port for the IGC reply: 57600 8N1 XON/XOFF, the given buffer.
// The port's own reason when it does not open.
std::optional<std::string> Open_Igc_Port(Comm_Port& port, int number, const std::string& device,
                                         int buffer_size);

// The end of every Brauniger track download: while a task is loaded the
// track goes to the pilot-file store, then, task or not, the IGC file is
// copied into the task's IGC folder and (long_name) archived under its
// dated name.
void Hand_On_Track(Program_State& state, const Services& services, const std::string& source,
                   const std::string& track_path, Long fixes, const std::string& igc_path,
                   bool long_name);

} // namespace qv::brauniger
