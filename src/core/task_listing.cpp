/*
 * Builds the text lines that describe a task and, on the way, computes the task's distances.
 * List_Task_Info walks from takeoff through the turnpoints to the end point and writes legs,
 * running totals and scan ranges back into Program_State, so calling it is more than a display. It
 * then has Calc_Speed_Section_Distance and Set_Remaining_Distances work on the task rows, in that
 * order. Those two use the leg distances stored in Task_Row_Table, which must be filled
 * beforehand.
 */
#include "task_listing.h"

#include "date_time.h"
#include "geodesy.h"
#include "numbers.h"
#include "time_base.h"

namespace qv {

namespace {

std::string Num(double v) {
    return Format_Double(v);
}
std::string Whole(int64_t v) {
    return Format_Long(v);
}

// "S 25 30.000" becomes " S25 30.000": the listing puts the hemisphere
// right before the degrees.
std::string Listing_DM(const std::string& dm) {
    // Drops the second character, taken to be the blank after the hemisphere; the text must have
    // at least two characters or substr throws.
    return " " + dm.substr(0, 1) + dm.substr(2);
}

// The point the task ends at: its goal, else its open point, else its last
// row. Never a point left over from an earlier task.
const Task_Point* Last_Task_Point(const Program_State& s) {
    // The label's first two letters tell whether the point is in use; an empty label simply does
    // not match. The goal is tested first, so it wins when both points are labelled.
    if (s.Goal_Point.Label.compare(0, 2, "GO") == 0) return &s.Goal_Point;
    if (s.Open_Point.Label.compare(0, 2, "OP") == 0) return &s.Open_Point;
    if (s.Task_Row_Last >= 0) return &s.Task_Row_Table[s.Task_Row_Last];
    return nullptr;
}

} // namespace

// Gives each coordinate twice, as a decimal number and then as degrees and minutes, latitude
// before longitude.
std::vector<std::string> List_Task_Point_Coordinates(const Task_Point& p) {
    return {" NS " + Num(p.Position.Lat), Listing_DM(Format_DM_Latitude(p.Position.Lat)),
            " EW " + Num(p.Position.Lon), Listing_DM(Format_DM_Longitude(p.Position.Lon))};
}

std::string List_Task_Date(Date_Time date) {
    return Format_General_Date(date);
}

// Leaves in each row the distance flown since the start of the speed section. With legs 10 (SS),
// 20 and 5 (ES) the rows get 0, 20 and 25, and the section is 25 long.
void Calc_Speed_Section_Distance(Program_State& s) {
    double sum = 0.0;
    bool inside = false;
    for (int i = 0; i < s.Task_Row_Count; ++i) {
        Task_Point& row = s.Task_Row_Table[i];
        row.Section_Distance = 0.0;
        // The leg is added before the markers are looked at: the leg leading to SS stays out and
        // the leg leading to ES counts. Without an ES row the section runs on to the last row.
        if (inside) {
            sum += row.Leg_Distance;
            row.Section_Distance = sum;
        }
        if (!inside && row.Marker == "SS")
            inside = true;
        else if (inside && row.Marker == "ES")
            inside = false;
    }
    s.Speed_Section_Distance = sum;
}

// Turns the flown distances into remaining ones in the same field: 0, 20 and 25 of 25 become 25, 5
// and 0. It must run exactly once after Calc_Speed_Section_Distance, since a second run would turn
// the values back.
std::vector<std::string> Set_Remaining_Distances(Program_State& s) {
    std::vector<std::string> lines;
    for (int i = 0; i < s.Task_Row_Count; ++i) {
        Task_Point& row = s.Task_Row_Table[i];
        row.Section_Distance = s.Speed_Section_Distance - row.Section_Distance;
        lines.push_back(row.Label + " " + row.Marker + " " + Num(row.Section_Distance));
    }
    return lines;
}

std::vector<std::string> List_Task_Info(Program_State& s) {
    std::vector<std::string> out;
    auto add = [&](std::string line) { out.push_back(std::move(line)); };
    auto add_all = [&](const std::vector<std::string>& lines) {
        out.insert(out.end(), lines.begin(), lines.end());
    };

    add(" RACE_TASK_ID " + Whole(s.Race_XML_Task_ID));
    add(" TASK " + Whole(s.Task_Number));
    add(" DATE " + List_Task_Date(s.Task_Date));
    add("Type of Task is " + s.Task_Type);
    add(" Zoom Factor applied is " + Num(s.Zoom_Factor));
    add(" Half Square used is " + Num(s.Half_Square));

    add("TAKEOFF Coordinates ");
    add_all(List_Task_Point_Coordinates(s.Takeoff_Point));
    add("Opens " + Whole(s.Takeoff_Window_Opens_Seconds));
    add(List_Task_Date(s.Takeoff_Window_Opens));
    add("Closes " + Whole(s.Takeoff_Window_Closes_Seconds));
    add(List_Task_Date(s.Takeoff_Window_Closes));

    if (s.SS_Used) {
        add(" Using a START of Speed Section ");
        add("Speed Section starts at " + s.SS_Name);
        add("Start Speed Section opens " + Whole(s.SS_Time_Open_Seconds));
        add(List_Task_Date(s.SS_Time_Open));
        add("Start Speed Sectiont Closes " + Whole(s.SS_Time_Close_Seconds));
        add(List_Task_Date(s.SS_Time_Close));
        add(" Approach from " + s.SS_From_Inside_Or_Outside);
        add(" Default SS Cross time " + List_Task_Date(s.SS_Default_Crossing_Time));
        add("Start Speed Sectiont Default " + Whole(s.SS_Default_Crossing_Time_Seconds));
    }

    add(" Number of Turnpoints is " + Whole(s.Turnpoint_Count));
    // The first leg starts at takeoff; with no turnpoints the final leg does too.
    Lat_Lon previous = s.Takeoff_Point.Position;
    double total = 0.0;
    // Turnpoints are numbered from 1, and Leg_Distances uses the same index as Turnpoint_Table.
    for (int i = 1; i <= s.Turnpoint_Count; ++i) {
        Task_Point& tp = s.Turnpoint_Table[i];
        add("Turn Point " + Whole(i));
        add_all(List_Task_Point_Coordinates(tp));
        const double leg = Get_Distance(previous, tp.Position);
        s.Leg_Distances[i] = leg;
        tp.Leg_Distance = leg;
        // When the leg is shorter than the radius, the previous point lies inside this cylinder,
        // and the radius is used instead of the general range: leg 300 with radius 400 gives 400.
        tp.Scan_Range = leg < tp.Radius ? tp.Radius : s.Scan_Range;
        total += leg;
        tp.Cumulative_Distance = total;
        add("Distance is " + Num(leg));
        previous = tp.Position;
    }

    const bool goal_task = s.Task_Type == "G";
    if (goal_task) {
        add("GOAL Coordinates ");
        add_all(List_Task_Point_Coordinates(s.Goal_Point));
        add("Goal close " + Whole(s.Goal_Closes_Seconds));
        add(List_Task_Date(s.Goal_Closes));
    }
    if (s.Task_Type == "O") {
        add("OPEN TP Coordinates ");
        add_all(List_Task_Point_Coordinates(s.Open_Point));
    }

    const Task_Point* last = Last_Task_Point(s);
    // With no end point known, the final leg runs from the last point to itself, with radius 0.
    const Lat_Lon end = last ? last->Position : previous;
    const double end_radius = last ? last->Radius : 0.0;
    const double final_leg = Get_Distance(previous, end);
    // The end of the task takes the slot after the last turnpoint, so both tables need room for
    // index Turnpoint_Count + 1. Legs 12 and 8 with a final leg of 5 fill slots 1 to 3 with totals
    // 12, 20 and 25.
    const int n = s.Turnpoint_Count + 1;
    Task_Point& last_entry = s.Turnpoint_Table[n];
    s.Leg_Distances[n] = final_leg;
    last_entry.Leg_Distance = final_leg;
    last_entry.Scan_Range = final_leg < end_radius ? 1.0 : s.Scan_Range;
    // Goal_Point is a separate object from the table entry above, so it needs its own leg and scan
    // range.
    if (goal_task) {
        s.Goal_Point.Leg_Distance = final_leg;
        s.Goal_Point.Scan_Range =
            final_leg < s.Goal_Point.Radius ? s.Goal_Point.Radius : s.Scan_Range;
    }
    total += final_leg;
    last_entry.Cumulative_Distance = total;
    add("Distance is " + Num(final_leg));

    s.Task_Distance = total;
    add("Total Task Distance is " + Num(total));

    add("Cut off Flying at " + List_Task_Date(s.Cut_Off_Time));
    add(" In GPS Seconds " + Whole(s.Cut_Off_Time_Seconds));
    add("STOP Flying, feet on ground at " + List_Task_Date(s.Stop_Flying));
    add(" In GPS Seconds " + Whole(s.Stop_Flying_Seconds));

    add(" GAP Task Values ");
    // Resets and refills the row distances, which makes a repeated listing start afresh before the
    // next call inverts them.
    Calc_Speed_Section_Distance(s);
    add_all(Set_Remaining_Distances(s));
    add("Speed Section Distance is " + Num(s.Speed_Section_Distance));
    return out;
}

} // namespace qv
