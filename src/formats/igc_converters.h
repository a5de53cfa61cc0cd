// The two IGC converters of the main menu, as their windows run them:
// "&IGC>CSV" (IGC2CSV) turns a pilot's IGC file into a track file beside it
// and hands it to the pilot-file store for scoring; "&CSV>IGC" (CSV2IGC)
// writes an IGC file beside a chosen track file. The windows show the list
// and the caption these give.
#pragma once

#include "core/program_state.h"
#include "core/seams.h"
#include "formats/igc_writer.h"

#include <optional>
#include <string>

namespace qv {

// The file beside source with its last four characters (".igc", ".csv")
// replaced by ending.
std::string Beside_With_Ending(const std::string& source, const std::string& ending);

// An open dialog of the converters; nullopt when cancelled, when nothing
// was chosen or when there is no prompter to ask.
std::optional<std::string> Choose_File(const Services& services, const std::string& title,
                                       const std::string& folder, const std::string& filter);

// The open dialog of the IGC-file converters: the competition folder,
// "IGC Files|*.igc". nullopt when cancelled.
std::optional<std::string> Choose_IGC_File(const Program_State& state, const Services& services);
// The open dialog of the track-file converters: the task's pilot-data
// folder, " Choose *TRK.csv | *.csv". nullopt when cancelled.
std::optional<std::string> Choose_Track_File(const Program_State& state, const Services& services);

// What a converter's source must hold: IGC fixes (B records) or the
// program's track lines.
enum class Source_Kind { IGC, Track };

// Why a converter must not write out from source ("" when it may): out is
// the source itself, the source cannot be read, or it holds nothing of the
// converter's kind (an IGC file typed into the track converter's dialog).
std::string Refuse_Source(const std::string& source, const std::string& out, Source_Kind kind);

// Refuse_Source, and when it refuses, the reason in list and in a message
// box titled title; true when the conversion may go on.
bool Accept_Source(const Services& services, Message_List& list, const std::string& source,
                   const std::string& out, Source_Kind kind, const std::string& title);

// A converted track to scoring: the current pilot number becomes 0 and,
// when a task is loaded, the track goes to the pilot-file store, which then
// asks for the pilot. partial ("" for a whole read) says what was not read:
// with a task loaded the operator decides whether the fixes read are
// scored (title is the question's). Longer tracks are filed whole all the
// same; the store only asks whether there are points.
void Track_To_Scoring(Program_State& state, const Services& services, const std::string& source,
                      const std::string& track, Long fixes, const std::string& partial,
                      const std::string& title);

// IGC2CSV's work: the open dialog, the conversion with " processed n" in
// list, and, when a task is loaded, the hand-over to the pilot-file store
// with pilot number 0 so that the store asks for the pilot. A read that
// stopped early is said in the list and the operator decides whether the
// fixes read go to scoring. Gives the window's new caption ("" when no file
// was chosen).
std::string Convert_IGC_File(Program_State& state, const Services& services, Message_List& list);

// CSV2IGC's Convert_a_file: clears list, the open dialog in the task's
// pilot-data folder, "Using " and " Creating " lines, then the IGC file
// with each B record in the list. Gives the caption ("" when cancelled).
std::string Convert_a_file(IGC_Writer& writer, const Program_State& state, const Services& services,
                           Message_List& list);

} // namespace qv
