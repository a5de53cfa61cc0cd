/*
 * Gives the window host a named factory for each converter and export, so that the rest of the
 * program can open them by name. Loaded makes a factory that builds a window and runs its
 * conversion before handing it over, while Operation makes one that runs an export and hands back
 * no window. CSV2IGC is the exception, since its factory only builds the window and leaves the
 * conversion to later calls. The KML windows and CSV2IGC share one colour picker, kept alive by
 * the factories themselves.
 */
#include "formats_windows.h"

#include "add_altitude.h"
#include "csv2igc.h"
#include "export_windows.h"
#include "formats/gpx_writer.h"
#include "formats/kml_writer.h"
#include "formats/ozi_files.h"
#include "formats/world_wind_export.h"
#include "igc2csv.h"
#include "map_windows.h"
#include "two_d_to_three_d.h"

#include <functional>
#include <memory>

namespace qv {

namespace {

// A converter window, which does its work as it loads, before it is shown.
Window_Factory Loaded(std::function<Converter_Window*(Window_Context&)> make) {
    // The factory keeps its own copy of make, as it runs long after this function has returned.
    // Form_Load is virtual, so one wrapper serves each window derived from Converter_Window.
    return [make](Window_Context& c, int) -> QWidget* {
        Converter_Window* window = make(c);
        window->Form_Load();
        return window;
    };
}

// Shorthand for windows that need nothing but the context; their parent stays at the default null.
// A window with a further constructor argument, such as the colour picker, must use the overload
// above with its own lambda.
template <class Window> Window_Factory Loaded() {
    return Loaded([](Window_Context& c) -> Converter_Window* { return new Window(c); });
}

// A converter asks for its file again every time it is shown.
void Register_Converter(Qt_Window_Host& host, const std::string& name, Window_Factory factory) {
    // The factory is moved away here but the name is not, as the next call still needs it.
    host.Register_Window(name, std::move(factory));
    host.Takes_New_Work(name);
}

// A menu operation without a window of its own.
using Export = void (*)(const Program_State&, const Services&);
// Wraps a plain function as a factory. The null result tells that there is no window to show; the
// work is already done by then.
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
    // IGC2CSV derives directly from QWidget and not from Converter_Window, so Loaded cannot take
    // it and the same build, load and return steps are written out.
    Register_Converter(host, "IGC2CSV", [](Window_Context& c, int) -> QWidget* {
        auto* window = new IGC2CSV(c);
        window->Form_Load();
        return window;
    });
    // Registered without Takes_New_Work and without a load step, because this window converts on
    // request and its one instance is used again for later tracks. The lambda's copy of the shared
    // pointer keeps the picker alive, while the window holds just a reference to it.
    host.Register_Window("CSV2IGC", [colours](Window_Context& c, int) -> QWidget* {
        return new CSV2IGC(c, *colours);
    });
    Register_Converter(host, "IGC2KML", Loaded([colours](Window_Context& c) -> Converter_Window* {
                           return new IGC2KML(c, *colours);
                       }));
    Register_Converter(host, "CSV2KML", Loaded([colours](Window_Context& c) -> Converter_Window* {
                           return new CSV2KML(c, *colours);
                       }));
    Register_Converter(host, "IGC2GPX", Loaded([](Window_Context& c) -> Converter_Window* {
                           return new IGC2GPX(c);
                       }));
    Register_Converter(host, "CSV2GPX", Loaded([](Window_Context& c) -> Converter_Window* {
                           return new CSV2GPX(c);
                       }));
    Register_Converter(host, "GPX2CSV", Loaded<GPX2CSV>());
    Register_Converter(host, "Track_CSV_2_OZI", Loaded<Track_CSV_2_OZI>());
    Register_Converter(host, "Track_OZI_2_CSV", Loaded<Track_OZI_2_CSV>());
    Register_Converter(host, "Waypoint_CSV_2_OZI", Loaded<Waypoint_CSV_2_OZI>());
    Register_Converter(host, "WPT_OZI_2_CSV", Loaded<WPT_OZI_2_CSV>());
    Register_Converter(host, "Track_CSV_2_GD", Loaded<Track_CSV_2_GD>());
    Register_Converter(host, "GT2CSV", Loaded<GT2CSV>());
    Register_Converter(host, "Waypoint_CSV_2_GD", Loaded<Waypoint_CSV_2_GD>());
    Register_Converter(host, "Task2Gardown", Loaded<Task2Gardown>());
    Register_Converter(host, "Waypoint_GD_2_CSV", Loaded<Waypoint_GD_2_CSV>());
    Register_Converter(host, "COMPE2QV_WPT", Loaded<COMPE2QV_WPT>());
    Register_Converter(host, "WORLDWIND", Loaded<WORLDWIND>());
    Register_Converter(host, "CSV2WW", Loaded<CSV2WW>());
    Register_Converter(host, "TwoD2ThreeD", Loaded<TwoD2ThreeD>());
    Register_Converter(host, "AddAltitude", Loaded<AddAltitude>());
    // The task editor's save starts the task's OziExplorer pin file.
    host.Register_Window("Start_Ozi_Pin_File", [](Window_Context& c, int) -> QWidget* {
        // Takes the state alone, so it does not fit the Export signature and needs its own lambda.
        Start_Ozi_Pin_File(c.state);
        return nullptr;
    });
    host.Register_Window("Export_Task_KML", Operation(&Export_Task_KML));
    host.Register_Window("Export_Task2_KML", Operation(&Export_Task2_KML));
    host.Register_Window("Export_Turnpoints_KML", Operation(&Export_Turnpoints_KML));
    host.Register_Window("Export_Task_GPX", Operation(&Export_Task_GPX));
    host.Register_Window("Export_Task2_GPX", Operation(&Export_Task2_GPX));
    host.Register_Window("Export_Turnpoints_GPX", Operation(&Export_Turnpoints_GPX));
    host.Register_Window("Export_Turnpoints_WW", Operation(&Export_Turnpoints_WW));
}

} // namespace qv
