/*
 * Reads a barograph recording and a flat GPS track, lists both, and writes the track again with
 * altitudes interpolated from the recording. Load_Barograph works in a fixed order: the marker
 * search gives the sample count, the count locates the header, and the header's start and interval
 * give each sample its time. Line_Reference_Time takes a time back out of a listed line, which is
 * why the lists put it last. Loading is all or nothing, while Merge_Baro_Into_Track keeps the
 * fixes before a stop.
 */
#include "altimeter_merge.h"

#include "core/date_time.h"
#include "core/files.h"
#include "core/numbers.h"
#include "core/text.h"
#include "core/time_base.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace qv {

namespace {

constexpr std::string_view Baro_Marker = "-1111";

// The whole number in the first n characters of a line.
std::optional<int> Leading_Field(std::string_view line, std::size_t n) {
    const std::optional<double> value = Strict_Number(line.substr(0, std::min(n, line.size())));
    // The range first: a cast of a number beyond it ("8e50") is undefined.
    if (!value || !(*value >= std::numeric_limits<int16_t>::min() &&
                    *value <= std::numeric_limits<int16_t>::max()))
        return std::nullopt;
    // A number with a fraction is refused, not cut to its whole part.
    if (*value != std::trunc(*value)) return std::nullopt;
    return static_cast<int>(*value);
}

std::string Nine_Digits(Long seconds) {
    return Format_Pattern(seconds, "000000000");
}

bool Valid_Date(int year, int month, int day, int hour, int minute) {
    if (month < 1 || month > 12 || day < 1 || day > 31 || hour < 0 || hour > 23 || minute < 0 ||
        minute > 59)
        return false;
    // The ranges above let 31 April through. A day the month lacks has no date of its own, so the
    // parts split back out cannot all equal the parts put in.
    const Date_Parts p = Split_Date(Make_Date(year, month, day));
    return p.Year == year && p.Month == month && p.Day == day;
}

// getAvcGPSdate: the header after the samples; its lines go to the list.
bool Read_Baro_Header(const std::vector<std::string>& lines, Integer time_zone, Barograph& baro,
                      Message_List& list) {
    const auto fail = [&] {
        list.Add(" Problem in getAvcGPSdate");
        return false;
    };
    std::size_t at = static_cast<std::size_t>(baro.Baro_Sample_Count) + 1; // past the first marker
    if (at >= lines.size()) return fail();
    list.Add("2nd -1111 " + lines[at]);
    if (lines[at].substr(0, 5) != Baro_Marker) return fail();
    static constexpr const char* labels[] = {"dd ", "mm ", "yyyy ", "hh ", "min "};
    static constexpr std::size_t widths[] = {2, 2, 4, 2, 2};
    int value[5] = {};
    for (int i = 0; i < 5; ++i) {
        if (++at >= lines.size()) return fail();
        list.Add(labels[i] + lines[at]);
        const std::optional<int> v = Leading_Field(lines[at], widths[i]);
        if (!v) return fail();
        value[i] = *v;
    }
    if (!Valid_Date(value[2], value[1], value[0], value[3], value[4])) return fail();
    baro.Baro_Start_Date = Make_Date(value[2], value[1], value[0], value[3], value[4]);
    const std::optional<Long> start = Local_Date_To_Seconds(baro.Baro_Start_Date, time_zone);
    if (!start) return fail();
    baro.Baro_Start_Seconds = *start;
    at += 10; // nine lines not read, then the interval
    if (at >= lines.size()) return fail();
    list.Add("increment " + lines[at]);
    // Two characters hold -9 to 99, which Integer takes without loss; zero and negative intervals
    // pass and lead Interpolate_Baro_Altitude into its stepwise search.
    const std::optional<int> interval = Leading_Field(lines[at], 2);
    if (!interval) return fail();
    baro.Baro_Interval = static_cast<Integer>(*interval);
    return true;
}

// showalitData: the samples, one line each.
bool Read_Baro_Samples(const std::vector<std::string>& lines, Integer time_zone, Barograph& baro,
                       Message_List& list) {
    // Clearing here removes the header's lines, so they stay in view only when the header did not
    // read.
    list.Clear();
    baro.Samples.clear();
    baro.Samples.reserve(static_cast<std::size_t>(baro.Baro_Sample_Count));
    // Wider than Long, so the running sum can pass Long's limits and be caught below before the
    // cast. A start of 1000 and an interval of 5 give 1000, 1005, 1010.
    int64_t t = baro.Baro_Start_Seconds;
    for (Integer k = 0; k < baro.Baro_Sample_Count; ++k, t += baro.Baro_Interval) {
        const std::string& line = lines[static_cast<std::size_t>(k)];
        const std::optional<int> altitude = Leading_Field(line, 4);
        if (!altitude || t < std::numeric_limits<Long>::min() ||
            t > std::numeric_limits<Long>::max()) {
            list.Add(" Problem in showalitData");
            baro.Samples.clear();
            return false;
        }
        const Long time = static_cast<Long>(t);
        baro.Samples.push_back({static_cast<Integer>(*altitude), time});
        list.Add(line.substr(0, 4) + " " +
                 Format_General_Date(Seconds_To_Local_Date(time, time_zone)) + " " +
                 Nine_Digits(time));
    }
    return true;
}

} // namespace

