/*
 * Gives the host one function per window name, which the host calls when that window is wanted.
 * Five of them make a new window on each call from the context passed in, while WizardMain asks
 * one wizard object, built during registration, for its page.
 */
#include "settings_windows.h"

#include "comp_setup.h"
#include "gpx_setup.h"
#include "kml_setup.h"
#include "qv_options.h"
#include "task_setup.h"
#include "wizard_pages.h"

#include <memory>

namespace qv {

void Register_Settings_Windows(Qt_Window_Host& host, Setup_Links links) {
    // Captured by copy, since the parameter is gone when the host makes a window.
    host.Register_Window("TaskSetup", [links](Window_Context& c, int) {
        return new TaskSetup(c.state, c.services, links.race_database);
    });
    host.Register_Window("CompSetup", [links](Window_Context& c, int) {
        return new CompSetup(c.state, c.services, links);
    });
    host.Register_Window(
        "QV_Options", [](Window_Context& c, int) { return new QV_Options(c.state, c.services); });
    host.Register_Window("KMLSetup",
                         [](Window_Context& c, int) { return new KMLSetup(c.state, c.services); });
    host.Register_Window("GPXSetup",
                         [](Window_Context& c, int) { return new GPXSetup(c.state, c.services); });
    // The wizard keeps its pages (one of each) for as long as the host lives.
    auto wizard = std::make_shared<Wizard>(host.Context().state, host.Context().services);
    host.Register_Window("WizardMain",
                         [wizard](Window_Context&, int) { return wizard->Show("WizardMain"); });
}

} // namespace qv
