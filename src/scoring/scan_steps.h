// The steps every track scan shares (goal task, open and free distance):
// the closest approach to the row chased, the operator's choice of track
// segments, the back-at-take-off question, the cut-off and stop-flying
// prompts, and drawing the track on the task map.
#pragma once

#include "scan_context.h"
#include "track_reader.h"

#include <string>

namespace qv {

// The start every scan shares once its task map has its caption: the
// analysis list and lstTask are cleared, the track file directory/file_name
// is read, the fixes are made neutral (nothing of the last track read
// stays), Segment_Colour is black, Fix_Count 0, the score is reset and the
// snapshot taken, and the map is shown. False, with the score reset and the
// map not shown, when the file cannot be read.
bool Begin_Track_Scan(Scan_Context& ctx, Track_Reader& reader, const std::string& directory,
                      const std::string& file_name);

// The closest approach of the current fix to task row target_row, never
// nearer than the row's radius; kept (strictly closer only) in entry
// current_row of Closest_Distance / Closest_Fix and in entry target_row,
// and in Closest_To_Target. While a start is chased, target_row is the row
// after it. A scan passes its memo to spare the trigonometry.
void Update_Closest_Approach(Program_State& state, Integer current_row, Integer target_row,
                             Distance_Memo* memo = nullptr);

enum class Segment_Choice {
    Carry_On,     // go on with this fix
    Start_Afresh, // the first segment was refused: its score is dropped
                  // (the score is reset); the caller restarts its chase from
                  // the first row
    Stop,         // a later segment was refused: the score is that of the last
                  // accepted segment (Special_Score); the scan stops
};

// MULTI_TRACK "N": at the first fix of each segment after the first (and
// once more at the end of the track, with vars.Segment_Flag set to 1) asks
// "Use this track ?" about the segment that has just ended. Yes keeps it
// (First_Track, Last_Track, the landing at its last fix); No drops it.
Segment_Choice Choose_Track(Scan_Context& ctx);

// MULTI_TRACK not "N": at the first fix of a segment, a pilot back in the
// take-off area after taking the start is reported as a possible problem
// (Yes opens the problem-log window "AddaProblem"). The scan goes on.
void Check_Back_At_Takeoff(Scan_Context& ctx);

// A fix after the cut-off time: with AUTO_SCORE "N" the operator decides
// (Yes stops), otherwise it stops at once. True = stop the scan here.
bool Check_Cut_Off(Scan_Context& ctx);
// A fix after the stop-flying time: the operator carries on (Yes), scores up
// to here (No) or gives a zero score (Cancel). True = stop the scan here.
bool Check_Stop_Flying(Scan_Context& ctx);

// The segment from Previous_Fix to Current_Fix in Segment_Colour.
void Draw_Track_Segment(Scan_Context& ctx);

// Puts the landing at the current fix (point, degrees and minutes, time
// and local date).
void Land_At_Current_Fix(Program_State& state);

// Reads the next track line into Current_Fix and the segment flag; the
// first fix of a scan is its own previous fix. Only a line that is no track
// line is corrupt: latitude or longitude 0 is a real place (the equator,
// the Greenwich meridian). For such a line it shows
// " Track data file corrupted ? " and gives false. Call while !At_End().
bool Read_Next_Fix(Scan_Context& ctx, Track_Reader& reader);

} // namespace qv