Integer Count_Baro_Samples(const std::vector<std::string>& lines, Prompter* prompter) {
    for (std::size_t i = 0; i < lines.size(); ++i) {
        // The index of the first marker line equals the number of lines before it. A line need
        // only begin with the marker, and a count above the limit gives -1 without the box.
        if (lines[i].substr(0, 5) == Baro_Marker)
            return i <= static_cast<std::size_t>(std::numeric_limits<Integer>::max() - 1)
                       ? static_cast<Integer>(i)
                       : Integer{-1};
    }
    if (prompter) prompter->Message_Box(" No -1111 found ", Buttons::OK, "TwoD2ThreeD");
    return -1;
}

std::optional<Barograph> Load_Barograph(const std::string& path, Integer time_zone,
                                        Prompter* prompter, Message_List& alti_list) {
    const std::optional<std::vector<std::string>> lines = Read_Lines(path);
    if (!lines) return std::nullopt;
    Barograph baro;
    baro.Baro_Sample_Count = Count_Baro_Samples(*lines, prompter);
    // Zero, from a file that opens with the marker, is refused as well as -1, so a loaded
    // barograph has at least one sample.
    if (baro.Baro_Sample_Count <= 0) return std::nullopt;
    if (!Read_Baro_Header(*lines, time_zone, baro, alti_list)) return std::nullopt;
    if (!Read_Baro_Samples(*lines, time_zone, baro, alti_list)) return std::nullopt;
    return baro;
}

std::optional<std::vector<Track_Line>> Load_2D_Track(const std::string& path, Integer time_zone,
                                                     Message_List& gps_list) {
    const std::optional<std::vector<std::string>> lines = Read_Lines(path);
    std::vector<Track_Line> fixes;
    if (lines) {
        fixes.reserve(lines->size());
        for (const std::string& line : *lines) {
            const std::optional<Track_Line> fix = Parse_Track_Line(line);
            if (!fix) {
                fixes.clear();
                break;
            }
            fixes.push_back(*fix);
        }
    }
    // A bad line leaves fixes empty while lines holds at least one entry, so the sizes differ. An
    // empty file gives 0 and 0, which match, and loads as a track without fixes.
    if (!lines || fixes.size() != lines->size()) {
        gps_list.Add(" Get2DGpstimes problem ");
        return std::nullopt;
    }
    gps_list.Clear();
    for (const Track_Line& fix : fixes)
        gps_list.Add(Format_General_Date(Seconds_To_Local_Date(fix.Fix_Time, time_zone)) + " " +
                     Format_Pattern(fix.Lat, "####.#####") + " " +
                     Format_Pattern(fix.Lon, "####.#####") + " " + Nine_Digits(fix.Fix_Time));
    return fixes;
}

std::optional<Long> Line_Reference_Time(std::string_view line) {
    const std::size_t blank = line.rfind(' ');
    const std::string_view last = blank == std::string_view::npos ? line : line.substr(blank + 1);
    // GPS seconds are shown with nine digits at least; the header lines
    // end in two or four.
    if (last.size() < 9 || last.size() > 10 || blank == std::string_view::npos) return std::nullopt;
    // At most ten digits reach this sum, 9999999999 at the largest, which int64_t holds; the check
    // against Long can wait until after the loop. A minus sign is no digit, so a negative time
    // gives nullopt.
    int64_t t = 0;
    for (char c : last) {
        if (c < '0' || c > '9') return std::nullopt;
        t = t * 10 + (c - '0');
    }
    if (t > std::numeric_limits<Long>::max()) return std::nullopt;
    return static_cast<Long>(t);
}

