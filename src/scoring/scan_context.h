// What a track scan works with: the program state, the scoring window's
// analysis list, the operator seams and the task map, plus the variables
// a scan keeps from one fix to the next. The per-fix measures, the
// crossing tests and every scan (goal, open, free) take one Scan_Context.
#pragma once

#include "core/geodesy.h"
#include "core/program_state.h"
#include "core/seams.h"
#include "core/types.h"

#include <array>
#include <string>

namespace qv {

// A position on the task map: x = longitude (east to the right),
// y = latitude (north up), plain degrees in single precision.
struct Map_Point {
    Single X = 0.0f;
    Single Y = 0.0f;
    friend bool operator==(const Map_Point&, const Map_Point&) = default;
};

inline Map_Point To_Map_Point(const Lat_Lon& p) {
    return Map_Point{static_cast<Single>(p.Lon), static_cast<Single>(p.Lat)};
}

// The task map as a scan sees it. The task map window implements it; tests
// record what is drawn.
class Track_Drawing {
  public:
    virtual ~Track_Drawing() = default;
    // Closes the map; its next use loads it again and draws the task afresh
    // (and, for a goal-line task, computes the goal line).
    virtual void Unload() = 0;
    // Sets the caption (loading the map first when it is closed).
    virtual void Set_Caption(const std::string& caption) = 0;
    virtual void Show() = 0;
    // A line between two map positions in a colour 0x00BBGGRR.
    virtual void Draw_Line(Map_Point from, Map_Point to, Long colour) = 0;
};

// The chase of the task rows: the row being tested and the one reached
// last. Both the goal-task scan and the open scan chase rows this way.
struct Row_Chase {
    Integer Current_Row = 0;       // index of the row being chased
    Task_Point Target_Row;         // copy of that row
    Task_Point Previous_Row;       // copy of the row reached last
    bool Start_Just_Taken = false; // Previous_Row is the start, which may still improve
    Lat_Lon Previous_Centre;       // centre of the row chased before the current one
    Lat_Lon Current_Centre;        // centre of the row being chased
};

// Remembers the sphere points of the last positions measured, so that a scan
// works out the trigonometry of each fix and each task point once, however
// many distances it takes from them. The distances are exactly
// Get_Distance's.
class Distance_Memo {
  public:
    double Distance(const Lat_Lon& a, const Lat_Lon& b);

  private:
    Sphere_Point Point(const Lat_Lon& p);
    static constexpr int Point_Slots = 6;
    std::array<Lat_Lon, Point_Slots> keys_{};
    std::array<Sphere_Point, Point_Slots> points_{};
    int filled_ = 0;
    int next_ = 0;
    // The last distances taken: a fix's distance to the point chased is
    // asked for by the closest approach and by the crossing test, and the
    // previous fix's by the next fix's test.
    struct Pair {
        Lat_Lon A, B;
        double D = 0.0;
    };
    static constexpr int Pair_Slots = 4;
    std::array<Pair, Pair_Slots> pairs_{};
    int pairs_filled_ = 0;
    int next_pair_ = 0;
};

// Variables a scan keeps from fix to fix (and leaves behind when it ends).
struct Scan_Variables {
    Long Fix_Count = 0;             // fixes already processed; 0 at the first fix
    Integer Segment_Flag = 0;       // new-segment flag of the fix just read (1 = first fix)
    Integer Segment_Count = 0;      // track segments begun
    Integer First_Used_Segment = 0; // 0 while no segment has been accepted
    Integer Stationary_Seconds = 0; // the landing-detection counter (Check_Stationary)
    Pilot_State Score_Snapshot;     // the score at the end of the last accepted segment
    Row_Chase Chase;
    Distance_Memo Memo;
};

struct Scan_Context {
    Program_State& state;
    Message_List& analist; // the scoring window's analysis list
    Services& services;    // prompter (questions), lstTask (cleared by a scan), host
    Track_Drawing& map;    // the task map
    Scan_Variables vars{};
};

// ---- small helpers shared by the scoring modules ----

inline Lat_Lon Position_Of(const Track_Fix& fix) {
    return Lat_Lon{fix.Lat, fix.Lon};
}

// A one-letter setting holds the letter (the settings store upper-cases it).
inline bool Is_Set(const std::string& setting, char letter) {
    return !setting.empty() && setting[0] == letter;
}

// The open-distance task types ("O", "A", "F", "H"): scored by distance
// alone, every other type as a race to goal.
inline bool Is_Distance_Task(const std::string& task_type) {
    return Is_Set(task_type, 'O') || Is_Set(task_type, 'A') || Is_Set(task_type, 'F') ||
           Is_Set(task_type, 'H');
}

// The local date-time of a GPS second in the system's general date form,
// as the analysis lines show a "date".
std::string Date_Text(const Program_State& state, Long gps_seconds);
std::string Date_Text(Date_Time date);

// The share an interpolated crossing takes of the last step:
// numerator / denominator. Two fixes at the same place, or a fix without
// speed, make the denominator 0; the ratio is then 0, so the crossing is
// taken at the fix itself, never at a NaN or infinite time.
double Safe_Ratio(double numerator, double denominator);
// A whole number of seconds as a Long, kept within the Long range.
Long Clamp_To_Long(double seconds);

} // namespace qv
