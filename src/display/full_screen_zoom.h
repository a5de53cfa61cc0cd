// The full-screen zoom view's picture and rules: the part of the task in
// Zoom_Box drawn in local kilometres around its middle (x east, y north),
// with the task points, legs and goal line, the current pilot's track with
// its labels and speed colours, the altitude and climb marks and the
// closest line; another pilot's track laid over it; the distance
// reference list of distance mode and the read-out of the cursor's
// distance. The window FullScreenZoom only shows these.
//
// Drawing runs scoring's per-fix measures on Current_Fix and Current_Pilot
// as a scan does: the pilot's altitude and climb extremes are updated, and
// the speed and ceiling checks may set his warning flags and write their
// lines to analist.
#pragma once

#include "core/program_state.h"
#include "core/seams.h"
#include "scoring/scan_context.h"
#include "view_picture.h"

#include <optional>
#include <string>
#include <vector>

namespace qv {

inline constexpr const char* Full_Screen_Zoom_Title = "Full Screen Zoom";
inline constexpr const char* Reference_Limit_Message = " limit of tplist reached ";

// " TASK n RACE_Task_ID n Pilot n name(20)".
std::string Zoom_Caption(const Program_State& state);

// Sets Projection_Centre to the middle of Zoom_Box and gives the view's
// scale: -s to s east and s to -s north, s the mean half extent in km.
View_Scale Full_Screen_Zoom_Scale(Program_State& state);

// A window point (km east, km north of Projection_Centre) as a position.
Lat_Lon Local_Km_To_Lat_Lon(const Program_State& state, double x, double y);
// A position as a window point (x east, y north, km).
Map_Point Local_Km_Point(const Program_State& state, const Lat_Lon& position);

// The 10 m grid out to s km (yellow, 1 pixel).
void Draw_Metre_Grid(View_Sketch& sketch, double s);

// The whole view as it opens, after the scale: the grid when asked, the
// task points and legs, the goal line (stored in Goal_Point), the track of
// the current pilot, the marks and the closest line. Target_Mark is where
// the closest line ends (its target task point), when one was drawn.
struct Zoom_Drawing {
    View_Sketch Sketch;
    std::optional<Map_Point> Target_Mark;
};
Zoom_Drawing Draw_Full_Screen_Zoom(Program_State& state, Message_List& analist, double s);

// The current pilot's track file (Pilotdata_Directory, nnnnnTRK.csv); a
// file that cannot be read draws nothing, a bad line ends the drawing.
void Draw_Zoom_Track(Program_State& state, Message_List& analist, View_Sketch& sketch);
// Another pilot's track laid over the view: labels carry the time from the
// first fix and speed and altitude from the second.
void Draw_Other_Track(Program_State& state, Message_List& analist, Integer pilot,
                      View_Sketch& sketch);
// "^^" highest, "/" best climb, "--" lowest, "\" worst sink.
void Draw_Min_Max_Markers(const Program_State& state, View_Sketch& sketch);
// The cyan exclusive-or line from the pilot's reference point (goal task)
// or furthest point to his target task point; nothing for a pilot in goal.
// Gives the target's window point.
std::optional<Map_Point> Draw_Zoom_Closest_Line(const Program_State& state, View_Sketch& sketch);

// The task file's rows as distance references (at most ten, every one of
// them choosable), the list lines, and the entry to select: the pilot's
// target row, the last row when the target lies beyond it.
struct Reference_List {
    std::vector<Task_Point> Points;
    std::vector<std::string> Lines; // label(4) + marker(2) + name(6)
    bool Limit_Reached = false;     // the file has rows beyond the tenth
    std::optional<int> Selected;
};
Reference_List Read_Reference_List(const Program_State& state);
inline constexpr int Max_References = 10;

// The dist check box's caption: the distance in "000.000".
std::string Cursor_Distance_Caption(double km);

} // namespace qv
