/*
 * Turns the fixes and distances a finished scan left in Current_Pilot into the pilot's Distance,
 * with display lines and map marks explaining it. The open display walks the task rows until one
 * fails, then scores from take-off to the furthest point, or to the closest fix when targets were
 * missed. The free displays need only the take-off row and share one routine. Axis scores of both
 * go through Get_Projected_Distance, which reads Axis_End_Index and Furthest_Point from the state,
 * so both must be set before it is called.
 */
#include "open_results.h"

#include "core/geodesy.h"
#include "core/numbers.h"
#include "scan_context.h"

#include <algorithm>
#include <cmath>

namespace qv {

namespace {

bool Is(Flag f) {
    return f != False_Flag;
}

bool Is_Axis_Type(const Program_State& state) {
    return Is_Set(state.Task_Type, 'H') || Is_Set(state.Task_Type, 'A');
}

std::string Pilot_Text(const Program_State& state) {
    return std::to_string(state.Current_Pilot.Pilot_Number);
}

} // namespace

// Divides the take-off to axis end difference by its length, so later dot products come out in
// degrees. With differences of 0.3 in latitude and 0.4 in longitude the length is 0.5 and the
// direction (0.6, 0.8).
std::optional<Lat_Lon> Axis_Direction(const Program_State& state) {
    // The range check also guards the table access below, as the index is used unchecked there.
    if (state.Axis_End_Index < 0 || state.Axis_End_Index > 9) return std::nullopt;
    const Lat_Lon p0 = state.Task_Row_Table[0].Position;
    const Lat_Lon end = state.Task_Row_Table[static_cast<size_t>(state.Axis_End_Index)].Position;
    Lat_Lon u{end.Lat - p0.Lat, Lon_Difference(end.Lon, p0.Lon)};
    const double length = std::sqrt(u.Lat * u.Lat + u.Lon * u.Lon);
    // Written as a negated comparison so that NaN is refused along with zero; either would spoil
    // the divisions.
    if (!(length > 0.0) || !std::isfinite(length)) return std::nullopt;
    u.Lat /= length;
    u.Lon /= length;
    return u;
}

// Dot product with the direction, which must have unit length or the result is scaled. With (0.6,
// 0.8), a point 0.1 north and 0.2 east of take-off lies 0.06 + 0.16 = 0.22 along.
double Axis_Position(const Program_State& state, const Lat_Lon& direction, const Lat_Lon& point) {
    const Lat_Lon p0 = state.Task_Row_Table[0].Position;
    return (point.Lat - p0.Lat) * direction.Lat + Lon_Difference(point.Lon, p0.Lon) * direction.Lon;
}

double Get_Projected_Distance(const Program_State& state, Walk_Display& display) {
    const std::optional<Lat_Lon> u = Axis_Direction(state);
    if (!u) return 0.0;
    const Lat_Lon p0 = state.Task_Row_Table[0].Position;
    const Lat_Lon f = state.Current_Pilot.Furthest_Point;
    // Behind the take-off the foot point is held at the take-off: flying
    // away from the axis end earns nothing.
    const double along = std::max(0.0, Axis_Position(state, *u, f));
    // Nothing caps the foot at the axis end, so a flight beyond that row still gains distance.
    const Lat_Lon foot{p0.Lat + along * u->Lat, p0.Lon + along * u->Lon};
    Add_Mark(display, Map_Mark::Shape::Line, p0, Lat_Lon{p0.Lat + u->Lat, p0.Lon + u->Lon},
             Walk_Black);
    Add_Mark(display, Map_Mark::Shape::Line, p0, foot, Walk_Cyan);
    Add_Mark(display, Map_Mark::Shape::Line, f, foot, Walk_Cyan);
    // The position along the axis is in degrees, so the kilometres are measured afresh between the
    // two points.
    return along > 0.0 ? Get_Distance(p0, foot) : 0.0;
}

Walk_Display Show_Open_Score(Program_State& state, Race_Pilot_Data* race) {
    Walk_Display display;
    Reset_Score_Display(display);
    Pilot_State& pilot = state.Current_Pilot;
    int last_row = state.Task_Row_Last;
    if (Is_Axis_Type(state)) {
        // Set before the projection below needs it. With Task_Row_Last 4, row 4 becomes the axis
        // end and rows 0 to 3 are walked.
        state.Axis_End_Index = state.Task_Row_Last;
        last_row = state.Task_Row_Last - 1;
    }
    pilot.Reference_Point = state.Task_Row_Table[0].Position;
    Ask_Race_For_Pilot(state, race);
    display.Turnpoint_Counter = 0;
    display.Last_Accepted_Time = 99999999;
    pilot.Distance = 0;

    for (int i = 0; i <= last_row && i <= 9; ++i) {
        const Task_Point row = state.Task_Row_Table[static_cast<size_t>(i)];
        const auto index = static_cast<Integer>(i);
        // The marker "SS" takes precedence over the label; otherwise the label's first two letters
        // decide, so "OP1" gives "OP".
        const std::string kind = row.Marker == "SS" ? std::string("SS") : row.Label.substr(0, 2);
        if (kind == "TO") {
            if (!Score_Takeoff_Row(state, display, index, row)) break;
        } else if (kind == "SS") {
            if (!Score_Start_Row(state, display, index, row)) break;
        } else if (kind == "OP") {
            if (!Score_Turnpoint_Row(state, display, index, row)) {
                display.Lines.push_back(" Did not get to last Open TP");
                break;
            }
            display.Lines.push_back(" SS and all TP done");
            display.Lines.push_back(" kms up to final turnpoint ");
            display.Lines.push_back(Format_Double(pilot.Distance));
            display.Lines.push_back(" kms in free distance ");
            display.Lines.push_back(Format_Double(pilot.Furthest_From_Turnpoint));
            // This sum serves the total shown next; after the walk Distance is set again from the
            // take-off distance.
            pilot.Distance += pilot.Furthest_From_Turnpoint;
            display.Lines.push_back(" Pilot total kms " + Format_Double(pilot.Distance));
        } else if (!Score_Turnpoint_Row(state, display, index, row)) {
            break;
        }
    }

    if (!Is(pilot.Past_Last_Target)) {
        // The targets were not all made: the score is measured to the closest
        // fix to the point missed (the take-off itself when there was none).
        pilot.Furthest_From_Takeoff =
            Get_Distance(state.Task_Row_Table[0].Position, pilot.Reference_Point);
        // While targets are open the scan keeps resetting Furthest_Point to the take-off, so
        // without this line an axis score would project to 0.
        pilot.Furthest_Point = pilot.Reference_Point;
    }
    pilot.Distance = pilot.Furthest_From_Takeoff;
    if (Is_Set(state.Task_Type, 'A')) {
        display.Lines.push_back(" Pilot kms straight line to Takeoff ");
        display.Lines.push_back(Format_Double(pilot.Furthest_From_Takeoff));
        // Replaces the straight distance, which stays in Furthest_From_Takeoff.
        pilot.Distance = Get_Projected_Distance(state, display);
        display.Lines.push_back("Projected distance ");
        display.Lines.push_back(Format_Double(pilot.Distance));
    }
    pilot.Last_Turnpoint_Index = 0;
    Draw_Furthest_Point(state, display);
    display.Lines.push_back(" Pilot " + Pilot_Text(state) + " scores to take off ");
    display.Lines.push_back(Format_Pattern(pilot.Distance, "##0.000") + " kms ");
    Show_Flag_Labels(state, display);
    return display;
}

namespace {

// "F" and "H" differ only in how the furthest point is credited and in
// how the lines read.
Walk_Display Show_Free_Distance(Program_State& state, Race_Pilot_Data* race, bool along_axis) {
    Walk_Display display;
    Reset_Score_Display(display);
    Ask_Race_For_Pilot(state, race);
    display.Last_Accepted_Time = 99999999;
    Pilot_State& pilot = state.Current_Pilot;
    pilot.Distance = 0;
    // If the take-off row fails, Distance stays 0 and the score lines still appear. Axis_End_Index
    // is not set here: it comes from the free scan.
    if (Score_Takeoff_Row(state, display, 0, state.Task_Row_Table[0])) {
        if (along_axis) {
            display.Lines.push_back("Furthest distance ");
            // On an axis task the scan keeps this distance and Furthest_Point separately, so the
            // two may belong to different fixes.
            display.Lines.push_back(Format_Double(pilot.Furthest_From_Takeoff));
            pilot.Distance = Get_Projected_Distance(state, display);
            display.Lines.push_back("Projected distance ");
            display.Lines.push_back(Format_Double(pilot.Distance));
        } else {
            pilot.Distance = pilot.Furthest_From_Takeoff;
        }
        pilot.Last_Turnpoint_Index = 0;
        Draw_Furthest_Point(state, display);
    }
    // Only the text is formatted; pilot.Distance keeps its full precision.
    const std::string score = Format_Pattern(pilot.Distance, "##0.000") + " kms ";
    if (along_axis) {
        display.Lines.push_back(" Pilot " + Pilot_Text(state) + " scores " + score);
    } else {
        display.Lines.push_back(" Pilot " + Pilot_Text(state) + " scores ");
        display.Lines.push_back(score);
    }
    Show_Flag_Labels(state, display);
    return display;
}

} // namespace

Walk_Display Show_Free_Score(Program_State& state, Race_Pilot_Data* race) {
    return Show_Free_Distance(state, race, false);
}

Walk_Display Show_Axis_Score(Program_State& state, Race_Pilot_Data* race) {
    return Show_Free_Distance(state, race, true);
}

} // namespace qv
