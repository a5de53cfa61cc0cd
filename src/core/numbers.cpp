#include "numbers.h"

#include <bit>
#include <charconv>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <system_error>

namespace qv {

namespace {

// The eight decimal digits of v (below 10^8) as eight bytes of one word,
// the first digit in the lowest byte (the first in memory on this
// machine), each 0 to 9: v is split into halves, quarters and single
// digits side by side in the word's lanes, so no digit waits for another.
inline uint64_t Eight_Digits(uint32_t v) {
    uint64_t x = (v / 10000) | (static_cast<uint64_t>(v % 10000) << 32);
    const uint64_t hundreds = ((x * 5243) >> 19) & 0x0000007F0000007Full; // x / 100 in each lane
    x = hundreds | ((x - hundreds * 100) << 16);
    const uint64_t tens = ((x * 103) >> 10) & 0x000F000F000F000Full; // x / 10 in each lane
    return tens | ((x - tens * 10) << 8);
}

// How many of the last of the word's eight digits are 0.
inline int Trailing_Zero_Digits(uint64_t digits) {
    return digits == 0 ? 8 : std::countl_zero(digits) / 8;
}

// %.15G of a value that prints in the fixed form (1E-4 up to 1E+15), by
// exact integer arithmetic instead of the C library's general conversion:
// the double is m x 2^q exactly, so its 15 significant digits are m x
// 10^s x 2^q rounded to the nearest whole number (half to even, as printf
// rounds), with s chosen so that the result has 15 digits. Gives 0 where
// it does not apply. A track file has two of these per fix, so the text is
// put together by whole words rather than a character at a time.
std::size_t Write_General_15_Fast(char* buffer, double value) {
    static constexpr double Decade[] = {1e-4, 1e-3, 1e-2, 1e-1, 1e0,  1e1,  1e2,  1e3,  1e4, 1e5,
                                        1e6,  1e7,  1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14};
    static constexpr uint64_t Power[] = {1ull,
                                         10ull,
                                         100ull,
                                         1000ull,
                                         10000ull,
                                         100000ull,
                                         1000000ull,
                                         10000000ull,
                                         100000000ull,
                                         1000000000ull,
                                         10000000000ull,
                                         100000000000ull,
                                         1000000000000ull,
                                         10000000000000ull,
                                         100000000000000ull,
                                         1000000000000000ull,
                                         10000000000000000ull,
                                         100000000000000000ull,
                                         1000000000000000000ull};
    const double a = std::fabs(value);
    if (!(a >= 1e-4 && a < 1e15)) return 0;
    // a = m / 2^shift exactly (a is normal here).
    const auto bits = std::bit_cast<uint64_t>(a);
    const int biased = static_cast<int>(bits >> 52);
    const uint64_t m = (bits & ((uint64_t{1} << 52) - 1)) | (uint64_t{1} << 52);
    const int shift = 1075 - biased;
    if (shift <= 0 || shift > 100) return 0;
    // The decimal exponent: floor(log10(2) x the binary one), then one step
    // up when the value has reached the next power of ten.
    int e = ((biased - 1023) * 78913) >> 18;
    if (e < -4) e = -4;
    if (e < 14 && a >= Decade[e + 5]) ++e;
    constexpr uint64_t Low = 100000000000000ull, High = 1000000000000000ull;
    uint64_t digits = 0;
    for (int tries = 0;; ++tries) {
        if (tries > 3 || e < -4 || e > 14) return 0;
        using U128 = unsigned __int128;
        const U128 n = static_cast<U128>(m) * Power[14 - e];
        U128 d = n >> shift;
        const U128 rest = n - (d << shift);
        const U128 half = static_cast<U128>(1) << (shift - 1);
        if (rest > half || (rest == half && (d & 1))) ++d;
        if (d > High) {
            ++e;
        } else if (d == High) {
            digits = Low;
            ++e;
            break;
        } else if (d < Low) {
            --e;
        } else {
            digits = static_cast<uint64_t>(d);
            break;
        }
    }
    if (e > 14) return 0;
    if constexpr (std::endian::native != std::endian::little) {
        // The word-wide digits below assume the first digit in the lowest
        // byte; elsewhere the library's conversion serves.
        return 0;
    }
    const uint64_t high = Eight_Digits(static_cast<uint32_t>(digits / 100000000)); // "0" + 7
    const uint64_t low = Eight_Digits(static_cast<uint32_t>(digits % 100000000));
    // Significant digits without the trailing zeros, as %G drops them.
    int n = 15 - Trailing_Zero_Digits(low);
    if (n == 7) n -= Trailing_Zero_Digits(high);
    constexpr uint64_t Zeros = 0x3030303030303030ull; // "00000000"
    using U128 = unsigned __int128;
    // The 15 digits as text in 16 bytes (the padding zero of the high word
    // dropped, a '0' after the last), written and moved whole.
    const uint64_t first = ((high + Zeros) >> 8) | ((low + Zeros) << 56);
    const uint64_t second = ((low + Zeros) >> 8) | (uint64_t{'0'} << 56);
    const U128 text = first | (static_cast<U128>(second) << 64);
    char* out = buffer;
    *out = '-';
    out += value < 0;
    if (e >= 0) {
        // The whole part (e + 1 digits, with the zeros it needs), then the
        // point and the rest when anything follows it.
        std::memcpy(out, &text, 16);
        if (n <= e + 1) return static_cast<std::size_t>(out + e + 1 - buffer);
        out[e + 1] = '.';
        const U128 rest = text >> (8 * (e + 1));
        std::memcpy(out + e + 2, &rest, 16);
        return static_cast<std::size_t>(out + n + 1 - buffer);
    }
    // "0." and -e - 1 zeros (at most three), then the digits.
    std::memcpy(out, "0.000", 5);
    std::memcpy(out + 1 - e, &text, 16);
    return static_cast<std::size_t>(out + 1 - e + n - buffer);
}

} // namespace

std::size_t Write_General(char* buffer, double value, int digits) {
    if (value == 0.0) { // also for -0.0
        buffer[0] = '0';
        return 1;
    }
    char* const end = buffer + 64;
    // A whole number below 10^digits prints as itself.
    const double limit = digits >= 15 ? 1e15 : digits == 7 ? 1e7 : std::pow(10.0, digits);
    if (std::fabs(value) < limit) {
        const auto whole = static_cast<int64_t>(value);
        if (static_cast<double>(whole) == value) {
            auto r = std::to_chars(buffer, end, whole);
            return static_cast<std::size_t>(r.ptr - buffer);
        }
    }
    if (digits == 15 && std::isfinite(value))
        if (const std::size_t n = Write_General_15_Fast(buffer, value)) return n;
    auto result = std::to_chars(buffer, end, value, std::chars_format::general, digits);
    for (char* p = buffer; p < result.ptr; ++p)
        if (*p == 'e') *p = 'E';
    return static_cast<std::size_t>(result.ptr - buffer);
}

namespace {

std::string General(double value, int digits) {
    char buffer[64];
    return std::string(buffer, Write_General(buffer, value, digits));
}

bool Is_Digit(char c) {
    return c >= '0' && c <= '9';
}
bool Is_Blank_Or_Tab(char c) {
    return c == ' ' || c == '\t';
}
bool Is_Placeholder(char c) {
    return c == '0' || c == '#';
}

// Length of the longest number at the start of text: optional sign, digits
// with an optional point and decimals (at least one digit in all), and an
// exponent only when digits follow its letter. 0 when there is no number.
std::size_t Number_Length(std::string_view text) {
    std::size_t i = 0;
    const std::size_t n = text.size();
    if (i < n && (text[i] == '+' || text[i] == '-')) ++i;
    std::size_t digits = 0;
    while (i < n && Is_Digit(text[i])) {
        ++i;
        ++digits;
    }
    if (i < n && text[i] == '.') {
        ++i;
        while (i < n && Is_Digit(text[i])) {
            ++i;
            ++digits;
        }
    }
    if (digits == 0) return 0;
    if (i < n && (text[i] == 'e' || text[i] == 'E')) {
        std::size_t j = i + 1;
        if (j < n && (text[j] == '+' || text[j] == '-')) ++j;
        if (j < n && Is_Digit(text[j])) {
            while (j < n && Is_Digit(text[j]))
                ++j;
            i = j;
        }
    }
    return i;
}

// Converts text that Number_Length accepted whole; nullopt when it does not
// fit in a double.
std::optional<double> Convert(std::string_view number) {
    if (!number.empty() && number.front() == '+') number.remove_prefix(1);
    double value = 0.0;
    auto result = std::from_chars(number.data(), number.data() + number.size(), value);
    if (result.ec == std::errc::result_out_of_range) {
        // Underflow reads as 0 (what the number is, near enough); overflow
        // is no number we can hold.
        std::size_t e = number.find_first_of("eE");
        if (e != std::string_view::npos && e + 1 < number.size() && number[e + 1] == '-')
            return 0.0;
        return std::nullopt;
    }
    if (result.ec != std::errc() || result.ptr != number.data() + number.size())
        return std::nullopt;
    return value;
}

std::size_t Skip_Blanks(std::string_view text, std::size_t i) {
    while (i < text.size() && Is_Blank_Or_Tab(text[i]))
        ++i;
    return i;
}

// The digits of |value| scaled by 10^decimals and rounded half away from
// zero, as a decimal string without sign ("0" for zero). The rounding works
// on the 15 significant digits of the value (the digits the general form
// shows), not on the binary fraction behind them: 1.005 is held as
// 1.00499999999999989..., but it is shown and meant as 1.005, so it rounds
// to 1.01 with two decimals.
std::string Scaled_Digits(double value, int decimals) {
    char buffer[64];
    auto result = std::to_chars(buffer, buffer + sizeof buffer, std::fabs(value),
                                std::chars_format::scientific, 14);
    std::string_view text(buffer, result.ptr - buffer); // d.dddddddddddddde+XX
    std::string digits;
    digits += text[0];
    std::size_t e = text.find('e');
    digits.append(text.substr(2, e - 2));
    int exponent = 0;
    std::string_view exp_text = text.substr(e + 1);
    if (exp_text.front() == '+') exp_text.remove_prefix(1);
    std::from_chars(exp_text.data(), exp_text.data() + exp_text.size(), exponent);

    // Digit i has the weight 10^(exponent - i); keep those down to 10^-decimals.
    long keep = static_cast<long>(exponent) + decimals + 1;
    std::string scaled;
    if (keep <= 0) {
        scaled.assign(1, (keep == 0 && digits[0] >= '5') ? '1' : '0');
    } else if (keep >= static_cast<long>(digits.size())) {
        scaled = digits;
        scaled.append(static_cast<std::size_t>(keep) - digits.size(), '0');
    } else {
        scaled = digits.substr(0, static_cast<std::size_t>(keep));
        if (digits[static_cast<std::size_t>(keep)] >= '5') {
            std::size_t i = scaled.size();
            while (i > 0) {
                --i;
                if (scaled[i] == '9') {
                    scaled[i] = '0';
                } else {
                    ++scaled[i];
                    break;
                }
                if (i == 0) scaled.insert(scaled.begin(), '1');
            }
        }
    }
    return scaled;
}

// Fills the '@' positions of pattern from the right with the characters of
// text; positions left over become blanks, characters left over go in front
// of the first '@'. Other pattern characters are copied.
std::string Fill_Text_Pattern(std::string_view text, std::string_view pattern) {
    std::string reversed;
    std::size_t left = text.size();
    std::size_t first_at = pattern.find('@');
    for (std::size_t p = pattern.size(); p > 0; --p) {
        char c = pattern[p - 1];
        if (c != '@') {
            reversed += c;
            continue;
        }
        if (left > 0)
            reversed += text[--left];
        else
            reversed += ' ';
        if (p - 1 == first_at)
            while (left > 0)
                reversed += text[--left];
    }
    return std::string(reversed.rbegin(), reversed.rend());
}

} // namespace

std::string Format_Double(double value) {
    return General(value, 15);
}

std::string Format_Single(float value) {
    return General(static_cast<double>(value), 7);
}

void Append_Double(std::string& out, double value) {
    char buffer[64];
    out.append(buffer, Write_General(buffer, value, 15));
}

void Append_Single(std::string& out, float value) {
    char buffer[64];
    out.append(buffer, Write_General(buffer, static_cast<double>(value), 7));
}

namespace {

void Append_Plain(std::string& out, double value, int digits) {
    char buffer[64];
    const std::size_t n = Write_General(buffer, value, digits);
    const std::string_view general(buffer, n);
    const std::size_t e = general.find('E');
    if (e == std::string_view::npos || general[e + 1] == '+') {
        out.append(general);
        return;
    }
    // A small value: as many decimals as the digits shown need.
    int exponent = 0;
    std::from_chars(buffer + e + 2, buffer + n, exponent);
    out += value < 0 ? "-0." : "0.";
    out.append(static_cast<std::size_t>(exponent - 1), '0');
    for (std::size_t i = 0; i < e; ++i)
        if (buffer[i] >= '0' && buffer[i] <= '9') out += buffer[i];
}

} // namespace

void Append_Plain_Double(std::string& out, double value) {
    Append_Plain(out, value, 15);
}

void Append_Plain_Single(std::string& out, float value) {
    Append_Plain(out, static_cast<double>(value), 7);
}

void Append_Long(std::string& out, int64_t value) {
    char buffer[24];
    auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    out.append(buffer, result.ptr);
}

std::string Format_Long(int64_t value) {
    char buffer[24];
    auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, result.ptr);
}

