// The windows at the speed of the engine: the real windows offscreen, driven
// through their controls, against the engine alone on the same work.
//
// - A pilot scored in the scoring window through "Score Goal based Task": a
//   competition folder made here, a 10-hour track at one fix a second
//   (36,000 fixes) flown too fast every third fix, so that the analysis
//   list gets some 12,000 speed warnings. Timed from the click until the
//   window has shown everything (events processed, lists and map painted).
// - The batch run ("Redo All" with "Auto Score", no pause) over 20 such
//   pilots, with the time of the first and of the last pilot: a run whose
//   pilots grow slower one after the other shows it there.
// - The CSV>IGC and CSV>OZI windows on the 36,000-fix track (a line per B
//   record, two per Ozi track point).
// - A bare message list in a shown list box taking 100,000 lines.
// Each window figure has its engine-alone figure beside it (the same work
// with the lines kept in memory and nothing drawn).
//
// QV_WINDOWS_BENCH_FIXES and QV_WINDOWS_BENCH_PILOTS make the track and the
// batch smaller (a slow list box makes the full size take hours).
#include "core/date_time.h"
#include "core/files.h"
#include "core/pilot_files.h"
#include "core/program_state.h"
#include "core/task_loader.h"
#include "core/track_file.h"
#include "core/ui/qt_seams.h"
#include "core/ui/window_host.h"
#include "formats/igc_converters.h"
#include "formats/igc_writer.h"
#include "formats/map_converters.h"
#include "formats/ui/formats_windows.h"
#include "scoring/score_file.h"
#include "scoring/ui/cylinder.h"
#include "scoring/ui/scoring_windows.h"

#include <QAbstractButton>
#include <QApplication>
#include <QListWidget>

#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <unistd.h>

