// The waypoint list download against the simulated instrument: the waypoint
// file byte for byte, the pilot found by its identification waypoint, and
// the serial-number request.
#include "brauniger_fixture.h"

#include "core/text.h"
#include "instruments/brauniger/brauniger_waypoints.h"

#include <atomic>

namespace qv::test {
namespace {

using namespace brauniger;

// The expected name is blank-filled to 6 characters and the comment to 40, so the parser hands the
// fields on at their full width, untrimmed. South comes back as a negative latitude.
TEST(BraunigerWaypointParse, TakesTheFieldsAtTheirPositions) {
    const auto w =
        Parse_Brauniger_Waypoint(Sim_Waypoint_Sentence({-45.51, 6.51, "A01", "LAUNCH NORTH", 450}));
    ASSERT_TRUE(w);
    EXPECT_NEAR(w->Position.Lat, -45.51, 1e-12);
    EXPECT_NEAR(w->Position.Lon, 6.51, 1e-12);
    EXPECT_EQ(w->Name, "A01   ");
    EXPECT_EQ(w->Comment, Fixed("LAUNCH NORTH", 40));
    EXPECT_EQ(w->Altitude, 450.0f);
    // West gives a negative longitude. 120.5 also needs three digits of degrees, where 6.51 needs
    // one, and the empty comment and zero altitude must still parse.
    const auto west = Parse_Brauniger_Waypoint(Sim_Waypoint_Sentence({1.25, -120.5, "W", "", 0}));
    ASSERT_TRUE(west);
    EXPECT_NEAR(west->Position.Lon, -120.5, 1e-12);

    const std::string good = Sim_Waypoint_Sentence({45.5, 6.5, "A01", "X", 1});
    std::string bad_minutes = good;
    // One character is overwritten in place, so the length and the field positions stay those of
    // the good sentence and the refusal can come only from its content.
    bad_minutes[12] = 'x';
    // Four refusals: another kind of sentence, a waypoint cut off after 50 characters, an
    // unreadable character inside a field, and nothing at all.
    for (const std::string& s : {std::string("$PBRSNP,COMPEO,04711,OWNER*00\r\n"),
                                 good.substr(0, 50), bad_minutes, std::string("")})
        EXPECT_FALSE(Parse_Brauniger_Waypoint(s)) << s;
}

// One simulated instrument, a link to it and a scratch directory. The members' order matters: f is
// built on sim, so sim is declared first and outlives it.
struct Download_Fixture {
    explicit Download_Fixture(const Brauniger_Model& model = Compeo_Model) : f(sim, model) {}
    // find asks for the search for the identification waypoint. pilot is the number held before
    // the download, which stays in the result when a matching waypoint has unreadable digits.
    Waypoint_Download Run(bool find, const std::string& comp_id = "TEST12", Integer pilot = 0) {
        return Download_Brauniger_Waypoints(*f.link, work.File("COMPEO_wpt.csv"), find, comp_id,
                                            pilot);
    }
    std::string File() const { return work.Read("COMPEO_wpt.csv"); }

