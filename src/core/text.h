// Fixed-length text and small text helpers. Texts are 8-bit (Latin-1).
#pragma once

#include <string>
#include <string_view>

namespace qv {

// Pads with blanks on the right or cuts to exactly n characters.
std::string Fixed(std::string_view text, std::size_t n);
std::string Trim(std::string_view text);        // blanks and tabs at both ends
std::string Trim_Right(std::string_view text);  // blanks at the right end
std::string Upper(std::string_view text);       // ASCII upper case
bool Equals_Ignore_Case(std::string_view a, std::string_view b);
bool Starts_With_Ignore_Case(std::string_view text, std::string_view prefix);
// The text before its first NUL character.
std::string Cut_At_Null(std::string_view text);

} // namespace qv
