/*
 * Blanks out, one for one, the characters that would break a sentence QV sends.
 */
#include "sentence_text.h"

namespace qv {

std::string Sentence_Text(std::string_view text) {
    std::string out(text);
    for (char& c : out) {
        // Where char is signed, a byte such as 0xE9 is negative and would pass the test u < 0x20;
        // as unsigned it is 233 and stays.
        const auto u = static_cast<unsigned char>(c);
        if (c == ',' || c == '*' || c == '$' || u < 0x20 || u == 0x7F) c = ' ';
    }
    return out;
}

} // namespace qv
