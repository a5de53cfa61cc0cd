// The PWC and TNC file converters: the same flights as the downloads give
// the same track files (but for the PWC download's 10 s), a line that cannot be read is said with
// its number, and a half file is scored only when the operator says so.
#include "instruments/aircotec/topnav_converters.h"
#include "instruments/aircotec/topnav_downloads.h"
#include "topnav_fixture.h"

#include <gtest/gtest.h>

namespace qv::test {
namespace {

using aircotec::Topnav_Format;

const Sim_Flight Alps = Make_Flight("NE Alps", 46.5, 8.05, 40, 10, At(11, 15, 0));
const Sim_Flight Chile =
    Make_Flight("SW Chile, across midnight", -33.5, -70.6, 70, 1, At(23, 59, 30));

// Downloads the flight and converts the same records from a file; both
// track files, the converter's after filing it under pilot 17.
struct Both {
    std::string Downloaded, Converted, Filed, Caption;
};
Both Download_And_Convert(Topnav_Format format, const Sim_Flight& flight) {
    const bool pwc = format == Topnav_Format::PWC;
    const std::string records = pwc ? Sim_Pwc(flight) : Sim_Tnc(flight);
    Both b;
    {
        Topnav_Competition comp;
        Topnav_Simulator sim(records, 9600);
        Topnav_Bench bench(sim, comp.t.clock, comp.t.prompter);
        const auto d = aircotec::Run_Topnav_Download(format, *bench.link,
                                                     {0, false, 2, comp.state.Work_Directory});
        EXPECT_TRUE(d.Complete) << d.Problem;
        b.Downloaded = comp.dir.Read("work/tntrk.csv");
    }
    Topnav_Competition comp;
    const std::string name = pwc ? "pilots/flight.pwc" : "pilots/flight.tnc";
    comp.dir.Write(name, records);
    comp.t.prompter.Answer_File(comp.dir.File(name));
    comp.Answer_Pilot_17();
    Memory_Message_List list;
    b.Caption = pwc ? aircotec::Convert_Pwc_File(comp.state, comp.t.services, list)
                    : aircotec::Convert_Tnc_File(comp.state, comp.t.services, list);
    b.Converted = comp.dir.Read("pilots/flight.csv");
    b.Filed = comp.Filed_Track();
    EXPECT_TRUE(comp.t.prompter.Script_Empty());
    EXPECT_FALSE(comp.IGC_Written()); // the converters run no IGC fan-out
    return b;
}

TEST(TopnavConverters, AFileGivesTheTrackFileOfTheDownloadOfTheSameFlight) {
    for (auto [format, flight] :
         {std::pair{Topnav_Format::PWC, Alps}, {Topnav_Format::TNC, Chile}}) {
        SCOPED_TRACE(flight.Name);
        const Both b = Download_And_Convert(format, flight);
        const std::string expected = Expected_Track(flight, flight.Fixes.size(), {2, false, 0});
        // A PWC download's first fix lies 10 s after the header's time, the
        // file's at it.
        EXPECT_EQ(b.Downloaded,
                  Expected_Track(flight, flight.Fixes.size(), {2, false, 0},
                                 format == Topnav_Format::PWC ? Pwc_Serial_Shift : 0));
        EXPECT_EQ(b.Converted, expected);
        EXPECT_EQ(b.Filed, expected);
        EXPECT_NE(b.Caption.find(" Writing to "), std::string::npos);
        EXPECT_EQ(b.Caption.substr(b.Caption.size() - 10), "flight.csv");
    }
}

struct Bad_File {
    const char* Name;
    bool Pwc;
    std::string Text;
    std::string Said; // the list line that names the stop
    size_t Fixes;
};

TEST(TopnavConverters, ALineThatCannotBeReadIsSaidAndTheHalfFileScoredOnlyWhenAskedTo) {
    std::string pwc = Sim_Pwc(Alps);
    pwc[34 + 24 * 4 + 5] = '?'; // the fifth fix's latitude, on line 6
    std::string tnc = Sim_Tnc(Chile);
    tnc.resize(tnc.size() - 6); // no @EOF
    std::string tnc_31 = Sim_Tnc(Chile, 31);
    const Bad_File files[] = {
        {"PWC corrupted latitude", true, pwc, " Line 6 of ", 4},
        {"TNC without @EOF", false, tnc, " Line 74 of ", 70},
        // 31 fixes after a time line: the 31st is read as a time line.
        {"TNC block of 31 fixes", false, tnc_31, " Line 33 of ", 30},
    };
    for (const Bad_File& f : files) {
        for (const Answer answer : {Answer::No, Answer::Yes}) {
            SCOPED_TRACE(std::string(f.Name) +
                         (answer == Answer::Yes ? ", scored" : ", not scored"));
            Topnav_Competition comp;
            const std::string name = f.Pwc ? "bad.pwc" : "bad.tnc";
            comp.dir.Write(name, f.Text);
            comp.t.prompter.Answer_File(comp.dir.File(name));
            comp.t.prompter.Answer_Message(answer);
            if (answer == Answer::Yes) comp.Answer_Pilot_17();
            Memory_Message_List list;
            if (f.Pwc)
                aircotec::Convert_Pwc_File(comp.state, comp.t.services, list);
            else
                aircotec::Convert_Tnc_File(comp.state, comp.t.services, list);
            const auto said = std::find_if(list.Lines.begin(), list.Lines.end(),
                                           [&](auto& l) { return l.rfind(f.Said, 0) == 0; });
            ASSERT_NE(said, list.Lines.end());
            EXPECT_NE(said->find(std::to_string(f.Fixes) + " fixes converted"), std::string::npos)
                << *said;
            const std::string expected = Expected_Track(f.Pwc ? Alps : Chile, f.Fixes, {});
            EXPECT_EQ(comp.dir.Read("bad.csv"), expected);
            EXPECT_EQ(comp.Filed_Track(), answer == Answer::Yes ? expected : "<none>");
            EXPECT_EQ(comp.t.prompter.Log.at(1).Buttons_Shown, Buttons::Yes_No);
            EXPECT_TRUE(comp.t.prompter.Script_Empty());
        }
    }
}

TEST(TopnavConverters, NothingIsHandedOnFromAnEmptyFlightOrACancelledDialog) {
    Topnav_Competition comp;
    comp.dir.Write("empty.tnc", "@EOF\r\n");
    comp.t.prompter.Answer_File(comp.dir.File("empty.tnc"));
    Memory_Message_List list;
    aircotec::Convert_Tnc_File(comp.state, comp.t.services, list);
    EXPECT_EQ(comp.dir.Read("empty.csv"), "");
    EXPECT_EQ(comp.t.prompter.Log.size(), 1u); // the dialog only
    comp.t.prompter.Answer_File(std::nullopt);
    EXPECT_EQ(aircotec::Convert_Pwc_File(comp.state, comp.t.services, list), "");
    EXPECT_EQ(comp.Filed_Track(), "<none>");
}

TEST(TopnavConverters, APwcFileWithUnixLineEndsConvertsAlike) {
    Sim_Flight f = Alps;
    f.Serial = 0x01020304;
    std::string text = Sim_Pwc(f);
    for (size_t p; (p = text.find("\r\n")) != std::string::npos;)
        text.erase(p, 1);
    Topnav_Competition comp;
    comp.dir.Write("unix.pwc", text);
    Memory_Message_List list;
    const auto r =
        aircotec::Pwc_File_To_Track(comp.dir.File("unix.pwc"), comp.dir.File("unix.csv"), 2, list);
    EXPECT_TRUE(r.Complete) << r.Reason;
    EXPECT_EQ(comp.dir.Read("unix.csv"), Expected_Track(f, f.Fixes.size(), {}));
}

} // namespace
} // namespace qv::test
