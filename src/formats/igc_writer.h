// Writing a track file as an IGC flight file: A and H records, the task
// declaration (C records) when a task is loaded, one B record per fix and
// the G record, each line ended by CR LF.
//
// B times and the HFDTE date are UTC, as the format prescribes, so every
// IGC reader (QV's own included) shows the flight at its times; the HFTZN
// line still names the competition's time zone.
#pragma once

#include "core/program_state.h"
#include "core/seams.h"

#include <string>
#include <string_view>

namespace qv {

struct IGC_Write_Result {
    bool Complete = true; // false: the file has no G record
    Long Fixes = 0;
    Long Stop_Line = 0; // the track line that stopped the writing (1-based)
    std::string Reason;
};

// The writer and its running byte sums; one object writes one file at a
// time. Reads the task, the time zone and the current pilot's name from the
// state as they stand; the clock gives the date of writing.
class IGC_Writer {
  public:
    IGC_Writer(const Program_State& state, Clock& clock) : state_(state), clock_(clock) {}

    // Writes the IGC file for the track file (an existing file is
    // replaced). With a list, each B record is also added to it. A track
    // line that is not a track line ends the file there, without G record;
    // a missing track file gives an empty IGC file.
    IGC_Write_Result CSVtoIGC(const std::string& track_path, const std::string& igc_path,
                              Message_List* list);
    // The same from track file text to IGC text (appended to out).
    IGC_Write_Result Write_IGC_Text(std::string_view track_text, std::string& out,
                                    Message_List* list);

    // The line to print next, and the sums of the G record.
    std::string IGC_Line;
    Long Line_Sum = 0;
    Long Running_Sum = 0;

    // Prints IGC_Line and adds its bytes to the sums.
    void Print_Summed_Line();
    // The A record and the two fixed H records.
    void Write_IGC_Header();
    // The C records of the loaded task.
    void Write_IGC_Declaration();

  private:
    void Print_Line(); // without summing
    const Program_State& state_;
    Clock& clock_;
    std::string* out_ = nullptr;
};

} // namespace qv
