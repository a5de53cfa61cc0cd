#include "formats_windows.h"

#include "csv2igc.h"
#include "export_windows.h"
#include "formats/gpx_writer.h"
#include "formats/kml_writer.h"
#include "igc2csv.h"

#include <functional>
#include <memory>

namespace qv {

namespace {

// A converter window, which does its work as it loads, before it is shown.
Window_Factory Loaded(std::function<Converter_Window*(Window_Context&)> make) {
    return [make](Window_Context& c, int) -> QWidget* {
        Converter_Window* window = make(c);
        window->Form_Load();
        return window;
    };
}

// A menu operation without a window of its own.
using Export = void (*)(const Program_State&, const Services&);
Window_Factory Operation(Export export_file) {
    return [export_file](Window_Context& c, int) -> QWidget* {
        export_file(c.state, c.services);
        return nullptr;
    };
}

} // namespace

void Register_Formats_Windows(Qt_Window_Host& host) {
    // One sequence of track colours for every track document of the program.
    auto colours = std::make_shared<Track_Colour_Picker>();
    host.Register_Window("IGC2CSV", [](Window_Context& c, int) -> QWidget* {
        auto* window = new IGC2CSV(c);
        window->Form_Load();
        return window;
    });
    host.Register_Window("CSV2IGC", [colours](Window_Context& c, int) -> QWidget* {
        return new CSV2IGC(c, *colours);
    });
    host.Register_Window("IGC2KML", Loaded([colours](Window_Context& c) -> Converter_Window* {
                             return new IGC2KML(c, *colours);
                         }));
    host.Register_Window("CSV2KML", Loaded([colours](Window_Context& c) -> Converter_Window* {
                             return new CSV2KML(c, *colours);
                         }));
    host.Register_Window(
        "IGC2GPX", Loaded([](Window_Context& c) -> Converter_Window* { return new IGC2GPX(c); }));
    host.Register_Window(
        "CSV2GPX", Loaded([](Window_Context& c) -> Converter_Window* { return new CSV2GPX(c); }));
    host.Register_Window("Export_Task_KML", Operation(&Export_Task_KML));
    host.Register_Window("Export_Task2_KML", Operation(&Export_Task2_KML));
    host.Register_Window("Export_Turnpoints_KML", Operation(&Export_Turnpoints_KML));
    host.Register_Window("Export_Task_GPX", Operation(&Export_Task_GPX));
    host.Register_Window("Export_Task2_GPX", Operation(&Export_Task2_GPX));
    host.Register_Window("Export_Turnpoints_GPX", Operation(&Export_Turnpoints_GPX));
}

} // namespace qv
