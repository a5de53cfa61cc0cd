// The pilot-file store: every downloaded or converted track is filed under
// its pilot in the task's PILOTDATA folder, the event goes into the
// competition's activity log qvlog.csv, and the scoring window opens.
#pragma once

#include "program_state.h"
#include "seams.h"

#include <optional>
#include <string>
#include <string_view>

namespace qv {

// Files a track (and its waypoints) under the pilot: settles the pilot
// number (asking the operator where needed), copies the temporary files to
// PILOTDATA\nnnnnTRK.csv and nnnnnWPT.csv (new, overwritten or appended),
// logs "RENAME_FILE" whatever the outcome, and opens scoring when the track
// was stored and a task is loaded. waypoint_file is empty when there is none.
// True when the track was stored under the pilot (what the exports after a
// download wait for).
bool Store_Pilot_Files(Program_State& state, const Services& services, const std::string& source,
                       const std::string& track_file, Integer track_points,
                       const std::string& waypoint_file);

// Clears lstTask and shows the scoring window: "HandTowScore" in a hand-tow
// competition, "Cylinder" otherwise.
void Show_Scoring_Window(const Program_State& state, const Services& services);

// Appends one record (tag, now, current pilot number and name, source,
// computer name) to the competition directory's qvlog.csv with one write.
// Failures are passed over.
void Write_Activity_Log(const Program_State& state, const Services& services, std::string_view tag,
                        std::string_view source);

// The name the operator typed when a track was filed under the pilot's
// typed number: the name of the last "NO_PILOTNUMBER" record for the
// number in qvlog.csv; "" when there is none.
std::string Filed_Pilot_Name(const Program_State& state, Integer number);

// The pilot's name as the competition knows it: from the pilot ID log
// (Lookup_Pilot_Name), else the name typed when his track was filed.
std::string Known_Pilot_Name(const Program_State& state, Integer number);

// Copies an IGC file received from an instrument into the task's "IGC"
// folder as <pilot>TASK<task>.IGC. A pilot number of 0 means nobody was
// identified: then a different file already there (another unknown
// pilot's) is kept and false returned. A missing folder is not made;
// failures are passed over (false).
bool Copy_IGC_To_Task(const Program_State& state, const std::string& igc_path);

// Copies an IGC file to the task's IGC folder as
// yyyy-mm-dd-<Comp_ID>-TASK<n>-<pilot>.IGC. Failures are passed over.
void Copy_IGC_Long_Name(const Program_State& state, const std::string& igc_path);

// True when the path names a file that can be opened for reading; the
// name is matched without regard to letter case. Only tests: the file is
// left exactly as it was.
bool File_Exists(const std::string& path);

// How often one operation asks for a pilot number before it gives up: an
// operator (or a script) who keeps answering 0 or no number at all must not
// hold the program in the question for ever.
constexpr int Max_Pilot_Number_Asks = 10;

// Asks for a pilot number with an input box that offers "0". The answer's
// leading number, rounded half to even, is the number; 0 (or an answer that
// is no number) asks again while asks_left lasts (each question uses one),
// after saying that the answer is no pilot number.
// nullopt when the operator cancels or answers empty, when the number lies
// outside 1..32767, or when the questions are used up; refused (when given)
// is set for the last two, where the operator did not choose to quit.
std::optional<Integer> Ask_Pilot_Number(Prompter& prompter, const std::string& prompt,
                                        const std::string& title, int& asks_left,
                                        bool* refused = nullptr);
std::string Not_A_Pilot_Number_Message(const std::string& answer);
// What Store_Pilot_Files says when no usable pilot number was given: the
// track was not filed, and where the downloaded track file still is.
std::string Track_Not_Filed_Message(const std::string& track_file);

// The five-digit form of a pilot number used in file names and comments.
std::string Five_Digit_Number(Integer number);

} // namespace qv
