// Naive local date-times (see Date_Time in types.h): making, splitting,
// adding and formatting. No time zone and no locale enter here.
#pragma once

#include "types.h"

#include <optional>
#include <string>
#include <string_view>

namespace qv {

struct Date_Parts {
    int Year = 1899, Month = 12, Day = 30;
    int Hour = 0, Minute = 0, Second = 0;
    friend bool operator==(const Date_Parts&, const Date_Parts&) = default;
};

// Days from 1970-01-01 of a proleptic Gregorian date, and back. The first
// and Make_Date are constexpr so that fixed dates (the zero date, the GPS
// epoch) are constants, not values built while the program starts.
constexpr int64_t Days_From_Civil(int year, int month, int day) {
    // Howard Hinnant's algorithm.
    const int64_t y = static_cast<int64_t>(year) - (month <= 2);
    const int64_t era = (y >= 0 ? y : y - 399) / 400;
    const int64_t yoe = y - era * 400;
    const int64_t mp = (month + 9) % 12;
    const int64_t doy = (153 * mp + 2) / 5 + day - 1;
    const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468;
}
Date_Parts Civil_From_Days(int64_t days);

// 1899-12-30, the zero date, counted from 1970-01-01.
inline constexpr int64_t Zero_Day = Days_From_Civil(1899, 12, 30);

constexpr Date_Time Make_Date(int year, int month, int day, int hour = 0, int minute = 0,
                              int second = 0) {
    const int64_t days = Days_From_Civil(year, month, day) - Zero_Day;
    return Date_Time{days * 86400 + hour * 3600LL + minute * 60LL + second};
}
Date_Parts Split_Date(Date_Time d);
inline Date_Time Add_Seconds(Date_Time d, int64_t s) { return Date_Time{d.Seconds + s}; }
// The date at midnight / the time of day alone (on the zero date).
Date_Time Date_Only(Date_Time d);
Date_Time Time_Only(Date_Time d);
// Seconds since midnight.
int Seconds_Of_Day(Date_Time d);

// Patterns: yyyy, yy, MMM (Jan..Dec, English), MM, M, dd, d, hh, HH, h,
// nn (minutes), mm (minutes after h/hh, month otherwise), ss, s; any
// other character is copied. "yyyy-mm-dd hh:mm:ss" gives 2005-10-22 12:00:00.
std::string Format_Date_Time(Date_Time d, std::string_view pattern);
// The system's general date form, as a date-time turned into text shows
// it: "yyyy-mm-dd hh:nn:ss"; the date alone at midnight, the time alone on
// the zero date (1899-12-30). Fixed, not the machine's locale.
std::string Format_General_Date(Date_Time d);

// "dd/MMM/yyyy" (22/Oct/2005; month names in English, any case) or
// "yyyy-mm-dd"; nullopt when the text is no date.
std::optional<Date_Time> Parse_Date(std::string_view text);
// "hh:nn" or "hh:nn:ss"; the result is the time on the zero date.
std::optional<Date_Time> Parse_Time(std::string_view text);

} // namespace qv