Integer Interpolate_Baro_Altitude(const Barograph& baro, Long t) {
    const std::vector<Baro_Sample>& s = baro.Samples;
    // The samples come at a fixed interval, so when it is positive their
    // times ascend and the first at or after t is found by halving.
    std::size_t i = 0;
    if (baro.Baro_Interval > 0) {
        i = static_cast<std::size_t>(
            std::lower_bound(s.begin(), s.end(), t,
                             [](const Baro_Sample& a, Long v) { return a.Time < v; }) -
            s.begin());
    } else {
        while (i < s.size() && s[i].Time < t)
            ++i;
    }
    if (i >= s.size()) return No_Baro_Altitude;
    // Altitudes of 500 at time 100 and 520 at time 110 with t = 104 give 500 + 4 / 10 * 20 = 508.
    // If the sample at 100 is the first, t = 50 lies halfway up from time 0 and altitude 0 and
    // gives 250.
    const double s0 = i == 0 ? 0.0 : s[i - 1].Time;
    const double h0 = i == 0 ? 0.0 : s[i - 1].Altitude;
    const double s1 = s[i].Time, h1 = s[i].Altitude;
    // Equal times arise when the first sample is itself at time 0; the divisor 1 then avoids
    // dividing by zero.
    const double d = s1 == s0 ? 1.0 : s1 - s0;
    const double h = Round_Half_Even(h0 + (t - s0) / d * (h1 - h0));
    // The lower bound is one above No_Baro_Altitude, so a computed altitude cannot be taken for
    // the end of the recording.
    return static_cast<Integer>(std::clamp(h, -9998.0, 32767.0));
}

std::string Merged_Track_Path(const std::string& track_path) {
    return track_path.substr(0, track_path.size() >= 4 ? track_path.size() - 4 : 0) + "3D.csv";
}

Merge_Result Merge_Baro_Into_Track(const std::string& track_path, const std::string& merged_path,
                                   const Barograph& baro, Long time_offset, Message_List& list) {
    Merge_Result result;
    const std::optional<std::vector<std::string>> lines = Read_Lines(track_path);
    if (!lines) {
        result.Problem = " Could not read " + track_path;
        list.Add(result.Problem);
        return result;
    }
    std::string out;
    Long number = 0;
    for (const std::string& line : *lines) {
        ++number;
        std::optional<Track_Line> fix = Parse_Track_Line(line);
        if (!fix) {
            result.Problem = " Stopped at line " + Format_Long(number) + " of " + track_path +
                             ": not a track fix";
            break;
        }
        // The sum is made in 64 bits and held to Long's limits, so a large offset cannot overflow.
        const Integer altitude = Interpolate_Baro_Altitude(
            baro, static_cast<Long>(std::clamp<int64_t>(int64_t{fix->Fix_Time} + time_offset,
                                                        std::numeric_limits<Long>::min(),
                                                        std::numeric_limits<Long>::max())));
        if (altitude == No_Baro_Altitude) {
            result.Dropped = static_cast<Long>(lines->size()) - number + 1;
            break;
        }
        fix->Altitude = altitude;
        list.Add(Format_Double(fix->Lat) + " " + Format_Double(fix->Lon) + " " +
                 Format_Long(fix->Fix_Time) + " " + Format_Long(fix->New_Segment) + " " +
                 Format_Long(altitude));
        Append_Track_Line(out, *fix);
        ++result.Written;
    }
    // Reached after an early stop too, so the fixes gathered until then are still written. A write
    // failure replaces an earlier stop message in Problem.
    if (!Write_File_Atomic(merged_path, out)) {
        result.Problem = " Could not write " + merged_path;
    }
    if (!result.Problem.empty()) list.Add(result.Problem);
    if (result.Dropped > 0)
        list.Add(" " + Format_Long(result.Dropped) +
                 " fixes after the barograph's last sample were left out");
    return result;
}

} // namespace qv
