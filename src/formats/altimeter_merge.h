// The altimeter merge: a two-dimensional GPS track (positions without
// altitude) and a barograph recording (an AVC ".cmp" file of altitude
// samples at a fixed interval) become a 3D track file, each fix with the
// altitude interpolated between the barograph's samples. The operator
// matches the two clocks by picking one line of each list that belong to
// the same moment.
//
// The barograph file: one sample a line (its first four characters, whole
// metres), a line "-1111", a second "-1111", then day, month, year, hour
// and minute of the start (local time) a line each, nine lines not read,
// and the interval between samples in seconds.
#pragma once

#include "core/seams.h"
#include "core/track_file.h"
#include "core/types.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace qv {

inline constexpr Integer No_Baro_Altitude = -9999;

struct Baro_Sample {
    Integer Altitude = 0;
    Long Time = 0; // GPS seconds
};

struct Barograph {
    Integer Baro_Sample_Count = 0;
    Integer Baro_Interval = 0;
    Date_Time Baro_Start_Date{};
    Long Baro_Start_Seconds = 0;
    std::vector<Baro_Sample> Samples;
};

// The number of sample lines before the first "-1111" line; -1 (after the
// box " No -1111 found " when there is no marker) when the lines do not
// hold one, or hold more samples than 16 bits count.
Integer Count_Baro_Samples(const std::vector<std::string>& lines, Prompter* prompter);

// Reads the barograph file into the window's list as the window shows it:
// the header's labelled lines while it is read, then one line per sample
// (its altitude text, local date-time and GPS seconds to nine digits).
// nullopt, with a problem line in the list, when it does not read.
std::optional<Barograph> Load_Barograph(const std::string& path, Integer time_zone,
                                        Prompter* prompter, Message_List& alti_list);

// Reads the track file whole and lists each fix: local date-time,
// latitude and longitude ("####.#####") and GPS seconds to nine digits.
// nullopt, with a problem line in the list, when a line does not read.
std::optional<std::vector<Track_Line>> Load_2D_Track(const std::string& path, Integer time_zone,
                                                     Message_List& gps_list);

// The GPS seconds at the end of a listed sample or fix; nullopt for any
// other line (a file name, a header or problem line).
std::optional<Long> Line_Reference_Time(std::string_view line);

// The altitude at barograph time t: on the line between the last sample
// before t and the first at or after it (time 0, altitude 0 before the
// first sample), rounded half to even; No_Baro_Altitude after the last.
Integer Interpolate_Baro_Altitude(const Barograph& baro, Long t);

// "…\00012TRK.csv" gives "…\00012TRK3D.csv".
std::string Merged_Track_Path(const std::string& track_path);

struct Merge_Result {
    Long Written = 0;
    Long Dropped = 0; // fixes after the barograph's last sample
    std::string Problem;
};

// Writes the 3D track file: every fix of the track with the altitude of
// its moment on the barograph's clock (fix time + offset), listing each
// one. The first fix after the last sample ends the file, and the list
// says how many were left out. A track that stops reading part way, or an
// output that cannot be written, is named in the list; the fixes before
// a bad line are written.
Merge_Result Merge_Baro_Into_Track(const std::string& track_path, const std::string& merged_path,
                                   const Barograph& baro, Long time_offset, Message_List& list);

} // namespace qv
