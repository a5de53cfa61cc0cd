// Every receive loop of the logger windows ends, with a line or a message
// that says so, when the other end sends without end: a logger gone wrong
// that sends frame after frame, or a GPS's NMEA output on the port.
#include "instruments/nmea_loggers/igc_text_download.h"
#include "instruments/nmea_loggers/logit.h"
#include "instruments/nmea_loggers/maxlogger.h"
#include "instruments/nmea_loggers/mlr.h"
#include "instruments/nmea_loggers/wenlog.h"
#include "pmlr_fixture.h"
#include "support/igc_logger_simulator.h"

#include <filesystem>
#include <functional>

namespace qv {
namespace {

using test::Contains;
using test::IGC_Logger_Simulator;
using test::Pmlr_Simulator;

// Finds a part of a text, where Contains wants the whole line.
bool Said(const std::vector<std::string>& texts, const std::string& part) {
    return std::any_of(texts.begin(), texts.end(),
                       [&](const std::string& t) { return t.find(part) != std::string::npos; });
}

TEST(LoggerEndless, EveryDownloadOfFramesEndsAtItsBoundAndFilesNothing) {
    // The simulator's kind and the link's logger are set separately; said is the complete text of
    // the one box expected.
    struct Case {
        const char* what;
        Pmlr_Simulator::Kind kind;
        pmlr::Logger logger;
        std::function<void(Logger_Job&)> run;
        std::string said;
    };
    const std::vector<Case> cases{
        {"Log_It", Pmlr_Simulator::Kind::Log_It, pmlr::Logger::Log_It, Logit_Score_Track,
         Download_Endless_Message("Log_It")},
        {"MLR", Pmlr_Simulator::Kind::MLR, pmlr::Logger::MLR, Mlr_Track_Only,
         Download_Endless_Message("MLR")},
        {"WenLog", Pmlr_Simulator::Kind::Log_It, pmlr::Logger::Log_It,
         [](Logger_Job& job) {
             // This download is run against the Log_It simulator and link, so it meets the same
             // endless frames as the first case.
             Wenlog_Debug debug{0};
             Wenlog_Binary_Download(job, debug);
         },
         Download_Endless_Message("WenLog")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Pmlr_Simulator sim(c.kind);
        sim.Endless = true;
        test::Pmlr_Fixture f(sim, c.logger);
        f.job.settings.Baud = 38400;
        // With a task loaded there is a pilot folder a track could be filed in, which gives the
        // check for an empty folder its meaning.
        f.Load_Task();
        c.run(f.job);
        // Comparing the whole list also fails on a second box, such as a question about a pilot
        // that should not be reached.
        EXPECT_EQ(f.Boxes(), std::vector<std::string>{c.said});
        EXPECT_TRUE(Contains(
            f.list.Lines, " more frames than any logger's memory holds: the transfer was ended "));
        EXPECT_TRUE(std::filesystem::is_empty(f.state.Task_Directory + "/PILOTDATA"));
        // The end command stopped it.
        EXPECT_EQ(sim.Commands.back(), "$PMLR,06,00,02A9");
    }
}

TEST(LoggerEndless, EveryReaderOfTextLinesEndsAtItsBound) {
    // Built from the limit itself, so the expected texts follow when the limit is changed.
    const std::string bound = std::to_string(IGC_Download_Line_Limit);
    struct Case {
        const char* what;
        IGC_Logger_Simulator::Kind kind;
        std::function<void(Logger_Job&)> run;
        std::string said; // in a box or the list
    };
    // Both objects are shared by the cases and captured by reference, so they must outlive the
    // table, and what one run leaves in the session is there for the next: Status runs after Get
    // Track.
    Maxlogger_Session session;
    Wenlog_Debug debug{0};
    // For a message box, said may be a part of the text, as in "did not arrive whole (more than",
    // which stops before the closing bracket. For the list it must be the complete line, with its
    // leading and trailing space. Activate expects no text; its check is that it returns true
    // although the stream never stops.
    const std::vector<Case> cases{
        {"MaxLogger Get Track", IGC_Logger_Simulator::Kind::MaxLogger,
         [&](Logger_Job& job) { Maxlogger_Get_Track(job, session); },
         "did not arrive whole (more than " + bound + " lines"},
        {"MaxLogger Status", IGC_Logger_Simulator::Kind::MaxLogger,
         [&](Logger_Job& job) { Maxlogger_Status(job, session); },
         " The MaxLogger sent more status lines than it has: the status was ended "},
        {"MaxLogger Activate", IGC_Logger_Simulator::Kind::MaxLogger,
         [&](Logger_Job& job) { EXPECT_TRUE(Maxlogger_Activate(job)); }, ""},
        {"WenLog IGC", IGC_Logger_Simulator::Kind::WenLog,
         [&](Logger_Job& job) { Wenlog_IGC_Download(job, debug); },
         "did not arrive whole (more than " + bound + " lines"},
        {"WenLog DUMP", IGC_Logger_Simulator::Kind::WenLog,
         [&](Logger_Job& job) { Wenlog_Dump(job, debug); },
         " The WenLog sent more lines than its memory holds: the dump was ended "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        IGC_Logger_Simulator sim(c.kind);
        sim.On = true;
        // A GPS sentence repeated without end stands for NMEA output on the port: readable lines,
        // but none that belongs to an IGC file.
        sim.Endless_Line = "$GPGSA,A,3*3F";
        sim.Dump_Lines.clear();
        test::Pmlr_Fixture f(sim, pmlr::Logger::Log_It);
        f.job.settings.Baud = 38400;
        f.Load_Task();
        c.run(f.job);
        // An empty part is found in any text, so without this condition the Activate case would
        // pass or fail merely by whether some box was shown.
        if (!c.said.empty()) {
            EXPECT_TRUE(Said(f.Boxes(), c.said) || Contains(f.list.Lines, c.said));
        }
        // Checked for every case, including those that should not file anything even when they
        // succeed. is_empty throws if the folder does not exist; the fixture's constructor creates
        // it.
        EXPECT_TRUE(std::filesystem::is_empty(f.state.Task_Directory + "/PILOTDATA"));
    }
}

} // namespace
} // namespace qv
