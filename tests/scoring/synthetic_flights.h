// Synthetic task folders and flights for the scoring tests and benchmarks:
// a TASK.ini and task.csv for one task day, and tracks flown leg by leg at a
// steady speed, written in the pilot track file layout.
#pragma once

#include "core/date_time.h"
#include "core/files.h"
#include "core/numbers.h"
#include "core/paths.h"
#include "core/time_base.h"
#include "core/track_file.h"

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

namespace qv::synthetic {

constexpr Integer Zone = 2;
constexpr double Km_Per_Degree = 111.194926642;

// GPS seconds of a local time on the task day 2006-01-15.
inline Long Local(int h, int m, int s = 0) {
    return *Local_Date_To_Seconds(Make_Date(2006, 1, 15, h, m, s), Zone);
}

// The task settings of the day; extra lines are appended to [COMP].
inline std::string Task_Ini(const std::string& type, int task, const std::string& extra = "") {
    std::string ini = "[TASK]\r\nUSE_CYL_ES=Y\r\nSS_FROM_INSIDE_OR_OUTSIDE=O\r\n"
                      "ES_FROM_INSIDE_OR_OUTSIDE=O\r\nES_IS_GOAL=Y\r\nTASK_TYPE=" +
                      type +
                      "\r\nTAKEOFFAREA=0.4\r\nHALF_SQUARE=10\r\nZOOM_FACTOR=1.2\r\n"
                      "[TIME]\r\nTASK=" +
                      std::to_string(task) +
                      "\r\nTASKDATE=15/Jan/2006\r\nTIMEZONE=2\r\n"
                      "TAKEOFF_WINDOW_OPENS=11:00\r\nTAKEOFF_WINDOW_CLOSES=14:00\r\n"
                      "SS_TIME_OPEN=12:30\r\nSS_DEFAULT_CROSSING_TIME=12:30\r\n"
                      "SS_TIME_CLOSE=14:30\r\nES_TIME=17:30\r\nSS_R2G_OR_ET=R\r\n"
                      "GOAL_CLOSES=17:30\r\nSTOP_FLYING=18:30\r\nCUT_OFF_TIME=18:00\r\n"
                      "[COMP]\r\nCOMP_TYPE=N\r\nAUTO_MODE=Y\r\nAUTO_REDO=N\r\nAUTO_SCORE=N\r\n"
                      "COMP_ID=PTA006\r\nGPS_ERROR=0.004\r\nUSE_RACE=N\r\n"
                      "CEILING_ALTITUDE=4500\r\nCHECK_FOR_CEILING=N\r\nUSE_DATE=Y\r\n"
                      "CHECK_FOR_TAKEOFF=Y\r\nFIRST_SS_ONLY=N\r\nMAX_SPEED=80\r\nMIN_SPEED=5\r\n"
                      "MAX_SPEED_COLOR=255\r\nMIN_SPEED_COLOR=255\r\nMIN_HEIGHT_DIFF=0.5\r\n"
                      "MIN_GOAL_SPEED=5\r\nUSE_SPEED=Y\r\nUSE_CLOSEST_DISTANCE=Y\r\n"
                      "SCAN_RANGE=2\r\nMULTI_TRACK=Y\r\nUSE_WAYPOINTS=N\r\nMAX_NON_MOVE=180\r\n"
                      "SHOW_TIMESTAMP=N\r\n" +
                      extra + "[RACE]\r\nRACE_XML_TASK_ID=101\r\nRACE_TASK_NAME=TASK01\r\n";
    return ini;
}

// A task row built by hand (radius 0.4 km), for tests that fill the task
// tables themselves.
inline Task_Point Hand_Row(const std::string& label, const std::string& marker, Lat_Lon at,
                           double leg, Integer index) {
    Task_Point r;
    r.Label = label;
    r.Marker = marker;
    r.Position = at;
    r.Leg_Distance = leg;
    r.Index = index;
    r.Radius = 0.4;
    return r;
}

struct Row_Spec {
    std::string Label, Marker, Name;
    Lat_Lon At;
    double Radius;
};

inline std::string Task_Csv(const std::vector<Row_Spec>& rows) {
    std::string csv;
    for (const auto& r : rows)
        csv += "\"" + r.Label + "\",\"" + r.Marker + "\",\"" + r.Name + "\"," +
               Format_Double(r.At.Lat) + "," + Format_Double(r.At.Lon) + "," +
               Format_Double(r.Radius) + ",\"" + r.Name + "\"\r\n";
    return csv;
}

// Writes <competition>/TASKnn with its settings, task file and an empty
// PILOTDATA folder; returns the task folder.
inline std::string Write_Task(const std::string& competition, int task, const std::string& ini,
                              const std::string& csv) {
    const std::string dir = Join(competition, "TASK" + Format_Pattern(task, "00"));
    std::filesystem::create_directories(Join(dir, "PILOTDATA"));
    Write_File_Atomic(Join(dir, "TASK.ini"), ini);
    Write_File_Atomic(Join(dir, "task.csv"), csv);
    return dir;
}

// A point km north and km east of another (plain degrees, east scaled by
// the cosine of the latitude so that the km are km on the ground).
inline Lat_Lon Offset(const Lat_Lon& from, double north_km, double east_km) {
    const double lat = from.Lat + north_km / Km_Per_Degree;
    return {lat, from.Lon + east_km / (Km_Per_Degree * std::cos(from.Lat * 0.017453293))};
}

// A track flown fix by fix.
class Flight {
  public:
    Flight(Lat_Lon start, Long start_time, Single altitude = 1500.0f)
        : at_(start), time_(start_time), altitude_(altitude) {
        Add(1);
    }

