// Turnpoints and the pilot-identification waypoint into the simulated
// instrument: the exact sentences of both forms and their one-second
// pauses on the virtual clock.
#include "brauniger_fixture.h"

#include "core/pilot_id.h"
#include "core/text.h"
#include "instruments/brauniger/brauniger_upload.h"
#include "instruments/serial/nmea_coordinates.h"

namespace qv::test {
namespace {

using namespace brauniger;

// The competition's turnpoint file as the setup writes it.
const std::string Turnpoints =
    "\"A01   \",45.51,6.51,1234.7,\"LAUNCH                                  \"\r\n"
    "\"GOAL\",-33.925,-18.4,12.9,\"GOAL FIELD\"\r\n"
    "\"LOW   \",0.5,0.5,-5,\"\"\r\n";

TEST(BraunigerSentences, BuildTheTwoFormsAndTheAltitudeField) {
    Waypoint_Record t;
    t.Name = "A01";
    t.Position = {45.51, 6.51};
    t.Altitude = 1234.7f;
    EXPECT_EQ(Compatible_Waypoint_Sentence(t), "$PBRWPR,4530.600,N,00630.600,E,A01   *");
    EXPECT_EQ(Compeo_Waypoint_Sentence(t),
              "$PBRWPR,4530.600,N,00630.600,E,,A01              ,1234*");
    // Fractions are cut off, not rounded: 1234.7 gives 1234. Digits are filled up to four and a
    // minus sign comes on top, so -5 gives "-0005", while 12345.6 simply grows to five. -0.5 is
    // cut to zero and loses its sign.
    const struct {
        double metres;
        const char* field;
    } altitudes[] = {{1234.7, "1234"}, {12.9, "0012"},     {-5, "-0005"},
                     {0, "0000"},      {12345.6, "12345"}, {-0.5, "0000"}};
    for (const auto& a : altitudes)
        EXPECT_EQ(Altitude_Field(a.metres), a.field) << a.metres;
}

// A fresh simulator, link and directory with the three-turnpoint file, which a test may overwrite
// before it calls Run. The simulator is declared before the link fixture because members are built
// in that order and the fixture is built from it.
struct Upload_Fixture {
    Upload_Fixture() : f(sim) { dir.Write("TEST12.csv", Turnpoints); }
    Upload_Result Run(Upload_Form form) {
        return Upload_Turnpoints(*f.link, dir.File("TEST12.csv"), form);
    }
    Brauniger_Simulator sim;
    Link_Fixture f;
    Temp_Dir dir;
};

TEST(BraunigerUpload, CompatibleSendsEveryTurnpointOneASecond) {
    Upload_Fixture u;
    const Upload_Result r = u.Run(Upload_Form::Compatible);
    EXPECT_TRUE(r.Port_Ok);
    EXPECT_TRUE(r.Complete);
    EXPECT_EQ(r.Count, 3);
    // The second turnpoint's name has four characters in the file but is sent with six. Its
    // negative coordinates become the letters S and W: -33.925 is 33 degrees and 55.5 minutes
    // south.
    EXPECT_EQ(u.sim.Uploaded, (std::vector<std::string>{
                                  Sim_Sentence("PBRWPR,4530.600,N,00630.600,E,A01   "),
                                  Sim_Sentence("PBRWPR,3355.500,S,01824.000,W,GOAL  "),
                                  Sim_Sentence("PBRWPR,0030.000,N,00030.000,E,LOW   "),
                              }));
    EXPECT_TRUE(u.sim.Host_Errors.empty());
    // One second after each sentence, measured on the clock, not slept.
    EXPECT_EQ(u.sim.Upload_Times, (std::vector<int64_t>{0, 1000000, 2000000}));
    // Three pauses for three sentences, so the last one is followed by a pause too, although the
    // send times alone would not show it.
    EXPECT_EQ(u.f.seams.clock.Pauses, (std::vector<double>{1.0, 1.0, 1.0}));
    // In this form the list has no blank between number and sentence, while the label has one. The
    // two texts are compared separately for that reason.
    EXPECT_EQ(u.f.List1.Lines,
              (std::vector<std::string>{"001$PBRWPR,4530.600,N,00630.600,E,A01   *",
                                        "002$PBRWPR,3355.500,S,01824.000,W,GOAL  *",
                                        "003$PBRWPR,0030.000,N,00030.000,E,LOW   *"}));
    EXPECT_EQ(u.f.labels.back(), " Send 003 Waypoints ");
    EXPECT_EQ(u.f.labels.front(), "001 $PBRWPR,4530.600,N,00630.600,E,A01   *");
    // The upload closes the port itself, so the caller has nothing to release.
    EXPECT_FALSE(u.f.port.Is_Open());
}

TEST(BraunigerUpload, CompeoFormCarriesNameAndAltitude) {
    Upload_Fixture u;
    const Upload_Result r = u.Run(Upload_Form::Compeo);
    EXPECT_EQ(r.Count, 3);
    EXPECT_EQ(u.sim.Uploaded,
              (std::vector<std::string>{
                  Sim_Sentence("PBRWPR,4530.600,N,00630.600,E,,A01              ,1234"),
                  Sim_Sentence("PBRWPR,3355.500,S,01824.000,W,,GOAL             ,0012"),
                  Sim_Sentence("PBRWPR,0030.000,N,00030.000,E,,LOW              ,-0005"),
              }));
    // Unlike the compatible form, the list line here has a blank after the number, and the closing
    // label is worded differently too.
    EXPECT_EQ(u.f.List1.Lines.front(),
              "001 $PBRWPR,4530.600,N,00630.600,E,,A01              ,1234*");
    EXPECT_EQ(u.f.labels.back(), "003 Waypoints sent");
}

// The third line is a valid turnpoint but is not sent, because reading stops at the bad line
// before it. Complete is false, which lets a caller tell this from a file that simply had one
// turnpoint. What was sent until then still counts.
TEST(BraunigerUpload, EndsAtTheFirstLineThatIsNoTurnpoint) {
    Upload_Fixture u;
    u.dir.Write("TEST12.csv",
                "\"A01   \",45.51,6.51,1234.7,\"X\"\r\nrubbish\r\n\"B\",1,1,1,\"\"\r\n");
    const Upload_Result r = u.Run(Upload_Form::Compeo);
    EXPECT_EQ(r.Count, 1);
    EXPECT_FALSE(r.Complete);
    EXPECT_EQ(u.sim.Uploaded.size(), 1u);
    EXPECT_EQ(u.f.labels.back(), "001 Waypoints sent");
}

// "CREATE Turnpoint file" ends the file with an empty line; turnpoints
// added later come after it and must reach the instrument too.
TEST(BraunigerUpload, EmptyLinesArePassedOver) {
    Upload_Fixture u;
    // Covers an empty line, a line of blanks only and an empty line at the end. None of them is
    // counted or makes the upload incomplete.
    u.dir.Write("TEST12.csv", "\"A01   \",45.51,6.51,1234.7,\"X\"\r\n\r\n  \r\n"
                              "\"B02   \",1,1,1,\"\"\r\n\r\n");
    const Upload_Result r = u.Run(Upload_Form::Compeo);
    EXPECT_EQ(r.Count, 2);
    EXPECT_TRUE(r.Complete);
    ASSERT_EQ(u.sim.Uploaded.size(), 2u);
    // The first eight characters are "$PBRWPR," and the next seven the start of the latitude: 1
    // degree gives 0100.00. This shows that the second sentence is B02 and not A01 again.
    EXPECT_EQ(u.sim.Uploaded[1].substr(0, 15), "$PBRWPR,0100.00");
    EXPECT_EQ(u.f.labels.back(), "002 Waypoints sent");
    EXPECT_TRUE(u.sim.Host_Errors.empty());
}

TEST(BraunigerUpload, EmptyMissingFileAndMissingPort) {
    {
        // An empty file is no port error: the port counts as good, and the closing label is the
        // only one, with a count of 000.
        Upload_Fixture u;
        u.dir.Write("TEST12.csv", "");
        const Upload_Result r = u.Run(Upload_Form::Compatible);
        EXPECT_TRUE(r.Port_Ok);
        EXPECT_EQ(r.Count, 0);
        EXPECT_EQ(u.f.labels, (std::vector<std::string>{" Send 000 Waypoints "}));
    }
    {
        Upload_Fixture u;
        const Upload_Result r =
            Upload_Turnpoints(*u.f.link, u.dir.File("NONE.csv"), Upload_Form::Compeo);
        // A missing file, in contrast, is incomplete, yet the closing label is still set.
        EXPECT_FALSE(r.Complete);
        EXPECT_EQ(u.f.labels, (std::vector<std::string>{"000 Waypoints sent"}));
        EXPECT_TRUE(u.sim.Uploaded.empty());
    }
    {
        // One box, and then nothing is tried on a port that is not there.
        Upload_Fixture u;
        u.f.port.Fail_Open = "no such port";
        const Upload_Result r = u.Run(Upload_Form::Compatible);
        EXPECT_FALSE(r.Port_Ok);
        // With no port the count stays 0 even though the file holds three turnpoints.
        EXPECT_EQ(r.Count, 0);
        EXPECT_EQ(u.f.seams.prompter.Texts(),
                  (std::vector<std::string>{" Problem opening the COM Port 1"}));
        EXPECT_EQ(u.f.labels, (std::vector<std::string>{" Send 000 Waypoints "}));
    }
}

TEST(BraunigerUpload, PilotIdWaypointNamesTheCompetitionAndThePilot) {
    Program_State state;
    state.Comp_ID = "TEST12";
    state.Current_Pilot.Pilot_Number = 42;
    // Fixed fills the name up to 20 characters, as the state holds it, although only "ALPHA" goes
    // into the sentence.
    state.Current_Pilot.Pilot_Name = Fixed("ALPHAVILLE", 20);
    const Waypoint_Record wp = Build_Pilot_ID_Waypoint(state);
    const std::string sentence = Pilot_ID_Waypoint_Sentence(wp, state.Comp_ID);
    // Name field: the id, the number in five digits, a blank and the first
    // five letters of the name; altitude: the pilot number.
    EXPECT_EQ(sentence, "$PBRWPR," + Format_Nmea_Lat(wp.Position.Lat) +
                            Format_Nmea_Lon(wp.Position.Lon) + ",TEST1200042 ALPHA,0042*");

    Upload_Fixture u;
    EXPECT_TRUE(Send_Pilot_ID_Sentence(*u.f.link, sentence));
    ASSERT_EQ(u.sim.Uploaded.size(), 1u);
    // The substring drops the leading $ and the closing asterisk, leaving the bare text that
    // Sim_Sentence takes.
    EXPECT_EQ(u.sim.Uploaded[0], Sim_Sentence(sentence.substr(1, sentence.size() - 2)));
    // A single sentence is also followed by its one-second pause.
    EXPECT_EQ(u.f.seams.clock.Pauses, (std::vector<double>{1.0}));
    EXPECT_EQ(u.f.labels, (std::vector<std::string>{sentence}));

    // A port that does not open sends nothing and says so.
    Upload_Fixture bad;
    bad.f.port.Fail_Open = "busy";
    EXPECT_FALSE(Send_Pilot_ID_Sentence(*bad.f.link, sentence));
}

} // namespace
} // namespace qv::test
