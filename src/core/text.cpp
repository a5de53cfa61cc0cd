/*
 * Stateless helpers that pad, trim, compare and cut text. Those that return text build a new
 * string and leave their argument alone.
 */
#include "text.h"

namespace qv {

namespace {

bool Is_Blank_Or_Tab(char c) {
    return c == ' ' || c == '\t';
}

// Tests the ASCII range directly, so accented letters pass unchanged and the locale plays no part.
char Upper_Char(char c) {
    return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
}

} // namespace

// "TO" at width 4 gains two blanks; "GOAL1" becomes "GOAL".
std::string Fixed(std::string_view text, std::size_t n) {
    std::string result(text.substr(0, n));
    result.resize(n, ' ');
    return result;
}

std::string Trim(std::string_view text) {
    std::size_t first = 0;
    std::size_t last = text.size();
    // The bound ends the scan on all-blank text, which gives an empty result.
    while (first < last && Is_Blank_Or_Tab(text[first]))
        ++first;
    while (last > first && Is_Blank_Or_Tab(text[last - 1]))
        --last;
    return std::string(text.substr(first, last - first));
}

std::string Trim_Right(std::string_view text) {
    // Unlike Trim, this stops at a tab.
    std::size_t last = text.size();
    while (last > 0 && text[last - 1] == ' ')
        --last;
    return std::string(text.substr(0, last));
}

std::string Upper(std::string_view text) {
    std::string result(text);
    for (char& c : result)
        c = Upper_Char(c);
    return result;
}

bool Equals_Ignore_Case(std::string_view a, std::string_view b) {
    // Equal lengths keep b[i] in range below.
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (Upper_Char(a[i]) != Upper_Char(b[i])) return false;
    return true;
}

bool Starts_With_Ignore_Case(std::string_view text, std::string_view prefix) {
    return text.size() >= prefix.size() &&
           Equals_Ignore_Case(text.substr(0, prefix.size()), prefix);
}

std::string Cut_At_Null(std::string_view text) {
    // Without a NUL, find gives npos and the whole text is kept.
    return std::string(text.substr(0, text.find('\0')));
}

} // namespace qv