std::string Str(double value) {
    std::string text = Format_Double(value);
    if (value >= 0.0) text.insert(text.begin(), ' ');
    return text;
}

std::string Format_Pattern(double value, std::string_view pattern) {
    if (pattern.empty() || !std::isfinite(value)) return Format_Double(value);
    if (pattern.find('@') != std::string_view::npos)
        return Fill_Text_Pattern(Format_Double(value), pattern);

    const std::size_t dot = pattern.find('.');
    const std::string_view head = pattern.substr(0, dot);
    const std::string_view tail =
        dot == std::string_view::npos ? std::string_view() : pattern.substr(dot + 1);
    int decimals = 0;
    for (char c : tail)
        if (Is_Placeholder(c)) ++decimals;

    std::string scaled = Scaled_Digits(value, decimals);
    if (scaled.size() < static_cast<std::size_t>(decimals) + 1)
        scaled.insert(0, static_cast<std::size_t>(decimals) + 1 - scaled.size(), '0');
    std::string whole = scaled.substr(0, scaled.size() - static_cast<std::size_t>(decimals));
    const std::string fraction = scaled.substr(whole.size());
    whole.erase(0, whole.find_first_not_of('0')); // "" for a zero whole part
    const bool is_zero = scaled.find_first_not_of('0') == std::string::npos;

    // Whole part: placeholders take the digits from the right; '#' shows
    // nothing where the number has no digit; digits beyond the placeholders
    // go in front of the first one.
    std::string reversed;
    std::size_t left = whole.size();
    const std::size_t first_placeholder = head.find_first_of("0#");
    for (std::size_t p = head.size(); p > 0; --p) {
        char c = head[p - 1];
        if (!Is_Placeholder(c)) {
            reversed += c;
            continue;
        }
        if (left > 0)
            reversed += whole[--left];
        else if (c == '0')
            reversed += '0';
        if (p - 1 == first_placeholder)
            while (left > 0)
                reversed += whole[--left];
    }
    std::string text(reversed.rbegin(), reversed.rend());
    if (first_placeholder == std::string_view::npos) text.append(whole);

    if (dot != std::string_view::npos) {
        text += '.';
        // A '#' decimal is shown up to the last '0' position or the last
        // digit that is not zero, whichever is further right.
        int last_shown = -1;
        int k = 0;
        for (char c : tail) {
            if (!Is_Placeholder(c)) continue;
            if (c == '0' || fraction[static_cast<std::size_t>(k)] != '0') last_shown = k;
            ++k;
        }
        k = 0;
        for (char c : tail) {
            if (!Is_Placeholder(c)) {
                text += c;
                continue;
            }
            if (k <= last_shown) text += fraction[static_cast<std::size_t>(k)];
            ++k;
        }
    }
    // A value that rounds to zero is shown without its sign.
    if (value < 0.0 && !is_zero) text.insert(text.begin(), '-');
    return text;
}