    // count fixes standing where the flight is, dt seconds apart.
    Flight& Stay(int count, int dt) {
        for (int i = 0; i < count; ++i) {
            time_ += dt;
            Add(0);
        }
        return *this;
    }

    // Straight to a point in steps fixes, dt seconds apart; the last fix is
    // the point itself. The altitude changes by climb metres on the way.
    Flight& Fly_To(Lat_Lon to, int steps, int dt, Single climb = 0.0f) {
        const Lat_Lon from = at_;
        const Single a0 = altitude_;
        for (int i = 1; i <= steps; ++i) {
            const double f = static_cast<double>(i) / steps;
            at_ = {from.Lat + (to.Lat - from.Lat) * f, from.Lon + (to.Lon - from.Lon) * f};
            altitude_ = a0 + climb * static_cast<Single>(f);
            time_ += dt;
            Add(0);
        }
        at_ = to;
        return *this;
    }

    Flight& Fly(double north_km, double east_km, int steps, int dt, Single climb = 0.0f) {
        return Fly_To(Offset(at_, north_km, east_km), steps, dt, climb);
    }

    // The next fix begins a new track segment.
    Flight& New_Segment(Lat_Lon at, Long time) {
        at_ = at;
        time_ = time;
        Add(1);
        return *this;
    }

    const Lat_Lon& Where() const { return at_; }
    Long When() const { return time_; }
    const std::vector<Track_Line>& Fixes() const { return fixes_; }

    std::string Text() const {
        std::string text;
        text.reserve(fixes_.size() * 48);
        for (const auto& f : fixes_)
            text += Format_Track_Line(f);
        return text;
    }

  private:
    void Add(int new_segment) {
        Track_Line line;
        line.Lat = at_.Lat;
        line.Lon = at_.Lon;
        line.Fix_Time = time_;
        line.New_Segment = new_segment;
        line.Altitude = altitude_;
        fixes_.push_back(line);
    }

    Lat_Lon at_;
    Long time_;
    Single altitude_;
    std::vector<Track_Line> fixes_;
};

// PILOTDATA/nnnnnTRK.csv of the task folder.
inline void Write_Track(const std::string& task_dir, int pilot, const Flight& flight) {
    Write_File_Atomic(Join(task_dir, "PILOTDATA/" + Format_Pattern(pilot, "00000") + "TRK.csv"),
                      flight.Text());
}

} // namespace qv::synthetic
