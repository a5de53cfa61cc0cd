/*
 * Defines a family of converter windows that differ only in their names, captions and the
 * conversion they run. Map_Converter_Window keeps that conversion as a function pointer, and its
 * Form_Load calls it with the program state, the services and the window's list, then passes the
 * returned string on as the caption. A macro writes the constructor of each concrete window, so
 * adding one takes a line here, a matching line in the header and a registration with the window
 * host.
 */
#include "map_windows.h"

#include "formats/map_converters.h"
#include "formats/world_wind_export.h"

namespace qv {

// The name, caption and list name go straight to the base class, which builds the widgets. work is
// called without a null check, so it must point to a function.
Map_Converter_Window::Map_Converter_Window(Window_Context& context, const char* name,
                                           const char* caption, const char* list_name, Work work,
                                           QWidget* parent)
    : Converter_Window(context, name, caption, parent, list_name), work_(work) {}

void Map_Converter_Window::Form_Load() {
    Set_Caption(work_(context_.state, context_.services, list_));
}

// Writes one constructor. #Name turns the class name into the widget's object name, so the two
// cannot drift apart. The lambda captures nothing, which is what lets it convert to the plain
// function pointer Work.
#define QV_MAP_CONVERTER(Name, caption, list_name, convert)                                        \
    Name::Name(Window_Context& context, QWidget* parent)                                           \
        : Map_Converter_Window(                                                                    \
              context, #Name, caption, list_name,                                                  \
              [](Program_State& s, const Services& services, Message_List& list) {                 \
                  return convert(s, services, list);                                               \
              },                                                                                   \
              parent) {}

// This line, for example, defines the GPX2CSV constructor with object name "GPX2CSV", a list
// called "Tlist" and a Form_Load that ends up in Convert_GPX_File.
QV_MAP_CONVERTER(GPX2CSV, "GPX to CSV", "Tlist", Convert_GPX_File)
QV_MAP_CONVERTER(Track_CSV_2_OZI, "CSV Track data to OZI format", "List1", Convert_Track_To_Ozi)
QV_MAP_CONVERTER(Track_OZI_2_CSV, "Convert OZI Track plt file to csv", "List1", Convert_Ozi_Track)
QV_MAP_CONVERTER(Waypoint_CSV_2_OZI, "Convert CSV Waypoint data to OZI Format", "List1",
                 Convert_Waypoints_To_Ozi)
QV_MAP_CONVERTER(WPT_OZI_2_CSV, "Ozi Waypoint to CSV", "List1", Convert_Ozi_Waypoints)
QV_MAP_CONVERTER(Track_CSV_2_GD, "Track CSV to GARDOWN Format Converter", "Tlist",
                 Convert_Track_To_Gardown)
QV_MAP_CONVERTER(GT2CSV, "Convert GARDOWN TRACK to CSV Format", "Tlist", Convert_Gardown_Track)
QV_MAP_CONVERTER(Waypoint_CSV_2_GD, "Convert CSV Waypoint file format to GARDOWN", "Wlist",
                 Convert_Waypoints_To_Gardown)
QV_MAP_CONVERTER(Task2Gardown, "Convert TASK.csv file to gardown waypoint file", "List1",
                 Convert_Task_To_Gardown)
QV_MAP_CONVERTER(Waypoint_GD_2_CSV, "Gardown Waypoint Format to csv", "Tlist",
                 Convert_Gardown_Waypoints)
QV_MAP_CONVERTER(COMPE2QV_WPT, "COMPE WPT file 2 csv", "List1", Convert_CompeGPS_Waypoints)
QV_MAP_CONVERTER(WORLDWIND, "IGC to World Wind", "Tlist", Export_IGC_File_To_WW)
QV_MAP_CONVERTER(CSV2WW, "CSV to World Wind", "Tlist", Export_Track_File_To_WW)

#undef QV_MAP_CONVERTER

} // namespace qv
