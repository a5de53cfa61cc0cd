// The turnpoint file built from a waypoint download: "CREATE Turnpoint
// file" and the append of one listed waypoint.
#include "instruments/garmin/garmin_download.h"
#include "instruments/garmin/garmin_turnpoints.h"

#include "core/files.h"
#include "core/program_state.h"
#include "core/text.h"
#include "core/track_file.h"
#include "support/doubles.h"

#include <gtest/gtest.h>

namespace qv::test {
namespace {

Waypoint_Record Waypoint(const std::string& name, double lat, double lon, Single altitude,
                         const std::string& comment) {
    // Name and comment are blank-padded to 6 and 40 characters, the widths that show up again in
    // the records and messages the tests expect.
    Waypoint_Record w;
    w.Name = Fixed(name, 6);
    w.Position = {lat, lon};
    w.Altitude = altitude;
    w.Comment = Fixed(comment, 40);
    return w;
}

// A competition directory with a finished waypoint download in it. The turnpoint file gets a path
// but is not written here, so each test decides whether one exists. Answers have to be queued on
// the prompter before Create or Click is called.
struct Turnpoints {
    Temp_Dir comp;
    Program_State state;
    Scripted_Prompter prompter;
    std::vector<std::string> status;
    std::string download;
    Turnpoints() {
        Init_QV(state, comp.Str(), comp.Str(), Date_Time{});
        state.Turnpoint_File = comp.File("COMPID.csv");
        download = comp.File("WAYPOINT0.csv");
        // The three records are chosen for their edges: GOAL and goal differ only in case, LAUNCH
        // fills all six characters, and the altitudes 1234.5 and 1235.5 lie exactly between two
        // whole numbers.
        comp.Write("WAYPOINT0.csv",
                   Format_Waypoint_Line(Waypoint("LAUNCH", 46.5, 7.25, 1234.5f, "Take-off")) +
                       Format_Waypoint_Line(Waypoint("GOAL", 46.25, 7.5, 1235.5f, "")) +
                       Format_Waypoint_Line(Waypoint("goal", -1.5, -2.5, 0.0f, "lower case")));
    }
    bool Create() { return garmin::Create_Turnpoint_File(state, prompter, download); }
    // The callback collects the status lines in order, so a test can compare what was reported
    // with the line it clicked.
    bool Click(const std::string& line) {
        return garmin::Add_Listed_Waypoint(state, prompter, line, download,
                                           [this](const std::string& s) { status.push_back(s); });
    }
    std::string Question() const {
        return "This will overwrite your current used Turnpoint file \r\n" + state.Turnpoint_File +
               "\r\n With the contents of \r\n" + download + "\r\n Proceed ?";
    }
};

const std::string Refusal = " First you have to download waypoints from a GPS with GETWPT";

TEST(GarminTurnpoints, CreateReplacesTheFileAndKeepsTheOldOne) {
    for (const bool existing : {true, false}) {
        Turnpoints t;
        // A hand-edited file with a byte-order mark is kept byte for byte.
        const std::string old = "\xEF\xBB\xBF\"A01   \",1,2,3,\"x\"\r\n";
        if (existing) t.comp.Write("COMPID.csv", old);
        t.prompter.Answer_Message(Answer::Yes);
        EXPECT_TRUE(t.Create()) << existing;
        // The same question is asked whether or not there is a turnpoint file to overwrite.
        EXPECT_EQ(t.prompter.Texts(), std::vector<std::string>{t.Question()});
        // The new file is the download followed by one more line end.
        EXPECT_EQ(t.comp.Read("COMPID.csv"), t.comp.Read("WAYPOINT0.csv") + "\r\n");
        // A new competition has nothing to back up.
        EXPECT_EQ(Is_File(t.comp.File("TURNPOINTS.old")), existing);
        if (existing) {
            EXPECT_EQ(t.comp.Read("TURNPOINTS.old"), old);
        }
    }
}

TEST(GarminTurnpoints, CreateNeverPutsAnEmptyDownloadInPlace) {
    struct Case {
        std::string Name;
        std::optional<std::string> Download; // nullopt: no download yet
        Answer Reply;
    };
    // The first three cases answer Yes, so it is the content that stops them, not the operator.
    // The last one has a proper record, so there only the No stops it.
    const Case cases[] = {
        {"no download", std::nullopt, Answer::Yes},
        {"an empty receiver", "", Answer::Yes},
        {"no record in it", "\r\n\r\n", Answer::Yes},
        {"the operator says No", "\"X     \",1,2,0,\"\"\r\n", Answer::No},
    };
    for (const auto& c : cases) {
        Turnpoints t;
        const std::string old = "\"A01   \",1,2,3,\"x\"\r\n";
        t.comp.Write("COMPID.csv", old);
        // The fixture has already written a download. It is removed so that the first case really
        // starts without one.
        std::filesystem::remove(t.download);
        if (c.Download) t.comp.Write("WAYPOINT0.csv", *c.Download);
        t.prompter.Answer_Message(c.Reply);
        EXPECT_FALSE(t.Create()) << c.Name;
        EXPECT_EQ(t.comp.Read("COMPID.csv"), old) << c.Name;
        // No backup may appear either: a refused create stops before it touches the old file.
        EXPECT_FALSE(Is_File(t.comp.File("TURNPOINTS.old"))) << c.Name;
        const auto texts = t.prompter.Texts();
        // Only the last box is compared. With a No that is the question itself; in the other cases
        // it has to be the refusal.
        EXPECT_EQ(texts.back(), c.Reply == Answer::No ? t.Question() : Refusal) << c.Name;
    }
}

TEST(GarminTurnpoints, AClickAppendsTheListedWaypoint) {
    struct Case {
        std::string Line_Ident; // characters 5 to 10 of the clicked line
        std::string Record;     // appended
    };
    const Case cases[] = {
        // Altitudes rounded half to even; idents told apart by case.
        {"LAUNCH", "\"LAUNCH\",46.5,7.25,1234,\"" + Fixed("Take-off", 40) + "\"\r\n"},
        {"GOAL  ", "\"GOAL  \",46.25,7.5,1236,\"" + std::string(40, ' ') + "\"\r\n"},
        {"goal  ", "\"goal  \",-1.5,-2.5,0,\"" + Fixed("lower case", 40) + "\"\r\n"},
    };
    for (const auto& c : cases) {
        Turnpoints t;
        const std::string old = "\"A01   \",1,2,3,\"x\"\r\n";
        t.comp.Write("COMPID.csv", old);
        // The ident takes characters 5 to 10, right after " ID ". The rest of the line is the same
        // in every case and does not match the goal waypoint, whose appended record has -1.5 and
        // -2.5. This shows that the values come from the download and not from the clicked text.
        const std::string line = " ID " + c.Line_Ident + " NS 46.5 EW 7.25  ALTITUDE 0 x";
        // One answer for the question whether to add the waypoint, one for the notice that it was
        // added.
        t.prompter.Answer_Message(Answer::Yes).Answer_Message(Answer::OK);
        EXPECT_TRUE(t.Click(line)) << c.Line_Ident;
        // The old text ends with a line end, so the appended record starts on a line of its own.
        EXPECT_EQ(t.comp.Read("COMPID.csv"), old + c.Record);
        EXPECT_EQ(t.status, std::vector<std::string>{line});
        const auto texts = t.prompter.Texts();
        ASSERT_EQ(texts.size(), 2u);
        EXPECT_EQ(texts[1], " Waypoint " + c.Line_Ident +
                                " added\r\n Please check with an editor the \r\n" +
                                t.state.Turnpoint_File +
                                "\r\n if the last entry got added in a new line. \r\n Or if it got "
                                "appended to the previous line !!!!");
    }
    Turnpoints t;
    t.prompter.Answer_Message(Answer::Yes).Answer_Message(Answer::OK);
    // A line that breaks off after the ident is enough, since the position, altitude and comment
    // in the question are looked up in the download. The altitude is already rounded there, 1234.5
    // to 1234.
    EXPECT_TRUE(t.Click(" ID LAUNCH NS"));
    EXPECT_EQ(t.prompter.Texts()[0],
              " Do you want to add the waypoint \r\nID LAUNCH\r\nNS 46.5\r\nEW "
              "7.25\r\nAltitude 1234\r\n" +
                  Fixed("Take-off", 40) + "\r\nto " + t.state.Turnpoint_File);
}

TEST(GarminTurnpoints, AClickOnAnotherLineOrWithoutADownloadAddsNothing) {
    Turnpoints t;
    const std::string old = "\"A01   \",1,2,3,\"x\"\r\n";
    t.comp.Write("COMPID.csv", old);
    // Characters 5 to 10 of this summary line are "MBER O". They are looked up like an ident and
    // are not found.
    EXPECT_FALSE(t.Click("  NUMBER OF WAYPOINTS 3"));
    EXPECT_EQ(t.prompter.Texts(),
              std::vector<std::string>{"Somehow the waypoint MBER O has not been downloaded "});
    t.prompter.Answer_Message(Answer::No);
    EXPECT_FALSE(t.Click(" ID LAUNCH NS"));
    // With the download gone, the same click that led to a question before now ends in the copy
    // error.
    std::filesystem::remove(t.download);
    EXPECT_FALSE(t.Click(" ID LAUNCH NS"));
    EXPECT_EQ(t.prompter.Texts().back(),
              " Problem with copying waypoint LAUNCH\r\n from file \r\n" + t.download + " to " +
                  t.state.Turnpoint_File);
    // Compared once at the end, so it covers all three clicks: the unknown ident, the No and the
    // missing download.
    EXPECT_EQ(t.comp.Read("COMPID.csv"), old);
}

} // namespace
} // namespace qv::test
