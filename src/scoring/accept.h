// Accept: the score shown in the scoring window becomes records on disk.
// What the scoring window's "Accept this Score ?" button and the batch runs
// with Auto Score do, in this order:
//   1. a pilot named in the problem log is refused: a message, nothing is
//      written, and the display is cleared (step 7);
//   2. with USE_RACE "Y": for an open-distance task ("O", "A", "F", "H") the
//      RACE hand-off and then XC_Score.csv, for any other task GOAL_Score.csv
//      and then the hand-off;
//   3. Pinfile.csv; 4. Pinfile.gd; 5. the OziExplorer pin (the reference
//      point for "G", the furthest point otherwise);
//   6. the scoring window's caption names the pilot just accepted;
//   7. the task map is closed and the result display cleared.
//
// A write that fails is reported (a message and a line in lstTask) and ends
// Accept there: the score stays on screen and Accept can be pressed again.
// The next Accept of the same score goes on from the step that failed; the
// steps already done are not repeated, so RACE gets the pilot once and no
// file gets a record twice.
#pragma once

#include "core/program_state.h"
#include "core/seams.h"
#include "result_hooks.h"
#include "scan_context.h"

#include <optional>
#include <string>

namespace qv {

// What Accept reaches besides the state; a null link is not there (no RACE
// interface, no OziExplorer export, no window or task map to change).
struct Accept_Links {
    Race_Hand_Off* race = nullptr;
    Ozi_Pin_File* ozi = nullptr;
    Score_Window* window = nullptr;
    Track_Drawing* map = nullptr;
};

// The writing steps of an Accept that has not yet gone through, kept by the
// scoring window from one press of Accept to the next. It belongs to one
// score: another pilot or a changed score starts afresh.
struct Accept_Progress {
    std::optional<Pilot_State> Score; // the score being accepted
    bool Result_Written = false;      // XC_Score.csv or GOAL_Score.csv
    bool Race_Sent = false;
    bool Special_Score_Noted = false;
    bool Pinfile_CSV_Written = false;
    bool Pinfile_GD_Written = false;
};

enum class Accept_End {
    Accepted,      // every step done
    Problem_Pilot, // refused: the pilot is in the problem log
    Not_Written,   // a step failed and was reported; the score stays
};

Accept_End Accept_Score(Program_State& state, Services& services, const Accept_Links& links,
                        Accept_Progress& progress);

// " Last Pilot scored was " and the pilot number, then " goal " and the goal
// date-time, or two blanks and the distance "#00.000".
std::string Accepted_Caption(const Pilot_State& pilot);

// The message for a pilot in the problem log (Problem_Text set).
std::string Problem_Pilot_Message(const Program_State& state);

} // namespace qv
