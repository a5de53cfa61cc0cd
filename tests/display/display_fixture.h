// The display windows as the program puts them together: the scoring
// shell (window host, scripted operator, a competition folder with a task
// loaded) with the zoom views and the pin map registered, and helpers to
// write a pilot's track, place positions in km and probe pixels.
#pragma once

#include "core/pilot_files.h"
#include "core/text.h"
#include "core/time_base.h"
#include "core/track_file.h"
#include "core/ui/canvas.h"
#include "display/ui/display_windows.h"
#include "scoring/scoring_ui_fixture.h"

#include <QImage>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace qv::test {

struct Display_Shell : Scoring_Shell {
    Display_Shell() { Register_Display_Windows(host); }

    // The position km north and east of the point.
    Lat_Lon Offset(const Lat_Lon& from, double north, double east) const {
        const double dpk = state.Degrees_Per_Km;
        const double lat = from.Lat + north * dpk;
        return Lat_Lon{lat, from.Lon + east * dpk / std::cos(lat * 0.017453293)};
    }
    // GPS seconds of a local time on the task day.
    Long At(int h, int m, int sec = 0) const {
        const auto day = Split_Date(state.Task_Date);
        return *Local_Date_To_Seconds(Make_Date(day.Year, day.Month, day.Day, h, m, sec),
                                      state.Time_Zone);
    }
    void Write_Track(Integer pilot, const std::vector<Track_Line>& fixes) const {
        std::string text;
        for (const Track_Line& f : fixes)
            text += Format_Track_Line(f);
        dir.Write("comp/TASK01/PILOTDATA/" + Five_Digit_Number(pilot) + "TRK.csv", text);
    }
    void Set_Pilot(Integer number, const std::string& name) {
        state.Current_Pilot.Pilot_Number = number;
        state.Current_Pilot.Pilot_Name = Fixed(name, 20);
    }
};

// Both zoom boxes := the box with corners a and b, as the task map's
// rubber band leaves them.
inline void Box_Around(Program_State& s, const Lat_Lon& a, const Lat_Lon& b) {
    Zoom_Area box;
    box.Max = Lat_Lon{std::max(a.Lat, b.Lat), std::max(a.Lon, b.Lon)};
    box.Min = Lat_Lon{std::min(a.Lat, b.Lat), std::min(a.Lon, b.Lon)};
    box.Size = Lat_Lon{box.Max.Lat - box.Min.Lat, box.Max.Lon - box.Min.Lon};
    s.Zoom_Box = s.Previous_Zoom_Box = box;
}

inline Track_Line Fix(const Lat_Lon& p, Long time, Single altitude = 1500.0f, int segment = 0) {
    return Track_Line{p.Lat, p.Lon, time, segment, altitude};
}

// True when a pixel within one of the point has the colour.
inline bool Has_Colour_Near(const QImage& image, QPointF p, Long bgr) {
    const QRgb want = Colour_Of(bgr).rgb();
    for (int dx = -1; dx <= 1; ++dx)
        for (int dy = -1; dy <= 1; ++dy) {
            const int x = static_cast<int>(std::floor(p.x())) + dx;
            const int y = static_cast<int>(std::floor(p.y())) + dy;
            if (image.valid(x, y) && image.pixel(x, y) == want) return true;
        }
    return false;
}

inline std::vector<Canvas_Primitive> Of_Kind(const std::vector<Canvas_Primitive>& all,
                                             Canvas_Primitive::Kind kind) {
    std::vector<Canvas_Primitive> out;
    for (const auto& p : all)
        if (p.What == kind) out.push_back(p);
    return out;
}

} // namespace qv::test
