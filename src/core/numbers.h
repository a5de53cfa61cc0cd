// Numbers as text, the way the original runtime printed and read them.
// One module for the whole program: nobody formats numbers elsewhere.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace qv {

// General form: shortest text with at most 15 significant digits (Double)
// or 7 (Single), point as decimal separator, no trailing zeros, leading "0"
// before the point ("0.5", "-0.004", "80", "1.2"), never "-0". This is
// printf's %.15G / %.7G in the "C" locale: the exponent form is used when
// the decimal exponent of the rounded value is below -4 or at least the
// number of digits, so 0.0001 is "0.0001" but 0.00001 is "1E-05", and
// 999999999999999 is "999999999999999" but 1E15 is "1E+15" (a Single
// switches at 1E+07). A Single is shown as the float's own value:
// 28.19f is "28.19", not 28.1900005340576.
std::string Format_Double(double value);
std::string Format_Single(float value);
std::string Format_Long(int64_t value);
// The general form with the given number of significant digits (15 for a
// Double, 7 for a Single) written into buffer, which holds 64 characters;
// gives the length. For writers that build whole lines in place.
std::size_t Write_General(char* buffer, double value, int digits);
// The same, appended to out (no text of their own: for writers of many lines).
void Append_Double(std::string& out, double value);
void Append_Single(std::string& out, float value);
void Append_Long(std::string& out, int64_t value);
// The general form, but never in exponent form: a value that it would
// write as "1.66666666666667E-05" is written "0.0000166666666666667" (the
// same significant digits). For XML numbers (xsd:decimal has no exponent);
// values of 1E15 and more keep the general form.
void Append_Plain_Double(std::string& out, double value);
void Append_Plain_Single(std::string& out, float value);

// The original's Str(): as Format_Double with a leading blank for a value
// of 0 or more (" 17", "-3", " 0.5").
std::string Str(double value);

// Fixed patterns: '0' a digit always shown, '#' a digit shown when
// significant, '.' the decimal point, '@' a character position filled from
// the right (for right-aligned text), other characters copied. Rounds half
// away from zero as the original Format did. Examples: Format_Pattern(3.5,
// "000.000") = "003.500", Format_Pattern(17, "00000") = "00017",
// Format_Pattern(-2.25, "0.0") = "-2.3", Format_Pattern(5, " ##00") = " 05".
// The rounding works on the value's 15 significant digits (the digits that
// Format_Double shows), so 1.005 with "0.00" gives "1.01" although the
// double is a shade below 1.005. A whole part longer than its placeholders
// is shown in full; a "-" goes in front of everything and is left out when
// the rounded value is zero ("0.0" for -0.04). An empty pattern gives the
// general form; with '@' in it the general form fills the '@' positions.
std::string Format_Pattern(double value, std::string_view pattern);
// Right-aligns text in the width of an "@@@@@@" pattern.
std::string Format_At(std::string_view text, std::size_t width);

// Val(): the number at the start of the text (leading blanks skipped;
// optional sign, digits, optional point and decimals, optional exponent);
// 0 when the text does not begin with a number (or it is too large for a
// double). An exponent letter without digits after it ends the number:
// "1e" is 1.
double Leading_Number(std::string_view text);
// The whole text (blanks and tabs around allowed) must be a number in the
// same form; nullopt otherwise, and for a number too large for a double.
std::optional<double> Strict_Number(std::string_view text);

// Round to the nearest whole number, a half to the even neighbour (CInt).
double Round_Half_Even(double value);
// Round and check the 16-bit / 32-bit ranges; nullopt when it does not fit.
std::optional<int16_t> To_Integer(double value);
std::optional<int32_t> To_Long(double value);

} // namespace qv
