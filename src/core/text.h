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
// Latin-1 text as XML character data or attribute value: & < > " ' as
// entities; tab, line feed, carriage return and the characters from 0x80 as
// character references (a file without a declaration is read as UTF-8, and
// an attribute's own line breaks would be read as blanks); the other
// control characters, which XML cannot hold, are left out.
std::string Xml_Escape(std::string_view text);

} // namespace qv
