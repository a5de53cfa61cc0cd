// The IGC flight recorder format's records, written once for every reader
// and writer of IGC text (the IGC converters, the KML, GPX and World Wind
// files made from IGC files, the instruments that send IGC text):
//  - the coordinate, time and altitude fields of a B record;
//  - the flight date of an HFDTE line and the two-digit year rule;
//  - the fix clock that turns B times of day into GPS seconds across
//    midnight;
//  - the G record of the files QV writes.
#pragma once

#include "core/types.h"

#include <cstring>
#include <optional>
#include <string>
#include <string_view>

namespace qv {

// ---- Writing -------------------------------------------------------------

// "DDMMmmmN": degrees, minutes, thousandths of a minute, each truncated
// toward zero (never rounded); "N" for 0 and above.
std::string Format_IGC_Latitude(double latitude);
// "DDDMMmmmE", likewise.
std::string Format_IGC_Longitude(double longitude);
void Append_IGC_Latitude(std::string& out, double latitude);
void Append_IGC_Longitude(std::string& out, double longitude);
// "hhmmss" of a date-time; "000000" for a fix without a time.
std::string Format_IGC_Time(std::optional<Date_Time> time);
void Append_IGC_Time(std::string& out, std::optional<Date_Time> time);
// "DDMMYY".
std::string Format_IGC_Date(Date_Time date);
// A B-record altitude field of five characters: whole metres truncated
// toward zero, "01234"; below zero the sign takes the first place, "-0012",
// so the record keeps its 35 columns. Held within -9999 .. 99999.
void Append_IGC_Altitude(std::string& out, Single altitude);

// "G" + the SHA-256 of the pilot's 20-character name field and the two byte
// sums, each with leading zeros to at least nine digits.
std::string IGC_G_Record(std::string_view pilot_name, Long running_sum, Long line_sum);

// ---- Reading -------------------------------------------------------------

// The whole year of a two-digit year, one rule for the whole program (IGC
// files and instruments alike): 90-99 are 1990-1999, the years the GPS time
// base and IGC files began; 00-89 are 2000-2089.
int IGC_Full_Year(int two_digit_year);

// The fields of one B record.
struct IGC_B_Fix {
    Long Seconds_Of_Day = 0; // hhmmss, UTC
    double Latitude = 0.0;   // degrees, south negative
    double Longitude = 0.0;  // degrees, west negative
    Long Pressure_Altitude = 0;
    Long GNSS_Altitude = 0; // 0 when the record ends after the pressure field
};

// Reads a line that starts with "B". False when the line is broken: shorter
// than the pressure altitude field, or a field that is not its digits (a
// time beyond 23:59:59, minutes of 60 or more, an altitude that is not an
// optionally signed number). Columns after 35 (extensions) are not read.
bool Parse_IGC_B_Record(std::string_view line, IGC_B_Fix& fix);

enum class IGC_Date_Line { Not_A_Date, Date, Bad_Date };
// An H line of the flight date: "HFDTEddmmyy", any source letter in place
// of "F" ("HPDTE", "HSDTE"), and the long form "HFDTEDATE:ddmmyy" (with
// anything after the date, such as ",01"). Sets date_offset to the GPS
// seconds of 00:00 UTC of that date. Bad_Date for a date line whose date
// is not a valid date that GPS seconds can hold.
IGC_Date_Line Parse_IGC_HFDTE(std::string_view line, Long& date_offset);

// Turns the times of day of a flight's B records into GPS seconds. A time
// that falls below the previous one by more than 12 hours has passed
// midnight, and the day moves on; smaller steps back (fixes that go back in
// time before launch) stay on their day. A new date line starts afresh.
class IGC_Fix_Clock {
  public:
    void Set_Date(Long date_offset) {
        date_offset_ = date_offset;
        days_ = 0;
        has_previous_ = false;
    }
    Long Fix_Time(Long seconds_of_day) {
        Long t = date_offset_ + days_ + seconds_of_day;
        if (has_previous_ && t < previous_ - 12 * 3600) {
            days_ += 86400;
            t += 86400;
        }
        previous_ = t;
        has_previous_ = true;
        return t;
    }

