// The WenLog data logger's operations, one for each button of its window.
// The WenLog speaks the $PMLR family (binary track, identity, erase), the
// Brauniger IGC request "$PBRIGC,*" (its track as IGC text), its own
// "$PWEN" commands (pilot number, time-zone offset) and "$DUMPIT,*".
// Every operation is framed by the $PMLR end of session at 4800 baud, so
// the logger is always left in its command state.
#pragma once

#include "logger_job.h"

#include "core/track_file.h"

#include <atomic>
#include <optional>
#include <string>

namespace qv {

inline constexpr Long Wenlog_Default_Baud = 38400;
inline constexpr int Wenlog_IGC_Baud = 57600;

// The time-zone offsets a WenLog (and the program) can be told.
inline bool Wenlog_Time_Zone_Ok(Long hours) {
    return hours >= -14 && hours <= 14;
}
// text (blanks and line ends around it ignored) as a whole number.
std::optional<Long> Wenlog_Whole_Number(std::string_view text);

// "$PWEN,SETTMZ,+02,*": the offset with its sign and two digits.
std::string Wenlog_Set_Time_Zone_Command(Integer time_zone);
// "$PWEN,SETPNR,00123,*".
std::string Wenlog_Set_Pilot_Command(Integer pilot_number);
// The pilot number of a "$PWEN,GETPNR" reply (characters 14 to 18).
std::optional<Integer> Wenlog_Pilot_Number_Reply(const std::string& reply);

// The IGC file written beside the binary download's track: the fixed A and
// H records, then for each fix an HFDTE line where a segment starts and
// its B record, times in UTC. The file carries no G record.
std::string Wenlog_IGC_Header();
void Append_Wenlog_B_Record(std::string& igc, const Track_Line& fix);
// The whole file for a track file's text.
std::string Wenlog_IGC_From_Track(std::string_view track_text);

std::string Wenlog_Binary_Track_File(const Program_State& state); // WenLog.csv
std::string Wenlog_Binary_IGC_File(const Program_State& state);   // WenLog.igc
std::string Wenlog_Track_File(const Program_State& state);        // wenlog.csv
std::string Wenlog_IGC_File(const Program_State& state);          // wenlog.igc

// The window's debug level (0, 1 or 2), read as the transfer goes: 1 adds
// the length of each frame or dump line, 2 each IGC or dump line's length
// and text. Both downloads start at 0 (the box keeps its text).
using Wenlog_Debug = std::atomic<int>;

// "Get Track" in "MLR or Log_It": the $PMLR binary download.
void Wenlog_Binary_Download(Logger_Job& job, Wenlog_Debug& debug);
// "Get Track" in "IGC": the IGC download. Filed (with a loaded task) only
// when the flight arrived whole; the received IGC file then goes into the
// task's IGC folder. Returns the lines received.
Integer Wenlog_IGC_Download(Logger_Job& job, Wenlog_Debug& debug);
void Wenlog_Get_Time_Zone(Logger_Job& job);
void Wenlog_Store_Time_Zone(Logger_Job& job);
void Wenlog_Query_Pilot_Number(Logger_Job& job);
void Wenlog_Put_Pilot_Number(Logger_Job& job);
void Wenlog_Receive_ID(Logger_Job& job);
void Wenlog_Send_ID(Logger_Job& job);
void Wenlog_Erase_Flash(Logger_Job& job);
void Wenlog_Dump(Logger_Job& job, Wenlog_Debug& debug);

} // namespace qv
