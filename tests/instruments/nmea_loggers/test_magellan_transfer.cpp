// The four Magellan operations against the simulated receiver on the fake
// port: the files written byte for byte, the sentences the host sent, and
// what the operator was shown.
#include "core/files.h"
#include "magellan_fixture.h"

#include <gtest/gtest.h>

#include <functional>

namespace qv::test {
namespace {

using magellan::Transfer_Outcome;

// Runs whole Magellan sessions, downloads, uploads and the pilot ID, between the host and a
// simulated receiver. A test builds a rig, sets a fault on rig.sim or changes the turnpoint file,
// queues the operator's answers in the order of the questions, and calls one operation. It then
// compares the outcome, the files under work and comp, the boxes and a short summary of what the
// host sent. The simulator also keeps a list of the host's own protocol errors. Once the port is
// open, TOFF and HANDOFF are expected at the end even when the transfer failed.
std::string Pad(const std::string& s, std::size_t n) {
    return s + std::string(n - s.size(), ' ');
}

// The expected file ends its lines with CR LF, drops closing zeros from the degrees (8.112, 47)
// and fills the comment up to 40 characters. Pad needs a text no longer than the width it is
// given, because n - s.size() is unsigned and would wrap.
const std::string Waypoint_File = "\"A01TOF\",46.4531,8.112,2200,\"" + Pad("Fiesch takeoff", 40) +
                                  "\"\r\n" + "\"B01BEL\",46.4086,8.1025,2102,\"" +
                                  Pad("Bell,wald  top  ", 40) + "\"\r\n" +
                                  "\"SHELL3\",47,97,12,\"" + Pad("00012 SMITH", 40) + "\"\r\n";

const std::string Silent =
    " The Magellan stopped sending before the end of the transfer. The track was not filed. ";
const std::string Damaged = " Sentences from the Magellan kept arriving damaged (4 times). The "
                            "transfer is stopped. The track was not filed. ";

struct Case {
    const char* Name;
    // Null for a run without a fault.
    std::function<void(Magellan_Simulator&)> Fault;
    Transfer_Outcome (*Operation)(magellan::Magellan_Job&);
    // Also tells the test loop which of the simulator's lists, track or waypoints, the
    // acknowledgements are counted against.
    const char* File;  // in the work folder
    std::string Bytes; // "-" for no file
    // A0, A1 and so on acknowledge the download sentences by their index, and AE acknowledges the
    // END sentence. Commands stand by name, so a command that is repeated appears twice.
    std::string Host;  // Host_Summary, blank separated
    // An empty list also means that the operation has to return Done; with a box it has to return
    // Failed.
    std::vector<std::string> Boxes;
    // Sentences the receiver sent, repeats and the END included. The track has six points and so
    // needs 7; one damaged or doubled sentence makes it 8.
    int Data_Sent;
};

// The commands around each transfer. The closing pair is expected after a broken transfer too.
std::string Session(const std::string& middle) {
    return "VERSION HANDON TON " + middle + " TOFF HANDOFF";
}

TEST(MagellanOperations, AgainstTheSimulatedReceiver) {
    const std::vector<Case> cases = {
        {"sound track",
         nullptr,
         magellan::Score_A_Track,
         "MagellanTrk.csv",
         Fixture_Track_File(),
         Session("TRACK,2 A0 A1 A2 A3 A4 A5 AE"),
         {},
         7},
        {"one damaged sentence is sent again",
         [](Magellan_Simulator& s) { s.Corrupt_Data = 1; },
         magellan::Score_A_Track,
         "MagellanTrk.csv",
         Fixture_Track_File(),
         Session("TRACK,2 A0 A1 A2 A3 A4 A5 AE"),
         {},
         8},
        {"a sentence that stays damaged stops the transfer",
         [](Magellan_Simulator& s) {
             // Sentence 1 is damaged each time it comes. The host acknowledges only A0, and its
             // silence makes the receiver send again: one sound sentence and four damaged copies
             // give the 5 in Data_Sent. Without the limit of four the two sides would go on for
             // ever.
             s.Corrupt_Data = 1;
             s.Keep_Corrupting = true;
         },
         magellan::Score_A_Track,
         "MagellanTrk.csv",
         "-",
         Session("TRACK,2 A0"),
         {Damaged},
         5},
        {"a receiver that stops mid-transfer",
         [](Magellan_Simulator& s) { s.Stop_After_Data = 3; },
         magellan::Score_A_Track,
         "MagellanTrk.csv",
         "-",
         Session("TRACK,2 A0 A1 A2"),
         {Silent},
         3},
        {"a sentence sent twice is taken once",
         [](Magellan_Simulator& s) { s.Send_Twice = 4; },
         magellan::Score_A_Track,
         "MagellanTrk.csv",
         Fixture_Track_File(),
         Session("TRACK,2 A0 A1 A2 A3 A4 A4 A5 AE"),
         {},
         8},
        {"a withheld acknowledgement: the command again",
         [](Magellan_Simulator& s) { s.Withhold_Ack_Of = "PMGNCMD,TRACK"; },
         magellan::Score_A_Track,
         "MagellanTrk.csv",
         Fixture_Track_File(),
         Session("TRACK,2 TRACK,2 A0 A1 A2 A3 A4 A5 AE"),
         {},
         7},
        {"sound waypoints",
         nullptr,
         magellan::Get_Waypoints,
         "MagellanWpt.csv",
         Waypoint_File,
         Session("WAYPOINT A0 A1 A2 AE"),
         {},
         4},
        {"waypoints cut short",
         [](Magellan_Simulator& s) { s.Stop_After_Data = 1; },
         magellan::Get_Waypoints,
         "MagellanWpt.csv",
         "-",
         Session("WAYPOINT A0"),
         {" The Magellan stopped sending before the end of the transfer. The waypoint file was "
          "not written. "},
         1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        Magellan_Rig rig;
        // Calling an empty std::function throws, so the runs without a fault skip it.
        if (c.Fault) c.Fault(rig.sim);
        // Copied before the operation runs, so that the acknowledgements are matched with the list
        // as it stood at the start.
        const std::vector<std::string> download =
            std::string(c.File) == "MagellanTrk.csv" ? rig.sim.Track : rig.sim.Waypoints;
        const Transfer_Outcome outcome = c.Operation(rig.job);
        EXPECT_EQ(outcome, c.Boxes.empty() ? Transfer_Outcome::Done : Transfer_Outcome::Failed);
        const auto bytes = Read_File(rig.dir.File(std::string("work/") + c.File));
        // A missing file reads as "-", so a failed download has to leave no file at all, not an
        // empty or partial one.
        EXPECT_EQ(bytes.value_or("-"), c.Bytes);
        EXPECT_EQ(rig.Host_Summary(download), Words(c.Host));
        EXPECT_EQ(rig.seams.prompter.Texts(), c.Boxes);
        EXPECT_EQ(rig.sim.Data_Sent, c.Data_Sent);
        // The message is put together only when the check fails, so front() is not called on an
        // empty list.
        EXPECT_TRUE(rig.sim.Host_Errors.empty()) << rig.sim.Host_Errors.front();
        // The port has to be closed on the failed runs as well, or the next operation could not
        // open it.
        EXPECT_FALSE(rig.port.Is_Open());
    }
}

TEST(MagellanOperations, AReceiverThatSendsWithoutEndIsStopped) {
    Magellan_Rig rig;
    // Sentences keep coming in, so the wait for a silent receiver never runs out. Only the limit
    // on their number can end this transfer.
    rig.sim.Endless = true;
    EXPECT_EQ(magellan::Score_A_Track(rig.job), Transfer_Outcome::Failed);
    EXPECT_EQ(rig.seams.prompter.Texts(),
              std::vector<std::string>{
                  " The Magellan sent more than 65534 sentences, more than any track or waypoint "
                  "list holds (is its NMEA output on?). The transfer is stopped. The track was "
                  "not filed. "});
    // Tens of thousands of sentences were taken by then, yet none of them may end up in a file.
    EXPECT_FALSE(Read_File(rig.dir.File("work/MagellanTrk.csv")));
    EXPECT_FALSE(rig.port.Is_Open());
}

// The simulated receiver against a host that works as gpsbabel does: the
// switch to the handshake is not acknowledged, and the host answers the
// receiver's replies to its commands too.
TEST(MagellanSimulator, HandshakeAsRealReceiversDoIt) {
    Magellan_Simulator sim;
    int64_t t = 0;
    // Plays the host by hand without a port or link. The time jumps far ahead after each sentence,
    // so a reply the simulator has planned is due when it is fetched.
    auto exchange = [&](const std::string& body) {
        sim.Receive(Magellan_Sentence(body), t);
        t += 10'000'000;
        return sim.Take_Due(t);
    };
    // No acknowledgement comes back, although the simulator is in handshake mode from here on.
    EXPECT_EQ(exchange("PMGNCMD,HANDON"), "");
    EXPECT_TRUE(sim.Handshake);
    // Two sentences in one reply: the acknowledgement with the sum of the command, then the
    // version itself.
    EXPECT_EQ(exchange("PMGNCMD,VERSION"),
              Magellan_Sentence("PMGNCSM," + Magellan_Sum("PMGNCMD,VERSION")) +
                  Magellan_Sentence(sim.Version_Body));
    // An acknowledgement is not answered in turn, or the two sides would never stop. This one is
    // counted apart and is no error, because it names a sentence the simulator did send.
    EXPECT_EQ(exchange("PMGNCSM," + Magellan_Sum(sim.Version_Body)), "");
    EXPECT_EQ(sim.Acks_Outside_Downloads, 1);
    EXPECT_TRUE(sim.Host_Errors.empty());
    // An acknowledgement of a sentence it never sent is the host's fault.
    exchange("PMGNCSM,00");
    EXPECT_EQ(sim.Host_Errors, std::vector<std::string>{"acknowledgement of nothing: PMGNCSM,00"});
}

TEST(MagellanOperations, TheHostsSentencesAreExactlyTheLinksWireFormat) {
    Magellan_Rig rig;
    // One track point is enough to see the wire format and keeps the expected bytes short.
    rig.sim.Track = {rig.sim.Track[0]};
    ASSERT_EQ(magellan::Score_A_Track(rig.job), Transfer_Outcome::Done);
    // Two sums are at work: the one inside names the sentence received, the one behind the "*"
    // guards the acknowledgement. substr(1, size - 2) cuts off the "$" and the "*", which do not
    // count towards the sum.
    const std::string ack0 = "$PMGNCSM," + Magellan_Sum(rig.sim.Track[0]) + "*";
    const std::string ack_end = "$PMGNCSM," + Magellan_Sum("PMGNCMD,END") + "*";
    // The order matters as much as the bytes: VERSION finds out whether a receiver answers before
    // HANDON and TON change its state, and TOFF and HANDOFF undo them at the end.
    EXPECT_EQ(rig.sim.Host_Bytes, "$PMGNCMD,VERSION*28\r\n$PMGNCMD,HANDON*70\r\n$PMGNCMD,TON*27\r\n"
                                  "$PMGNCMD,TRACK,2*23\r\n" +
                                      ack0 + Magellan_Sum(ack0.substr(1, ack0.size() - 2)) +
                                      "\r\n" + ack_end +
                                      Magellan_Sum(ack_end.substr(1, ack_end.size() - 2)) +
                                      "\r\n$PMGNCMD,TOFF*69\r\n$PMGNCMD,HANDOFF*3E\r\n");
    EXPECT_EQ(rig.List1.Lines.front(), "Using " + rig.dir.File("work/MagellanTrk.csv"));
    EXPECT_EQ(rig.List1.Lines.back(), " Closing Magellan ");
}

TEST(MagellanOperations, TheTrackGoesToThePilotFileStoreAndThenToTheExports) {
    Magellan_Rig rig;
    rig.Load_Task();
    rig.state.Current_Pilot.Pilot_Number = 44; // cleared: the store asks
    // Number first, then name. The 12 becomes 00012 in the file name below, and the 44 left from
    // before must not appear.
    rig.seams.prompter.Answer_Input("12").Answer_Input("SMITH");
    ASSERT_EQ(magellan::Score_A_Track(rig.job), Transfer_Outcome::Done);
    EXPECT_EQ(rig.seams.prompter.Log.at(0).Text,
              " Enter Pilot Number or nothing, empty, blank to quit");
    EXPECT_EQ(Read_File(rig.dir.File("comp/TASK03/PILOTDATA/00012TRK.csv")).value_or(""),
              Fixture_Track_File());
    ASSERT_FALSE(rig.seams.host.Windows.empty());
    EXPECT_EQ(rig.seams.host.Windows.back().Name, "Cylinder");
    // The exports get the path in the work folder, while the pilot's copy has its own place under
    // the task.
    EXPECT_EQ(rig.seams.exports.Tracks,
              std::vector<std::string>{rig.dir.File("work/MagellanTrk.csv")});
}

TEST(MagellanOperations, ATrackTheStoreDoesNotFileIsNotExported) {
    Magellan_Rig rig;
    rig.Load_Task();
    rig.seams.prompter.Answer_Input(std::nullopt); // no pilot number
    // The download itself went well, so the outcome is Done even though the operator gave no
    // number and nothing was filed.
    ASSERT_EQ(magellan::Score_A_Track(rig.job), Transfer_Outcome::Done);
    EXPECT_FALSE(Is_File(rig.dir.File("comp/TASK03/PILOTDATA/00012TRK.csv")));
    EXPECT_TRUE(rig.seams.exports.Tracks.empty());
}

TEST(MagellanOperations, WithoutATaskTheTrackStaysInTheWorkFolder) {
    Magellan_Rig rig;
    ASSERT_EQ(magellan::Score_A_Track(rig.job), Transfer_Outcome::Done);
    // Without a task there is nothing to file the track under, so the operator is not asked for a
    // pilot.
    EXPECT_TRUE(rig.seams.prompter.Log.empty());
    EXPECT_TRUE(rig.seams.host.Windows.empty());
    EXPECT_TRUE(rig.seams.exports.Tracks.empty());
    EXPECT_EQ(rig.state.Current_Pilot.Pilot_Number, 0);
}

TEST(MagellanOperations, TheWaypointDownloadRecognisesThePilotIdWaypoint) {
    for (bool with_id : {true, false}) {
        SCOPED_TRACE(with_id);
        Magellan_Rig rig;
        // The list either has the SHELL3 waypoint, whose comment holds the pilot, or leaves it
        // out.
        rig.sim.Waypoints = Fixture_Waypoints(with_id);
        ASSERT_EQ(magellan::Get_Waypoints(rig.job), Transfer_Outcome::Done);
        if (with_id) {
            // The comment starts with the number in five digits, so 00012 gives 12. The rest is
            // the name, filled up to 20 characters.
            EXPECT_EQ(rig.state.Current_Pilot.Pilot_Number, 12);
            EXPECT_EQ(rig.state.Current_Pilot.Pilot_Name, Pad("SMITH", 20));
            EXPECT_EQ(rig.captions, std::vector<std::string>{"Found Pilot 12 " + Pad("SMITH", 20)});
        } else {
            // Ordinary waypoints must not be taken for a pilot: the number stays 0 and the caption
            // is not touched.
            EXPECT_EQ(rig.state.Current_Pilot.Pilot_Number, 0);
            EXPECT_TRUE(rig.captions.empty());
        }
    }
}

// The three refusals close with the same words; only their beginnings differ.
const std::string Refusals_Tail = "\r\n Otherwise a wrong pilotnumber might end up in the GPS ";

TEST(MagellanOperations, TheUploadSendsTheUsableTurnpointsAndThePilotId) {
    Magellan_Rig rig;
    const std::string tp = rig.state.Turnpoint_File;
    // Three OKs for the three refused lines, Yes to the pilot ID, then number and name. The queue
    // must follow the order of the questions, or an answer goes to the wrong one.
    rig.seams.prompter.Answer_Message(Answer::OK)
        .Answer_Message(Answer::OK)
        .Answer_Message(Answer::OK)
        .Answer_Message(Answer::Yes)
        .Answer_Input("12")
        .Answer_Input("smith");
    ASSERT_EQ(magellan::Waypoint_Upload(rig.job), Transfer_Outcome::Done);
    // Degrees go out as degrees and minutes: 46.4531 is 46 degrees and 0.4531 * 60 = 27.186
    // minutes, so 4627.186. South and west are shown by the letter, not by a sign. The pilot goes
    // out as a waypoint of his own, with the number in five digits and the name in capitals.
    EXPECT_EQ(rig.sim.Uploaded,
              (std::vector<std::string>{
                  "PMGNWPL,4627.186,N,00806.720,E,2200,M,A01TOF," + Pad("Fiesch takeoff", 40),
                  "PMGNWPL,4624.516,S,00806.150,W,2100,M,B01BEL," + Pad("Bellwald", 40),
                  "PMGNWPL,4700.000,N,09700.000,E,0012,M,SHELL3," + Pad("00012 SMITH", 40)}));
    const std::vector<std::string> texts = rig.seams.prompter.Texts();
    // Three refusals, the question, the number and the name. The test stops here on another count
    // because the texts are read by index below.
    ASSERT_EQ(texts.size(), 6u);
    EXPECT_EQ(texts[0], "You got a PILOTID waypoint in the turnpoint data file\r\n Delete the "
                        "line in the file. \r\n" +
                            tp + Refusals_Tail);
    EXPECT_EQ(texts[1], "You got a waypoint with a fixed pilotnumber called \r\nSHELL3 in the "
                        "turnpoint data file\r\n" +
                            tp + "\r\n Delete the line in the file. " + Refusals_Tail);
    EXPECT_EQ(texts[2], "You got a -XXX waypoint in the turnpoint data file\r\n" + tp +
                            "\r\n Delete the line in the file. " + Refusals_Tail);
    EXPECT_EQ(texts[3], " Add a Pilot ID Waypoint now?");
    EXPECT_EQ(texts[4], "SHELL3 Enter Pilot Number");
    // The identification is logged once it is in the receiver.
    EXPECT_NE(Read_File(rig.dir.File("comp/xref.csv")).value_or("").find("\"Magellan\""),
              std::string::npos);
    // The upload leaves its trace in two files, the cross reference and the event log.
    EXPECT_NE(Read_File(rig.dir.File("comp/qvlog.csv")).value_or("").find("CREATE_PILOTID"),
              std::string::npos);
    // The refused lines do not show up among the waypoints sent, and the pilot ID comes last,
    // after the question.
    EXPECT_EQ(rig.Host_Summary({}), Words(Session("WPL:A01TOF WPL:B01BEL WPL:SHELL3")));
    EXPECT_TRUE(rig.sim.Host_Errors.empty());
}

TEST(MagellanOperations, UploadFaultsAndAnswers) {
    {
        SCOPED_TRACE("No to the pilot ID: nothing more is sent or logged");
        Magellan_Rig rig;
        // Replaces the turnpoint file by one good line, so no refusal comes up and the pilot
        // question is the only one to answer.
        rig.dir.Write("comp/SHELL3.csv", "\"A01TOF\",46.4531,8.1120,2200,\"Fiesch takeoff\"\r\n");
        rig.seams.prompter.Answer_Message(Answer::No);
        ASSERT_EQ(magellan::Waypoint_Upload(rig.job), Transfer_Outcome::Done);
        EXPECT_EQ(rig.Host_Summary({}), Words(Session("WPL:A01TOF")));
        EXPECT_FALSE(Is_File(rig.dir.File("comp/xref.csv")));
        EXPECT_FALSE(Is_File(rig.dir.File("comp/qvlog.csv")));
    }
    {
        SCOPED_TRACE("a waypoint the receiver did not hear is sent again");
        Magellan_Rig rig;
        rig.dir.Write("comp/SHELL3.csv", "\"A01TOF\",46.4531,8.1120,2200,\"Fiesch takeoff\"\r\n");
        rig.sim.Withhold_Ack_Of = "PMGNWPL";
        rig.seams.prompter.Answer_Message(Answer::No);
        ASSERT_EQ(magellan::Waypoint_Upload(rig.job), Transfer_Outcome::Done);
        EXPECT_EQ(rig.Host_Summary({}), Words(Session("WPL:A01TOF WPL:A01TOF")));
        // Sent twice but stored once: the waypoint whose acknowledgement was withheld does not
        // count as received.
        EXPECT_EQ(rig.sim.Uploaded.size(), 1u);
    }
    {
        SCOPED_TRACE("a missing turnpoint file");
        Magellan_Rig rig;
        Remove_File(rig.state.Turnpoint_File);
        ASSERT_EQ(magellan::Waypoint_Upload(rig.job), Transfer_Outcome::Failed);
        EXPECT_EQ(rig.seams.prompter.Texts(),
                  std::vector<std::string>{rig.state.Turnpoint_File + " not found?"});
        // The file is looked for only after the session has been opened, so the receiver still has
        // to be taken out of it.
        EXPECT_EQ(rig.Host_Summary({}), Words("VERSION HANDON TON TOFF HANDOFF"));
    }
    {
        SCOPED_TRACE("a line that is no turnpoint ends the upload without the question");
        Magellan_Rig rig;
        // The good line before the rubbish is sent, the good line after it is not. The upload
        // counts as failed, so a pilot ID is not offered on top of an incomplete list.
        rig.dir.Write("comp/SHELL3.csv",
                      "\"A01TOF\",46.4531,8.1120,2200,\"Fiesch takeoff\"\r\nrubbish\r\n"
                      "\"B01BEL\",46.4086,8.1025,2100,\"Bellwald\"\r\n");
        ASSERT_EQ(magellan::Waypoint_Upload(rig.job), Transfer_Outcome::Failed);
        EXPECT_TRUE(rig.seams.prompter.Log.empty());
        EXPECT_EQ(rig.sim.Uploaded.size(), 1u);
    }
    {
        SCOPED_TRACE("Pilot ID into Magellan, the operator cancels");
        Magellan_Rig rig;
        rig.seams.prompter.Answer_Input(std::nullopt);
        // A cancelled question is no failure. Nothing was sent, so nothing is entered in the cross
        // reference.
        ASSERT_EQ(magellan::Pilot_ID_Into_Magellan(rig.job), Transfer_Outcome::Done);
        EXPECT_TRUE(rig.sim.Uploaded.empty());
        EXPECT_FALSE(Is_File(rig.dir.File("comp/xref.csv")));
    }
    {
        SCOPED_TRACE("a receiver that never answers VERSION");
        Magellan_Rig rig;
        rig.sim.Withhold_Ack_Of = "PMGNCMD,VERSION";
        ASSERT_EQ(magellan::Pilot_ID_Into_Magellan(rig.job), Transfer_Outcome::Failed);
        EXPECT_EQ(rig.seams.prompter.Texts(),
                  std::vector<std::string>{" No answer from the Magellan on COM 1 at 4800 baud. "
                                           "Check its baud rate and switch off its NMEA. "});
        // VERSION is not repeated, unlike TRACK or a waypoint. HANDON and TON are left out when it
        // gets no answer, but the closing commands still go out.
        EXPECT_EQ(rig.Host_Summary({}), Words("VERSION TOFF HANDOFF"));
    }
    {
        SCOPED_TRACE("a port that cannot be opened");
        Magellan_Rig rig;
        rig.port.Fail_Open = "no such port";
        ASSERT_EQ(magellan::Score_A_Track(rig.job), Transfer_Outcome::Failed);
        EXPECT_EQ(rig.seams.prompter.Texts(),
                  std::vector<std::string>{"COM 1 not available. Change the COM Port."});
        // Not even the closing commands are sent, because there is no open port to send them
        // through.
        EXPECT_TRUE(rig.sim.Host_Bytes.empty());
        EXPECT_FALSE(Is_File(rig.dir.File("work/MagellanTrk.csv")));
    }
}

} // namespace
} // namespace qv::test
