// The field encodings of the Top Navigator's records: ASCII hexadecimal
// text and binary bytes, positions counted from 1 as the record layouts
// give them. One copy serves the serial downloads and the file converters,
// so a flight read either way gives the same fixes.
#pragma once

#include "core/types.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

namespace qv::aircotec {

// The count characters of a record from position start (1-based); shorter
// when the record ends first.
std::string_view Get_Record_Text(std::string_view record, int start, int count);

// Four characters as "&H" followed by them: reading stops at the first
// character that is no hexadecimal digit, and four digits are a 16-bit
// two's complement number (FFFF is -1).
Integer Hex4_To_Integer(std::string_view record, int position);
// Four characters, each a hexadecimal digit (anything else counts 0), 0 to
// 65535.
Long Hex4_To_Long(std::string_view record, int position);
// Six hexadecimal digits as a signed 24-bit number, the sign in bit 23, so
// positions south and west of any value decode as what they are; nullopt
// when a character is no hexadecimal digit (a corrupted field).
std::optional<Long> Hex6_To_Signed(std::string_view record, int position);
// In 1/100 arc-minute (1/6000 degree) and in 1/24000 degree.
std::optional<double> Hex6_To_Degrees(std::string_view record, int position);
std::optional<double> Hex6_To_Degrees_Mxp(std::string_view record, int position);
// The same digits, strictly: nullopt unless all four are hexadecimal digits.
std::optional<Long> Hex4_Strict(std::string_view record, int position);
// Two decimal digits; nullopt otherwise.
std::optional<int> Two_Digits(std::string_view record, int position);

// Binary fields.
Integer Bytes2_To_Integer(std::string_view record, int position); // high byte first
Long Bytes4_To_Long(std::string_view record, int position);       // high byte first
// Low byte first, 24 bits with the sign in bit 23, in 1/6000 degree.
double Bytes3_To_Degrees(std::string_view record, int position);
// High byte first; 0 when the high byte is 128 or more.
Long Bytes2_To_Altitude(std::string_view record, int position);

// Encoders into a packet (index 0-based). Degrees x 6000 rounded half to
// even, low byte first; false (nothing stored) outside 24 bits.
bool Put_Degrees_Bytes3(std::span<uint8_t> packet, int index, double degrees);
// Whole metres, high byte first; false outside 0..65535.
bool Put_Altitude_Bytes2(std::span<uint8_t> packet, int index, Single altitude);

} // namespace qv::aircotec
