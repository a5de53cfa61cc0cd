// Redrawing the zoom views onto the canvas's image, as the operator zooms
// while a pilot waits: the full-screen zoom of a 10-hour track at one fix a
// second (36,000 fixes, read from its track file, labels off) and the point
// zoom of a turnpoint cylinder the track circles through. Each iteration
// is one whole opening: the track file read, the per-fix measures, the
// picture painted.
#include "display/full_screen_zoom.h"
#include "display/point_zoom.h"
#include "display/ui/view_canvas.h"

#include "core/track_file.h"
#include "scoring/scan_task.h"

#include <QApplication>

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <unistd.h>

namespace {

using namespace qv;

constexpr int Fixes = 36000;

QApplication& App() {
    static int argc = 1;
    static char name[] = "bench_display";
    static char* argv[] = {name, nullptr};
    static QApplication* app = [] {
        ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
        return new QApplication(argc, argv);
    }();
    return *app;
}

// A goal task around (0, 0) and a track that thermals and glides over a
// 20 km square for ten hours, passing through turnpoint 2 (5 km north)
// again and again.
struct Bench_View {
    Program_State state;
    std::filesystem::path dir;

    Bench_View() {
        test::Set_Task_Day(state);
        test::Set_Task(state, {{"TO", "", "T01", 0, 0},
                               {"1", "SS", "T01", 0, 0, 5},
                               {"2", "", "B02", 5, 0},
                               {"3", "", "B03", 5, 5},
                               {"GOAL", "ES", "G01", -5, 5, 1}});
        dir = std::filesystem::temp_directory_path() /
              ("qv-bench-display-" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir);
        state.Pilotdata_Directory = dir.string();
        state.Current_Pilot.Pilot_Number = 42;
        std::ofstream(dir / "00042TRK.csv", std::ios::binary) << Track();
        const Lat_Lon a = test::At_Km(-10, -10), b = test::At_Km(10, 10);
        state.Zoom_Box.Min = a;
        state.Zoom_Box.Max = b;
        state.Zoom_Box.Size = Lat_Lon{b.Lat - a.Lat, b.Lon - a.Lon};
        state.Previous_Zoom_Box = state.Zoom_Box;
        state.Zoom_Target = Zoom_Point{state.Turnpoint_Table[1].Position, 0.4, "TURNPOINT 1"};
    }
    ~Bench_View() {
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }

    std::string Track() const {
        const Long start = test::Local(state, 11, 0);
        std::string text;
        text.reserve(static_cast<size_t>(Fixes) * 48);
        for (int k = 0; k < Fixes; ++k) {
            // A slow figure over the square, with 300 m circles on it.
            const double t = k / 3600.0;
            const double n = 5 * std::sin(t * 2.1) + 0.3 * std::sin(k / 20.0);
            const double e = 6 * std::sin(t * 1.3) + 0.3 * std::cos(k / 20.0);
            const Lat_Lon p = test::At_Km(n, e);
            text += Format_Track_Line(Track_Line{p.Lat, p.Lon, start + k, k == 0 ? 1 : 0,
                                                 static_cast<Single>(1500 + 500 * std::sin(t))});
        }
        return text;
    }
};

void BM_Full_Screen_Zoom_Redraw(benchmark::State& st) {
    App();
    Bench_View view;
    Program_State& s = view.state;
    Memory_Message_List analist;
    const int side = 880;
    for (auto _ : st) {
        Canvas canvas(QSize(side, side));
        const View_Scale scale = Full_Screen_Zoom_Scale(s);
        Scale_Canvas(canvas, scale);
        const Zoom_Drawing d = Draw_Full_Screen_Zoom(s, analist, scale.Right);
        Draw_View(canvas, d.Sketch.Ops);
        benchmark::DoNotOptimize(canvas.Image().constBits());
        analist.Lines.clear();
    }
    st.counters["fixes"] = Fixes;
}
BENCHMARK(BM_Full_Screen_Zoom_Redraw)->Unit(benchmark::kMillisecond);

void BM_Point_Zoom_Redraw(benchmark::State& st) {
    App();
    Bench_View view;
    Program_State& s = view.state;
    Memory_Message_List analist, lst;
    const int side = 960;
    long drawn = 0;
    for (auto _ : st) {
        Canvas canvas(QSize(side, side));
        Scale_Canvas(canvas, Point_Zoom_Scale(s));
        const View_Sketch sketch = Draw_Point_Zoom(s, lst, analist);
        Draw_View(canvas, sketch.Ops);
        drawn = static_cast<long>(sketch.Ops.size());
        benchmark::DoNotOptimize(canvas.Image().constBits());
        analist.Lines.clear();
    }
    st.counters["drawn"] = static_cast<double>(drawn);
}
BENCHMARK(BM_Point_Zoom_Redraw)->Unit(benchmark::kMillisecond);

} // namespace
