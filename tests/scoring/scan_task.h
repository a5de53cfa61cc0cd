// The scoring engine's test task and tracks: a program state with a
// hand-built goal task and synthetic tracks, and a task map that records
// what is drawn. Header only, free of the test framework: the scans' tests
// and the scan benchmark both use it.
//
// Geometry: positions are given in km north and east of (0, 0), where the
// equator meets the Greenwich meridian, so that fixes with a latitude or a
// longitude of exactly 0 occur. Along a meridian the system's distance is
// exactly 6371 km x 0.017453293 per degree.
#pragma once

#include "core/date_time.h"
#include "core/geodesy.h"
#include "core/program_state.h"
#include "core/time_base.h"
#include "core/track_file.h"
#include "scoring/scan_context.h"

#include <initializer_list>
#include <string>
#include <vector>

namespace qv::test {

// Degrees per km along a meridian on the system's sphere.
constexpr double Deg_Per_Km = 1.0 / (6371.0 * 0.017453293);

inline Lat_Lon At_Km(double north, double east) {
    return Lat_Lon{north * Deg_Per_Km, east * Deg_Per_Km};
}

class Recording_Track_Drawing : public Track_Drawing {
  public:
    struct Line {
        Map_Point From, To;
        Long Colour = 0;
    };
    std::vector<std::string> Events; // "unload", "caption <text>", "show"
    std::vector<Line> Lines;
    void Unload() override { Events.push_back("unload"); }
    void Set_Caption(const std::string& caption) override {
        Events.push_back("caption " + caption);
    }
    void Show() override { Events.push_back("show"); }
    void Draw_Line(Map_Point from, Map_Point to, Long colour) override {
        Lines.push_back({from, to, colour});
    }
};

// A task map that only counts the segments drawn.
class Counting_Track_Drawing : public Track_Drawing {
  public:
    long Lines = 0;
    void Unload() override {}
    void Set_Caption(const std::string&) override {}
    void Show() override {}
    void Draw_Line(Map_Point, Map_Point, Long) override { ++Lines; }
};

// One row of a hand-built task, its centre in km from (0, 0).
struct Row_Spec {
    std::string Label;
    std::string Marker;
    std::string Name;
    double North = 0, East = 0;
    double Radius = 0.4;
};

// GPS seconds of a local time of day on the task day (2006-01-15).
inline Long Local(const Program_State& s, int h, int m, int sec = 0) {
    return *Local_Date_To_Seconds(Make_Date(2006, 1, 15, h, m, sec), s.Time_Zone);
}
inline void Set_Time(Program_State& s, Date_Time& date, Long& seconds, int h, int m, int sec = 0) {
    date = Make_Date(2006, 1, 15, h, m, sec);
    seconds = Local(s, h, m, sec);
}

// The task defaults, a task day of 2006-01-15 in time zone +2, and the
// times: take-off window 11:00-14:00, start 12:30-14:30 (default crossing
// time 14:30, so the real start time is kept), end of speed section and
// goal 17:30, cut-off 17:30, stop flying 18:30; take-off area 0.4 km;
// task 3; pilot 27.
inline void Set_Task_Day(Program_State& state) {
    Init_QV(state, "/qv", "/qv", Make_Date(2006, 1, 15, 8, 0, 0));
    Reset_Task_Defaults(state);
    state.Time_Zone = 2;
    state.Task_Number = 3;
    state.Task_Date = Make_Date(2006, 1, 15);
    state.Takeoff_Point.Radius = 0.4; // TAKEOFFAREA
    Set_Time(state, state.Takeoff_Window_Opens, state.Takeoff_Window_Opens_Seconds, 11, 0);
    Set_Time(state, state.Takeoff_Window_Closes, state.Takeoff_Window_Closes_Seconds, 14, 0);
    Set_Time(state, state.SS_Time_Open, state.SS_Time_Open_Seconds, 12, 30);
    Set_Time(state, state.SS_Time_Close, state.SS_Time_Close_Seconds, 14, 30);
    Set_Time(state, state.SS_Default_Crossing_Time, state.SS_Default_Crossing_Time_Seconds, 14, 30);
    Set_Time(state, state.ES_Time, state.ES_Time_Seconds, 17, 30);
    Set_Time(state, state.Goal_Closes, state.Goal_Closes_Seconds, 17, 30);
    Set_Time(state, state.Cut_Off_Time, state.Cut_Off_Time_Seconds, 17, 30);
    Set_Time(state, state.Stop_Flying, state.Stop_Flying_Seconds, 18, 30);
    state.Current_Pilot.Pilot_Number = 27;
    state.Current_Pilot.Pilot_Name = "Ann Example         ";
}

// Fills the task tables as the task load does for these rows (times by
// kind, approach of the start and end rows, legs from the last take-off
// or turnpoint row, the turnpoint table and the single points), with
// each row's distance still to fly to the end of the speed section
// measured centre to centre along the rows.
inline void Set_Task(Program_State& s, std::initializer_list<Row_Spec> rows) {
    s.Task_Row_Last = -1;
    s.Task_Row_Count = 0;
    s.Turnpoint_Count = 0;
    s.SS_Used = s.ES_Used = False_Flag;
    int i = 0, ss_row = -1, es_row = -1;
    Lat_Lon leg_origin;
    for (const Row_Spec& r : rows) {
        Task_Point p;
        p.Label = (r.Label + "    ").substr(0, 4);
        p.Marker = (r.Marker + "  ").substr(0, 2);
        p.Waypoint_Name = r.Name;
        p.Index = static_cast<Integer>(i);
        p.Position = At_Km(r.North, r.East);
        p.Radius = r.Radius;
        const bool takeoff = p.Label.rfind("TO", 0) == 0;
        const bool goal = p.Label.rfind("GO", 0) == 0;
        p.Leg_Distance = i == 0 ? 0.0 : Get_Distance(leg_origin, p.Position);
        if (p.Marker == "SS") {
            p.Open_Time = s.SS_Time_Open_Seconds;
            p.Close_Time = s.SS_Time_Close_Seconds;
            p.Approach = s.SS_From_Inside_Or_Outside;
            s.SS_Point = p;
            s.SS_Used = True_Flag;
            s.SS_Name = p.Label;
            s.SS_Radius = p.Radius;
            ss_row = i;
        } else if (p.Marker == "ES") {
            p.Close_Time = s.ES_Time_Seconds;
            p.Approach = s.ES_From_Inside_Or_Outside;
            s.ES_Point = p;
            s.ES_Used = True_Flag;
            s.ES_Name = p.Label;
            if (goal) s.ES_Is_Goal = "Y";
            es_row = i;
        }
        // The take-off window and the goal closing win over a start or
        // end-of-speed-section marker on the same row.
        if (takeoff) {
            p.Open_Time = s.Takeoff_Window_Opens_Seconds;
            p.Close_Time = s.Takeoff_Window_Closes_Seconds;
        }
        if (goal) {
            p.Close_Time = s.Goal_Closes_Seconds;
            s.Goal_Point = p;
        }
        if (takeoff) {
            s.Takeoff_Point.Label = p.Label;
            s.Takeoff_Point.Position = p.Position;
            s.Takeoff_Point.Open_Time = p.Open_Time;
            s.Takeoff_Point.Close_Time = p.Close_Time;
            s.Turnpoint_Table[0] = p;
            leg_origin = p.Position;
        } else if (!goal && p.Marker != "SS" && p.Marker != "ES") {
            ++s.Turnpoint_Count;
            s.Turnpoint_Table[static_cast<size_t>(s.Turnpoint_Count)] = p;
            leg_origin = p.Position;
        }
        if (goal) s.Turnpoint_Table[static_cast<size_t>(s.Turnpoint_Count + 1)] = p;
        s.Task_Row_Table[static_cast<size_t>(i)] = p;
        ++i;
    }
    s.Task_Row_Count = static_cast<Integer>(i);
    s.Task_Row_Last = static_cast<Integer>(i - 1);
    // Remaining distance to the end of the speed section, centre to centre.
    const int last = es_row >= 0 ? es_row : i - 1;
    s.Speed_Section_Distance = 0;
    for (int k = ss_row + 1; ss_row >= 0 && k <= last; ++k)
        s.Speed_Section_Distance +=
            Get_Distance(s.Task_Row_Table[k - 1].Position, s.Task_Row_Table[k].Position);
    for (int k = 0; k < i; ++k) {
        double flown = 0;
        for (int j = ss_row + 1; ss_row >= 0 && j <= k && j <= last; ++j)
            flown += Get_Distance(s.Task_Row_Table[j - 1].Position, s.Task_Row_Table[j].Position);
        s.Task_Row_Table[k].Section_Distance =
            k > last ? s.Speed_Section_Distance : s.Speed_Section_Distance - flown;
    }
    s.Task_Loaded = True_Flag;
}

// A synthetic track: straight runs between turning points, a fix at each
// step. Positions in km from (0, 0); altitude in metres.
class Track_Builder {
  public:
    Track_Builder(Long start_time, double north, double east, Single altitude)
        : t_(start_time), north_(north), east_(east), alt_(altitude) {
        Add(1);
    }
    // steps fixes, seconds apart, evenly to (north, east), climbing climb m in all.
    Track_Builder& Fly_To(double north, double east, int steps, Long seconds, Single climb = 0) {
        const double n0 = north_, e0 = east_;
        const Single a0 = alt_;
        for (int k = 1; k <= steps; ++k) {
            t_ += seconds;
            north_ = n0 + (north - n0) * k / steps;
            east_ = e0 + (east - e0) * k / steps;
            alt_ = a0 + climb * static_cast<Single>(k) / static_cast<Single>(steps);
            Add(0);
        }
        return *this;
    }
    // steps fixes, seconds apart, at the same place and height.
    Track_Builder& Stay(int steps, Long seconds) { return Fly_To(north_, east_, steps, seconds); }
    // The next fix begins a new track segment, after a gap of seconds.
    Track_Builder& New_Segment(Long seconds, double north, double east, Single altitude) {
        t_ += seconds;
        north_ = north;
        east_ = east;
        alt_ = altitude;
        Add(1);
        return *this;
    }
    std::string Text() const {
        std::string out;
        for (const auto& f : fixes_)
            out += Format_Track_Line(f);
        return out;
    }
    const std::vector<Track_Line>& Fixes() const { return fixes_; }
    Long Time() const { return t_; }

  private:
    void Add(int segment) {
        const Lat_Lon p = At_Km(north_, east_);
        fixes_.push_back(Track_Line{p.Lat, p.Lon, t_, segment, alt_});
    }
    Long t_;
    double north_, east_;
    Single alt_;
    std::vector<Track_Line> fixes_;
};

} // namespace qv::test
