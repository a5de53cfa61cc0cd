// The GPX, OziExplorer, Gardown, CompeGPS and World Wind converter windows. Each does its whole
// work as it loads (the open dialog, the conversion beside the chosen
// file, its lines in its list); showing it again while it is open brings
// it to the front; a double-click closes it.
//   GPX2CSV            "GPX to CSV"                                   Tlist
//   Track_CSV_2_OZI    "CSV Track data to OZI format"                 List1
//   Track_OZI_2_CSV    "Convert OZI Track plt file to csv"            List1
//   Waypoint_CSV_2_OZI "Convert CSV Waypoint data to OZI Format"      List1
//   WPT_OZI_2_CSV      "Ozi Waypoint to CSV"                          List1
//   Track_CSV_2_GD     "Track CSV to GARDOWN Format Converter"        Tlist
//   GT2CSV             "Convert GARDOWN TRACK to CSV Format"          Tlist
//   Waypoint_CSV_2_GD  "Convert CSV Waypoint file format to GARDOWN"  Wlist
//   Task2Gardown       "Convert TASK.csv file to gardown waypoint file" List1
//   Waypoint_GD_2_CSV  "Gardown Waypoint Format to csv"               Tlist
//   COMPE2QV_WPT       "COMPE WPT file 2 csv"                         List1
//   WORLDWIND          "IGC to World Wind"                            Tlist
//   CSV2WW             "CSV to World Wind"                            Tlist
#pragma once

#include "export_windows.h"

namespace qv {

// A converter window whose load runs one conversion.
class Map_Converter_Window : public Converter_Window {
    Q_OBJECT
  public:
    using Work = std::string (*)(Program_State&, const Services&, Message_List&);
    Map_Converter_Window(Window_Context& context, const char* name, const char* caption,
                         const char* list_name, Work work, QWidget* parent);
    void Form_Load() override;

  private:
    Work work_;
};

#define QV_MAP_CONVERTER_WINDOW(Name)                                                              \
    class Name : public Map_Converter_Window {                                                     \
      public:                                                                                      \
        explicit Name(Window_Context& context, QWidget* parent = nullptr);                         \
    };

QV_MAP_CONVERTER_WINDOW(GPX2CSV)
QV_MAP_CONVERTER_WINDOW(Track_CSV_2_OZI)
QV_MAP_CONVERTER_WINDOW(Track_OZI_2_CSV)
QV_MAP_CONVERTER_WINDOW(Waypoint_CSV_2_OZI)
QV_MAP_CONVERTER_WINDOW(WPT_OZI_2_CSV)
QV_MAP_CONVERTER_WINDOW(Track_CSV_2_GD)
QV_MAP_CONVERTER_WINDOW(GT2CSV)
QV_MAP_CONVERTER_WINDOW(Waypoint_CSV_2_GD)
QV_MAP_CONVERTER_WINDOW(Task2Gardown)
QV_MAP_CONVERTER_WINDOW(Waypoint_GD_2_CSV)
QV_MAP_CONVERTER_WINDOW(COMPE2QV_WPT)
QV_MAP_CONVERTER_WINDOW(WORLDWIND)
QV_MAP_CONVERTER_WINDOW(CSV2WW)

#undef QV_MAP_CONVERTER_WINDOW

} // namespace qv
