// Hand-tow record attempts: a speed run timed between a start line through
// the take-off (task row 0) and a finish line through the goal (task row 1),
// to a fraction of a second, or an open distance measured normal to the
// start line; each attempt appended to its log in the competition folder
// (speedlog.csv, distancelog.csv). Also the picture of the hand-tow track
// view: the two lines, the axis, the grid and the pilot's track, with the
// finish line stored as the task's goal line.
//
// The scans run on Current_Fix, Previous_Fix and Current_Pilot as the
// other scans do and put the segments they scan, coloured by their state,
// into a sketch in the track view's local kilometres.
#pragma once

#include "core/program_state.h"
#include "core/seams.h"
#include "view_picture.h"

#include <optional>
#include <string>

namespace qv {

inline constexpr const char* Hand_Tow_Score_Title = "Hand Tow Score";
inline constexpr const char* Hand_Tow_Track_Title = "Hand Tow Track Display";
inline constexpr const char* Speed_Log_Name = "speedlog.csv";
inline constexpr const char* Distance_Log_Name = "distancelog.csv";
inline constexpr const char* No_Pilotdata_Message = "No PILOTDATA Directory found";
inline constexpr const char* Not_Hand_Tow_Message = " Not a Hand Tow task score ";
inline constexpr const char* No_Task_Message = "No Task has been loaded to analyze a pilot track";
inline constexpr const char* Select_Track_Message = " Please Select a Pilot Track ";
inline constexpr const char* Corrupted_Message = " Track data file corrupted ? ";
inline constexpr const char* Another_Track_Question = " found another track. Carry on? ";
// A selected track file whose name gives no pilot number.
inline std::string No_Pilot_Number_Message(const std::string& file_name) {
    return " " + file_name + " does not begin with a pilot number: it is not scored ";
}
// What a log holds in place of a result the attempt did not reach.
inline constexpr const char* Not_Started_Text = "not started";
inline constexpr const char* Not_Finished_Text = "not finished";

// The window's numbers of one scan. Every scan starts from these values,
// so nothing of the pilot scored before reaches the next.
struct Hand_Tow_Run {
    Task_Point Takeoff_Row, Goal_Row;
    Long Fix_Count = 0;
    double Open_Distance = -999999.0;
    double Furthest_From_Start = -99999.0;
    Long Start_Reference_Time = 0;
    double Start_Offset = 0.0;
    double Finish_Offset = 0.0;
    double Run_Time = 0.0;
    bool Started = false;
    bool Finished = false;
    // The scan ended at a fix with latitude or longitude 0.
    bool Corrupted = false;
    // The track file could not be read, or a line of it was no track line
    // (its 1-based number in Bad_Line).
    std::optional<std::string> Read_Failure;
    Long Bad_Line = 0;
};

// Pilot_Number := the file name without its last seven characters.
void Set_Pilot_From_Track_Name(Program_State& state, const std::string& file_name);
// Zoom_Box := the square whose view shows the start and finish lines end
// to end and the current pilot's track, with a margin (Projection_Centre
// set to its middle).
void Set_Hand_Tow_View(Program_State& state);

// The seconds from a crossing of the line through L to the current fix C,
// with fraction, from the previous fix P: the part of the segment past the
// line times its duration. The part is kept within the segment (0 to 1).
double Crossing_Fraction_Seconds(const Program_State& state, const Task_Point& line);

// The two scans of folder/file_name. Questions and the corrupted-track
// message go to the prompter, the narrative to analist, the scanned
// segments (yellow before the start, green after) to drawn.
Hand_Tow_Run Scan_Speed_Run(Program_State& state, Prompter& prompter, Message_List& analist,
                            const std::string& folder, const std::string& file_name,
                            View_Sketch& drawn);
Hand_Tow_Run Scan_Open_Distance(Program_State& state, Prompter& prompter, Message_List& analist,
                                const std::string& folder, const std::string& file_name,
                                View_Sketch& drawn);

// The cyan lines from the take-off and from the start line to the
// furthest point.
void Draw_Open_Distance_Lines(Program_State& state, View_Sketch& drawn);

// The log records: "SPEED" or "DISTANCE", the date and time of writing,
// the pilot's number and name (20) and the result, or Not_Started_Text /
// Not_Finished_Text for an attempt without one. The record line itself.
std::string Speed_Run_Record(const Program_State& state, Date_Time now, const Hand_Tow_Run& run);
std::string Distance_Run_Record(const Program_State& state, Date_Time now, const Hand_Tow_Run& run);
// Appends the record to its log; the log's path when it could not be
// written.
std::optional<std::string> Log_Speed_Run(const Program_State& state, Date_Time now,
                                         const Hand_Tow_Run& run);
std::optional<std::string> Log_Distance_Run(const Program_State& state, Date_Time now,
                                            const Hand_Tow_Run& run);

// ---- the track view ----

// Sets Projection_Centre to the middle of Zoom_Box; -s..s east, s..-s north.
View_Scale Hand_Tow_Scale(Program_State& state);
// The line through p normal to the direction from q to p, its half length
// the goal radius; stored as Goal_Line (Goal_Point's three vectors).
void Draw_Hand_Tow_Line(Program_State& state, View_Sketch& sketch, const Lat_Lon& p,
                        const Lat_Lon& q);
// The current pilot's track file, joined fix to fix, with its labels.
void Draw_Hand_Tow_Track(Program_State& state, View_Sketch& sketch);
// The whole view after the scale: grid, "S" and the start line, "F" and
// the finish line (left in Goal_Line), the axis, the track.
View_Sketch Draw_Hand_Tow_View(Program_State& state, double s);
// The segment from b to a as the scans draw it, in Segment_Colour.
void Draw_Hand_Tow_Segment(const Program_State& state, View_Sketch& sketch, const Track_Fix& a,
                           const Track_Fix& b);

} // namespace qv
