// The $PMLR loggers' wire format as the computer reads and writes it: the
// fixed command sentences, the binary frames' limits, the 18-byte track fix
// and the 22-byte MLR waypoint entry, and what each becomes in the
// program's own files. No port here: see pmlr_link.h for the link.
//
// A command sentence is "$PMLR," fields "," and a 16-bit sum of every
// character from the "$" through the last comma as four upper-case hex
// digits; every command is a fixed text with its sum already in it.
//
// A frame is 0x8B, three bytes nobody interprets, a type byte ("D" DEBUT,
// "F" FIN, 0 data), then for a data frame the entry count and the entries,
// and CR LF; at most 1024 bytes in all. Numbers are big-endian.
#pragma once

#include "core/track_file.h"
#include "core/types.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace qv::pmlr {

// Ends any transfer: the logger goes back to its 4800-baud command state.
inline constexpr std::string_view End_Command = "$PMLR,06,00,02A9";
// The logger answers with its identity sentence.
inline constexpr std::string_view Identity_Command = "$PMLR,26,01,01,0339";
// The MLR's type-1 identity.
inline constexpr std::string_view Identity_1_Command = "$PMLR,0E,01,01,0346";
// Clears the track memory.
inline constexpr std::string_view Erase_Command = "$PMLR,99,00,02B5";

// The command that starts the binary track transfer at that baud (and
// switches the line to it): 4800, 19200, 38400 or 57600; nullopt for any
// other baud, for which nothing is sent.
std::optional<std::string_view> Track_Command(int baud);
// The MLR knows only 19200 and 38400 for its track and waypoint transfers.
std::optional<std::string_view> Mlr_Track_Command(int baud);
std::optional<std::string_view> Mlr_Waypoint_Command(int baud);

// "$PMLR,IDGPS,01," name "," options "*00": the identity a Log_It keeps.
// The name is cut or padded to 9 characters, the options to 7.
std::string Id_Sentence(std::string_view name, std::string_view options);

inline constexpr uint8_t Start_Byte = 0x8B;
inline constexpr int Frame_Limit = 1024;
inline constexpr int Fix_Size = 18;
inline constexpr int Waypoint_Size = 22;
// A data frame is its 6 header bytes, the entries and CR LF, within 1024:
// 56 fixes, 46 waypoints.
constexpr int Max_Entries(int entry_size) {
    return (Frame_Limit - 8) / entry_size;
}
// The DEBUT frame is 13 bytes long, the FIN frame 11, CR LF included.
inline constexpr int Debut_Length = 13;
inline constexpr int Fin_Length = 11;

// Seconds from the loggers' epoch 1980-01-06 00:00:00 UTC to the
// program's 1989-12-31 00:00:00 UTC.
inline constexpr int64_t Epoch_Offset = 315100800;

int16_t Read_Be_Int16(std::string_view bytes, std::size_t at);
int32_t Read_Be_Int32(std::string_view bytes, std::size_t at);
uint32_t Read_Be_UInt24(std::string_view bytes, std::size_t at);

// 180 / 2^31 degree units to degrees.
double Raw_To_Degrees(int32_t raw);
// The 24-bit altitude field as decimetres. Read as two's complement: a
// fix below sea level comes out negative, not 1677 km up (no altitude a
// logger can meet comes near the 838 km where the two readings part).
int32_t Altitude_Decimetres(uint32_t field);
// Decimetres to whole metres, a half to the even neighbour (12345 gives
// 1234, 12355 gives 1236).
Long Decimetres_To_Metres(int32_t decimetres);
// The local date-time of an instant given in seconds since 1980-01-06 UTC.
Date_Time Gps_Seconds_To_Date(Long seconds, Integer time_zone);

// One decoded fix entry.
struct Pmlr_Fix {
    Integer Number = 0;
    Long Gps_Time = 0; // seconds since 1980-01-06 UTC
    Long Lat_Raw = 0;
    Long Lon_Raw = 0;
    Long Alt = 0; // metres
    Integer Status_High = 0;
    Integer Status_Low = 0; // 1 on the first fix of a segment
    double Lat = 0;
    double Lon = 0;
    Date_Time Local_Time;
};

// The 18 bytes of entry (offset 0 its first byte).
Pmlr_Fix Decode_Pmlr_Fix(std::string_view entry, Integer time_zone);
// "Number Gps_Time Lat Lon Alt High Low " and the local date-time.
std::string Fix_List_Line(const Pmlr_Fix& fix);
// The fix as a line of the track file: time in the program's GPS seconds,
// new segment where the status's low nibble is 1, whole metres.
Track_Line Pmlr_Track_Line(const Pmlr_Fix& fix);

// One MLR waypoint entry (22 bytes): name, time, position, altitude; the
// comment is the altitude in five digits and a blank.
Waypoint_Record Decode_Pmlr_Waypoint(std::string_view entry);
// "name lat lon alt ", as the MLR window shows it.
std::string Waypoint_List_Line(const Waypoint_Record& wp);

} // namespace qv::pmlr
