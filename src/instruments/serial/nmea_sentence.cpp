/*
 * Builds, checks and reads "$...*hh" sentences, and words the refusals shown for a failed read.
 * Xor_Between is the one checksum routine behind both sending and checking, so the two directions
 * agree on which characters count. Read_Nmea_Sentence takes its bytes one at a time from
 * Read_Byte, first hunting for "$" under one overall deadline, then collecting under a fresh
 * timeout for each byte.
 */
#include "nmea_sentence.h"

namespace qv {

namespace {

constexpr char Hex_Digits[] = "0123456789ABCDEF";

// Skips the first and last characters unseen, so callers must pass text that runs from "$" to "*"
// inclusive. Writing the bound as i + 1 keeps an empty text from wrapping the unsigned size.
uint8_t Xor_Between(std::string_view text) {
    uint8_t sum = 0;
    for (size_t i = 1; i + 1 < text.size(); ++i)
        sum ^= static_cast<uint8_t>(text[i]);
    return sum;
}

std::string_view Without_Line_End(std::string_view s) {
    while (!s.empty() && (s.back() == '\n' || s.back() == '\r'))
        s.remove_suffix(1);
    return s;
}

int Hex_Value(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

} // namespace

std::string Compute_Nmea_Checksum(std::string_view text) {
    if (text.size() <= 2) return "00";
    const uint8_t sum = Xor_Between(text);
    // The high half of the byte comes first: "$AB*" gives 0x41 ^ 0x42 = 0x03, written "03".
    return {Hex_Digits[sum >> 4], Hex_Digits[sum & 15]};
}

std::string Nmea_Sentence_Bytes(std::string_view text) {
    std::string out(text);
    out += Compute_Nmea_Checksum(text);
    out += "\r\n";
    return out;
}

std::string_view Nmea_Sentence_Body(std::string_view sentence) {
    sentence = Without_Line_End(sentence);
    // Searches from the end, so a "*" inside a field stays part of the body.
    const size_t star = sentence.rfind('*');
    return star == std::string_view::npos ? sentence : sentence.substr(0, star);
}

bool Nmea_Checksum_Ok(std::string_view sentence) {
    sentence = Without_Line_End(sentence);
    const size_t star = sentence.rfind('*');
    // Exactly two characters must follow the last "*", which also keeps the two digit reads below
    // within the text.
    if (sentence.empty() || sentence[0] != '$' || star == std::string_view::npos ||
        star + 3 != sentence.size())
        return false;
    const int hi = Hex_Value(sentence[star + 1]);
    const int lo = Hex_Value(sentence[star + 2]);
    if (hi < 0 || lo < 0) return false;
    return Xor_Between(sentence.substr(0, star + 1)) == hi * 16 + lo;
}

Nmea_Read Read_Nmea_Sentence(Comm_Port& port, Clock& clock, const Nmea_Read_Options& options) {
    Nmea_Read r;
    // Read_Byte returns nullopt for a timeout and for a closed port alike; asking the port here
    // tells them apart. The text collected so far is returned with the status.
    auto stopped = [&](Nmea_Read_Status why) {
        r.Status = port.Is_Open() ? why : Nmea_Read_Status::Port_Closed;
        return r;
    };
    // Up to the "$": whatever comes before it is dropped, within the time
    // the reply may take.
    const int64_t deadline = clock.Monotonic_Ms() + options.Reply_Timeout_Ms;
    while (true) {
        // Bytes that keep coming without a "$" (another device, a wrong
        // speed) end the wait at its time too.
        const int64_t left = deadline - clock.Monotonic_Ms();
        // Needed because Read_Byte hands over a waiting byte even with no time left, so a steady
        // stream without "$" would keep this loop going.
        if (left <= 0 && port.In_Buffer_Count() > 0) return stopped(Nmea_Read_Status::Nothing);
        const auto b = Read_Byte(port, clock, static_cast<int>(left > 0 ? left : 0));
        if (!b) return stopped(Nmea_Read_Status::Nothing);
        if (*b == '$') break;
    }
    r.Text = "$";
    while (true) {
        const size_t n = r.Text.size();
        // A CR as the last character allowed still takes its LF.
        if (n >= options.Max_Length && !(n == options.Max_Length && r.Text.back() == '\r'))
            return stopped(Nmea_Read_Status::Too_Long);
        const auto b = Read_Byte(port, clock, options.Byte_Timeout_Ms);
        if (!b) return stopped(Nmea_Read_Status::Cut_Short);
        r.Text += static_cast<char>(*b);
        // A lone LF does not end the sentence; it is kept as an ordinary character.
        if (*b == '\n' && r.Text.size() >= 2 && r.Text[r.Text.size() - 2] == '\r') break;
    }
    // With Require_Checksum off, a sentence counts as whole on its CR LF alone, whatever its
    // checksum digits say.
    if (options.Require_Checksum && !Nmea_Checksum_Ok(r.Text)) {
        r.Status = Nmea_Read_Status::Bad_Checksum;
        return r;
    }
    r.Status = Nmea_Read_Status::Sentence;
    return r;
}

std::string Nmea_Refusal_Text(const Nmea_Read& read) {
    const std::string text = Printable_Text(Without_Line_End(read.Text));
    switch (read.Status) {
    case Nmea_Read_Status::Bad_Checksum:
        return " Checksum error, sentence refused: " + text;
    case Nmea_Read_Status::Cut_Short:
        return " Incomplete sentence refused: " + text;
    case Nmea_Read_Status::Too_Long:
        return " exceeding NMEA record limit ";
    case Nmea_Read_Status::Port_Closed:
        return " The COM port closed during the transfer";
    case Nmea_Read_Status::Sentence:
    case Nmea_Read_Status::Nothing:
        break;
    }
    return "";
}

std::string Printable_Text(std::string_view text) {
    std::string out(text);
    for (char& c : out) {
        // Plain char may be signed, which would make bytes from 128 up negative and break the
        // range tests. Bytes from 160 up are kept.
        const auto u = static_cast<unsigned char>(c);
        if (u < 32 || (u >= 127 && u < 160)) c = ' ';
    }
    return out;
}

} // namespace qv
