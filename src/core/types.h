// The shared records of QV: positions, waypoints, task points, fixes and
// the per-pilot score state. Plain values, copied whole.
#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace qv {

using Integer = int16_t; // the original's 16-bit whole number
using Long = int32_t;    // 32-bit whole number (GPS seconds)
// Seconds from one GPS time to another: two times of 32 bits can lie more
// than 32 bits apart, so the difference is taken in 64.
constexpr int64_t Seconds_Between(Long later, Long earlier) {
    return static_cast<int64_t>(later) - earlier;
}
using Single = float;
using Flag = int16_t; // -1 true, 0 false
constexpr Flag True_Flag = -1;
constexpr Flag False_Flag = 0;
inline Flag To_Flag(bool b) {
    return b ? True_Flag : False_Flag;
}

// A naive local date-time to the second (no zone). Held as whole seconds
// since 1899-12-30 00:00:00, the zero date of the original runtime, so an
// unset date reads as that day. See date_time.h for making and splitting.
struct Date_Time {
    int64_t Seconds = 0;
    friend bool operator==(const Date_Time&, const Date_Time&) = default;
    friend auto operator<=>(const Date_Time&, const Date_Time&) = default;
};

struct Lat_Lon {
    double Lat = 0.0;
    double Lon = 0.0;
    friend bool operator==(const Lat_Lon&, const Lat_Lon&) = default;
};

struct Deg_Min_Part {
    std::string Hemisphere = " "; // text of 1
    Integer Degrees = 0;
    Single Minutes = 0.0f;
    friend bool operator==(const Deg_Min_Part&, const Deg_Min_Part&) = default;
};

struct Deg_Min {
    Deg_Min_Part Lat;
    Deg_Min_Part Lon;
    friend bool operator==(const Deg_Min&, const Deg_Min&) = default;
};

struct Waypoint_Record {
    std::string Name = std::string(6, ' '); // text of 6
    Lat_Lon Position;
    std::string Comment = std::string(40, ' '); // text of 40
    Single Altitude = 0.0f;
    friend bool operator==(const Waypoint_Record&, const Waypoint_Record&) = default;
};

struct Task_Point {
    std::string Label = std::string(4, ' '); // text of 4
    Integer Index = 0;
    std::string Waypoint_Name;
    std::string Marker = std::string(2, ' '); // text of 2
    Lat_Lon Position;
    Lat_Lon Vector_1, Vector_2, Vector_3;
    double Leg_Distance = 0.0;
    double Cumulative_Distance = 0.0;
    double Scan_Range = 0.0;
    double Radius = 0.0;
    Long Open_Time = 0;
    Long Close_Time = 0;
    std::string Approach = " "; // text of 1
    double Section_Distance = 0.0;
    friend bool operator==(const Task_Point&, const Task_Point&) = default;
};

struct Track_Fix {
    double Lat = 0.0;
    double Lon = 0.0;
    Long Fix_Time = 0;
    Single Altitude = 0.0f;
    double Speed = 0.0;
    double Vario = 0.0;
    friend bool operator==(const Track_Fix&, const Track_Fix&) = default;
};

struct Leading_State {
    double Lead_Sum = 0.0;
    Flag Lead_Active = False_Flag;
    Flag ES_Reached = False_Flag;
    Long Lead_ES_Time = 0;
    Long Lead_SS_Time = 0;
    Long Lead_End_Time = 0;
    Flag Lead_Flag = False_Flag;
    double Best_Remaining = 0.0;
    Long Last_Improvement_Time = 0;
    friend bool operator==(const Leading_State&, const Leading_State&) = default;
};

// Per task point arrays are indexed 0..9.
template <class T> using Point_Array = std::array<T, 10>;

struct Pilot_State {
    Integer Pilot_Number = 0;
    std::string Pilot_Name = std::string(20, ' '); // text of 20
    double Distance = 0.0;
    Lat_Lon Cursor_Point;
    Flag Cursor_Scored = False_Flag; // the score is the one up to Cursor_Point
    Deg_Min Landing_DM;
    Lat_Lon Landing_Point;
    Date_Time Landing_Date;
    Long Landing_Time = 0;
    Flag Landed = False_Flag;
    double Missed_By = 0.0;
    Flag Airborne = False_Flag;
    Flag Takeoff_Ok = False_Flag;
    Flag SS_Crossed = False_Flag;
    Integer SS_State = 0;
    Flag SS_Defaulted = False_Flag;
    Lat_Lon SS_Crossing_Point;
    Long SS_Crossing_Time = 0;
    Integer ES_State = 0;
    Lat_Lon ES_Crossing_Point;
    Long ES_Reach_Time = 0;
    Flag ES_In_Time = False_Flag;
    double Goal_Speed = 0.0;
    Flag In_Goal = False_Flag;
    Flag Goal_In_Time = False_Flag;
    Integer Turnpoints_Done = 0;
    Integer Turnpoints_Reached = 0;
    Flag Past_Last_Target = False_Flag;
    Integer Turnpoints_In_Order = 0;
    Point_Array<Integer> Turnpoint_Accepted{};
    Point_Array<Integer> Turnpoint_Reached{};
    Point_Array<Long> Turnpoint_Reach_Time{};
    Long Takeoff_Time = 0;
    Date_Time Takeoff_Date;
    Long Goal_Time = 0;
    Date_Time Goal_Date;
    Integer First_Track = 0;
    Integer Last_Track = 0;
    Point_Array<double> Closest_Distance{};
    Point_Array<Lat_Lon> Closest_Fix{};
    double Closest_To_Target = 0.0;
    Lat_Lon Reference_Point;
    Integer Target_Index = 0;
    double Furthest_From_Turnpoint = 0.0;
    double Furthest_From_Takeoff = 0.0;
    Lat_Lon Furthest_Point;
    Integer Last_Turnpoint_Index = 0;
    Flag Above_Ceiling = False_Flag;
    Flag Too_Fast = False_Flag;
    Flag Too_Slow = False_Flag;
    Flag Stopped_At_Stop_Flying = False_Flag;
    Flag Stopped_At_Cut_Off = False_Flag;
    Track_Fix Cut_Off_Fix;
    Track_Fix Stop_Flying_Fix;
    Long Race_Pilot_Id = 0; // RACE's keys are 32-bit
    Flag Special_Score = False_Flag;
    std::string Problem_Text;
    Leading_State Leading;
    Single Min_Altitude = 0.0f;
    Single Max_Altitude = 0.0f;
    Lat_Lon Max_Altitude_Point;
    Lat_Lon Min_Altitude_Point;
    double Max_Lift = 0.0;
    double Max_Sink = 0.0;
    Lat_Lon Max_Lift_Point;
    Lat_Lon Max_Sink_Point;
    friend bool operator==(const Pilot_State&, const Pilot_State&) = default;
};

struct Map_Box {
    Lat_Lon Min{999999.0, 99999.0};
    Lat_Lon Max{-999999.0, -99999.0};
    friend bool operator==(const Map_Box&, const Map_Box&) = default;
};

// What the task map hands to the zoom views: a task point to zoom on (its
// centre, radius in km and name), and a box dragged on the map (its size as
// latitude and longitude extent, its largest and its smallest corner, all in
// degrees).
struct Zoom_Point {
    Lat_Lon Centre;
    double Radius = 0.0;
    std::string Name;
    friend bool operator==(const Zoom_Point&, const Zoom_Point&) = default;
};

struct Zoom_Area {
    Lat_Lon Size;
    Lat_Lon Max;
    Lat_Lon Min;
    friend bool operator==(const Zoom_Area&, const Zoom_Area&) = default;
};

} // namespace qv