std::string Format_At(std::string_view text, std::size_t width) {
    std::string result;
    if (text.size() < width) result.assign(width - text.size(), ' ');
    result.append(text);
    return result;
}

double Leading_Number(std::string_view text) {
    std::size_t start = Skip_Blanks(text, 0);
    std::string_view rest = text.substr(start);
    std::size_t length = Number_Length(rest);
    if (length == 0) return 0.0;
    return Convert(rest.substr(0, length)).value_or(0.0);
}

std::optional<double> Strict_Number(std::string_view text) {
    std::size_t start = Skip_Blanks(text, 0);
    std::size_t end = text.size();
    while (end > start && Is_Blank_Or_Tab(text[end - 1]))
        --end;
    std::string_view number = text.substr(start, end - start);
    if (number.empty() || Number_Length(number) != number.size()) return std::nullopt;
    return Convert(number);
}

double Round_Half_Even(double value) {
    if (!std::isfinite(value)) return value;
    double whole = std::floor(value);
    double fraction = value - whole; // exact for every double
    if (fraction > 0.5 || (fraction == 0.5 && std::fmod(whole, 2.0) != 0.0)) whole += 1.0;
    return whole == 0.0 ? 0.0 : whole;
}

std::optional<int16_t> To_Integer(double value) {
    double rounded = Round_Half_Even(value);
    if (!(rounded >= -32768.0 && rounded <= 32767.0)) return std::nullopt;
    return static_cast<int16_t>(rounded);
}

std::optional<int32_t> To_Long(double value) {
    double rounded = Round_Half_Even(value);
    if (!(rounded >= -2147483648.0 && rounded <= 2147483647.0)) return std::nullopt;
    return static_cast<int32_t>(rounded);
}

} // namespace qv
