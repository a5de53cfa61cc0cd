/*
 * Decodes the fixed-position records of the three track formats and turns their fixes into
 * track-file text. Each parser reads its fields into optionals and returns nullopt when a required
 * one is missing or invalid; Fix_At applies the shared position and altitude checks. PWC times are
 * computed from the header and the record number, MXP records carry an offset in seconds, and TNC
 * times need the running state in Tnc_Times. That state depends on order: build it from the
 * header, then pass it the time records and take the fixes in the order received.
 */
#include "topnav_records.h"

#include "core/date_time.h"
#include "core/time_base.h"
#include "core/track_file.h"
#include "topnav_fields.h"

namespace qv::aircotec {

// Both checks run before the append, so a refused fix leaves the text and the line count as they
// were, and the next good fix can still become the first line with its segment flag.
bool Track_Text::Add(Date_Time local, Integer time_zone, Integer gps_utc_offset,
                     const Topnav_Fix& fix) {
    const std::optional<Long> seconds = Local_Date_To_Seconds(local, time_zone);
    if (!seconds) return false;
    // Summed in 64 bits, because the correction could carry a value near the end of the Long range
    // past it; the next line then refuses what does not fit.
    const int64_t gps = int64_t{*seconds} + gps_utc_offset;
    if (gps < INT32_MIN || gps > INT32_MAX) return false;
    Append_Track_Line(text_, Track_Line{fix.Lat, fix.Lon, static_cast<Long>(gps),
                                        lines_ == 0 ? 1 : 0, static_cast<Single>(fix.Altitude)});
    ++lines_;
    return true;
}

std::optional<Date_Time> Topnav_Date_Time(int yy, int month, int day, int hour, int minute,
                                          int second) {
    if (yy < 0 || yy > 99 || month < 1 || month > 12 || day < 1 || day > 31 || minute < 0 ||
        minute > 59 || second < 0 || second > 59)
        return std::nullopt;
    // The limit of 31 days above holds for every month, so the date is built and split again: a
    // day the month does not have comes back as a different month or day.
    const Date_Time midnight = Make_Date(2000 + yy, month, day);
    const Date_Parts parts = Split_Date(midnight);
    if (parts.Month != month || parts.Day != day) return std::nullopt; // 31 June
    // The hour is deliberately not range-checked, since callers may have added a time zone: hour
    // 25 adds 90000 seconds and gives 01:00 on the next day, hour -1 gives 23:00 on the day
    // before.
    return Add_Seconds(midnight, int64_t{hour} * 3600 + minute * 60 + second);
}

std::string Adjust_Topnav_Hour(int hour, Integer added_hours) {
    // In C++ the remainder keeps the sign, so 24 is added before the second remainder: 1 - 3 = -2
    // becomes 22, and 23 + 2 = 25 becomes 1, written "01".
    const int h = ((hour + added_hours) % 24 + 24) % 24;
    return std::string{static_cast<char>('0' + h / 10), static_cast<char>('0' + h % 10)};
}

namespace {

// Limits the hour as recorded, before a time zone is added; Topnav_Date_Time would accept a larger
// one and move the day.
std::optional<int> Hour(std::string_view record, int position) {
    const auto h = Two_Digits(record, position);
    if (!h || *h > 23) return std::nullopt;
    return h;
}

// The degree decoder is a parameter because MXP positions use another unit. The altitude comes
// already decoded, since PWC reads it as signed; a missing one rejects the whole fix.
std::optional<Topnav_Fix> Fix_At(std::string_view record, int lat, int lon,
                                 std::optional<double> (*degrees)(std::string_view, int),
                                 std::optional<Long> altitude) {
    const auto la = degrees(record, lat);
    const auto lo = degrees(record, lon);
    if (!la || !lo || !altitude) return std::nullopt;
    if (*la < -90 || *la > 90 || *lo < -180 || *lo > 180) return std::nullopt;
    return Topnav_Fix{*la, *lo, *altitude};
}

} // namespace

std::optional<Pwc_Header> Parse_Pwc_Header(std::string_view record) {
    if (record.substr(0, 3) != "@tn") return std::nullopt;
    const auto yy = Two_Digits(record, 13), mo = Two_Digits(record, 15),
               dd = Two_Digits(record, 17), hh = Hour(record, 19), mi = Two_Digits(record, 21),
               ss = Two_Digits(record, 23);
    const auto count = Hex4_Strict(record, 27);
    if (!yy || !mo || !dd || !hh || !mi || !ss || !count) return std::nullopt;
    // Minutes, seconds and the calendar date are checked in this call; Two_Digits alone would let
    // a minute of 75 through.
    const auto start = Topnav_Date_Time(*yy, *mo, *dd, *hh, *mi, *ss);
    if (!start) return std::nullopt;
    return Pwc_Header{std::string(Get_Record_Text(record, 4, 3)), Bytes4_To_Long(record, 7), *start,
                      *count};
}

std::optional<Pwc_Record> Parse_Pwc_Record(std::string_view record) {
    const auto number = Hex4_Strict(record, 1);
    const auto altitude = Hex4_Strict(record, 17);
    if (!number) return std::nullopt;
    // The four hex digits are read as a signed 16-bit number, so FFF6 is -10 metres and not 65526.
    // The missing case must stay nullopt through the cast, so that Fix_At refuses the record.
    const auto fix = Fix_At(
        record, 5, 11, &Hex6_To_Degrees,
        altitude ? std::optional<Long>(static_cast<int16_t>(static_cast<uint16_t>(*altitude)))
                 : std::nullopt);
    if (!fix) return std::nullopt;
    return Pwc_Record{*number, *fix};
}

Date_Time Pwc_Fix_Time(const Pwc_Header& header, Long number) {
    return Add_Seconds(header.Start, int64_t{number} * Pwc_Interval_Seconds);
}

Date_Time Pwc_Serial_Fix_Time(const Pwc_Header& header, Long number) {
    // Record 0 thus lies 10 seconds after the header's time and record 5 lies 60 seconds after it.
    return Pwc_Fix_Time(header, number + 1);
}

std::optional<Tnc_Header> Parse_Tnc_Header(std::string_view record, Integer added_hours) {
    if (record.substr(0, 3) != "@TN") return std::nullopt;
    const auto yy = Two_Digits(record, 16), mo = Two_Digits(record, 18),
               dd = Two_Digits(record, 20), hh = Hour(record, 22), mi = Two_Digits(record, 24);
    if (!yy || !mo || !dd || !hh || !mi) return std::nullopt;
    // Taken at midnight because Tnc_Times counts its times of day from this date; the take-off is
    // added separately below.
    const auto date = Topnav_Date_Time(*yy, *mo, *dd, 0, 0, 0);
    if (!date) return std::nullopt;
    Tnc_Header h;
    h.Version = std::string(Get_Record_Text(record, 10, 2));
    h.Serial = Hex4_To_Integer(record, 6);
    h.Date = *date;
    // May fall on another day than Date: 23:30 with 2 added hours is 01:30 on the next day.
    h.Takeoff = Add_Seconds(*date, int64_t{*hh + added_hours} * 3600 + *mi * 60);
    // Landing time and zone do not enter any fix time, so unreadable digits become 0 instead of
    // costing the whole header.
    h.Landing_Hour = Two_Digits(record, 26).value_or(0);
    h.Landing_Minute = Two_Digits(record, 28).value_or(0);
    h.Zone = Two_Digits(record, 30).value_or(0);
    h.Location = std::string(Get_Record_Text(record, 32, 11));
    return h;
}

std::optional<Tnc_Time> Parse_Tnc_Time(std::string_view record) {
    const auto hh = Hour(record, 1), mi = Two_Digits(record, 3), ss = Two_Digits(record, 5);
    if (!hh || !mi || !ss || *mi > 59 || *ss > 59) return std::nullopt;
    return Tnc_Time{*hh, *mi, *ss};
}

std::optional<Topnav_Fix> Parse_Tnc_Fix(std::string_view record) {
    return Fix_At(record, 1, 7, &Hex6_To_Degrees, Hex4_Strict(record, 13));
}

// Starting from the take-off gives the first time record something to be compared with, and times
// fixes that come before one. Pass the same added_hours as to Parse_Tnc_Header, or the two clocks
// differ.
Tnc_Times::Tnc_Times(const Tnc_Header& header, Integer added_hours)
    : day_(header.Date), added_hours_(added_hours), last_record_(header.Takeoff),
      track_time_(header.Takeoff) {}

Date_Time Tnc_Times::Time_Record(const Tnc_Time& t) {
    // Reads day_ afresh at each call, so the loop below sees the day it has just moved.
    auto at = [&] {
        return Add_Seconds(day_, int64_t{t.Hour + added_hours_} * 3600 + t.Minute * 60 + t.Second);
    };
    Date_Time time = at();
    // After 23:59:50, a record of 00:00:05 first lands almost 24 hours back, so the day moves on
    // and it lies 15 seconds later. A step back of 12 hours or less keeps the day.
    while (time.Seconds < last_record_.Seconds - 12 * 3600) {
        day_ = Add_Seconds(day_, 86400);
        time = at();
    }
    // Kept apart from track_time_, which Next_Fix advances, so that time records are compared with
    // each other and not with the last fix.
    last_record_ = time;
    track_time_ = time;
    return time;
}

std::optional<Mxp_Header> Parse_Mxp_Header(std::string_view record, Integer added_hours) {
    // Records starting "@tn" or "@TN" pass this test too, so the caller must already know that it
    // reads MXP.
    if (record.substr(0, 1) != "@") return std::nullopt;
    const auto yy = Two_Digits(record, 14), mo = Two_Digits(record, 16),
               dd = Two_Digits(record, 18), hh = Hour(record, 20), mi = Two_Digits(record, 22),
               ss = Two_Digits(record, 24);
    const auto count = Hex4_Strict(record, 28);
    if (!yy || !mo || !dd || !hh || !mi || !ss || !count) return std::nullopt;
    const auto start = Topnav_Date_Time(*yy, *mo, *dd, *hh + added_hours, *mi, *ss);
    if (!start) return std::nullopt;
    return Mxp_Header{std::string(Get_Record_Text(record, 4, 4)), Hex4_To_Integer(record, 8),
                      *start, *count, Bytes2_To_Integer(record, 32)};
}

std::optional<Mxp_Record> Parse_Mxp_Record(std::string_view record) {
    const auto number = Hex4_Strict(record, 1);
    const auto offset = Hex4_Strict(record, 5);
    if (!number || !offset) return std::nullopt;
    const auto fix = Fix_At(record, 11, 17, &Hex6_To_Degrees_Mxp, Hex4_Strict(record, 23));
    if (!fix) return std::nullopt;
    return Mxp_Record{*number, *offset, *fix};
}

} // namespace qv::aircotec
