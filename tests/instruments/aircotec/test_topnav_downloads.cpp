// The PWC, TNC and MXP downloads against the simulated Top Navigator on the
// fake port: each row a fixture flight sent in one format, perhaps with a
// fault, and the track file and what was filed checked byte for byte.
#include "instruments/aircotec/topnav_downloads.h"
#include "topnav_fixture.h"

#include <gtest/gtest.h>

#include <functional>

namespace qv::test {
namespace {

using aircotec::Topnav_Format;

// One row drives one pass of the big test: Flight, Format, Fault and Cut_After shape what the
// instrument sends, and Times and Baud set up the host. The remaining fields are the expected
// outcome.
struct Row {
    const char* Name;
    Topnav_Format Format;
    Sim_Flight Flight;
    Time_Settings Times;
    // Used three times: as the simulator's rate, as the link's rate, and as the rate the port must
    // still show after the download.
    long Baud = 19200;
    // A change to the bytes the instrument sends.
    std::function<std::string(std::string)> Fault;
    // A count of bytes from the start of the stream, handed to the simulator. Rows that expect the
    // whole flight leave it at -1.
    int64_t Cut_After = -1;
    // Outcome: fixes in the work file, and whether the flight was filed.
    size_t Fixes = 0;
    // Also the expected value of the download's Complete flag, so a row cannot describe a complete
    // download that is then refused by the filing step.
    bool Filed = true;
    // Compared with the box just before the closing "download was cut short" box, and only for
    // rows that are not filed. An empty text skips the check.
    std::string Box; // the last box shown, when one is expected
};

// Gives the undamaged stream; the test applies the row's Fault afterwards.
std::string Stream_Of(const Row& r) {
    switch (r.Format) {
    case Topnav_Format::TNC:
        return Sim_Tnc(r.Flight);
    case Topnav_Format::MXP:
        return Sim_Mxp(r.Flight);
    default:
        return Sim_Pwc(r.Flight);
    }
}

// Replaces the byte at the offset.
std::function<std::string(std::string)> Byte_At(size_t offset, char c) {
    // Captures by value, because the returned function is kept in a Row and runs after offset and
    // c have gone. The offset must lie inside the stream, as the index is not checked.
    return [=](std::string s) {
        s[offset] = c;
        return s;
    };
}
std::function<std::string(std::string)> Drop_Byte(size_t offset) {
    // Every later byte moves down by one, so the damaged record comes out one byte short and its
    // CR LF arrives early.
    return [=](std::string s) { return s.erase(offset, 1); };
}
std::function<std::string(std::string)> Noise_First() {
    // The noise ends in CR LF, so it stands as records of its own ahead of the header. The \x11
    // escape stops at the g because g is no hex digit.
    return [](std::string s) { return "ATZ\r\n\x13\x11garbage\r\n\r\n" + s; };
}

const Sim_Flight Alps = Make_Flight("NE Alps", 46.5, 8.05, 40, 10, At(11, 15, 0));
const Sim_Flight Tonga = Make_Flight("SW near the date line", -21.2, -175.2, 12, 10, At(10, 0, 0));
// Twenty fixes 10 seconds apart from 23:58:00 run to 00:01:10, so the date changes at the
// thirteenth fix.
const Sim_Flight Late_Local =
    Make_Flight("across local midnight", 46.5, 8.05, 20, 10, At(23, 58, 0));
const Sim_Flight Hawaii = Make_Flight("NW Hawaii", 21.3, -157.8, 75, 1, At(9, 30, 5));
// The date is the last day of the year, so passing midnight must also move the month and the year.
// The 95 fixes at one second run from 23:59:10 to 00:00:44.
const Sim_Flight Utc_Midnight =
    Make_Flight("across UTC midnight", -36.2, 147.5, 95, 1, At(23, 59, 10), 2004, 12, 31);
const Sim_Flight Chile = Make_Flight("SW Chile", -33.5, -70.6, 30, 4, At(14, 2, 0));
const Sim_Flight Australia = Make_Flight("SE Australia", -36.2, 147.5, 30, 2, At(3, 10, 20));
const Sim_Flight Late_Mxp = Make_Flight("MXP across midnight", 46.5, 8.05, 25, 10, At(23, 58, 20));

// Where fix record k starts in each stream.
constexpr size_t Pwc_Record(size_t k) {
    // 34 bytes come before record 0 and each record takes 24. Record 3 starts at 34 + 72 = 106, so
    // Pwc_Record(3) + 6 is byte 112, the seventh byte of the fourth record.
    return 34 + 24 * k;
}

// Puts the fields that few rows need (fault, cut, box) last with defaults, so an ordinary row
// stays on one line. The order differs from that of Row, which is why the return statement lists
// them again.
Row Make_Row(const char* name, Topnav_Format format, const Sim_Flight& flight, Time_Settings times,
             long baud, size_t fixes, bool filed,
             std::function<std::string(std::string)> fault = {}, int64_t cut_after = -1,
             std::string box = "") {
    return Row{name,      format, flight, times,         baud, std::move(fault),
               cut_after, fixes,  filed,  std::move(box)};
}

std::vector<Row> Rows() {
    // The three values are the time zone, whether Use TMZ is on, and the GPS-UTC offset.
    const Time_Settings local{2, false, 0};
    const Time_Settings utc{2, true, 0};
    const auto PWC = Topnav_Format::PWC, TNC = Topnav_Format::TNC, MXP = Topnav_Format::MXP;
    // The end record is the last six bytes, "@EOF" and CR LF, so a cut at tnc_size - 6 delivers
    // each fix but not the end mark.
    const auto tnc_size = static_cast<int64_t>(Sim_Tnc(Hawaii).size());
    // Records count from 0, so a fault in record k leaves k good fixes. The PWC cut falls at 34 +
    // 24 * 7 + 12 = 214 bytes, seven whole records and half the eighth. The TNC lost byte is at 80
    // + 16 + 32 * 4 + 3 = 227, inside the fifth fix, so 4 remain. The MXP cut at 40 + 30 * 3 = 130
    // leaves exactly 3.
    return {
        Make_Row("PWC NE, binary serial with CR LF XON XOFF", PWC, Alps, local, 19200, 40, true),
        Make_Row("PWC SW beyond 174 W", PWC, Tonga, local, 19200, 12, true),
        Make_Row("PWC across local midnight", PWC, Late_Local, local, 19200, 20, true),
        Make_Row("PWC at 57600 with GPS-UTC 13", PWC, Alps, {2, false, 13}, 57600, 40, true),
        Make_Row("PWC after line noise", PWC, Tonga, local, 19200, 12, true, Noise_First()),
        Make_Row("PWC corrupted latitude", PWC, Alps, local, 19200, 3, false,
                 Byte_At(Pwc_Record(3) + 6, 'G')),
        Make_Row("PWC record lost a byte", PWC, Alps, local, 19200, 5, false,
                 Drop_Byte(Pwc_Record(5) + 10), -1, " PWC Data count not 24 "),
        Make_Row("PWC records numbered 0, 1, 3", PWC, Alps, local, 19200, 2, false,
                 Byte_At(Pwc_Record(2) + 3, '3'), -1, " out of sequence "),
        Make_Row("PWC cut off", PWC, Alps, local, 19200, 7, false, {},
                 static_cast<int64_t>(Pwc_Record(7) + 12)),
        Make_Row("TNC NW, three blocks", TNC, Hawaii, local, 9600, 75, true),
        Make_Row("TNC UTC clock across midnight (Use TMZ)", TNC, Utc_Midnight, utc, 9600, 95, true),
        Make_Row("TNC cut off before @EOF", TNC, Hawaii, local, 9600, 75, false, {}, tnc_size - 6),
        Make_Row(
            "TNC end record corrupted", TNC, Hawaii, local, 9600, 75, false,
            [](std::string s) { return s.replace(s.size() - 6, 4, "@EOX"); }, -1,
            " No @EOF at end of data "),
        Make_Row("TNC fix lost a byte", TNC, Hawaii, local, 9600, 4, false,
                 Drop_Byte(80 + 16 + 32 * 4 + 3), -1, " TNC Record byte count not 16, 32 or 6  "),
        Make_Row("MXP SW, interval bytes CR LF", MXP, Chile, local, 19200, 30, true),
        Make_Row("MXP SE", MXP, Australia, local, 57600, 30, true),
        Make_Row("MXP across midnight", MXP, Late_Mxp, local, 19200, 25, true),
        Make_Row("MXP UTC clock (Use TMZ)", MXP, Late_Mxp, utc, 19200, 25, true),
        Make_Row("MXP announces more than it sends", MXP, Chile, local, 19200, 3, false, {},
                 40 + 30 * 3),
        Make_Row("MXP corrupted longitude", MXP, Chile, local, 19200, 2, false,
                 Byte_At(40 + 30 * 2 + 18, 'x')),
    };
}

TEST(TopnavDownload, EachFlightGivesItsTrackFileAndIsFiledOnlyWhenWhole) {
    for (const Row& r : Rows()) {
        SCOPED_TRACE(r.Name);
        // Built anew for each row, so no work file, filed track, log line or box from one row can
        // satisfy the checks of the next.
        Topnav_Competition comp;
        std::string stream = Stream_Of(r);
        // An empty std::function tests false; calling it would throw, so rows without a fault must
        // skip this.
        if (r.Fault) stream = r.Fault(stream);
        Topnav_Simulator sim(stream, static_cast<int>(r.Baud));
        sim.Cut_After = r.Cut_After;
        Topnav_Bench bench(sim, comp.t.clock, comp.t.prompter);
        bench.link->Baud_Rate = r.Baud;
        // Must be set before the settings are made from comp.state on the next statement.
        comp.state.Time_Zone = r.Times.Time_Zone;
        const auto settings = aircotec::Topnav_Download_Settings_For(
            comp.state, r.Times.Gps_Utc_Offset, r.Times.Use_Tmz);
        const aircotec::Topnav_Download d =
            aircotec::Run_Topnav_Download(r.Format, *bench.link, settings);
        // The answer is scripted only where filing should succeed. The check at the end that the
        // script is empty then proves the question was really asked.
        if (r.Filed) comp.Answer_Pilot_17();
        const bool filed = aircotec::File_Topnav_Download(comp.state, comp.t.services, d);

        // Built from r.Fixes, not from the flight's full length: a broken download still leaves
        // the fixes read before the fault in the work file.
        const std::string expected = Expected_Track(
            r.Flight, r.Fixes, r.Times, r.Format == Topnav_Format::PWC ? Pwc_Serial_Shift : 0);
        // PWC and TNC share one work file name; MXP has its own.
        EXPECT_EQ(comp.dir.Read(std::string("work/") +
                                (r.Format == Topnav_Format::MXP ? "mxptrk.csv" : "tntrk.csv")),
                  expected);
        EXPECT_EQ(d.Fixes, static_cast<Long>(r.Fixes));
        EXPECT_EQ(d.Complete, r.Filed) << d.Problem;
        EXPECT_EQ(comp.Filed_Track(), r.Filed ? expected : "<none>");
        EXPECT_EQ(filed, r.Filed);
        // The activity log names the download that filed the track.
        EXPECT_EQ(d.Source_Tag, r.Format == Topnav_Format::PWC   ? "TN_PWC_DOWNLOAD"
                                : r.Format == Topnav_Format::TNC ? "TN_TNC_DOWNLOAD"
                                                                 : "TN_MXP_DOWNLOAD");
        // A row that files nothing may leave no log at all, so the file is read only if it exists.
        const std::string log =
            std::filesystem::exists(comp.dir.File("qvlog.csv")) ? comp.dir.Read("qvlog.csv") : "";
        // Both texts must be present for a filed row, and they must not both be present for one
        // that was refused.
        EXPECT_EQ(log.find("\"RENAME_FILE\"") != std::string::npos &&
                      log.find("\"" + d.Source_Tag + "\"") != std::string::npos,
                  r.Filed)
            << log;
        EXPECT_EQ(bench.port.Settings().Baud, r.Baud);
        EXPECT_EQ(bench.port.Get_Handshaking(), Handshaking::None);
        // Holds for failed rows too: the port must be closed on the error paths as well as after a
        // whole flight.
        EXPECT_FALSE(bench.port.Is_Open());
        // A download only listens, so the instrument must have received no byte from the host.
        EXPECT_TRUE(sim.Host_Bytes.empty());
        const auto boxes = comp.t.prompter.Texts();
        // Checked first because boxes.back() on an empty list would be undefined.
        if (!r.Filed && boxes.empty()) {
            ADD_FAILURE() << "no box said the download was cut short";
        } else if (!r.Filed) {
            EXPECT_NE(boxes.back().find(" The download was cut short"), std::string::npos);
            // The cut-short box comes last, so the specific complaint is the one before it, and at
            // least two boxes are needed to look there.
            if (!r.Box.empty() && boxes.size() >= 2) {
                EXPECT_EQ(boxes[boxes.size() - 2], r.Box);
            }
        } else {
            EXPECT_TRUE(comp.t.prompter.Script_Empty());
        }
    }
}

// The port runs without software handshake (binary fields hold 11h and
// 13h), so the instrument's own XOFF and XON arrive as data.
TEST(TopnavDownload, TheInstrumentsFlowControlBytesChangeNoDownload) {
    // Each stream is made with the flow-control bytes switched on, while the expected track comes
    // from the flight alone, so a stray byte that reached a field would show as a difference.
    const struct {
        Topnav_Format Format;
        Sim_Flight Flight;
        std::string Stream;
        const char* File;
    } rows[] = {
        {Topnav_Format::PWC, Alps, Sim_Pwc(Alps, true), "work/tntrk.csv"},
        {Topnav_Format::TNC, Hawaii, Sim_Tnc(Hawaii, 30, true), "work/tntrk.csv"},
        {Topnav_Format::MXP, Chile, Sim_Mxp(Chile, true), "work/mxptrk.csv"},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.Flight.Name);
        Topnav_Competition comp;
        Topnav_Simulator sim(r.Stream, 19200);
        Topnav_Bench bench(sim, comp.t.clock, comp.t.prompter);
        const auto d = aircotec::Run_Topnav_Download(
            r.Format, *bench.link, aircotec::Topnav_Download_Settings_For(comp.state, 0, false));
        EXPECT_TRUE(d.Complete) << d.Problem;
        EXPECT_EQ(comp.dir.Read(r.File),
                  Expected_Track(r.Flight, r.Flight.Fixes.size(), {},
                                 r.Format == Topnav_Format::PWC ? Pwc_Serial_Shift : 0));
        // The streamed text is evaluated only when the check fails, that is when the log has an
        // entry, so front() is not called on an empty list.
        EXPECT_TRUE(comp.t.prompter.Log.empty()) << comp.t.prompter.Texts().front();
    }
}

// A TNC stream that never reaches its @EOF ends beyond the longest flight.
TEST(TopnavDownload, ATncStreamWithoutEndStopsAtTheBound) {
    Topnav_Competition comp;
    // 195000 fixes alone stay below the bound of 200000 records; the time records between them
    // take the stream past it. One for every 30 fixes would add 6500, making 201500.
    Sim_Flight endless = Make_Flight("endless", 46.5, 8.05, 195000, 1, At(6, 0, 0));
    // Keeps position and altitude within range however many fixes there are, so that nothing but
    // the record count can end the download.
    for (Sim_Fix& f : endless.Fixes) { // circling over the take-off
        f.Lat_6000 = endless.Fixes[0].Lat_6000;
        f.Lon_6000 = endless.Fixes[0].Lon_6000;
        f.Altitude = 1200;
    }
    std::string stream = Sim_Tnc(endless);
    stream.resize(stream.size() - 6); // no @EOF
    Topnav_Simulator sim(stream, 115200);
    Topnav_Bench bench(sim, comp.t.clock, comp.t.prompter);
    bench.link->Baud_Rate = 115200;
    const auto d = aircotec::Download_Tnc_Track(
        *bench.link, aircotec::Topnav_Download_Settings_For(comp.state, 0, false));
    EXPECT_FALSE(d.Complete);
    EXPECT_EQ(d.Problem, " Stopped after 200000 records without @EOF: more than any flight");
    // Bytes were still left to send, which shows that the bound ended the download and not the end
    // of the data.
    EXPECT_LT(sim.Sent, static_cast<int64_t>(stream.size()));
    EXPECT_FALSE(bench.port.Is_Open());
}

TEST(TopnavDownload, UseTmzChangesNothingInAPwcDownload) {
    Topnav_Competition comp;
    Topnav_Simulator sim(Sim_Pwc(Alps), 19200);
    Topnav_Bench bench(sim, comp.t.clock, comp.t.prompter);
    const auto d = aircotec::Download_Pwc_Track(
        *bench.link, aircotec::Topnav_Download_Settings_For(comp.state, 0, true));
    // The settings ask for Use TMZ, but the track expected below is computed with it off.
    EXPECT_TRUE(d.Complete);
    EXPECT_EQ(comp.dir.Read("work/tntrk.csv"),
              Expected_Track(Alps, 40, {2, false, 0}, Pwc_Serial_Shift));
}

TEST(TopnavDownload, ASilentInstrumentEndsTheWaitAndNothingIsFiled) {
    for (auto format : {Topnav_Format::PWC, Topnav_Format::TNC, Topnav_Format::MXP}) {
        Topnav_Competition comp;
        Topnav_Simulator sim("", 19200);
        Topnav_Bench bench(sim, comp.t.clock, comp.t.prompter);
        // The settings are given directly here: GPS-UTC offset 0, Use TMZ off, time zone 2, and
        // the work directory.
        const auto d = aircotec::Run_Topnav_Download(format, *bench.link,
                                                     {0, false, 2, comp.state.Work_Directory});
        // Called before the boxes are compared, so the single expected box also proves that filing
        // a download without a header adds no message of its own.
        aircotec::File_Topnav_Download(comp.state, comp.t.services, d);
        EXPECT_FALSE(d.Header);
        EXPECT_EQ(
            comp.t.prompter.Texts(),
            std::vector<std::string>{"No answer from the Top Navigator on COM 1 (/dev/simulated)"});
        EXPECT_EQ(comp.Filed_Track(), "<none>");
        // The wait ran on the clock, bounded: the first byte's minute.
        EXPECT_EQ(comp.t.clock.Ms, bench.link->First_Byte_Timeout_Ms);
    }
}

TEST(TopnavDownload, ANoisyLineWithoutAHeaderPausesBetweenAttemptsAndGivesUp) {
    struct Case {
        Topnav_Format format;
        const char* missing;
    };
    for (const Case& c : {Case{Topnav_Format::TNC, "Did not get a TNC Header"},
                          Case{Topnav_Format::MXP, "Did not get an MXP Header"}}) {
        SCOPED_TRACE(c.missing);
        Topnav_Competition comp;
        std::string noise;
        // Twelve lines are more than the ten attempts, so the attempts need not run out of noise
        // and turn into the silent case.
        for (int k = 0; k < 12; ++k)
            noise += "noise\r\n";
        Topnav_Simulator sim(noise, 9600);
        Topnav_Bench bench(sim, comp.t.clock, comp.t.prompter);
        bench.link->Baud_Rate = 9600;
        const auto d = aircotec::Run_Topnav_Download(c.format, *bench.link,
                                                     {0, false, 2, comp.state.Work_Directory});
        EXPECT_FALSE(d.Header);
        EXPECT_EQ(d.Problem, c.missing);
        // Two rounds of one second after each of the ten attempts.
        EXPECT_EQ(comp.t.clock.Pauses, std::vector<double>(20, 1.0));
        EXPECT_EQ(comp.t.prompter.Texts(),
                  (std::vector<std::string>{" Problem establishing beginning of communication ",
                                            c.missing}));
        // Comes after the comparison of the boxes, so only the filed track is checked for this
        // call.
        aircotec::File_Topnav_Download(comp.state, comp.t.services, d);
        EXPECT_EQ(comp.Filed_Track(), "<none>");
    }
}

TEST(TopnavDownload, APwcHeaderAnnouncingNoRecordsReachesTheStoreWithNoPoints) {
    Topnav_Competition comp;
    Sim_Flight empty = Alps;
    // With no fixes the header announces zero records, and zero records read is a complete
    // download. The refusal has to come from the filing step.
    empty.Fixes.clear();
    Topnav_Simulator sim(Sim_Pwc(empty), 19200);
    Topnav_Bench bench(sim, comp.t.clock, comp.t.prompter);
    const auto d =
        aircotec::Download_Pwc_Track(*bench.link, {0, false, 2, comp.state.Work_Directory});
    EXPECT_TRUE(d.Complete);
    // Filing gets as far as asking for the pilot before it finds the track empty, so an answer
    // must be ready.
    comp.Answer_Pilot_17();
    EXPECT_FALSE(aircotec::File_Topnav_Download(comp.state, comp.t.services, d));
    const auto boxes = comp.t.prompter.Texts();
    // Searches the whole list, since the place of this box among the others is not part of what is
    // tested.
    EXPECT_NE(std::find(boxes.begin(), boxes.end(), " There are no Track points"), boxes.end());
}

TEST(TopnavDownload, ThePortThatWillNotOpenIsSaidAndNothingIsRead) {
    Topnav_Competition comp;
    Topnav_Simulator sim(Sim_Pwc(Alps), 19200);
    Topnav_Bench bench(sim, comp.t.clock, comp.t.prompter);
    bench.port.Fail_Open = "no such port";
    const auto d =
        aircotec::Download_Mxp_Track(*bench.link, {0, false, 2, comp.state.Work_Directory});
    EXPECT_FALSE(d.Port_Opened);
    EXPECT_EQ(comp.t.prompter.Texts(),
              std::vector<std::string>{"COM 1 not available. Change the COM Port."});
    // The simulator holds a full valid flight, so a count of zero shows that the failed opening
    // stopped the download before any data moved.
    EXPECT_EQ(sim.Sent, 0);
}

} // namespace
} // namespace qv::test