namespace {

using namespace qv;
namespace fs = std::filesystem;
using Steady = std::chrono::steady_clock;

int Setting(const char* name, int full) {
    const char* set = std::getenv(name);
    const int n = set ? std::atoi(set) : full;
    return n < 1 ? full : n;
}
int Fixes() {
    return Setting("QV_WINDOWS_BENCH_FIXES", 36000);
}
int Pilots() {
    return Setting("QV_WINDOWS_BENCH_PILOTS", 20);
}

// A sum over the iterations, reported as the mean of one.
benchmark::Counter Per_Iteration(double total) {
    return benchmark::Counter(total, benchmark::Counter::kAvgIterations);
}

double Ms_Since(Steady::time_point began) {
    return std::chrono::duration<double, std::milli>(Steady::now() - began).count();
}

QApplication& App() {
    static int argc = 1;
    static char name[] = "bench_windows";
    static char* argv[] = {name, nullptr};
    static QApplication* app = [] {
        ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
        return new QApplication(argc, argv);
    }();
    return *app;
}

// What the window's own events still hold (the lists' lines, the paints).
void Drain_Events() {
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
}

// The operator: every file dialog answered with one file, every question Yes.
class Bench_Operator : public Prompter {
  public:
    std::string File;
    Answer Message_Box(const std::string&, Buttons buttons, const std::string&) override {
        return buttons == Buttons::OK ? Answer::OK : Answer::Yes;
    }
    std::optional<std::string> Input_Box(const std::string&, const std::string&,
                                         const std::string&) override {
        return std::nullopt;
    }
    std::optional<std::string> Open_File(const std::string&, const std::string&,
                                         const std::string&) override {
        return File;
    }
    std::optional<std::string> Save_File(const std::string&, const std::string&, const std::string&,
                                         const std::string&) override {
        return std::nullopt;
    }
    std::optional<uint32_t> Choose_Colour(uint32_t) override { return std::nullopt; }
};

// The time of day fixed; each pause (one per pilot of an Auto Score run,
// with no wait) is noted, so the run's pilots can be timed one by one.
class Noting_Clock : public Clock {
  public:
    std::vector<Steady::time_point> Pauses;
    Date_Time Now() override { return Make_Date(2006, 1, 15, 19, 0, 0); }
    int64_t Monotonic_Ms() override { return 0; }
    void Pause(double) override { Pauses.push_back(Steady::now()); }
};

class Null_Launcher : public Launcher {
  public:
    bool Start(const std::string&, const std::vector<std::string>&) override { return true; }
    bool Open_Document(const std::string&) override { return true; }
};

// The task map as the engine alone sees it: nothing drawn.
class No_Map : public Track_Drawing {
  public:
    void Unload() override {}
    void Set_Caption(const std::string&) override {}
    void Show() override {}
    void Draw_Line(Map_Point, Map_Point, Long) override {}
};

// A goal race (take-off, a 5 km start cylinder left from outside, two
// turnpoints, goal) on 15 Jan 2006, the day open until 23:30.
constexpr const char* Task_Ini = "[TASK]\r\nUSE_CYL_ES=Y\r\nSS_FROM_INSIDE_OR_OUTSIDE=O\r\n"
                                 "ES_FROM_INSIDE_OR_OUTSIDE=O\r\nES_IS_GOAL=Y\r\nTASK_TYPE=G\r\n"
                                 "TAKEOFFAREA=0.4\r\nHALF_SQUARE=10\r\nZOOM_FACTOR=1.2\r\n"
                                 "[TIME]\r\nTASK=1\r\nTASKDATE=15/Jan/2006\r\nTIMEZONE=2\r\n"
                                 "TAKEOFF_WINDOW_OPENS=11:00\r\nTAKEOFF_WINDOW_CLOSES=14:00\r\n"
                                 "SS_TIME_OPEN=12:30\r\nSS_DEFAULT_CROSSING_TIME=12:30\r\n"
                                 "SS_TIME_CLOSE=14:30\r\nES_TIME=23:00\r\nSS_R2G_OR_ET=R\r\n"
                                 "GOAL_CLOSES=23:00\r\nSTOP_FLYING=23:30\r\nCUT_OFF_TIME=23:00\r\n"
                                 "[COMP]\r\nCOMP_TYPE=N\r\nAUTO_MODE=N\r\nAUTO_REDO=N\r\n"
                                 "AUTO_SCORE=N\r\nCOMP_ID=BENCH\r\nGPS_ERROR=0.004\r\n"
                                 "USE_RACE=N\r\nCEILING_ALTITUDE=4500\r\nCHECK_FOR_CEILING=N\r\n"
                                 "USE_DATE=Y\r\nCHECK_FOR_TAKEOFF=Y\r\nFIRST_SS_ONLY=N\r\n"
                                 "MAX_SPEED=80\r\nMIN_SPEED=5\r\nMAX_SPEED_COLOR=255\r\n"
                                 "MIN_SPEED_COLOR=255\r\nMIN_HEIGHT_DIFF=0.5\r\n"
                                 "MIN_GOAL_SPEED=5\r\nUSE_SPEED=Y\r\nUSE_CLOSEST_DISTANCE=Y\r\n"
                                 "SCAN_RANGE=2\r\nMULTI_TRACK=Y\r\nUSE_WAYPOINTS=N\r\n"
                                 "MAX_NON_MOVE=180\r\nSHOW_TIMESTAMP=N\r\n";
constexpr const char* Task_Csv = "\"TO  \",\"  \",\"T01   \",-25.705,28.189,0.4,\"T01\"\r\n"
                                 "\"1   \",\"SS\",\"B02   \",-25.642,28.083,5.0,\"B02\"\r\n"
                                 "\"2   \",\"  \",\"B03   \",-25.551,28.114,0.4,\"B03\"\r\n"
                                 "\"3   \",\"  \",\"B04   \",-25.587,28.333,0.4,\"B04\"\r\n"
                                 "\"GOAL\",\"ES\",\"G10   \",-25.654,28.218,0.4,\"G10\"\r\n";

// From the take-off at 11:10 round and round a 12 km circle for ten
// hours: two fixes 8 m apart (29 km/h), then one 30 m on (108 km/h, above
// MAX_SPEED), so every third fix is a speed warning. Pilot p's circle is
// turned a little, so each track is its own.
std::string Track(int pilot, int fixes) {
    constexpr double Km_Lat = 1.0 / 111.2;
    const double km_lon = Km_Lat / std::cos(25.705 * 3.14159265358979 / 180.0);
    const double radius_km = 12.0;
    const double turn = 0.01 * pilot;
    std::string text;
    text.reserve(static_cast<size_t>(fixes) * 48);
    double travelled_km = 0;
    const Long start = 506254800 + 600;
    for (int k = 0; k < fixes; ++k) {
        if (k > 0) travelled_km += (k % 3 == 2) ? 0.030 : 0.008;
        const double a = travelled_km / radius_km + turn;
        const double north = radius_km * std::sin(a) - radius_km * std::sin(turn);
        const double east = radius_km * (1 - std::cos(a)) - radius_km * (1 - std::cos(turn));
        Append_Track_Line(text, Track_Line{-25.705 + north * Km_Lat, 28.189 + east * km_lon,
                                           start + k, k == 0,
                                           static_cast<Single>(1500 + 500 * std::sin(k / 900.0))});
    }
    return text;
}

std::string Track_Name(int pilot) {
    return Five_Digit_Number(static_cast<Integer>(pilot)) + "TRK.csv";
}

// The competition folder with its one task loaded, its pilots' tracks, the
// seams and the window host with the scoring and converter windows.
struct Bench_Competition {
    fs::path root;
    std::string comp, task, pilotdata;
    Program_State state;
    Bench_Operator prompter;
    Memory_Message_List lstTask;
    Noting_Clock clock;
    Null_Launcher launcher;
    Services services{&prompter, &lstTask, &clock, &launcher, nullptr, nullptr};
    Qt_Window_Host host{state, services};

