// Text that QV puts into a sentence it sends (a waypoint's name and
// comment): a comma, "*" or "$" there would move the receiver's fields or
// end the sentence early, and a control character could end its line.
#pragma once

#include <string>
#include <string_view>

namespace qv {

// The text with each such character turned into a blank (the length stays).
std::string Sentence_Text(std::string_view text);

} // namespace qv
