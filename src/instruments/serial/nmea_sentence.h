// NMEA-style sentences as the instruments speak them: "$", the name and its
// fields, "*", two hexadecimal checksum digits, CR LF. Written once for
// every instrument family that talks in sentences.
//
// The reader ends a sentence at its CR LF, at the length limit, or when no
// byte follows within the inter-byte time; it never takes a moment's empty
// receive buffer for the end of a sentence (at 57600 baud a fast PC empties
// the buffer many times within one sentence). Every wait is bounded and
// measured on the Clock.
#pragma once

#include "comm_port.h"

#include <cstddef>
#include <string>
#include <string_view>

namespace qv {

// The XOR of every character between the leading "$" and the final "*" of
// text, as two upper-case hexadecimal digits ("00" for a text of two
// characters or fewer). "$PBRWPS,*" gives "38".
std::string Compute_Nmea_Checksum(std::string_view text);

// The bytes of one sentence on the wire: text (from "$" up to and including
// "*") followed by its checksum and CR LF.
std::string Nmea_Sentence_Bytes(std::string_view text);

// True when sentence ("$...*hh", with or without its line end) carries the
// checksum of its own text.
bool Nmea_Checksum_Ok(std::string_view sentence);

// The sentence without its line end and its "*hh": "$PBRSNP,..." .
std::string_view Nmea_Sentence_Body(std::string_view sentence);

enum class Nmea_Read_Status {
    Sentence,     // a whole sentence with a right checksum
    Nothing,      // no "$" arrived in time
    Bad_Checksum, // a whole sentence whose checksum is wrong (or missing)
    Cut_Short,    // input stopped before CR LF
    Too_Long,     // the length limit came before CR LF
    Port_Closed,
};

struct Nmea_Read_Options {
    // How long the first "$" may take to come, and each byte after it.
    int Reply_Timeout_Ms = 1000;
    int Byte_Timeout_Ms = 1000;
    // Characters of one sentence, the "$" included.
    std::size_t Max_Length = 1024;
    // A logger that sends no checksums turns this off.
    bool Require_Checksum = true;
};

struct Nmea_Read {
    Nmea_Read_Status Status = Nmea_Read_Status::Nothing;
    // From the "$" up to and including the CR LF, or as far as it came.
    std::string Text;
    bool Ok() const { return Status == Nmea_Read_Status::Sentence; }
};

// Reads one sentence: bytes before its "$" are dropped, bytes after its end
// stay waiting for the next call.
Nmea_Read Read_Nmea_Sentence(Comm_Port& port, Clock& clock, const Nmea_Read_Options& options = {});

// A line for the operator when a read was refused ("" for a sentence and
// for nothing read).
std::string Nmea_Refusal_Text(const Nmea_Read& read);

// Text from an instrument (names, owner, serial number, whole sentences)
// made safe to show or to put into a record: control characters (C0, DEL,
// C1; CR and LF included) become blanks.
std::string Printable_Text(std::string_view text);

} // namespace qv