  private:
    Long date_offset_ = 0;
    Long days_ = 0;
    Long previous_ = 0;
    bool has_previous_ = false;
};

// The lines of IGC text, without their line ends (CR LF, LF, or a lone CR
// in files of old Macintosh tools); a UTF-8 byte-order mark is passed over.
// Empty lines are given too; Number is the 1-based number of the last.
class IGC_Lines {
  public:
    explicit IGC_Lines(std::string_view text) {
        if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
        p_ = text.data();
        end_ = p_ + text.size();
        line_end_ = text.find('\n') == std::string_view::npos ? '\r' : '\n';
    }
    bool Next(std::string_view& line) {
        if (p_ >= end_) return false;
        const char* eol = static_cast<const char*>(std::memchr(p_, line_end_, end_ - p_));
        if (!eol) eol = end_;
        line = std::string_view(p_, static_cast<std::size_t>(eol - p_));
        p_ = eol + 1;
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        ++number_;
        return true;
    }
    Long Number() const { return number_; }

  private:
    const char* p_ = nullptr;
    const char* end_ = nullptr;
    char line_end_ = '\n';
    Long number_ = 0;
};

// The height of a B record, the one rule for every reader of IGC files:
// the pressure altitude, or the GNSS altitude where the pressure altitude
// is 0 (a recorder without a pressure sensor, or one whose sensor gave up
// part way through the flight).
inline Single IGC_Fix_Altitude(const IGC_B_Fix& b) {
    return static_cast<Single>(b.Pressure_Altitude != 0 ? b.Pressure_Altitude : b.GNSS_Altitude);
}

// A fix as the KML, GPX and World Wind files take it from an IGC file, its
// height by IGC_Fix_Altitude.
struct IGC_Track_Fix {
    double Latitude = 0.0;
    double Longitude = 0.0;
    Single Altitude = 0.0f;
    Long Fix_Time = 0; // GPS seconds, UTC
};

struct IGC_Scan_Result {
    Long Fixes = 0;
    bool Complete = true; // false: a broken record stopped the reading
    Long Stop_Line = 0;
    std::string Reason;
};

// Calls on_b(const IGC_B_Fix&, Long fix_time, bool new_segment) for each B
// record up to the first G record; new_segment is true for the first B
// record of the file and for the first after each date line. H records set
// the date. A broken B record, or (when the fix times are read) a date line
// that is no date, ends the reading there. Without times, fix_time is 0 and
// date lines are passed over.
template <class On_B>
IGC_Scan_Result Scan_IGC_B_Records(std::string_view text, On_B&& on_b, bool read_times = true) {
    IGC_Scan_Result result;
    IGC_Lines lines(text);
    IGC_Fix_Clock clock;
    IGC_B_Fix b;
    bool new_segment = true;
    std::string_view line;
    while (lines.Next(line)) {
        if (line.empty()) continue;
        const char kind = line[0];
        if (kind == 'B') {
            if (!Parse_IGC_B_Record(line, b)) {
                result.Complete = false;
                result.Stop_Line = lines.Number();
                result.Reason = "a broken B record";
                break;
            }
            const Long fix_time = read_times ? clock.Fix_Time(b.Seconds_Of_Day) : 0;
            on_b(static_cast<const IGC_B_Fix&>(b), fix_time, new_segment);
            new_segment = false;
            ++result.Fixes;
        } else if (kind == 'H' && read_times) {
            Long offset = 0;
            const IGC_Date_Line date = Parse_IGC_HFDTE(line, offset);
            if (date == IGC_Date_Line::Bad_Date) {
                result.Complete = false;
                result.Stop_Line = lines.Number();
                result.Reason = "a date line that is no date";
                break;
            }
            if (date == IGC_Date_Line::Date) {
                clock.Set_Date(offset);
                new_segment = true;
            }
        } else if (kind == 'G') {
            break; // the security record ends the flight data
        }
    }
    return result;
}

// Calls on_fix(const IGC_Track_Fix&) for each B record as Scan_IGC_B_Records
// reads them.
template <class On_Fix>
IGC_Scan_Result Scan_IGC_Track(std::string_view text, On_Fix&& on_fix, bool read_times = true) {
    IGC_Track_Fix fix;
    return Scan_IGC_B_Records(
        text,
        [&](const IGC_B_Fix& b, Long fix_time, bool) {
            fix.Latitude = b.Latitude;
            fix.Longitude = b.Longitude;
            fix.Altitude = IGC_Fix_Altitude(b);
            fix.Fix_Time = fix_time;
            on_fix(static_cast<const IGC_Track_Fix&>(fix));
        },
        read_times);
}

} // namespace qv
