// The results web site of a competition: each task loaded in turn, each of
// its pilots' 36,000-fix tracks written as IGC, KML, KMZ and GPX under the
// task's web folder (the pilots in parallel), and the pages. The target is
// 10 tasks x 150 pilots in under 30 s. The full size needs some 10 GB of
// scratch disk, so the default run is one task of 150 pilots, and the
// counter "est_s_10x150" scales its time to the full competition (the tasks
// are built one after the other, so the time grows with their number);
// QV_WEB_BENCH_TASKS=10 runs the full size.
#include "core/date_time.h"
#include "core/files.h"
#include "core/paths.h"
#include "core/pilot_files.h"
#include "core/program_state.h"
#include "core/records.h"
#include "core/text.h"
#include "core/track_file.h"
#include "display/web_site.h"

#include "bench_clock.h"
#include "bench_prompter.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include <unistd.h>

namespace {

namespace fs = std::filesystem;

constexpr int Pilots = 150;
constexpr int Fixes = 36000;

class Null_Launcher : public qv::Launcher {
  public:
    bool Start(const std::string&, const std::vector<std::string>&) override { return true; }
    bool Open_Document(const std::string&) override { return true; }
};

int Tasks() {
    const char* set = std::getenv("QV_WEB_BENCH_TASKS");
    const int n = set ? std::atoi(set) : 1;
    return n < 1 ? 1 : n > 10 ? 10 : n;
}

// A competition folder with the tasks, their pilots' tracks and names.
void Make_Competition(const std::string& comp, int tasks) {
    const std::string task_csv = "\"TO  \",\"SS\",\"T01   \",-25.705,28.189,3,\"Pretoria\"\r\n"
                                 "\"1   \",\"  \",\"B07   \",-25.85,28.09,0.4,\"Centurion\"\r\n"
                                 "\"GOAL\",\"ES\",\"G10   \",-25.654,28.218,0.4,\"Wonderboom\"\r\n";
    std::string xref;
    for (int p = 1; p <= Pilots; ++p) {
        qv::Record_Writer w;
        w.Whole(p).Text(qv::Fixed("Pilot & " + std::to_string(p), 20)).Text("GARMIN");
        w.Date(qv::Make_Date(2006, 1, 15, 12, 0, 0)).Text("PC");
        xref += w.Line();
    }
    qv::Write_File_Atomic(comp + "/xref.csv", xref);
    qv::Write_File_Atomic(comp + "/BENCH .csv", "\"T01   \",-25.705,28.189,1200,\"Pretoria\"\r\n");
    std::string track;
    for (int t = 1; t <= tasks; ++t) {
        const std::string task = comp + "/TASK" + (t < 10 ? "0" : "") + std::to_string(t);
        fs::create_directories(task + "/PILOTDATA");
        qv::Write_File_Atomic(task + "/task.csv", task_csv);
        qv::Write_File_Atomic(task + "/TASK.ini", "[TIME]\r\nTASK=" + std::to_string(t) +
                                                      "\r\nTASKDATE=15/Jan/2006\r\nTIMEZONE=2\r\n"
                                                      "[COMP]\r\nCOMP_ID=BENCH\r\n");
        for (int p = 1; p <= Pilots; ++p) {
            track.clear();
            for (int k = 0; k < Fixes; ++k)
                qv::Append_Track_Line(track, qv::Track_Line{-25.705 + 1e-5 * k + 1e-4 * p,
                                                            28.189 + 5e-6 * k, 506671200 + k,
                                                            k == 0, 1200.0f + (k % 400)});
            qv::Write_File_Atomic(task + "/PILOTDATA/" +
                                      qv::Five_Digit_Number(static_cast<qv::Integer>(p)) +
                                      "TRK.csv",
                                  track);
        }
    }
}

void BM_Web_Site(benchmark::State& bench) {
    const int tasks = Tasks();
    const fs::path root =
        fs::temp_directory_path() / ("qv_bench_web_" + std::to_string(::getpid()));
    const std::string comp = (root / "comp").string();
    fs::create_directories(comp);
    Make_Competition(comp, tasks);

    qv::bench::Silent_Prompter prompter(qv::Answer::OK);
    qv::Memory_Message_List lstTask, List1, Tlist;
    qv::bench::Fixed_Clock clock;
    Null_Launcher launcher;
    qv::Services services{&prompter, &lstTask, &clock, &launcher, nullptr, nullptr};
    qv::Track_Colour_Picker colours;
    size_t failures = 0;
    double seconds = 0;
    for (auto _ : bench) {
        const auto began = std::chrono::steady_clock::now();
        qv::Program_State state;
        qv::Init_QV(state, (root / "prog").string(), comp, qv::Make_Date(2006, 1, 15));
        state.Comp_Directory = comp;
        state.Comp_ID = "BENCH ";
        state.Comp_Loaded = qv::True_Flag;
        state.Turnpoint_File = comp + "/BENCH .csv";
        qv::Web_Site_Builder builder(state, services, colours, qv::Web_Lists{List1, Tlist, {}});
        builder.Build_Full_Site();
        seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
        failures = builder.Failures().size();
        for (size_t i = 0; i < failures && i < 5; ++i)
            std::fprintf(stderr, "%s\n", builder.Failures()[i].c_str());
    }
    // What was written, as a check that every track went out whole.
    double bytes = 0;
    size_t files = 0;
    std::error_code walk_ec;
    for (fs::recursive_directory_iterator it(comp + "/WEB", walk_ec), end; !walk_ec && it != end;
         it.increment(walk_ec))
        if (it->is_regular_file()) {
            bytes += static_cast<double>(it->file_size());
            ++files;
        }
    bench.counters["files"] = static_cast<double>(files);
    bench.counters["MB"] = bytes / 1e6;
    const double tracks = static_cast<double>(tasks) * Pilots;
    bench.counters["est_s_10x150"] = seconds / tracks * 1500.0;
    bench.counters["tracks"] = tracks;
    bench.counters["tracks/s"] = benchmark::Counter(
        tracks * static_cast<double>(bench.iterations()), benchmark::Counter::kIsRate);
    bench.counters["failures"] = static_cast<double>(failures);
    std::error_code ec;
    fs::remove_all(root, ec);
    if (failures) bench.SkipWithError("some files of the site were not written");
}

} // namespace

BENCHMARK(BM_Web_Site)->Iterations(1)->UseRealTime()->Unit(benchmark::kSecond);
