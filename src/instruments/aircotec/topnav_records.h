// The Top Navigator's three track formats, record by record: the PWC
// header and fix records, the TNC header, time, fix and end records, and
// the MXP header and fix records. The serial downloads and the PWC and TNC
// file converters decode with these, so a flight read either way gives
// the same track file, but for the PWC times: the serial download's first
// fix lies 10 seconds after the header's time, a .pwc file's at it.
//
// Every field a fix needs is checked: a position or altitude that is not
// hexadecimal text, or a date or time whose digits form none, is no fix
// (nullopt), never a position far off the map.
#pragma once

#include "core/types.h"

#include <optional>
#include <string>
#include <string_view>

namespace qv::aircotec {

struct Topnav_Fix {
    double Lat = 0.0;
    double Lon = 0.0;
    Long Altitude = 0; // whole metres
};

// The track-file text of a download or conversion: one line a fix, the
// new-segment flag 1 on the first line only.
class Track_Text {
  public:
    // GPS seconds of a local date-time with the competition's zone, plus
    // the instrument's GPS-UTC correction; false when they do not fit.
    bool Add(Date_Time local, Integer time_zone, Integer gps_utc_offset, const Topnav_Fix& fix);
    const std::string& Text() const { return text_; }
    Long Lines() const { return lines_; }

  private:
    std::string text_;
    Long lines_ = 0;
};

// The year 2000 + yy at hour:minute:second, where the hour may run past 23
// or below 0 (a time zone added): the day moves with it. nullopt when the
// digits form no date.
std::optional<Date_Time> Topnav_Date_Time(int yy, int month, int day, int hour, int minute,
                                          int second);
// The hour text plus the added hours, two digits, within the day ("25" is
// "01" of the next day).
std::string Adjust_Topnav_Hour(int hour, Integer added_hours);

// ---- PWC: 34-byte header "@tn", 24-byte fix records 10 seconds apart.
constexpr int Pwc_Header_Length = 34;
constexpr int Pwc_Record_Length = 24;
constexpr int Pwc_Interval_Seconds = 10;

struct Pwc_Header {
    std::string Version; // positions 4-6
    Long Serial = 0;     // positions 7-10, binary
    Date_Time Start;     // the instrument's local time of record 0
    Long Records = 0;    // positions 27-30, 0 to 65535
};
// A record that starts "@tn" (any length from 24 on); nullopt when its
// date and time digits form no date-time.
std::optional<Pwc_Header> Parse_Pwc_Header(std::string_view record);

struct Pwc_Record {
    Long Number = 0; // the first record is number 0
    Topnav_Fix Fix;
};
std::optional<Pwc_Record> Parse_Pwc_Record(std::string_view record);
// Record n of a .pwc file lies n x 10 seconds after the header's time.
Date_Time Pwc_Fix_Time(const Pwc_Header& header, Long number);
// Record n of a serial download lies (n + 1) x 10 seconds after it: the
// download's first fix is 10 seconds after the header's time.
Date_Time Pwc_Serial_Fix_Time(const Pwc_Header& header, Long number);

// ---- TNC: 80-byte header "@TN", 16-byte time records, 32-byte fix records
// one second apart after each time record, 6-byte "@EOF".
constexpr int Tnc_Header_Length = 80;
constexpr int Tnc_Time_Length = 16;
constexpr int Tnc_Fix_Length = 32;
constexpr int Tnc_End_Length = 6;

struct Tnc_Header {
    std::string Version;  // positions 10-11
    Integer Serial = 0;   // positions 6-9
    Date_Time Date;       // the flight's date (midnight)
    Date_Time Takeoff;    // with the added hours
    int Landing_Hour = 0; // as received
    int Landing_Minute = 0;
    int Zone = 0;         // the instrument's own, shown only
    std::string Location; // positions 32-42
};
// A record that starts "@TN"; added_hours is the competition's time zone
// when the instrument keeps UTC ("Use TMZ"), else 0.
std::optional<Tnc_Header> Parse_Tnc_Header(std::string_view record, Integer added_hours);

struct Tnc_Time {
    int Hour = 0, Minute = 0, Second = 0;
};
std::optional<Tnc_Time> Parse_Tnc_Time(std::string_view record);
std::optional<Topnav_Fix> Parse_Tnc_Fix(std::string_view record);

// The local date-time of each TNC fix: a time record sets it, each fix
// takes it and moves it on one second. A time record earlier in the day
// than the one before by more than half a day lies on the next day, so a
// flight across midnight keeps going forward.
class Tnc_Times {
  public:
    Tnc_Times(const Tnc_Header& header, Integer added_hours);
    Date_Time Time_Record(const Tnc_Time& t);
    Date_Time Next_Fix() { return Date_Time{track_time_.Seconds++}; }
    Date_Time Track_Time() const { return track_time_; }

  private:
    Date_Time day_;
    Integer added_hours_;
    Date_Time last_record_;
    Date_Time track_time_;
};

// ---- MXP: 40-byte header "@", then the announced number of 30-byte fix
// records, times as seconds after the take-off, positions in 1/24000 degree.
constexpr int Mxp_Header_Length = 40;
constexpr int Mxp_Record_Length = 30;

struct Mxp_Header {
    std::string Version;  // positions 4-7
    Integer Serial = 0;   // positions 8-11
    Date_Time Start;      // take-off, with the added hours
    Long Count = 0;       // fix records announced
    Integer Interval = 0; // positions 32-33, binary; shown only
};
std::optional<Mxp_Header> Parse_Mxp_Header(std::string_view record, Integer added_hours);

struct Mxp_Record {
    Long Number = 0;
    Long Offset = 0; // seconds after the take-off
    Topnav_Fix Fix;
};
std::optional<Mxp_Record> Parse_Mxp_Record(std::string_view record);

} // namespace qv::aircotec
