// NMEA sentences as every instrument family speaks them: the checksum, the
// check of a received sentence, and the text shown from it.
#include "instruments/serial/nmea_sentence.h"

#include <gtest/gtest.h>

namespace qv {
namespace {

TEST(NmeaChecksum, IsTheXorBetweenDollarAndStarInTwoUpperCaseDigits) {
    const struct {
        const char* text;
        const char* sum;
    } cases[] = {
        {"$PBRWPS,*", "38"},
        {"$PBRSNP,*", "21"},
        {"$PBRIGC,*", "21"},
        {"$AB*", "03"}, // below 16 keeps its leading zero
        {"$*", "00"},
        {"$", "00"},
        {"", "00"},
        {"$\xff*", "FF"},
        {"$PMGNCMD,VERSION*", "28"},
        {"$PMGNCMD,HANDON*", "70"},
        {"$PMGNCMD,TON*", "27"},
        {"$PMGNCMD,WAYPOINT*", "71"},
        {"$PMGNCMD,TRACK,2*", "23"},
        {"$PMGNCMD,TOFF*", "69"},
        {"$PMGNCMD,HANDOFF*", "3E"},
        {"$PMGNCSM,5A*", "11"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Compute_Nmea_Checksum(c.text), c.sum) << c.text;
    EXPECT_EQ(Nmea_Sentence_Bytes("$PBRWPS,*"), "$PBRWPS,*38\r\n");
}

TEST(NmeaChecksum, AReceivedSentenceCarriesTheChecksumOfItsOwnText) {
    const struct {
        const char* sentence;
        bool ok;
    } cases[] = {
        {"$PBRSNP,*21\r\n", true},         {"$PBRSNP,*21", true}, // the line end is not needed
        {"$PMGNCMD,HANDOFF*3e\r\n", true},                        // either letter case
        {"$PBRSNP,*12\r\n", false},        {"$PMGNCMD,VERSION*29\r\n", false},
        {"$PBRSNP,\r\n", false},   // no checksum
        {"$PBRSNP,*2\r\n", false}, // one digit
        {"PBRSNP,*21\r\n", false}, // no "$"
        {"$PBRSNP,*2G\r\n", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Nmea_Checksum_Ok(c.sentence), c.ok) << c.sentence;
}

TEST(NmeaText, ControlCharactersFromTheInstrumentBecomeBlanks) {
    EXPECT_EQ(Printable_Text(std::string("A\x01"
                                         "B\r\n\x7f\x85"
                                         "\xe9",
                                         8)),
              "A B    \xe9");
}

} // namespace
} // namespace qv
