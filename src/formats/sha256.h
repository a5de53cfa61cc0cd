// The SHA-256 message digest (FIPS 180-2) of a text, as 64 lowercase
// hexadecimal characters. It is the body of the G record of the IGC files
// QV writes.
#pragma once

#include <string>
#include <string_view>

namespace qv {

class CSHA256 {
  public:
    // The text is the message, one byte per character.
    std::string SHA256(std::string_view text) const;
};

} // namespace qv
