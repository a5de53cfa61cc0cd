// The $PMLR wire format: the fixed commands carry their own checksums, the
// 18-byte fix decodes to hand-computed values, the track line it becomes,
// and the MLR's waypoint entry and GPWPL sentence.
#include "core/date_time.h"
#include "core/track_file.h"
#include "instruments/nmea_loggers/mlr_upload.h"
#include "instruments/nmea_loggers/pmlr_codec.h"
#include "instruments/serial/nmea_sentence.h"
#include "support/pmlr_simulator.h"

#include <gtest/gtest.h>

namespace qv {
namespace {

using test::Sim_Command;

// Checks the conversions between the receiver's bytes and the program's records without any
// transfer. Commands are compared with sums worked out by the simulator's own code, and fixes and
// waypoints are packed by the simulator and decoded by the program, so neither side is tested
// against itself. A decoded fix is followed on to its line in the track file. The last tests go
// the other way, from a waypoint record to the sentence that is uploaded.
TEST(PmlrCommands, EachCarriesTheByteSumOfItsOwnText) {
    std::vector<std::string_view> commands{pmlr::End_Command, pmlr::Identity_Command,
                                           pmlr::Identity_1_Command, pmlr::Erase_Command};
    for (int baud : {4800, 19200, 38400, 57600})
        commands.push_back(*pmlr::Track_Command(baud));
    for (int baud : {19200, 38400})
        commands.push_back(*pmlr::Mlr_Waypoint_Command(baud));
    for (std::string_view c : commands) {
        // Cuts after the last comma, which belongs to the summed text; Sim_Command then has to add
        // the same sum that the constant carries.
        const std::string body(c.substr(0, c.rfind(',') + 1));
        EXPECT_EQ(Sim_Command(body), c);
    }
    // Ties the simulator's sum to a fixed number: the 15 character codes, "$" included, add up to
    // 825, which is 0x0339.
    EXPECT_EQ(test::Sim_Sum("$PMLR,26,01,01,"), 0x0339);
    // Other speeds send nothing; the MLR has two.
    EXPECT_FALSE(pmlr::Track_Command(9600));
    EXPECT_FALSE(pmlr::Mlr_Track_Command(4800));
    EXPECT_FALSE(pmlr::Mlr_Track_Command(57600));
    // The blanks behind both values are part of the sentence: the 8-character name gets one, the
    // 5-character number two.
    EXPECT_EQ(pmlr::Id_Sentence("COMP01Jo", "    7"), "$PMLR,IDGPS,01,COMP01Jo ,    7  *00");
}

// Takes the raw units of the receiver: seconds since 1980-01-06, positions in which 2^30 is 90
// degrees, altitude in tenths of a metre and the two status halves in one byte.
std::string Entry(int16_t number, int32_t time, int32_t lat, int32_t lon, uint32_t alt,
                  uint8_t status) {
    return test::Sim_Fix_Bytes({number, time, lat, lon, alt, status});
}

TEST(PmlrFix, DecodesTheEntryAgainstHandComputedValues) {
    struct Case {
        const char* what;
        std::string entry;
        Integer tz;
        Integer number;
        double lat, lon;
        Long alt;
        Integer high, low;
        Date_Time local;
        // Its time counts from 1989-12-31, which is 315100800 s after 1980-01-06: 814060801
        // becomes 498960001, and a raw time of 0 becomes -315100800. It stays in UTC; tz changes
        // Local_Time alone.
        std::string track_line;
    };
    // Altitudes are rounded with halves going to the even number: 12345 gives 1234 and 12355 gives
    // 1236. The field is a signed 24-bit number, so 0xFFF060 is -4000 tenths, or -400 m. INT32_MIN
    // as longitude is -180 degrees.
    const std::vector<Case> cases{
        // 2005-10-23 00:00:01 UTC is 814060801 s after 1980-01-06, one
        // second past midnight; 10 h ahead locally.
        {"south and west, past midnight", Entry(7, 814060801, -404741015, -219520551, 12345, 0x11),
         10, 7, -33.925, -18.4, 1234, 1, 1, Make_Date(2005, 10, 23, 10, 0, 1),
         "-33.9249999728054,-18.4000000264496,498960001,1,1234\r\n"},
        {"north and east, a half up to even",
         Entry(-1, 814060800, 542836144, 74565404, 12355, 0x01), -10, -1, 45.5, 6.25, 1236, 0, 1,
         Make_Date(2005, 10, 22, 14, 0, 0),
         "45.4999999701977,6.2499999627471,498960000,1,1236\r\n"},
        {"below sea level", Entry(2, 814060802, 0, 0, 0xFFF060, 0x10), 0, 2, 0, 0, -400, 1, 0,
         Make_Date(2005, 10, 23, 0, 0, 2), "0,0,498960002,0,-400\r\n"},
        {"the poles and the date line", Entry(32767, 0, 1073741824, INT32_MIN, 0, 0x00), 10, 32767,
         90, -180, 0, 0, 0, Make_Date(1980, 1, 6, 10), "90,-180,-315100800,0,0\r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const pmlr::Pmlr_Fix f = pmlr::Decode_Pmlr_Fix(c.entry, c.tz);
        EXPECT_EQ(f.Number, c.number);
        // One raw unit is 90 / 2^30, about 0.000000084 degrees, so the tolerance is just over one
        // unit.
        EXPECT_NEAR(f.Lat, c.lat, 1e-7);
        EXPECT_NEAR(f.Lon, c.lon, 1e-7);
        EXPECT_EQ(f.Alt, c.alt);
        EXPECT_EQ(f.Status_High, c.high);
        EXPECT_EQ(f.Status_Low, c.low);
        EXPECT_EQ(f.Local_Time, c.local);
        // The flag before the altitude follows the low half of the status: 0x11 and 0x01 give 1,
        // 0x10 gives 0.
        EXPECT_EQ(Format_Track_Line(pmlr::Pmlr_Track_Line(f)), c.track_line);
    }
}

TEST(PmlrFix, TrackTimesRunOnAcrossMidnight) {
    // One second before and one second after midnight UTC. The track times must differ by 2 rather
    // than fall back by a day; with time zone 2 the local times are 01:59:59 and 02:00:01.
    const auto before = pmlr::Decode_Pmlr_Fix(Entry(1, 814060799, 0, 0, 0, 1), 2);
    const auto after = pmlr::Decode_Pmlr_Fix(Entry(2, 814060801, 0, 0, 0, 0), 2);
    EXPECT_EQ(pmlr::Pmlr_Track_Line(after).Fix_Time - pmlr::Pmlr_Track_Line(before).Fix_Time, 2);
    EXPECT_EQ(Format_General_Date(before.Local_Time), "2005-10-23 01:59:59");
    EXPECT_EQ(pmlr::Fix_List_Line(after), "2 814060801 0 0 0 0 0 2005-10-23 02:00:01");
}

TEST(PmlrWaypoint, TheEntryBecomesAWaypointWithItsAltitudeAsComment) {
    const Waypoint_Record a = pmlr::Decode_Pmlr_Waypoint(
        test::Sim_Waypoint_Bytes({"TP01", 814060801, 542836144, 74565404, 0}));
    // Names are filled to six characters, so later comparisons must allow for the two blanks.
    EXPECT_EQ(a.Name, "TP01  ");
    EXPECT_NEAR(a.Position.Lat, 45.5, 1e-7);
    EXPECT_NEAR(a.Position.Lon, 6.25, 1e-7);
    EXPECT_EQ(a.Altitude, 0);
    EXPECT_EQ(a.Comment, "00000 " + std::string(34, ' '));
    const Waypoint_Record b =
        pmlr::Decode_Pmlr_Waypoint(test::Sim_Waypoint_Bytes({"HIGH99", 0, 0, 0, 12345}));
    EXPECT_EQ(b.Altitude, 1234);
    // 12345 tenths are 1234 m, written in five digits as 01234; the blanks after it fill the
    // comment.
    EXPECT_EQ(b.Comment.substr(0, 7), "01234  ");
}

TEST(Gpwpl, CoordinatesAreDegreesAndMinutesWithoutSixtyMinutes) {
    const std::vector<std::pair<Lat_Lon, std::string>> cases{
        {{45.5, 6.25}, "4530.000,N,00615.000,E,"},
        {{-33.925, -18.4}, "3355.500,S,01824.000,W,"},
        {{-33.5, 18.25}, "3330.000,S,01815.000,E,"},
        {{0, 0}, "0000.000,N,00000.000,E,"},
        {{45.9999999, 179.99999999}, "4600.000,N,18000.000,E,"},
        {{12.3456789, -0.5}, "1220.741,N,00030.000,W,"},
    };
    for (const auto& [position, fields] : cases) {
        Waypoint_Record wp;
        wp.Position = position;
        // Starts behind the seven characters of "$GPWPL," and compares the position fields alone.
        // 45.9999999 degrees has 59.999994 minutes, which would round to 60.000, so it must be
        // carried to 4600.000. 12.3456789 has 20.740734 minutes and gives 1220.741.
        EXPECT_EQ(Gpwpl_Text(wp).substr(7, fields.size()), fields) << fields;
    }
}

TEST(Gpwpl, TheSentenceAndItsChecksumCoverNameZeroAndTheWholeComment) {
    Waypoint_Record wp;
    wp.Name = "CAPE";
    wp.Position = {-33.925, -18.4};
    wp.Comment = "Lighthouse";
    const std::string text = Gpwpl_Text(wp);
    EXPECT_EQ(text, "$GPWPL,3355.500,S,01824.000,W,CAPE  0Lighthouse" + std::string(30, ' ') + "*");
    // Hand-computed: the XOR of everything between "$" and "*".
    unsigned x = 0;
    // Starts behind the "$" and stops before the last character, the "*", since neither counts
    // towards the checksum.
    for (std::size_t i = 1; i + 1 < text.size(); ++i)
        x ^= static_cast<unsigned char>(text[i]);
    char hex[4];
    // The XOR of single bytes stays below 256, so two digits and the closing zero fit into hex.
    std::snprintf(hex, sizeof hex, "%02X", x);
    EXPECT_EQ(Compute_Nmea_Checksum(text), hex);
}

} // namespace
} // namespace qv
