#include "race_windows.h"

#include "csv2race.h"
#include "gap2race.h"
#include "race/race_bulk_result.h"
#include "race/race_pilot_ids.h"
#include "race/race_xml_files.h"
#include "race2csv.h"
#include "read_xml.h"

namespace qv {

void Register_Race_Windows(Qt_Window_Host& host, Race_Database& database) {
    // RACE menu, "&DB>Pilot_ID": an operation without a window of its own.
    host.Register_Window("Create_PilNrID_File", [&database](Window_Context& c, int) -> QWidget* {
        Create_PilNrID_File(c.state, c.services, database);
        return nullptr;
    });
    // RACE menu, TURNPOINT: the turnpoints both ways.
    host.Register_Window("CSV2RACE", [&database](Window_Context& c, int) -> QWidget* {
        auto* window = new CSV2RACE(c, database);
        window->Form_Load();
        return window;
    });
    host.Register_Window("RACE2CSV", [&database](Window_Context& c, int) -> QWidget* {
        // The transfer runs as the window loads, before it is shown.
        auto* window = new RACE2CSV(c, database);
        window->Form_Load();
        return window;
    });
    // RACE menu, "&GAP>RACE": the leading coefficients into RACE.
    host.Register_Window("GAP2RACE", [&database](Window_Context& c, int) -> QWidget* {
        auto* window = new GAP2RACE(c, database);
        window->Form_Load();
        return window;
    });
    // RACE menu, the task's bulk result file: operations without windows.
    host.Register_Window("resetBulk", [](Window_Context& c, int) -> QWidget* {
        Reset_Bulk(c.state, c.services);
        return nullptr;
    });
    host.Register_Window("CreateRACE_Bulk_Data", [](Window_Context& c, int) -> QWidget* {
        Create_RACE_Bulk_Data(c.state, c.services);
        return nullptr;
    });
    // RACE menu, "CompXMLFile&Info" and "CreateXML&Task".
    host.Register_Window("Create_Comp_XML", [](Window_Context& c, int) -> QWidget* {
        Create_Comp_XML(c.state, c.services);
        return nullptr;
    });
    host.Register_Window("Create_Task_XML", [](Window_Context& c, int) -> QWidget* {
        Create_Task_XML(c.state, c.services);
        return nullptr;
    });
    // RACE menu "&XML>PilNrID.csv" and the task editor's fromRace button.
    host.Register_Window("ReadXML", [](Window_Context& c, int) -> QWidget* {
        auto* window = new ReadXML(c);
        window->Form_Load();
        return window;
    });
}

} // namespace qv