    Brauniger_Simulator sim;
    Link_Fixture f;
    Temp_Dir work;
};

const Sim_Waypoint Launch{45.51, 6.51, "A01", "LAUNCH", 1234};
const Sim_Waypoint Goal{-45.51, -6.25, "B02", "GOAL FIELD", 450};
// The comment holds the identification: six characters of competition id (TEST12), five digits of
// pilot number (00042), then the name, whose leading blank is kept (" ALPHA").
const Sim_Waypoint Pilot_42{49.0, 98.0, "TEST12", "TEST1200042 ALPHA", 42};

// The form of a filed line: name and comment quoted at their full widths of 6 and 40, coordinates
// as signed decimal degrees without trailing zeros (49, not 49.0), altitude as a whole number, and
// CR LF at the end.
const std::string Launch_Line =
    "\"A01   \",45.51,6.51,1234,\"LAUNCH                                  \"\r\n";
const std::string Goal_Line =
    "\"B02   \",-45.51,-6.25,450,\"GOAL FIELD                              \"\r\n";
const std::string Pilot_Line =
    "\"TEST12\",49,98,42,\"TEST1200042 ALPHA                       \"\r\n";

TEST(BraunigerWaypointDownload, FilesEveryWaypointAndFindsThePilot) {
    Download_Fixture d;
    d.sim.Waypoints = {Launch, Pilot_42, Goal};
    const Waypoint_Download r = d.Run(true);
    // The two digits after the star are the XOR of the characters between "$" and "*": for
    // "PBRWPS," that is hex 38.
    EXPECT_EQ(d.sim.Host_Bytes, "$PBRWPS,*38\r\n");
    EXPECT_EQ(d.File(), Launch_Line + Pilot_Line + Goal_Line);
    EXPECT_EQ(r.Waypoints, 3);
    ASSERT_TRUE(r.Pilot);
    EXPECT_EQ(r.Pilot->Number, 42);
    EXPECT_EQ(r.Pilot->Name, Fixed(" ALPHA", 20));
    const std::string found = "Found Pilot 42 " + Fixed(" ALPHA", 20);
    // The list shows the first 63 characters of a sentence. Both "found" lines stand between the
    // pilot's sentence and the goal's, so the search runs while the sentences arrive and not after
    // the end.
    EXPECT_EQ(d.f.List1.Lines,
              (std::vector<std::string>{Sim_Waypoint_Sentence(Launch).substr(0, 63),
                                        Sim_Waypoint_Sentence(Pilot_42).substr(0, 63),
                                        " found 00042 ALPHA", found,
                                        Sim_Waypoint_Sentence(Goal).substr(0, 63)}));
    EXPECT_EQ(d.f.captions, (std::vector<std::string>{found}));
    EXPECT_FALSE(d.f.port.Is_Open());
}

// The same list as in the test above, now with find false: the file must match byte for byte,
// while the identification waypoint in it sets neither a result nor a caption.
TEST(BraunigerWaypointDownload, TheButtonWritesTheSameFileAndLeavesThePilotAlone) {
    Download_Fixture d;
    d.sim.Waypoints = {Launch, Pilot_42, Goal};
    const Waypoint_Download r = d.Run(false);
    EXPECT_EQ(d.File(), Launch_Line + Pilot_Line + Goal_Line);
    EXPECT_FALSE(r.Pilot);
    EXPECT_TRUE(d.f.captions.empty());
}

// With id "ABC" the comparison is on six characters, "ABC" and three blanks: "ABC   00007 BRAVO"
// matches and gives 7, "ABCXYZ00009 NO" does not, although it starts with the same letters.
TEST(BraunigerWaypointDownload, PilotSearchCases) {
    const struct {
        const char* name;
        std::vector<Sim_Waypoint> list;
        std::string comp_id;
        // No value means that no pilot may be found, which is different from a pilot found with an
        // unchanged number.
        std::optional<Integer> number;
        std::string pilot_name;
    } cases[] = {
        {"no identification waypoint", {Launch, Goal}, "TEST12", std::nullopt, ""},
        {"another competition's", {Pilot_42}, "OTHER1", std::nullopt, ""},
        {"a short id is compared with its blanks",
         {{49, 98, "ABC", "ABC   00007 BRAVO", 7}, {49, 98, "ABC", "ABCXYZ00009 NO", 9}},
         "ABC",
         7,
         " BRAVO"},
        {"the last match wins",
         {Pilot_42, {49, 98, "TEST12", "TEST1200043 BETA", 43}},
         "TEST12",
         43,
         " BETA"},
        {"digits that are no number keep the number and take the name",
         {{49, 98, "TEST12", "TEST12000X4 GAMMA", 0}},
         "TEST12",
         17,
         " GAMMA"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Download_Fixture d;
        d.sim.Waypoints = c.list;
        // 17 goes in as the number already held. It comes back only in the case whose digits read
        // "000X4"; a readable number replaces it.
        const Waypoint_Download r = d.Run(true, c.comp_id, 17);
        EXPECT_EQ(r.Waypoints, static_cast<int>(c.list.size()));
        ASSERT_EQ(r.Pilot.has_value(), c.number.has_value());
        if (r.Pilot) {
            EXPECT_EQ(r.Pilot->Number, *c.number);
            EXPECT_EQ(r.Pilot->Name, Fixed(c.pilot_name, 20));
        }
    }
}

TEST(BraunigerWaypointDownload, RefusesACorruptSentenceAndReadsOnAcrossASplitOne) {
    Download_Fixture d;
    d.sim.Waypoints = {Launch, Pilot_42, Goal};
    d.sim.Noise = "\x13\x11 ";
    // Indices into Waypoints, from 0: the pilot's sentence gets the wrong checksum, while the
    // launch and the goal arrive in two pieces.
    d.sim.Corrupt_Checksum = {1};
    d.sim.Split = {0, 2};
    const Waypoint_Download r = d.Run(true);
    // The corrupt identification waypoint is neither filed nor believed.
    EXPECT_EQ(d.File(), Launch_Line + Goal_Line);
    EXPECT_FALSE(r.Pilot);
    ASSERT_EQ(d.f.List1.Lines.size(), 3u);
    // rfind with position 0 tests for a prefix. The refusal takes the second of three lines, the
    // place of the sentence it replaces.
    EXPECT_EQ(d.f.List1.Lines[1].rfind(" Checksum error, sentence refused: $PBRWPS,", 0), 0u);
}

TEST(BraunigerWaypointDownload, NothingAnsweredLeavesAnEmptyFileAndSaysSo) {
    for (const bool silent : {true, false}) {
        Download_Fixture d(Competino_Model);
        // Old content is put there first, so the empty file checked below proves that the download
        // overwrites it even when no waypoint comes.
        d.work.Write("COMPEO_wpt.csv", Launch_Line); // an older instrument's list
        d.sim.Silent = silent;                       // or an empty list
        const Waypoint_Download r = d.Run(true);
        EXPECT_TRUE(r.File_Written);
        EXPECT_EQ(d.File(), "");
        EXPECT_FALSE(r.Pilot);
        const std::string said = " No waypoint list came from the COMPETINO on COM 1: is it "
                                 "connected, switched on and in Menu mode?";
        EXPECT_EQ(d.f.List1.Lines, std::vector<std::string>{said});
        // Waiting is shown while the request goes out, the end once it is over.
        EXPECT_EQ(d.f.labels, (std::vector<std::string>{
                                  " Waiting for the waypoint list of the COMPETINO ...", said}));
        // The request's second and the reader's bounded wait, nothing more.
        EXPECT_LE(d.f.seams.clock.Ms, 2500);
    }
}

// A GPS receiver on the instrument's port: its stream never falls silent.
TEST(BraunigerWaypointDownload, AStreamThatIsNoWaypointListEndsAtTheBoundOrTheStop) {
    for (const bool stop : {false, true}) {
        SCOPED_TRACE(stop ? "stopped" : "bound");
        Nmea_Stream_Simulator gps;
        Link_Fixture f(gps);
        std::atomic<bool> stop_flag{false};
        f.link->Stop = &stop_flag;
        Memory_Message_List& list = f.List1;
        // Raises the stop flag from inside the download's own call to Add, so the stop falls at
        // the same sentence on each run and no second thread is needed.
        struct Stopping_List : Message_List {
            Memory_Message_List& inner;
            std::atomic<bool>& flag;
            bool stop;
            Stopping_List(Memory_Message_List& i, std::atomic<bool>& fl, bool s)
                : inner(i), flag(fl), stop(s) {}
            void Add(const std::string& line) override {
                inner.Add(line);
                // The operator presses Stop once ten sentences are shown.
                if (stop && inner.Lines.size() == 10) flag = true;
            }
            void Clear() override { inner.Clear(); }
        } stopping(list, stop_flag, stop);
        // The fixture's services are copied and only the list is exchanged, then a second link is
        // made on the same port. Its Stop must be set again, since the download reads this link
        // and not the fixture's.
        brauniger::Brauniger_Services s = f.link->Services();
        s.List1 = &stopping;
        Brauniger_Link link(f.port, Compeo_Model, s);
        link.Device = "/dev/simulated";
        link.Stop = &stop_flag;
        Temp_Dir work;
        const Waypoint_Download r =
            Download_Brauniger_Waypoints(link, work.File("COMPEO_wpt.csv"), true, "TEST12", 0);
        EXPECT_EQ(r.End, stop ? Waypoint_List_End::Stopped : Waypoint_List_End::Too_Much);
        EXPECT_EQ(r.Waypoints, 0);
        EXPECT_EQ(work.Read("COMPEO_wpt.csv"), "");
        // The allowance of 2048 bytes covers what the stream has sent beyond the bound before the
        // reader ends.
        EXPECT_LE(gps.Sent.load(), Waypoint_List_Max_Bytes + 2048);
        EXPECT_LE(list.Lines.size(), static_cast<size_t>(Waypoint_List_Max_Sentences) + 1);
        ASSERT_FALSE(list.Lines.empty());
        if (stop) {
            // Ten sentences and the closing message: after the flag is raised no further sentence
            // is listed.
            EXPECT_EQ(list.Lines.size(), 11u);
            EXPECT_EQ(list.Lines.back(), " Stopped: 0 waypoints received");
        } else {
            EXPECT_EQ(list.Lines.back().rfind(" Stopped after ", 0), 0u) << list.Lines.back();
            EXPECT_NE(list.Lines.back().find("more than any waypoint list. Is another device on "
                                             "COM 1?"),
                      std::string::npos);
        }
        EXPECT_FALSE(f.port.Is_Open());
    }
}

// Bytes without end and without a "$" (a receiver at another speed): the
// reader's wait for a sentence still ends in its time.
TEST(BraunigerWaypointDownload, BytesWithoutEndAndWithoutASentenceEndTheWait) {
    Nmea_Stream_Simulator noise;
    noise.Without_Dollar = true;
    Link_Fixture f(noise);
    Temp_Dir work;
    const Waypoint_Download r =
        Download_Brauniger_Waypoints(*f.link, work.File("COMPEO_wpt.csv"), false, "TEST12", 0);
    // Silence here means that no sentence came in time, not that the line was quiet: bytes were
    // arriving throughout.
    EXPECT_EQ(r.End, Waypoint_List_End::Silence);
    EXPECT_EQ(r.Sentences, 0);
    EXPECT_EQ(f.List1.Lines.size(), 1u);
    EXPECT_LE(f.seams.clock.Ms, 2500);
    EXPECT_FALSE(f.port.Is_Open());
}

// The failure is told in a message box, and the request must not go out.
TEST(BraunigerWaypointDownload, AMissingPortSaysSoAndSendsNothing) {
    Download_Fixture d;
    d.f.port.Fail_Open = "no such port";
    const Waypoint_Download r = d.Run(true);
    EXPECT_FALSE(r.Port_Ok);
    EXPECT_EQ(d.f.seams.prompter.Texts(), (std::vector<std::string>{"Is the COMPEO connected?"}));
    EXPECT_EQ(d.sim.Host_Bytes, "");
    EXPECT_EQ(d.File(), "");
}

TEST(BraunigerSerialNumber, ListsTheAnswerMadeSafe) {
    Download_Fixture d(Competino_Model);
    d.sim.Serial_Answer = std::string("PBRSNP,COMPETINO,04711,J\x07SMITH");
    const auto answer = Request_Serial_Number(*d.f.link);
    EXPECT_EQ(d.sim.Host_Bytes, "$PBRSNP,*21\r\n");
    // The bell character is shown as a blank, but the checksum stays that of the bytes as sent, so
    // it no longer matches the text on display.
    const std::string shown =
        "$PBRSNP,COMPETINO,04711,J SMITH*" + Sim_Checksum("PBRSNP,COMPETINO,04711,J\x07SMITH");
    ASSERT_TRUE(answer);
    EXPECT_EQ(*answer, shown);
    EXPECT_EQ(d.f.List1.Lines, (std::vector<std::string>{"Response from Competino ",
                                                         " Serial Number and Pilot Name ", shown}));
    EXPECT_EQ(d.f.labels, (std::vector<std::string>{shown}));

    // Without an answer the list stays empty, so the two heading lines are added only once
    // something has come.
    Download_Fixture silent;
    silent.sim.Silent = true;
    EXPECT_FALSE(Request_Serial_Number(*silent.f.link));
    EXPECT_TRUE(silent.f.List1.Lines.empty());
}

} // namespace
} // namespace qv::test
