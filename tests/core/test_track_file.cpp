/*
 * Checks the two text line formats, track fixes and waypoints, in both directions: exact bytes
 * out, equal values back in, and std::nullopt for a line that cannot be read. Each test builds its
 * records or lines by hand and passes them straight to the Format_ and Parse_ functions, so no
 * file is opened and no test depends on another. The layout tests pin the written text; the
 * read-back tests format a record first and parse that very text, so a change to one side alone
 * shows up there.
 */
#include "core/text.h"
#include "core/track_file.h"

#include <gtest/gtest.h>

#include <string>

namespace qv {
namespace {

TEST(TrackFile, TrackLineLayout) {
    EXPECT_EQ(Format_Track_Line({-25.75, 28.19, 500000000, 1, 1432.0f}),
              "-25.75,28.19,500000000,1,1432\r\n");
    // Negative zero is written as a plain 0, and a whole altitude carries no decimal point while
    // -12.5 keeps its fraction.
    EXPECT_EQ(Format_Track_Line({0.0, -0.0, 0, 0, -12.5f}), "0,0,0,0,-12.5\r\n");
}

TEST(TrackFile, TrackLinesReadBackEqual) {
    // The values sit at the edges: both ends of the 32-bit time, positions close to the pole and
    // the date line, and numbers small enough to tempt a formatter into exponents or lost digits.
    // The lowest time is a subtraction because 2147483648 does not fit an int.
    const Track_Line fixes[] = {
        {-25.75, 28.19, 500000000, 1, 1432.0f},
        {0.0, 0.0, 0, 0, 0.0f}, // the position 0,0 is a position like any other
        {46.20575, -6.123456789012, 2147483647, 0, 28.19f},
        {-89.999999, 179.9999999, -2147483647 - 1, 1, -412.25f},
        {1.5e-05, 3e-7, 1, 0, 8848.86f},
    };
    for (const auto& fix : fixes) {
        const std::string line = Format_Track_Line(fix);
        EXPECT_EQ(Parse_Track_Line(line), fix) << line;
        // Cutting two characters removes the CR LF, so the same fix is read with a bare LF here
        // and with no line end at all below.
        EXPECT_EQ(Parse_Track_Line(line.substr(0, line.size() - 2) + "\n"), fix) << line;
        EXPECT_EQ(Parse_Track_Line(line.substr(0, line.size() - 2)), fix) << line;
    }
}

TEST(TrackFile, TrackLineReaderTakesBlanksAndWholeNumbersWithDecimals) {
    EXPECT_EQ(Parse_Track_Line(" -25.75 , 28.19,\t500000000 , 1 ,1432 \r\n"),
              (Track_Line{-25.75, 28.19, 500000000, 1, 1432.0f}));
    // A leading plus, a missing zero before the point and an exponent are accepted. The time 123.5
    // becomes 124, so a fraction is rounded, not cut off.
    EXPECT_EQ(Parse_Track_Line("+1,.5,123.5,1E0,-7"), (Track_Line{1, 0.5, 124, 1, -7.0f}));
}

TEST(TrackFile, MalformedTrackLinesAreRefused) {
    // Each line breaks one rule. 99999999999 is above 2147483647 and 1e39 is above the largest
    // float, about 3.4e38; decimal commas turn five fields into seven.
    const char* lines[] = {
        "",
        "\r\n",
        "-25.75,28.19,500000000,1",        // too few fields
        "-25.75,28.19,500000000,1,1432,7", // too many
        "abc,28.19,500000000,1,1432",
        "-25.75,,500000000,1,1432",
        "-25.75,28.19,500000000,1,",
        "-25.75,28.19,5000x,1,1432",
        "-25.75,28.19,500000000,1,1432m",
        "\"-25.75\",28.19,500000000,1,1432",
        "inf,28.19,500000000,1,1432",
        "nan,28.19,500000000,1,1432",
        "-25.75,28.19,99999999999,1,1432", // no 32-bit time
        "-25.75,28.19,500000000,1,1e39",   // no Single altitude
        "-25.75;28.19;500000000;1;1432",
        "-25,75,28,19,500000000,1,1432",
        "+-25.705,28.19,500000000,1,1432", // one sign at most
        "-25.75,+-28.19,500000000,1,1432",
        "-25.75,28.19,+-500000000,1,1432",
        "-25.75,28.19,500000000,+-1,1432",
        "-25.75,28.19,500000000,1,+-1432",
        "--25.75,28.19,500000000,1,1432",
        // No place on Earth.
        "46.5,1e300,491133600,1,1000",
        "46.5,500,491133600,1,1000",
        "-90.0001,28.19,500000000,1,1432",
        "90.5,28.19,500000000,1,1432",
        "-25.75,-180.001,500000000,1,1432",
        "1e300,28.19,500000000,1,1432",
    };
    for (const char* line : lines)
        EXPECT_EQ(Parse_Track_Line(line), std::nullopt) << '"' << line << '"';
    // The poles and the date line are places.
    for (const char* line : {"90,180,500000000,1,1432", "-90,-180,500000000,1,1432"})
        EXPECT_NE(Parse_Track_Line(line), std::nullopt) << line;
}

// Brings both texts to their fixed lengths, 6 and 40, because parsed records hold them that way
// and would not compare equal to unpadded ones.
Waypoint_Record Waypoint(std::string name, double lat, double lon, float altitude,
                         std::string comment) {
    Waypoint_Record wp;
    wp.Name = Fixed(name, 6);
    wp.Position = {lat, lon};
    wp.Altitude = altitude;
    wp.Comment = Fixed(comment, 40);
    return wp;
}

TEST(TrackFile, WaypointLineLayout) {
    EXPECT_EQ(Format_Waypoint_Line(Waypoint("A01", -25.75, 28.19, 1432, "TAKE OFF")),
              "\"A01   \",-25.75,28.19,1432,\"TAKE OFF" + std::string(32, ' ') + "\"\r\n");
    // Texts that are not yet of their fixed length get it on the way out.
    Waypoint_Record loose;
    // Eight letters are cut to the first six, and the one-letter comment gets 39 blanks. The
    // position is left at its default and is expected as 0,0.
    loose.Name = "LONGNAME";
    loose.Comment = "C";
    loose.Altitude = 1234.5f;
    EXPECT_EQ(Format_Waypoint_Line(loose),
              "\"LONGNA\",0,0,1234.5,\"C" + std::string(39, ' ') + "\"\r\n");
}

TEST(TrackFile, WaypointLinesReadBackEqual) {
    const Waypoint_Record waypoints[] = {
        Waypoint("A01", -25.75, 28.19, 1432, "TAKE OFF"),
        Waypoint("COMPID", 0, 0, 17, "17 SMITH JOHN"),
        Waypoint("Q\"T", 46.20575, -6.5, -3.25f, "comma, and \"quote\""),
        Waypoint("", -33.123456789012, 18.987654321098, 28.19f, ""),
    };
    for (const auto& wp : waypoints) {
        const std::string line = Format_Waypoint_Line(wp);
        EXPECT_EQ(Parse_Waypoint_Line(line), wp) << line;
        EXPECT_EQ(Parse_Waypoint_Line(line.substr(0, line.size() - 2) + "\n"), wp) << line;
    }
    // A file whose texts lost their blanks still gives fixed-length texts.
    EXPECT_EQ(Parse_Waypoint_Line("\"A01\",-25.75,28.19,1432,\"TAKE OFF\""),
              Waypoint("A01", -25.75, 28.19, 1432, "TAKE OFF"));
}

TEST(TrackFile, MalformedWaypointLinesAreRefused) {
    // A waypoint line needs exactly five fields, with a readable number in each of the middle
    // three.
    const char* lines[] = {
        "",
        "\"A01   \",-25.75,28.19,1432",
        "\"A01   \",-25.75,28.19,1432,\"TAKE OFF\",9",
        "\"A01   \",south,28.19,1432,\"TAKE OFF\"",
        "\"A01   \",-25.75,28.19E,1432,\"TAKE OFF\"",
        "\"A01   \",-25.75,28.19,,\"TAKE OFF\"",
    };
    for (const char* line : lines)
        EXPECT_EQ(Parse_Waypoint_Line(line), std::nullopt) << '"' << line << '"';
}

} // namespace
} // namespace qv
