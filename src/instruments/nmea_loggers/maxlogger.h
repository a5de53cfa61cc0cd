// The MaxLogger flight logger's operations, one for each button of its
// window. Commands are plain text "$PMXL,..." and CR LF at 4800 baud
// without checksum; "$PMXL,IGC,d" switches the line to the download's
// speed and sends the logger's flights as IGC text, ending with the G
// record (or an "S" line).
#pragma once

#include "logger_job.h"

#include <atomic>
#include <optional>
#include <string>

namespace qv {

// What lives as long as the window: the per-flight file numbers run on
// from one download to the next (AMXL01.igc, AMXL02.igc, ...).
struct Maxlogger_Session {
    int Flight_Count = 0;
    std::atomic<bool> Debug{false};
};

// The digit of "$PMXL,IGC,d" for a baud: 4800 0, 9600 1, 19200 2, 38400
// 3, 57600 4; nullopt for any other.
std::optional<int> Maxlogger_Baud_Digit(Long baud);

// How long the logger may stay silent before its first line (of a
// download, the status or the erase confirmation), in byte timeouts of
// the link: about twenty seconds.
inline constexpr int Maxlogger_Silent_Waits = 7;
// The most status lines taken: a handful come from a real logger.
inline constexpr int Maxlogger_Status_Line_Limit = 1000;

std::string Maxlogger_IGC_File(const Program_State& state);   // maxlogger.igc
std::string Maxlogger_Track_File(const Program_State& state); // maxlogger.csv
std::string Maxlogger_Debug_File(const Program_State& state); // maxlogger.txt
std::string Maxlogger_Flight_File(const Program_State& state, int flight);

// Switches the logger on; true only when it then answers (its status),
// else the operator is told that no MaxLogger answered.
bool Maxlogger_Activate(Logger_Job& job);
void Maxlogger_Deactivate(Logger_Job& job);
void Maxlogger_Status(Logger_Job& job, Maxlogger_Session& session);
// Says "Track memory erased" only when the logger confirms.
void Maxlogger_Erase_Flash(Logger_Job& job);

struct Maxlogger_Download {
    int Lines = 0;
    Long Fixes = 0;
    bool Complete = false; // the G (or S) line arrived
};
// Get Track: the flights into maxlogger.igc, the per-flight files and the
// track file; with a loaded task and a complete download the track is
// filed and the received IGC file copied into the task's IGC folder. Ends
// with the logger switched off.
Maxlogger_Download Maxlogger_Get_Track(Logger_Job& job, Maxlogger_Session& session);

} // namespace qv
