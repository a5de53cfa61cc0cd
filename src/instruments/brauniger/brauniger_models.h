// The two Brauniger sentence instruments: the Compeo (also the Flytec 5030)
// and the Competino (also the Flytec 5020). Their windows run the same
// operations and differ only in the texts, file names and settings keys of
// this table.
#pragma once

#include "core/types.h"

#include <string_view>

namespace qv::brauniger {

struct Brauniger_Model {
    std::string_view Window;           // "Compeo"
    std::string_view Score_Window;     // the track-download window "Compeo2"
    std::string_view Section;          // settings section "COMPEO"
    std::string_view Port_Key;         // "COMPEO_COMPORT"
    std::string_view Buffer_Key;       // "COMPEO_BUFFER_SIZE"
    std::string_view Reading_Line;     // " Reading COMPEO  "
    std::string_view Port_Line;        // " COMPEO_COMPORT is "
    std::string_view Buffer_Line;      // " COMPEO_Buffer SIZE is "
    std::string_view Connected_Box;    // receive port failure
    std::string_view Waypoint_File;    // in the work directory
    std::string_view Serial_Heading;   // heading of the serial-number answer ("" none)
    std::string_view Upload_Source;    // activity log source of a pilot-ID upload
    std::string_view Pilot_Log_Source; // pilot ID log source
    Long Menu_Colour;                  // the instrument colour of its menu entry
};

inline constexpr Brauniger_Model Compeo_Model{
    "Compeo",
    "Compeo2",
    "COMPEO",
    "COMPEO_COMPORT",
    "COMPEO_BUFFER_SIZE",
    " Reading COMPEO  ",
    " COMPEO_COMPORT is ",
    " COMPEO_Buffer SIZE is ",
    "Is the COMPEO connected?",
    "COMPEO_wpt.csv",
    "Response from COMPEO ",
    "COMPEO_UPLOAD",
    "COMPEO",
    0xC0E0FF,
};

inline constexpr Brauniger_Model Competino_Model{
    "Competino",
    "Competino2",
    "COMPETINO",
    "COMPETINO_COMPORT",
    "COMPETINO_BUFFER_SIZE",
    " Reading COMPETINO  ",
    " COMPETINO_COMPORT is ",
    " COMPETINO_Buffer SIZE is ",
    "Is the COMPETINO connected?",
    "COMPETINO_wpt.csv",
    "Response from Competino ",
    "COMPETINO_UPLOAD",
    "COMPETINO",
    0xC0F0EE,
};

// The older Galileo window speaks to a Compeo or Galileo as the Compeo
// window does, in the [COMPEO] section and its files, and heads the
// serial-number answer with nothing of its own.
constexpr Brauniger_Model Galileo_Of(Brauniger_Model compeo) {
    compeo.Window = "Galileo";
    compeo.Serial_Heading = "";
    compeo.Menu_Colour = 0xCEE0FF;
    return compeo;
}
inline constexpr Brauniger_Model Galileo_Model = Galileo_Of(Compeo_Model);

// The receive buffer the windows always use, whatever the settings say.
constexpr Long Brauniger_Buffer_Size = 32760;
constexpr int Brauniger_Baud = 57600;

} // namespace qv::brauniger
