/*
 * Translates between the loggers' bytes and the program's records without touching a port. The
 * command functions pick a ready sentence by baud; the decoders read big-endian numbers at fixed
 * offsets, scale them, and give a fix or a waypoint, which the line functions turn into display
 * text or a track line. Nothing is kept between calls, so entries can be decoded in any order.
 */
#include "pmlr_codec.h"

#include "core/date_time.h"
#include "core/numbers.h"
#include "core/text.h"

namespace qv::pmlr {

std::optional<std::string_view> Track_Command(int baud) {
    switch (baud) {
    case 4800:
        return "$PMLR,24,02,0110,0399";
    case 19200:
        return "$PMLR,24,02,0100,0398";
    case 38400:
        return "$PMLR,24,02,0101,0399";
    case 57600:
        return "$PMLR,24,02,0102,039A";
    default:
        return std::nullopt;
    }
}

std::optional<std::string_view> Mlr_Track_Command(int baud) {
    if (baud == 19200 || baud == 38400) return Track_Command(baud);
    return std::nullopt;
}

std::optional<std::string_view> Mlr_Waypoint_Command(int baud) {
    if (baud == 19200) return "$PMLR,24,02,0300,039A";
    if (baud == 38400) return "$PMLR,24,02,0301,039B";
    return std::nullopt;
}

// The ending "*00" is fixed text and does not depend on the name or the options.
std::string Id_Sentence(std::string_view name, std::string_view options) {
    return "$PMLR,IDGPS,01," + Fixed(name, 9) + "," + Fixed(options, 7) + "*00";
}

namespace {
// A position past the end reads as 0, so a short entry decodes to zeros and never reads outside
// the view. The cast to uint8_t keeps bytes from 0x80 up from being sign-extended into the higher
// bits.
uint32_t Byte(std::string_view b, std::size_t at) {
    return at < b.size() ? static_cast<uint8_t>(b[at]) : 0u;
}
} // namespace

// The bytes are joined unsigned and made signed last: FF FE becomes 65534 and then -2.
int16_t Read_Be_Int16(std::string_view bytes, std::size_t at) {
    return static_cast<int16_t>(static_cast<uint16_t>(Byte(bytes, at) << 8 | Byte(bytes, at + 1)));
}

int32_t Read_Be_Int32(std::string_view bytes, std::size_t at) {
    return static_cast<int32_t>(Byte(bytes, at) << 24 | Byte(bytes, at + 1) << 16 |
                                Byte(bytes, at + 2) << 8 | Byte(bytes, at + 3));
}

uint32_t Read_Be_UInt24(std::string_view bytes, std::size_t at) {
    return Byte(bytes, at) << 16 | Byte(bytes, at + 1) << 8 | Byte(bytes, at + 2);
}

// A full turn is 2^32 units, so the signed range covers -180 up to just under 180 degrees; raw
// 1073741824 gives 90.
double Raw_To_Degrees(int32_t raw) {
    return static_cast<double>(raw) * 180.0 / 2147483648.0;
}

int32_t Altitude_Decimetres(uint32_t field) {
    field &= 0xFFFFFF;
    // Bit 23 is the sign: FFFFFF is 16777215 - 16777216 = -1 decimetre, while 0003E8 stays 1000.
    return field & 0x800000 ? static_cast<int32_t>(field) - 0x1000000 : static_cast<int32_t>(field);
}

Long Decimetres_To_Metres(int32_t decimetres) {
    // Halves are exact in a double, so the rounding sees them as halves.
    return static_cast<Long>(Round_Half_Even(decimetres / 10.0));
}

Date_Time Gps_Seconds_To_Date(Long seconds, Integer time_zone) {
    constexpr Date_Time epoch = Make_Date(1980, 1, 6);
    // The zone is widened before it is multiplied, and the sum is made in 64 bits, so a time near
    // the end of the 32-bit range does not overflow. Zone 2 adds 7200 seconds.
    return Add_Seconds(epoch, int64_t{time_zone} * 3600 + seconds);
}

// The offsets add up to Fix_Size: number 2 bytes, time 4, latitude 4, longitude 4, altitude 3,
// status 1. The view may run on past the entry, as nothing beyond byte 17 is read. A status of 21
// hex gives high 2 and low 1.
Pmlr_Fix Decode_Pmlr_Fix(std::string_view entry, Integer time_zone) {
    Pmlr_Fix f;
    f.Number = Read_Be_Int16(entry, 0);
    f.Gps_Time = Read_Be_Int32(entry, 2);
    f.Local_Time = Gps_Seconds_To_Date(f.Gps_Time, time_zone);
    f.Lat_Raw = Read_Be_Int32(entry, 6);
    f.Lon_Raw = Read_Be_Int32(entry, 10);
    f.Alt = Decimetres_To_Metres(Altitude_Decimetres(Read_Be_UInt24(entry, 14)));
    const uint32_t status = Byte(entry, 17);
    f.Status_High = static_cast<Integer>(status >> 4);
    f.Status_Low = static_cast<Integer>(status & 0x0F);
    f.Lat = Raw_To_Degrees(f.Lat_Raw);
    f.Lon = Raw_To_Degrees(f.Lon_Raw);
    return f;
}

std::string Fix_List_Line(const Pmlr_Fix& f) {
    return Format_Long(f.Number) + " " + Format_Long(f.Gps_Time) + " " + Format_Double(f.Lat) +
           " " + Format_Double(f.Lon) + " " + Format_Long(f.Alt) + " " +
           Format_Long(f.Status_High) + " " + Format_Long(f.Status_Low) + " " +
           Format_General_Date(f.Local_Time);
}

Track_Line Pmlr_Track_Line(const Pmlr_Fix& f) {
    Track_Line t;
    t.Lat = f.Lat;
    t.Lon = f.Lon;
    // The zone cancels out: the program's seconds are UTC like the logger's.
    t.Fix_Time = static_cast<Long>(int64_t{f.Gps_Time} - Epoch_Offset);
    t.New_Segment = f.Status_Low == 1 ? 1 : 0;
    t.Altitude = static_cast<Single>(f.Alt);
    return t;
}

// Bytes 6 to 9 and byte 21 are not used here. An altitude of 8123 decimetres becomes 812 metres,
// and the comment starts with "00812 ".
Waypoint_Record Decode_Pmlr_Waypoint(std::string_view entry) {
    Waypoint_Record wp;
    wp.Name = Fixed(entry.substr(0, std::min<std::size_t>(6, entry.size())), 6);
    wp.Position.Lat = Raw_To_Degrees(Read_Be_Int32(entry, 10));
    wp.Position.Lon = Raw_To_Degrees(Read_Be_Int32(entry, 14));
    const Long metres = Decimetres_To_Metres(Altitude_Decimetres(Read_Be_UInt24(entry, 18)));
    wp.Altitude = static_cast<Single>(metres);
    wp.Comment = Fixed(Format_Pattern(metres, "00000") + " ", 40);
    return wp;
}

std::string Waypoint_List_Line(const Waypoint_Record& wp) {
    return wp.Name + " " + Format_Double(wp.Position.Lat) + " " + Format_Double(wp.Position.Lon) +
           " " + Format_Single(wp.Altitude) + " ";
}

} // namespace qv::pmlr
