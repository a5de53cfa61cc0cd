// The $PMLR link against raw byte streams and the simulated logger on the
// fake port: the frame reader's re-synchronisation after each kind of
// damage and its limits, and the track download with its baud switch,
// its faults and its bounded waits.
#include "core/track_file.h"
#include "pmlr_fixture.h"

namespace qv {
namespace {

using pmlr::Frame_Status;
using pmlr::Logger;
using pmlr::Outcome;
using test::Pmlr_Byte_Stream;
using test::Pmlr_Fixture;
using test::Pmlr_Simulator;
using test::Sim_Data_Frame;
using test::Sim_Debut_Frame;
using test::Sim_Fin_Frame;
using test::Sim_Fix_Bytes;
using test::Sim_Track;

// Returns the bare wire bytes of n simulated fixes, numbered from first, with no frame around
// them. The entry count is given separately to Sim_Data_Frame, so a test can claim more fixes than
// the bytes hold.
std::string Fixes(int n, int16_t first = 1) {
    std::string b;
    for (const auto& f : Sim_Track(n, first))
        b += Sim_Fix_Bytes(f);
    return b;
}

TEST(PmlrFrameReader, ResynchronisesAfterEachKindOfDamage) {
    // Two fixes of 18 bytes and 8 bytes of framing make this frame 44 bytes long.
    const std::string good = Sim_Data_Frame(Fixes(2), 2);
    std::string dropped = good;
    // The frame keeps its entry count but is now 43 bytes long, so the place where the line end is
    // expected lies one byte too late, across the start of the next frame.
    dropped.erase(20, 1);
    std::string cr_lf_inside = Fixes(2);
    // The reader has to find the end of a frame from its entry count: one that stopped at the
    // first CR LF would cut this frame after its first few fix bytes.
    cr_lf_inside[3] = '\r'; // in the first fix's time
    cr_lf_inside[4] = '\n';
    struct Case {
        const char* what;
        std::string stream;
        // The status expected from each successive read, in order. Bytes left after the last read
        // listed are not looked at.
        std::vector<Frame_Status> reads;
    };
    // The limits are tested on both sides: 10000 bytes of noise are skipped and 10001 are not. 57
    // fixes would need 8 + 57 * 18 = 1034 bytes, past the 1024 a sentence may have. The frame
    // claiming three fixes should be 62 bytes long but has 44, so its read runs 18 bytes into the
    // next frame; a second good frame follows so that a whole one is still there to be found.
    const std::vector<Case> cases{
        {"noise before a frame", std::string("\x01\r\n\x7F", 4) + good, {Frame_Status::Ok}},
        {"10000 bytes before the start byte", std::string(10000, 'x') + good, {Frame_Status::Ok}},
        {"10001 bytes before it", std::string(10001, 'x') + good, {Frame_Status::No_Start}},
        {"CR LF among the fix bytes", Sim_Data_Frame(cr_lf_inside, 2), {Frame_Status::Ok}},
        {"a byte dropped", dropped + good, {Frame_Status::Bad_End, Frame_Status::Ok}},
        {"a count one above what it holds",
         Sim_Data_Frame(Fixes(2), 3) + good + good,
         {Frame_Status::Bad_End, Frame_Status::Ok}},
        {"57 fixes",
         Sim_Data_Frame(Fixes(57), 57) + good,
         {Frame_Status::Too_Many, Frame_Status::Ok}},
        {"no line end within 1024 bytes",
         "\x8B" + std::string(1100, 'F') + good,
         {Frame_Status::Too_Long, Frame_Status::Ok}},
        {"a frame cut short", good.substr(0, 30), {Frame_Status::Timeout}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new stream, fixture and port for each case, so bytes left unread by one case cannot
        // reach the next.
        Pmlr_Byte_Stream stream(c.stream);
        Pmlr_Fixture f(stream, Logger::Log_It);
        ASSERT_TRUE(f.link.Open_Logger_Port(4800));
        for (const Frame_Status expected : c.reads) {
            const pmlr::Frame frame = f.link.Read_Pmlr_Frame(pmlr::Fix_Size);
            EXPECT_EQ(frame.Status, expected);
            // Length and entry count are compared for good frames alone, and every good frame in
            // the table is the same one of two fixes.
            if (expected == Frame_Status::Ok) {
                EXPECT_EQ(frame.Length(), 8 + 2 * 18);
                EXPECT_EQ(frame.Entries(), 2);
            }
        }
        // Every wait ended within the byte timeout of the last byte.
        EXPECT_LE(f.seams.clock.Ms, 1 + pmlr::Byte_Timeout_Ms);
    }
}

// One stream carries the four kinds of frame back to back, so a wrong length for one would also
// spoil the reads after it.
TEST(PmlrFrameReader, FramesOfEveryKindAndTheirLengths) {
    // The largest frame accepted: 8 + 56 * 18 = 1016 bytes, still under the limit of 1024. One fix
    // more would pass it.
    const std::string full = Sim_Data_Frame(Fixes(56), 56);
    ASSERT_EQ(full.size(), 1016u);
    Pmlr_Byte_Stream stream(Sim_Debut_Frame() + Sim_Data_Frame("", 0) + full + Sim_Fin_Frame());
    Pmlr_Fixture f(stream, Logger::Log_It);
    ASSERT_TRUE(f.link.Open_Logger_Port(4800));
    // The first frame has a read call of its own, without a fix size; the reads after it pass the
    // 18 bytes of a fix.
    const pmlr::Frame debut = f.link.Read_First_Pmlr_Frame();
    EXPECT_EQ(debut.Length(), 13);
    // Text counts from 1. The start byte and three more bytes come first, so the word starts at
    // byte 5. With two bytes and CR LF after it the frame has 4 + 5 + 2 + 2 = 13 bytes.
    EXPECT_EQ(debut.Text(5, 5), "DEBUT");
    // A data frame without fixes is valid and consists of its 8 bytes of framing.
    EXPECT_EQ(f.link.Read_Pmlr_Frame(18).Length(), 8);
    const pmlr::Frame data = f.link.Read_Pmlr_Frame(18);
    EXPECT_EQ(data.Length(), 1016);
    EXPECT_EQ(data.Entries(), 56);
    const pmlr::Frame fin = f.link.Read_Pmlr_Frame(18);
    // The same layout as the DEBUT with a word of three letters: 4 + 3 + 2 + 2 = 11 bytes.
    EXPECT_EQ(fin.Length(), 11);
    EXPECT_EQ(fin.Text(5, 3), "FIN");
}

// The track file the download should write for these fixes (of Sim_Track).
std::string Expected_Track(const std::vector<test::Sim_Fix>& fixes) {
    std::string text;
    for (const auto& x : fixes) {
        Track_Line t;
        // The raw value is a signed 32-bit fraction of a half circle, with 2^31 standing for 180
        // degrees: 1073741824 gives 90 degrees, and negative values are south or west.
        t.Lat = x.Lat_Raw * 180.0 / 2147483648.0;
        t.Lon = x.Lon_Raw * 180.0 / 2147483648.0;
        // The logger's seconds start ten years before those of the track file. The difference is
        // 3647 days of 86400 seconds, so 1481100800 from the logger becomes 1166000000.
        t.Fix_Time = x.Time - 315100800;
        // The low four bits alone decide this: a status of 0x11 would start a segment as 0x01
        // does, and 0x10 would not.
        t.New_Segment = (x.Status & 0x0F) == 1;
        t.Altitude = static_cast<float>(x.Alt_Dm / 10); // whole metres in Sim_Track

        // The lines come from the program's own formatter, so a test that compares with this text
        // checks the decoded fixes and their order, not the line format.
        text += Format_Track_Line(t);
    }
    return text;
}

TEST(PmlrTrackDownload, SwitchesBaudAndWritesEveryFixInOrder) {
    for (const int baud : {4800, 19200, 38400, 57600}) {
        SCOPED_TRACE(baud);
        Pmlr_Simulator sim;
        // More than two full frames: 56 + 56 + 8 fixes, so the order across frame borders is
        // tested too.
        sim.Fixes = Sim_Track(120);
        Pmlr_Fixture f(sim, Logger::Log_It);
        const pmlr::Track_Download d = f.link.Download_Pmlr_Track(baud, 2);
        EXPECT_EQ(d.Result, Outcome::Complete);
        EXPECT_EQ(d.Fixes, 120);
        EXPECT_EQ(d.Track_Text, Expected_Track(sim.Fixes));
        // Equality with a list of one also shows that the transfer was started once and not
        // repeated.
        EXPECT_EQ(sim.Transfer_Bauds, std::vector<int>{baud});
        // One command goes out before the track command, which is therefore at index 1. at()
        // throws if fewer were sent, where an index would read past the end.
        EXPECT_EQ(sim.Commands.at(1), *pmlr::Track_Command(baud));
        EXPECT_EQ(sim.Commands.back(), pmlr::End_Command);
        // The streamed text is evaluated only when the expectation fails, and then the list has a
        // first entry, so front() is not called on an empty list.
        EXPECT_TRUE(sim.Host_Errors.empty()) << sim.Host_Errors.front();
        EXPECT_EQ(sim.Baud(), 4800); // left in its command state
        EXPECT_TRUE(test::Contains(f.list.Lines, " end of a track log xfer"));
    }
}

TEST(PmlrTrackDownload, FaultsAfterTheDebutLeaveTheDownloadIncomplete) {
    using Fault = Pmlr_Simulator::Fault;
    struct Case {
        const char* what;
        Fault fault;
        Outcome outcome;
        // The fixes that are kept, which are those of the frames read before the fault.
        int fixes;
    };
    // Noise is skipped and costs nothing. Each of the other faults ends the download at the
    // damaged frame: the 56 fixes of the frame before it stay, and neither the damaged frame's
    // fixes nor those of the last frame are taken.
    const std::vector<Case> cases{
        {"noise between frames", Fault::Noise, Outcome::Complete, 120},
        {"the logger stops", Fault::Stop, Outcome::Incomplete, 56},
        {"a corrupt line end", Fault::Corrupt_End, Outcome::Incomplete, 56},
        {"a dropped byte", Fault::Drop_Byte, Outcome::Incomplete, 56},
        {"a frame claiming a fix more", Fault::Claim_More, Outcome::Incomplete, 56},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Pmlr_Simulator sim;
        sim.Fixes = Sim_Track(120);
        // Frames are counted from 0 here, so 1 damages the second data frame and the first still
        // delivers its 56 fixes.
        sim.Inject(c.fault, 1);
        Pmlr_Fixture f(sim, Logger::Log_It);
        // The clock is read after the fixture is built, so the bound below covers the download
        // alone.
        const int64_t start = f.seams.clock.Ms;
        const pmlr::Track_Download d = f.link.Download_Pmlr_Track(38400, 0);
        EXPECT_EQ(d.Result, c.outcome);
        EXPECT_EQ(d.Fixes, c.fixes);
        if (c.outcome == Outcome::Incomplete) {
            EXPECT_TRUE(test::Contains(f.list.Lines, " Not a complete sentence "));
        }
        // The second of the Log_It's pause, the transfer, one byte timeout.
        EXPECT_LT(f.seams.clock.Ms - start, 1000 + 2 * pmlr::Byte_Timeout_Ms);
    }
}

TEST(PmlrTrackDownload, AFrameOverTheLimitEndsTheTransfer) {
    Pmlr_Simulator sim;
    sim.Fixes = Sim_Track(10);
    sim.Oversized_Frame = true;
    Pmlr_Fixture f(sim, Logger::Log_It);
    const pmlr::Track_Download d = f.link.Download_Pmlr_Track(19200, 0);
    // The result is Incomplete although no fix was kept, because the logger did send something.
    // No_Reply is the result when no byte comes at all.
    EXPECT_EQ(d.Result, Outcome::Incomplete);
    EXPECT_EQ(d.Fixes, 0);
    EXPECT_TRUE(test::Contains(f.list.Lines, " exceeding sentence limit "));
}

TEST(PmlrTrackDownload, NoDebutEndsTheAttemptsWithAnEmptyTrack) {
    struct Case {
        const char* what;
        int baud;
        bool silent;
        std::string before;
    };
    // The first logger hears the command and says nothing; the second is never given a command
    // that starts a transfer, since 9600 is not one of its speeds. Both must look the same to the
    // caller.
    const std::vector<Case> cases{
        {"a silent logger", 38400, true, ""},
        {"a speed it has no command for", 9600, false, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Pmlr_Simulator sim;
        sim.Fixes = Sim_Track(5);
        sim.Silent = c.silent;
        Pmlr_Fixture f(sim, Logger::Log_It);
        const pmlr::Track_Download d = f.link.Download_Pmlr_Track(c.baud, 0);
        // Not a byte came: the logger did not answer.
        EXPECT_EQ(d.Result, Outcome::No_Reply);
        EXPECT_EQ(d.Track_Text, "");
        EXPECT_TRUE(sim.Transfer_Bauds.empty());
        EXPECT_TRUE(test::Contains(f.list.Lines, " no reply from the logger "));
        // The bound leaves room for the pause of one second and for less than two byte timeouts,
        // so the silence may not be waited out again for each attempt.
        EXPECT_LT(f.seams.clock.Ms, 1000 + 2 * pmlr::Byte_Timeout_Ms);
    }
}

// Neither the length nor the start byte makes a frame the DEBUT: the 13-byte frame has the right
// length and another word. Both frames are passed over and the transfer goes on to its end.
TEST(PmlrTrackDownload, BadFirstFramesAreAttemptsAndTheDebutIsFoundAfterThem) {
    Pmlr_Simulator sim;
    sim.Fixes = Sim_Track(3);
    // A short frame and a 13-byte frame that is not a DEBUT come first.
    sim.Before_Debut = std::string("\x8B\x01\x02\x03XYZ\r\n", 9) + std::string("\x8B\x01\x02\x03"
                                                                               "HELLO\x07\x08\r\n",
                                                                               13);
    Pmlr_Fixture f(sim, Logger::Log_It);
    const pmlr::Track_Download d = f.link.Download_Pmlr_Track(38400, 0);
    EXPECT_EQ(d.Result, Outcome::Complete);
    EXPECT_EQ(d.Fixes, 3);
    EXPECT_EQ(f.list.Lines.front(), "Found a Track DEBUT "); // cleared at the DEBUT
}

// The 11-byte frame is taken for the end by its length, whatever its word is, and the result is
// still Complete. The skipped frame has 10 bytes, 4 + 4 + 2, and so cannot be taken for an end.
TEST(PmlrTrackDownload, UnknownFramesAreSkippedAndAnElevenByteFrameEndsTheTransfer) {
    Pmlr_Simulator sim;
    sim.Fixes = Sim_Track(2);
    // A frame of an unknown type, an 11-byte frame that is no FIN, then
    // fixes that must not be taken.
    sim.After_Data = std::string("\x8B\x01\x02\x03Qxyz\r\n", 10) +
                     std::string("\x8B\x01\x02\x03XYZ\x07\x08\r\n", 11) +
                     Sim_Data_Frame(Fixes(1, 9), 1);
    Pmlr_Fixture f(sim, Logger::Log_It);
    const pmlr::Track_Download d = f.link.Download_Pmlr_Track(38400, 0);
    EXPECT_EQ(d.Result, Outcome::Complete);
    EXPECT_EQ(d.Fixes, 2);
    EXPECT_TRUE(test::Contains(f.list.Lines, " ooops, something unknown "));
    // Each byte of the unknown frame is listed as hex, character and decimal: Q is 51 in hex and
    // 81 in decimal.
    EXPECT_TRUE(test::Contains(f.list.Lines, "51 Q 81"));
}

TEST(PmlrTrackDownload, WithoutTheBaudSwitchTheHostReadsOnlyJunk) {
    // A host still at 4800 while the logger sends at 38400: the simulator's
    // bytes arrive garbled and no DEBUT is found.
    Pmlr_Simulator sim;
    sim.Fixes = Sim_Track(3);
    Pmlr_Fixture f(sim, Logger::Log_It);
    ASSERT_TRUE(f.link.Open_Logger_Port(4800));
    // Sent directly instead of through Download_Pmlr_Track, which would switch the host's speed
    // after the command.
    f.link.Send(*pmlr::Track_Command(38400));
    const pmlr::Frame frame = f.link.Read_Pmlr_Frame(18);
    EXPECT_EQ(frame.Status, Frame_Status::Timeout);
    // Nothing is kept of the garbled bytes: with no start byte among them the frame stays empty.
    EXPECT_EQ(frame.Length(), 0);
}

// An MLR track ends at the first fix whose number is lower than the one before. That fix is still
// taken and those after it are not: 100, 200, 300, 20 gives four fixes, and the 30 is left out.
TEST(MlrTrackDownload, EndsWhereThePointNumbersStartAgain) {
    struct Case {
        const char* what;
        // The numbers are signed 16-bit values, so the one after 32767 is -32768. That counts as a
        // fall, and the track ends there with two fixes.
        std::vector<int16_t> numbers;
        int fixes;
    };
    const std::vector<Case> cases{
        {"100 200 300 then 20", {100, 200, 300, 20, 30}, 4},
        {"past 32767 the number is negative", {32767, -32768, 5}, 2},
        {"rising all through", {1, 2, 3}, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Pmlr_Simulator sim(Pmlr_Simulator::Kind::MLR);
        for (const int16_t n : c.numbers) {
            // Every fix is the same except for its number, so nothing else can decide where the
            // track ends.
            auto fix = Sim_Track(1)[0];
            fix.Number = n;
            sim.Fixes.push_back(fix);
        }
        // With one fix to a frame, each number arrives in a frame of its own.
        sim.Fixes_Per_Frame = 1;
        Pmlr_Fixture f(sim, Logger::MLR);
        const pmlr::Track_Download d = f.link.Download_Pmlr_Track(19200, 0);
        // Stopping at the fall in the numbers is a normal end, though the simulator still has
        // fixes to send.
        EXPECT_EQ(d.Result, Outcome::Complete);
        EXPECT_EQ(d.Fixes, c.fixes);
        EXPECT_TRUE(test::Contains(f.status, " and end of xfer "));
    }
}

TEST(PmlrPort, APortThatCannotOpenIsSaidAndNothingIsSent) {
    Pmlr_Simulator sim;
    Pmlr_Fixture f(sim, Logger::Log_It);
    f.port.Fail_Open = "no such port";
    const pmlr::Track_Download d = f.link.Download_Pmlr_Track(38400, 0);
    EXPECT_EQ(d.Result, Outcome::No_Port);
    // Exactly one box, which names the port by its number. The text given to Fail_Open is not
    // shown in it.
    EXPECT_EQ(f.Boxes(), std::vector<std::string>{"COM 1 not available. Change the COM Port."});
    EXPECT_TRUE(sim.Commands.empty());
}

} // namespace
} // namespace qv
