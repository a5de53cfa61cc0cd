#include "race_windows.h"

#include "race/race_pilot_ids.h"
#include "race/race_xml_files.h"
#include "read_xml.h"

namespace qv {

void Register_Race_Windows(Qt_Window_Host& host, Race_Database& database) {
    // RACE menu, "&DB>Pilot_ID": an operation without a window of its own.
    host.Register_Window("Create_PilNrID_File", [&database](Window_Context& c, int) -> QWidget* {
        Create_PilNrID_File(c.state, c.services, database);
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
