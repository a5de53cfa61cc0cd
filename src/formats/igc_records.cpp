#include "igc_records.h"

#include "core/date_time.h"
#include "formats/sha256.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>

namespace qv {

namespace {

void Append_Digits(std::string& out, Long value, int width) {
    char buffer[12];
    for (int i = width - 1; i >= 0; --i) {
        buffer[i] = static_cast<char>('0' + value % 10);
        value /= 10;
    }
    out.append(buffer, static_cast<std::size_t>(width));
}

// Degrees, minutes and thousandths of a minute, truncated toward zero. The
// truncation allows for the last bits of a binary double: 45.558 is held as
// 45.55799999999999983 and is 45 degrees 33.480 minutes, not 33.479, so a
// position read from an IGC file is written back as it was read.
// A value beyond the pole or the date line (which no track reader lets
// through) is written as the pole or the date line: the field cannot hold
// more, and a cast of a number that large would be undefined.
void Append_Coordinate(std::string& out, double value, int degree_digits, char positive,
                       char negative) {
    const double limit = degree_digits == 2 ? 90.0 : 180.0;
    double a = std::fabs(value);
    if (!(a <= limit)) a = limit; // NaN too
    const int64_t total = static_cast<int64_t>(std::trunc(a * 60000.0 + 1e-6));
    const int64_t degrees = total / 60000;
    Append_Digits(out, static_cast<Long>(degrees), degree_digits);
    Append_Digits(out, static_cast<Long>(total % 60000 / 1000), 2);
    Append_Digits(out, static_cast<Long>(total % 1000), 3);
    out += value < 0.0 ? negative : positive;
}

bool Digit(char c) {
    return c >= '0' && c <= '9';
}

// n digits at line[at]; -1 when any is not a digit.
Long Digits(std::string_view line, std::size_t at, std::size_t n) {
    Long v = 0;
    for (std::size_t i = at; i < at + n; ++i) {
        if (!Digit(line[i])) return -1;
        v = v * 10 + (line[i] - '0');
    }
    return v;
}

// An altitude field: digits, a minus sign allowed in front ("-0012");
// blanks before the number are passed over.
bool Altitude(std::string_view line, std::size_t at, Long& value) {
    std::size_t i = at;
    const std::size_t end = at + 5;
    while (i < end && line[i] == ' ')
        ++i;
    bool negative = false;
    if (i < end && line[i] == '-') {
        negative = true;
        ++i;
    }
    if (i == end) return false;
    const Long v = Digits(line, i, end - i);
    if (v < 0) return false;
    value = negative ? -v : v;
    return true;
}

} // namespace

void Append_IGC_Latitude(std::string& out, double latitude) {
    Append_Coordinate(out, latitude, 2, 'N', 'S');
}

void Append_IGC_Longitude(std::string& out, double longitude) {
    Append_Coordinate(out, longitude, 3, 'E', 'W');
}

std::string Format_IGC_Latitude(double latitude) {
    std::string s;
    Append_IGC_Latitude(s, latitude);
    return s;
}

std::string Format_IGC_Longitude(double longitude) {
    std::string s;
    Append_IGC_Longitude(s, longitude);
    return s;
}

void Append_IGC_Time(std::string& out, std::optional<Date_Time> time) {
    if (!time) {
        out += "000000";
        return;
    }
    const int s = Seconds_Of_Day(*time);
    Append_Digits(out, s / 3600, 2);
    Append_Digits(out, s / 60 % 60, 2);
    Append_Digits(out, s % 60, 2);
}

std::string Format_IGC_Time(std::optional<Date_Time> time) {
    std::string s;
    Append_IGC_Time(s, time);
    return s;
}

std::string Format_IGC_Date(Date_Time date) {
    const Date_Parts p = Split_Date(date);
    std::string s;
    Append_Digits(s, p.Day, 2);
    Append_Digits(s, p.Month, 2);
    Append_Digits(s, ((p.Year % 100) + 100) % 100, 2);
    return s;
}

void Append_IGC_Altitude(std::string& out, Single altitude) {
    double whole = std::trunc(static_cast<double>(altitude));
    if (!(whole >= -9999.0)) whole = -9999.0; // also NaN
    if (whole > 99999.0) whole = 99999.0;
    const Long v = static_cast<Long>(whole);
    if (v < 0) {
        out += '-';
        Append_Digits(out, -v, 4);
    } else {
        Append_Digits(out, v, 5);
    }
}

std::string IGC_G_Record(std::string_view pilot_name, Long running_sum, Long line_sum) {
    std::string input(pilot_name.substr(0, 20));
    input.resize(20, ' ');
    for (Long sum : {running_sum, line_sum}) {
        const int64_t v = sum;
        if (v < 0) input += '-';
        std::string digits = std::to_string(std::llabs(v));
        if (digits.size() < 9) input.append(9 - digits.size(), '0');
        input += digits;
    }
    return "G" + CSHA256().SHA256(input);
}

int IGC_Full_Year(int two_digit_year) {
    return two_digit_year >= 90 ? 1900 + two_digit_year : 2000 + two_digit_year;
}

bool Parse_IGC_B_Record(std::string_view line, IGC_B_Fix& fix) {
    if (line.size() < 30) return false;
    const Long hh = Digits(line, 1, 2), mi = Digits(line, 3, 2), ss = Digits(line, 5, 2);
    const Long lat_d = Digits(line, 7, 2), lat_m = Digits(line, 9, 5);
    const Long lon_d = Digits(line, 15, 3), lon_m = Digits(line, 18, 5);
    if (hh < 0 || mi < 0 || ss < 0 || lat_d < 0 || lat_m < 0 || lon_d < 0 || lon_m < 0)
        return false;
    if (hh > 23 || mi > 59 || ss > 59 || lat_m >= 60000 || lon_m >= 60000) return false;
    Long pressure = 0;
    if (!Altitude(line, 25, pressure)) return false;
    Long gnss = 0;
    if (line.size() >= 35 && !Altitude(line, 30, gnss)) return false;
    fix.Seconds_Of_Day = (hh * 60 + mi) * 60 + ss;
    fix.Latitude = lat_d + (lat_m / 1000.0) / 60.0;
    if (line[14] == 'S') fix.Latitude = -fix.Latitude;
    fix.Longitude = lon_d + (lon_m / 1000.0) / 60.0;
    if (line[23] == 'W') fix.Longitude = -fix.Longitude;
    fix.Pressure_Altitude = pressure;
    fix.GNSS_Altitude = gnss;
    return true;
}

IGC_Date_Line Parse_IGC_HFDTE(std::string_view line, Long& date_offset) {
    if (line.size() < 5 || line[0] != 'H' || line.substr(2, 3) != "DTE")
        return IGC_Date_Line::Not_A_Date;
    std::string_view date = line.substr(5);
    if (date.substr(0, 5) == "DATE:") date = date.substr(5);
    while (!date.empty() && date.front() == ' ')
        date.remove_prefix(1);
    if (date.size() < 6) return IGC_Date_Line::Bad_Date;
    const Long day = Digits(date, 0, 2), month = Digits(date, 2, 2), yy = Digits(date, 4, 2);
    if (day < 1 || month < 1 || month > 12 || yy < 0) return IGC_Date_Line::Bad_Date;
    const int year = IGC_Full_Year(yy);
    const int64_t days = Days_From_Civil(year, month, day);
    if (Civil_From_Days(days).Day != day) return IGC_Date_Line::Bad_Date; // 31 April
    const int64_t seconds = (days - Days_From_Civil(1989, 12, 31)) * 86400;
    if (seconds < 0 || seconds > INT32_MAX - 2 * 86400) return IGC_Date_Line::Bad_Date;
    date_offset = static_cast<Long>(seconds);
    return IGC_Date_Line::Date;
}

} // namespace qv
