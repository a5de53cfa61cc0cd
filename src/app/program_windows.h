// The windows of every subsystem registered with the program's window
// host, with the links between subsystems they are given (RACE's database
// and hand-off, the landing pins, the exports after a download): how
// main() puts the program together, and what the whole-program tests build.
// The core's own windows are registered by whoever makes the host.
#pragma once

#include "core/program_state.h"
#include "core/seams.h"
#include "core/ui/window_host.h"
#include "display/ui/display_windows.h"
#include "formats/ozi_files.h"
#include "formats/ui/csv2igc.h"
#include "formats/ui/formats_windows.h"
#include "instruments/aircotec/ui/aircotec_windows.h"
#include "instruments/brauniger/ui/brauniger_windows.h"
#include "instruments/garmin/ui/garmin_windows.h"
#include "instruments/nmea_loggers/ui/magellan_windows.h"
#include "instruments/nmea_loggers/ui/nmea_logger_windows.h"
#include "race/race_hand_off.h"
#include "race/race_result_rows.h"
#include "race/race_xml_files.h"
#include "race/sql_race_database.h"
#include "race/ui/race_windows.h"
#include "scoring/ui/scoring_windows.h"
#include "setup/ui/setup_windows.h"

namespace qv {

struct Program_Windows {
    // The links must outlive every window: unload the windows first.
    Program_Windows(Program_State& state, Services& services, Qt_Window_Host& host)
        : race_probe(state, services, race_database), race_files(state, services),
          exports(host.Context()) {
        Register_Scoring_Windows(host, Scoring_Links{&race_hand_off, &ozi_pins, &race_probe});
        Register_Setup_Windows(host, Setup_Links{&race_database, &race_files});
        Register_Race_Windows(host, race_database);
        Register_Formats_Windows(host);
        Register_Display_Windows(host);
        Register_Brauniger_Windows(host);
        Register_Garmin_Windows(host);
        Register_Aircotec_Windows(host);
        Register_Magellan_Windows(host);
        Register_Nmea_Logger_Windows(host);
        services.exports = &exports;
    }
    Program_Windows(const Program_Windows&) = delete;
    Program_Windows& operator=(const Program_Windows&) = delete;

    Sql_Race_Database race_database;
    Race_Result_Hand_Off race_hand_off{race_database};
    Race_Pilot_Probe race_probe;
    Ozi_Pin_Writer ozi_pins;
    Race_XML_Files race_files;
    CSV2IGC_Exports exports;
};

} // namespace qv