    explicit Bench_Competition(int pilots) {
        App();
        root = fs::temp_directory_path() / ("qv-bench-windows-" + std::to_string(::getpid()));
        comp = (root / "comp").string();
        task = comp + "/TASK01";
        pilotdata = task + "/PILOTDATA";
        fs::create_directories(pilotdata);
        fs::create_directories(root / "prog");
        Write_File_Atomic(task + "/TASK.ini", Task_Ini);
        Write_File_Atomic(task + "/task.csv", Task_Csv);
        for (int p = 1; p <= pilots; ++p)
            Write_File_Atomic(pilotdata + "/" + Track_Name(p), Track(p, Fixes()));
        Init_QV(state, (root / "prog").string(), comp, Make_Date(2006, 1, 15));
        state.Comp_Directory = comp;
        state.Task_Directory = task;
        if (!Setup_Task(state, services).Loaded) std::abort();
        state.Auto_Mode = "N";
        services.host = &host;
        Register_Scoring_Windows(host);
        Register_Formats_Windows(host);
    }
    ~Bench_Competition() {
        host.Unload_All_Windows({});
        Drain_Events();
        std::error_code ec;
        fs::remove_all(root, ec);
    }

    template <class T> T* Control(const char* window, const char* name) {
        QWidget* w = host.Window(window);
        return w ? w->findChild<T*>(QString::fromLatin1(name)) : nullptr;
    }
    int Lines(const char* window, const char* list) {
        auto* l = Control<QListWidget>(window, list);
        return l ? l->count() : 0;
    }
};

// ---- one pilot in the scoring window ----

void BM_Scoring_Window_Pilot(benchmark::State& st) {
    Bench_Competition c(1);
    auto* window = qobject_cast<Cylinder*>(c.host.Open_Window("Cylinder"));
    auto* button = c.Control<QAbstractButton>("Cylinder", "option3");
    if (!window || !button) {
        st.SkipWithError("no scoring window");
        return;
    }
    Drain_Events();
    c.Control<QListWidget>("Cylinder", "filPilot")->setCurrentRow(0);
    double ms = 0;
    for (auto _ : st) {
        const auto began = Steady::now();
        button->click();
        Drain_Events();
        ms += Ms_Since(began);
    }
    st.counters["ms"] = Per_Iteration(ms);
    st.counters["lines"] = c.Lines("Cylinder", "analist");
    st.counters["fixes"] = Fixes();
}
BENCHMARK(BM_Scoring_Window_Pilot)->UseRealTime()->Unit(benchmark::kMillisecond);

// The same scan and result walk with the lines in memory and no map.
void BM_Scoring_Engine_Pilot(benchmark::State& st) {
    Bench_Competition c(1);
    Memory_Message_List analist;
    No_Map map;
    double ms = 0;
    for (auto _ : st) {
        const auto began = Steady::now();
        analist.Clear();
        c.state.Current_Pilot.Pilot_Number = 1;
        Scan_Context ctx{c.state, analist, c.services, map};
        benchmark::DoNotOptimize(Score_Track_File(ctx, c.pilotdata, Track_Name(1), nullptr));
        ms += Ms_Since(began);
    }
    st.counters["ms"] = Per_Iteration(ms);
    st.counters["lines"] = static_cast<double>(analist.Lines.size());
    st.counters["fixes"] = Fixes();
}
BENCHMARK(BM_Scoring_Engine_Pilot)->UseRealTime()->Unit(benchmark::kMillisecond);

// ---- the batch run ----

void BM_Scoring_Window_Batch(benchmark::State& st) {
    const int pilots = Pilots();
    Bench_Competition c(pilots);
    c.state.Auto_Redo = "Y";
    c.state.Auto_Score = "Y";
    c.state.Pause_Time = 0;
    auto* window = qobject_cast<Cylinder*>(c.host.Open_Window("Cylinder"));
    auto* button = c.Control<QAbstractButton>("Cylinder", "option3");
    if (!window || !button) {
        st.SkipWithError("no scoring window");
        return;
    }
    Drain_Events();
    double ms = 0, first = 0, last = 0;
    for (auto _ : st) {
        c.Control<QListWidget>("Cylinder", "filPilot")->setCurrentRow(0);
        c.clock.Pauses.clear();
        const auto began = Steady::now();
        button->click();
        Drain_Events();
        ms += Ms_Since(began);
        const auto& p = c.clock.Pauses;
        if (p.size() >= 2) {
            first += std::chrono::duration<double, std::milli>(p[0] - began).count();
            last += std::chrono::duration<double, std::milli>(p.back() - p[p.size() - 2]).count();
        }
    }
    st.counters["ms"] = Per_Iteration(ms);
    st.counters["pilots"] = pilots;
    st.counters["scored"] = static_cast<double>(c.clock.Pauses.size());
    st.counters["ms_per_pilot"] = Per_Iteration(ms / pilots);
    st.counters["first_pilot_ms"] = Per_Iteration(first);
    st.counters["last_pilot_ms"] = Per_Iteration(last);
    st.counters["lines"] = c.Lines("Cylinder", "analist");
}
BENCHMARK(BM_Scoring_Window_Batch)->UseRealTime()->Unit(benchmark::kMillisecond)->Iterations(2);

// The engine over the same pilots one after the other.
void BM_Scoring_Engine_Batch(benchmark::State& st) {
    const int pilots = Pilots();
    Bench_Competition c(pilots);
    Memory_Message_List analist;
    No_Map map;
    double ms = 0;
    for (auto _ : st) {
        const auto began = Steady::now();
        for (int p = 1; p <= pilots; ++p) {
            analist.Clear();
            c.state.Current_Pilot.Pilot_Number = static_cast<Integer>(p);
            Scan_Context ctx{c.state, analist, c.services, map};
            benchmark::DoNotOptimize(Score_Track_File(ctx, c.pilotdata, Track_Name(p), nullptr));
        }
        ms += Ms_Since(began);
    }
    st.counters["ms"] = Per_Iteration(ms);
    st.counters["pilots"] = pilots;
    st.counters["ms_per_pilot"] = Per_Iteration(ms / pilots);
}
BENCHMARK(BM_Scoring_Engine_Batch)->UseRealTime()->Unit(benchmark::kMillisecond);

// ---- the converter windows ----

// CSV>IGC as the menu entry runs it: the window shown, then its conversion.
void BM_CSV2IGC_Window(benchmark::State& st) {
    Bench_Competition c(1);
    c.prompter.File = c.pilotdata + "/" + Track_Name(1);
    double ms = 0;
    for (auto _ : st) {
        const auto began = Steady::now();
        c.host.Show_Window("CSV2IGC");
        QMetaObject::invokeMethod(c.host.Window("CSV2IGC"), "Convert_a_file");
        Drain_Events();
        ms += Ms_Since(began);
    }
    st.counters["ms"] = Per_Iteration(ms);
    st.counters["lines"] = c.Lines("CSV2IGC", "TList");
    st.counters["fixes"] = Fixes();
}
BENCHMARK(BM_CSV2IGC_Window)->UseRealTime()->Unit(benchmark::kMillisecond);

void BM_CSV2IGC_Engine(benchmark::State& st) {
    Bench_Competition c(1);
    c.prompter.File = c.pilotdata + "/" + Track_Name(1);
    IGC_Writer writer(c.state, c.clock);
    Memory_Message_List list;
    double ms = 0;
    for (auto _ : st) {
        const auto began = Steady::now();
        benchmark::DoNotOptimize(Convert_a_file(writer, c.state, c.services, list));
        ms += Ms_Since(began);
    }
    st.counters["ms"] = Per_Iteration(ms);
    st.counters["lines"] = static_cast<double>(list.Lines.size());
}
BENCHMARK(BM_CSV2IGC_Engine)->UseRealTime()->Unit(benchmark::kMillisecond);

// CSV>OZI converts as its window loads; each iteration opens it afresh.
void BM_CSV2OZI_Window(benchmark::State& st) {
    Bench_Competition c(1);
    c.prompter.File = c.pilotdata + "/" + Track_Name(1);
    double ms = 0, lines = 0;
    for (auto _ : st) {
        const auto began = Steady::now();
        c.host.Show_Window("Track_CSV_2_OZI");
        Drain_Events();
        ms += Ms_Since(began);
        lines = c.Lines("Track_CSV_2_OZI", "List1");
        st.PauseTiming();
        c.host.Unload_Window("Track_CSV_2_OZI");
        Drain_Events();
        st.ResumeTiming();
    }
    st.counters["ms"] = Per_Iteration(ms);
    st.counters["lines"] = lines;
    st.counters["fixes"] = Fixes();
}
BENCHMARK(BM_CSV2OZI_Window)->UseRealTime()->Unit(benchmark::kMillisecond);

void BM_CSV2OZI_Engine(benchmark::State& st) {
    Bench_Competition c(1);
    c.prompter.File = c.pilotdata + "/" + Track_Name(1);
    Memory_Message_List list;
    double ms = 0;
    for (auto _ : st) {
        list.Clear();
        const auto began = Steady::now();
        benchmark::DoNotOptimize(Convert_Track_To_Ozi(c.state, c.services, list));
        ms += Ms_Since(began);
    }
    st.counters["ms"] = Per_Iteration(ms);
    st.counters["lines"] = static_cast<double>(list.Lines.size());
}
BENCHMARK(BM_CSV2OZI_Engine)->UseRealTime()->Unit(benchmark::kMillisecond);

// ---- a bare message list ----

void BM_Message_List_100000(benchmark::State& st) {
    App();
    const int count = Setting("QV_WINDOWS_BENCH_LINES", 100000);
    std::vector<std::string> lines;
    lines.reserve(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i)
        lines.push_back("SPEED is 108.0 15/01/2006 11:10:" + std::to_string(i % 60) + " " +
                        std::to_string(506255400 + i));
    QListWidget box;
    box.setObjectName("analist");
    box.resize(510, 330);
    box.show();
    List_Widget_Message_List list;
    list.Bind(&box);
    Drain_Events();
    double ms = 0;
    for (auto _ : st) {
        const auto began = Steady::now();
        for (const std::string& line : lines)
            list.Add(line);
        Drain_Events();
        ms += Ms_Since(began);
        st.PauseTiming();
        list.Clear();
        Drain_Events();
        st.ResumeTiming();
    }
    st.counters["ms"] = Per_Iteration(ms);
    st.counters["lines"] = count;
}
BENCHMARK(BM_Message_List_100000)->UseRealTime()->Unit(benchmark::kMillisecond);

} // namespace
