/*
 * Splits second counts into calendar parts, writes them as text and reads dates and times back
 * from text. Formatting goes through Split_Date, which floors the count to whole days and passes
 * them to Civil_From_Days. Parsing runs the other way: Read_Int moves one index through the
 * trimmed text, and a result is given only when the whole text is used up and its numbers are in
 * range. Nothing is shared between calls.
 */
#include "date_time.h"

#include <array>
#include <cctype>
#include <cstdio>

namespace qv {

namespace {

// The zero date is 25569 days before 1970-01-01.
static_assert(Zero_Day == -25569);

constexpr std::array<const char*, 12> Month_Names = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                                     "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

// Rounds down where C++ division rounds towards zero, so moments before the zero date fall on the
// right day: -1 / 86400 is 0, but Floor_Div gives -1.
int64_t Floor_Div(int64_t a, int64_t b) { return a / b - ((a % b != 0) && ((a < 0) != (b < 0))); }

bool Is_Leap(int y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }
// m must be 1 to 12, as it indexes the table; Parse_Date checks the month before it calls this.
int Days_In_Month(int y, int m) {
    static constexpr int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return m == 2 && Is_Leap(y) ? 29 : days[m - 1];
}

} // namespace

// The inverse of Days_From_Civil. Years are counted from 1 March, which puts the leap day last,
// and grouped in 400-year eras of 146097 days. For z = 0: era 4, doe 135080, yoe 369, doy 306, mp
// 10, so 1 January; the + 1 for January and February makes the year 1970.
Date_Parts Civil_From_Days(int64_t z) {
    z += 719468;
    const int64_t era = Floor_Div(z, 146097);
    const int64_t doe = z - era * 146097;
    // Leap days are taken out before dividing by 365; otherwise they would add up and push late
    // days of an era into the next year.
    const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const int64_t mp = (5 * doy + 2) / 153;
    Date_Parts p;
    p.Day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    p.Month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    p.Year = static_cast<int>(yoe + era * 400 + (p.Month <= 2));
    return p;
}

Date_Parts Split_Date(Date_Time d) {
    const int64_t days = Floor_Div(d.Seconds, 86400);
    // Since days was rounded down, secs is 0 to 86399 even before the zero date: -1 becomes
    // 1899-12-29 23:59:59.
    const int64_t secs = d.Seconds - days * 86400;
    Date_Parts p = Civil_From_Days(days + Zero_Day);
    p.Hour = static_cast<int>(secs / 3600);
    p.Minute = static_cast<int>(secs / 60 % 60);
    p.Second = static_cast<int>(secs % 60);
    return p;
}

Date_Time Date_Only(Date_Time d) { return Date_Time{Floor_Div(d.Seconds, 86400) * 86400}; }
Date_Time Time_Only(Date_Time d) { return Date_Time{d.Seconds - Date_Only(d).Seconds}; }
int Seconds_Of_Day(Date_Time d) { return static_cast<int>(Time_Only(d).Seconds); }

std::string Format_Date_Time(Date_Time d, std::string_view pattern) {
    const Date_Parts p = Split_Date(d);
    std::string out;
    char buf[16];
    auto two = [&](int v) {
        std::snprintf(buf, sizeof buf, "%02d", v);
        out += buf;
    };
    bool after_hour = false;
    // Each pass takes a whole run of one character. The run holds at least c itself, so i moves
    // forward and the loop ends.
    for (size_t i = 0; i < pattern.size();) {
        auto run = [&](char c) {
            size_t n = 0;
            while (i + n < pattern.size() && pattern[i + n] == c) ++n;
            return n;
        };
        const char c = pattern[i];
        size_t n = run(c);
        if (c == 'y') {
            if (n >= 4) {
                std::snprintf(buf, sizeof buf, "%04d", p.Year);
                out += buf;
            } else {
                two(p.Year % 100);
            }
        } else if (c == 'M') {
            if (n >= 3) out += Month_Names[p.Month - 1];
            else if (n == 2) two(p.Month);
            else out += std::to_string(p.Month);
        } else if (c == 'd') {
            if (n >= 2) two(p.Day);
            else out += std::to_string(p.Day);
        } else if (c == 'h' || c == 'H') {
            if (n >= 2) two(p.Hour);
            else out += std::to_string(p.Hour);
            // Stays set for the rest of the pattern, so an mm anywhere after the hour means
            // minutes.
            after_hour = true;
        } else if (c == 'n') {
            two(p.Minute);
        } else if (c == 'm') {
            if (after_hour) two(p.Minute);
            else two(p.Month);
        } else if (c == 's') {
            if (n >= 2) two(p.Second);
            else out += std::to_string(p.Second);
        } else {
            out.append(n, c);
        }
        i += n;
    }
    return out;
}

std::string Format_General_Date(Date_Time d) {
    // Tested before the midnight case, so midnight on the zero date gives 00:00:00 and not a date.
    if (Date_Only(d).Seconds == 0) return Format_Date_Time(d, "hh:nn:ss");
    if (Time_Only(d).Seconds == 0) return Format_Date_Time(d, "yyyy-mm-dd");
    return Format_Date_Time(d, "yyyy-mm-dd hh:nn:ss");
}

namespace {

// Stops after max_digits and leaves further digits unread; the caller's check for a separator or
// the end then rejects them. The limits of 2 and 4 digits also keep v from overflowing.
bool Read_Int(std::string_view t, size_t& i, int max_digits, int& v) {
    size_t start = i;
    v = 0;
    while (i < t.size() && i - start < static_cast<size_t>(max_digits) &&
           std::isdigit(static_cast<unsigned char>(t[i]))) {
        v = v * 10 + (t[i] - '0');
        ++i;
    }
    return i > start;
}

std::string_view Trimmed(std::string_view t) {
    while (!t.empty() && (t.front() == ' ' || t.front() == '\t')) t.remove_prefix(1);
    while (!t.empty() && (t.back() == ' ' || t.back() == '\t' || t.back() == '\r')) t.remove_suffix(1);
    return t;
}

} // namespace

std::optional<Date_Time> Parse_Date(std::string_view text) {
    const std::string_view t = Trimmed(text);
    size_t i = 0;
    int a = 0, m = 0, b = 0;
    if (!Read_Int(t, i, 4, a) || i >= t.size()) return std::nullopt;
    const char sep = t[i];
    if (sep != '/' && sep != '-') return std::nullopt;
    ++i;
    int year = 0, day = 0;
    if (i < t.size() && std::isalpha(static_cast<unsigned char>(t[i]))) {
        if (i + 3 > t.size()) return std::nullopt;
        std::string name(t.substr(i, 3));
        for (auto& ch : name) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
        // Only the first three letters are compared and the rest skipped, so October reads like
        // Oct.
        for (int k = 0; k < 12; ++k) {
            std::string mn = Month_Names[k];
            for (auto& ch : mn) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
            if (mn == name) m = k + 1;
        }
        if (m == 0) return std::nullopt;
        i += 3;
        while (i < t.size() && std::isalpha(static_cast<unsigned char>(t[i]))) ++i;
        day = a;
    } else {
        if (!Read_Int(t, i, 2, m)) return std::nullopt;
        // A first number above 31 can't be a day. 2005-10-22 gives year 2005 and b as the day;
        // 22/10/2005 gives day 22 and b as the year.
        if (a > 31) year = a; // yyyy-mm-dd
        else day = a;
    }
    if (i >= t.size() || t[i] != sep) return std::nullopt;
    ++i;
    if (!Read_Int(t, i, 4, b) || i != t.size()) return std::nullopt;
    if (year != 0) day = b;
    else year = b;
    // The order matters: Days_In_Month may only be called once m is known to be in range.
    if (m < 1 || m > 12 || day < 1 || day > Days_In_Month(year, m)) return std::nullopt;
    return Make_Date(year, m, day);
}

// Single digits are accepted and seconds may be left out: 9:5 gives 9 * 3600 + 5 * 60 = 32700.
// 24:00 is refused.
std::optional<Date_Time> Parse_Time(std::string_view text) {
    const std::string_view t = Trimmed(text);
    size_t i = 0;
    int h = 0, mi = 0, s = 0;
    if (!Read_Int(t, i, 2, h) || i >= t.size() || t[i] != ':') return std::nullopt;
    ++i;
    if (!Read_Int(t, i, 2, mi)) return std::nullopt;
    if (i < t.size()) {
        if (t[i] != ':') return std::nullopt;
        ++i;
        if (!Read_Int(t, i, 2, s) || i != t.size()) return std::nullopt;
    }
    if (h > 23 || mi > 59 || s > 59) return std::nullopt;
    return Date_Time{h * 3600LL + mi * 60LL + s};
}

} // namespace qv
