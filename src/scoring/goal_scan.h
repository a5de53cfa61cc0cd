// The goal-task track scan: reads one pilot's track file fix by fix against
// the loaded goal task and leaves in state.Current_Pilot what the result
// walk needs: the rows reached and when, the closest approach to the row
// chased, start, end-of-speed-section and goal times, the landing, the
// altitude and climb extremes and the leading bookkeeping.
//
// Rows are chased strictly in task order: only the row chased is tested,
// and the next row takes its place as soon as it is reached. The scan draws
// the track on the task map, writes its reasoning into the analysis list
// and asks the operator (cut-off, stop flying, segments) through the
// prompter.
#pragma once

#include "scan_context.h"

#include <string>

namespace qv {

// Why a scan ended.
enum class Scan_End {
    Track_End,       // the last fix was read
    In_Goal,         // the pilot reached goal
    Landed,          // a landing was detected (or the goal counted as landing)
    Corrupt_Data,    // a line that is no track line (" Track data file corrupted ? ")
    Segment_Refused, // a later segment was refused: the score of the last accepted one
    Cut_Off,         // stopped at the cut-off time
    Stop_Flying,     // stopped at the stop-flying time
    Past_Last_Row,   // every row was reached (" current_pt limit exceeded ")
    Unreadable,      // the track file could not be read; the score is the reset one
};

// " TASK n RACE_Task_ID n Pilot n <name of 20>": the task map's caption
// during a goal-task scan.
std::string Goal_Scan_Caption(const Program_State& state);

// Starts the chase at the take-off row, with the crossing axis pointing from
// row 1 back to row 0 (a zero axis for a task of one row).
void Start_Goal_Chase(Scan_Context& ctx);

// Scans directory/file_name. ctx.vars is set up by the scan itself. After
// the scan the landing is the goal or landing fix, or, for a pilot neither
// landed nor in goal, the last fix read (the end of the last accepted
// segment when a later one was refused).
Scan_End Scan_Goal_Track(Scan_Context& ctx, const std::string& directory,
                         const std::string& file_name);

} // namespace qv
