/*
 * Turns the fields of a record into numbers and stores coordinates and altitudes in packets. Text
 * fields are first cut out within the record's bounds and then read digit by digit; binary fields
 * go through a one-byte read that gives 0 past the end, so a short record is not read beyond its
 * last byte. The strict readers answer a missing or wrong character with nullopt, while the
 * lenient ones carry on with what they have, so a caller that must tell a damaged field from a
 * real zero needs a strict one. No state is kept between calls.
 */
#include "topnav_fields.h"

#include "core/numbers.h"

#include <cmath>

namespace qv::aircotec {

namespace {

int Hex_Digit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

// Position 0 wraps to the largest size_t in the cast, so the one comparison turns away both ends.
uint8_t Byte_At(std::string_view record, int position) {
    const auto i = static_cast<size_t>(position - 1);
    return i < record.size() ? static_cast<uint8_t>(record[i]) : 0;
}

// The count hex digits at position; nullopt unless all of them are there.
std::optional<Long> Hex_Strict(std::string_view record, int position, int count) {
    const std::string_view t = Get_Record_Text(record, position, count);
    // The cut is shorter when the record ends inside the field; without this test 0493E0 broken
    // off as 0493 would pass for a much smaller number.
    if (t.size() != static_cast<size_t>(count)) return std::nullopt;
    Long v = 0;
    for (char c : t) {
        const int d = Hex_Digit(c);
        if (d < 0) return std::nullopt;
        v = v * 16 + d;
    }
    return v;
}

} // namespace

std::string_view Get_Record_Text(std::string_view record, int start, int count) {
    const auto from = static_cast<size_t>(start - 1);
    // substr throws when its start lies beyond the end, so that case leaves first; a count that
    // runs over is merely cut: start 9, count 4 in a 10-byte record gives 2 characters.
    if (start < 1 || from >= record.size() || count <= 0) return {};
    return record.substr(from, static_cast<size_t>(count));
}

Integer Hex4_To_Integer(std::string_view record, int position) {
    unsigned v = 0;
    for (char c : Get_Record_Text(record, position, 4)) {
        const int d = Hex_Digit(c);
        if (d < 0) break;
        v = v * 16 + static_cast<unsigned>(d);
    }
    // The step through 16 bits brings the sign: 8000 gives -32768. "12G4" stops at the G and gives
    // 18.
    return static_cast<Integer>(static_cast<uint16_t>(v));
}

Long Hex4_To_Long(std::string_view record, int position) {
    Long v = 0;
    const std::string_view t = Get_Record_Text(record, position, 4);
    for (size_t k = 0; k < 4; ++k) {
        // A missing digit still takes its place, so "12" at the record's end gives 1200h (4608),
        // where Hex4_To_Integer gives 18.
        const int d = k < t.size() ? Hex_Digit(t[k]) : 0;
        v = v * 16 + (d < 0 ? 0 : d);
    }
    return v;
}

std::optional<Long> Hex4_Strict(std::string_view record, int position) {
    return Hex_Strict(record, position, 4);
}

std::optional<Long> Hex6_To_Signed(std::string_view record, int position) {
    const std::optional<Long> v = Hex_Strict(record, position, 6);
    if (!v) return std::nullopt;
    // FFFFFF is 16777215, less 16777216 is -1; 7FFFFF stays 8388607.
    return (*v & 0x800000) ? *v - 0x1000000 : *v;
}

std::optional<double> Hex6_To_Degrees(std::string_view record, int position) {
    const auto v = Hex6_To_Signed(record, position);
    if (!v) return std::nullopt;
    // 0493E0 is 300000, which is 50 degrees.
    return static_cast<double>(*v) / 6000.0;
}

std::optional<double> Hex6_To_Degrees_Mxp(std::string_view record, int position) {
    const auto v = Hex6_To_Signed(record, position);
    if (!v) return std::nullopt;
    // Here 50 degrees is 124F80 (1200000); the other divisor would put the fix four times too far
    // out.
    return static_cast<double>(*v) / 24000.0;
}

std::optional<int> Two_Digits(std::string_view record, int position) {
    const std::string_view t = Get_Record_Text(record, position, 2);
    // The size is tested first because t[1] does not exist in a shorter cut. The result is 0 to
    // 99, so limits such as 59 minutes are left to the caller.
    if (t.size() != 2 || t[0] < '0' || t[0] > '9' || t[1] < '0' || t[1] > '9') return std::nullopt;
    return (t[0] - '0') * 10 + (t[1] - '0');
}

Integer Bytes2_To_Integer(std::string_view record, int position) {
    return static_cast<Integer>(
        static_cast<uint16_t>(Byte_At(record, position) << 8 | Byte_At(record, position + 1)));
}

Long Bytes4_To_Long(std::string_view record, int position) {
    uint32_t v = 0;
    for (int k = 0; k < 4; ++k)
        v = v << 8 | Byte_At(record, position + k);
    return static_cast<Long>(v);
}

double Bytes3_To_Degrees(std::string_view record, int position) {
    Long v = Byte_At(record, position) | Byte_At(record, position + 1) << 8 |
             Byte_At(record, position + 2) << 16;
    // The bytes E0 93 04 make 0493E0, 50 degrees; from 800000 up the number is negative.
    if (v & 0x800000) v -= 0x1000000;
    return static_cast<double>(v) / 6000.0;
}

Long Bytes2_To_Altitude(std::string_view record, int position) {
    const uint8_t high = Byte_At(record, position);
    if (high >= 128) return 0;
    return high * 256 + Byte_At(record, position + 1);
}

bool Put_Degrees_Bytes3(std::span<uint8_t> packet, int index, double degrees) {
    const double units = Round_Half_Even(degrees * 6000.0);
    // Written as a negated range so that NaN fails too, and tested before the cast, since
    // converting a double that int32_t cannot hold is undefined.
    if (!(units >= -8388608.0 && units <= 8388607.0) || index < 0 ||
        static_cast<size_t>(index) + 3 > packet.size())
        return false;
    // Masking keeps the low 24 bits of the two's complement: -1 degree is -6000, FFE890, stored as
    // 90 E8 FF.
    const auto v = static_cast<uint32_t>(static_cast<int32_t>(units)) & 0xFFFFFFu;
    packet[static_cast<size_t>(index)] = static_cast<uint8_t>(v);
    packet[static_cast<size_t>(index) + 1] = static_cast<uint8_t>(v >> 8);
    packet[static_cast<size_t>(index) + 2] = static_cast<uint8_t>(v >> 16);
    return true;
}

bool Put_Altitude_Bytes2(std::span<uint8_t> packet, int index, Single altitude) {
    const double metres = Round_Half_Even(altitude);
    // An altitude of -0.4 rounds to zero and is stored as 0; NaN is refused.
    if (!(metres >= 0 && metres <= 65535) || index < 0 ||
        static_cast<size_t>(index) + 2 > packet.size())
        return false;
    const auto v = static_cast<uint16_t>(metres);
    packet[static_cast<size_t>(index)] = static_cast<uint8_t>(v >> 8);
    packet[static_cast<size_t>(index) + 1] = static_cast<uint8_t>(v);
    return true;
}

} // namespace qv::aircotec
