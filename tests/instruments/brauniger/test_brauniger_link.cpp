// The sentence link: the simulator's checksums, reading sentences as the instrument sends
// them (split, noisy, corrupt, silent), and the port as the link sets it up.
#include "brauniger_fixture.h"

#include "instruments/serial/nmea_sentence.h"

namespace qv::test {
namespace {

using brauniger::Brauniger_Link;

// Checks the sentence link against the fake port and virtual clock: checksums first, then reading,
// port setup and sending. The reading tests play timed byte chunks through Scripted_Stream and
// check each read's status, its Nmea_Record and the lines put in the list. The port and sending
// tests use the Brauniger simulator and look at port settings, prompts and bytes sent.
// Link_Fixture ties its port to the instrument it is given, so the instrument is declared first
// and outlives it.
TEST(BraunigerChecksum, TheSimulatorAgreesWithTheLink) {
    for (const char* text : {"$PBRWPS,*", "$PBRSNP,*", "$PBRIGC,*", "$AB*", "$\xff*"}) {
        const std::string t = text;
        // The simulator's function takes the bare text and the link's the whole sentence, so the
        // first and last characters are cut off: $AB* becomes AB. The \xff case covers a byte
        // above 127, which is negative where char is signed.
        EXPECT_EQ(Sim_Checksum(t.substr(1, t.size() - 2)), Compute_Nmea_Checksum(t)) << text;
    }
}

// Both end in the checksum's two digits, CR and LF, which Corrupt and the expected texts below
// rely on.
const std::string A = Sim_Sentence("PBRWPS,4530.600,S,00630.600,E,A01   ,FIRST            ,0450");
const std::string B = Sim_Sentence("PBRSNP,COMPEO,04711,OWNER");

struct Read_Case {
    const char* name;
    std::vector<Scripted_Stream::Chunk> input;
    std::vector<std::pair<Nmea_Read_Status, std::string>> reads; // in order
    std::vector<std::string> listed;
};

// Changes the last checksum digit, which stands just before CR and LF. A 0 becomes 1 and anything
// else 0, so the result always differs.
std::string Corrupt(std::string s) {
    s[s.size() - 3] = s[s.size() - 3] == '0' ? '1' : '0';
    return s;
}

TEST(BraunigerReader, ReadsSentencesAsTheyArriveAndRefusesBrokenOnes) {
    using S = Nmea_Read_Status;
    const std::string long_line = "$" + std::string(1500, 'X');
    // Chunk times are microseconds. The second half of A at 300000 arrives 0.3 seconds after the
    // first and is joined to it; at 2500000 it is about 2.5 seconds late and the first half is
    // refused. The late half has no dollar, so the next read gives Nothing.
    const Read_Case cases[] = {
        {"one whole sentence", {{1000, A}}, {{S::Sentence, A}, {S::Nothing, ""}}, {}},
        {"two sentences waiting", {{1000, A + B}}, {{S::Sentence, A}, {S::Sentence, B}}, {}},
        {"noise before the dollar is dropped",
         {{1000, "\x11garbage\r\n" + A}},
         {{S::Sentence, A}},
         {}},
        {"no dollar at all", {{1000, "abc\r\n"}}, {{S::Nothing, ""}}, {}},
        {"silence", {}, {{S::Nothing, ""}}, {}},
        // A fast PC finds the buffer empty between the halves many times.
        {"split across reads with a short pause",
         {{1000, A.substr(0, 20)}, {300000, A.substr(20)}},
         {{S::Sentence, A}},
         {}},
        {"a pause longer than the byte time cuts it short",
         {{1000, A.substr(0, 20)}, {2500000, A.substr(20)}},
         {{S::Cut_Short, A.substr(0, 20)}, {S::Nothing, ""}},
         {" Incomplete sentence refused: " + A.substr(0, 20)}},
        {"a dollar and then silence",
         {{1000, "$"}},
         {{S::Cut_Short, "$"}},
         {" Incomplete sentence refused: $"}},
        {"a wrong checksum is refused",
         {{1000, Corrupt(A) + B}},
         {{S::Bad_Checksum, Corrupt(A)}, {S::Sentence, B}},
         {" Checksum error, sentence refused: " + Corrupt(A).substr(0, A.size() - 2)}},
        {"no line end within the limit",
         {{1000, long_line}},
         {{S::Too_Long, long_line.substr(0, 1024)}},
         {" exceeding NMEA record limit "}},
        {"a CR inside is kept",
         {{1000, "$PBR\rX*" + Sim_Checksum("PBR\rX") + "\r\n"}},
         {{S::Sentence, "$PBR\rX*" + Sim_Checksum("PBR\rX") + "\r\n"}},
         {}},
    };
    for (const Read_Case& c : cases) {
        SCOPED_TRACE(c.name);
        Scripted_Stream stream(c.input);
        Link_Fixture f(stream);
        ASSERT_TRUE(f.link->Open_Brauniger_Receive_Port());
        for (const auto& [status, text] : c.reads) {
            const int64_t before = f.seams.clock.Ms;
            EXPECT_EQ(f.link->Read_Nmea_Sentence(), status);
            EXPECT_EQ(f.link->Nmea_Record, text);
            // Every read ends within its bounded waits.
            EXPECT_LE(f.seams.clock.Ms - before, 1000 + 1000 + 3000);
        }
        // A read that finds no sentence must have emptied the buffer; after other results, such as
        // a line that is too long, bytes may still be waiting.
        if (c.reads.back().first == S::Nothing) {
            EXPECT_EQ(f.port.In_Buffer_Count(), 0);
        }
        EXPECT_EQ(f.List1.Lines, c.listed);
    }
}

TEST(BraunigerReader, SilenceEndsAfterTheReplyTimeOnTheClock) {
    Scripted_Stream stream({});
    Link_Fixture f(stream);
    ASSERT_TRUE(f.link->Open_Brauniger_Receive_Port());
    EXPECT_EQ(f.link->Read_Nmea_Sentence(), Nmea_Read_Status::Nothing);
    // Exactly one second of virtual time, so opening the port adds nothing to the reply wait.
    EXPECT_EQ(f.seams.clock.Ms, 1000);
    EXPECT_TRUE(f.seams.clock.Pauses.empty()); // waited on the port, not slept
}

TEST(BraunigerLink, OpensAt57600WithXonXoffAndSaysWhenThePortIsMissing) {
    Brauniger_Simulator sim;
    Link_Fixture f(sim);
    f.link->Port_Number = 3;
    ASSERT_TRUE(f.link->Open_Brauniger_Receive_Port());
    EXPECT_EQ(f.port.Settings(), (Port_Settings{57600, 'N', 8, 1}));
    EXPECT_EQ(f.port.Get_Handshaking(), Handshaking::XOn_XOff);
    EXPECT_EQ(f.port.In_Buffer_Size(), 32760);
    EXPECT_EQ(f.port.Input_Len(), 1);
    EXPECT_EQ(f.port.Get_Input_Mode(), Input_Mode::Binary);
    EXPECT_EQ(f.port.Comm_Port_Number(), 3);
    f.link->Close_Brauniger_Port();
    f.link->Close_Brauniger_Port(); // closing twice is harmless
    ASSERT_TRUE(f.link->Open_Brauniger_Send_Port());
    EXPECT_EQ(f.port.Input_Len(), 0);

    f.port.Fail_Open = "no such port";
    EXPECT_FALSE(f.link->Open_Brauniger_Send_Port());
    EXPECT_FALSE(f.port.Is_Open());
    EXPECT_FALSE(f.link->Open_Brauniger_Receive_Port());
    // In the order of the calls: the failed send opening names the port, the failed receive
    // opening asks about the instrument.
    EXPECT_EQ(f.seams.prompter.Texts(), (std::vector<std::string>{" Problem opening the COM Port 3",
                                                                  "Is the COMPEO connected?"}));

    Link_Fixture g(sim, brauniger::Competino_Model);
    g.port.Fail_Open = "busy";
    EXPECT_FALSE(g.link->Open_Brauniger_Receive_Port());
    EXPECT_EQ(g.seams.prompter.Texts(), (std::vector<std::string>{"Is the COMPETINO connected?"}));
}

TEST(BraunigerLink, SendsEachSentenceOnItsOwnOpeningAndPausesOneSecond) {
    Brauniger_Simulator sim;
    Link_Fixture f(sim);
    EXPECT_TRUE(f.link->Send_Brauniger_Sentence("$PBRWPR,X*"));
    EXPECT_TRUE(f.link->Send_Brauniger_Sentence("$PBRWPR,Y*"));
    // The caller's text stops at the star; the link adds the checksum, CR and LF.
    EXPECT_EQ(sim.Host_Bytes, Sim_Sentence("PBRWPR,X") + Sim_Sentence("PBRWPR,Y"));
    EXPECT_EQ(f.port.Opens, 2);
    EXPECT_FALSE(f.port.Is_Open());
    EXPECT_EQ(f.seams.clock.Pauses, (std::vector<double>{1.0, 1.0}));
    EXPECT_TRUE(sim.Host_Errors.empty());
    f.port.Fail_Open = "no such port";
    EXPECT_FALSE(f.link->Send_Brauniger_Sentence("$PBRWPR,Z*"));
    // The count stays at 2: with no port, nothing of the third sentence reaches the instrument.
    EXPECT_EQ(sim.Uploaded.size(), 2u);
}

} // namespace
} // namespace qv::test
