#include "scoring_link.h"

#include "core/ui/qt_seams.h"
#include "scoring/ui/cylinder.h"

namespace qv {

namespace {

Cylinder* Scoring_Window(Qt_Window_Host& host) {
    return qobject_cast<Cylinder*>(host.Window("Cylinder"));
}

} // namespace

void Scoring_Analysis_List::Add(const std::string& line) {
    if (Cylinder* w = Scoring_Window(host_)) w->Analysis().Add(line);
}

void Scoring_Analysis_List::Clear() {
    if (Cylinder* w = Scoring_Window(host_)) w->Analysis().Clear();
}

Cylinder* Open_Scoring_Window(Qt_Window_Host& host) {
    // The score up to the cursor acts on the pilot the window holds.
    return qobject_cast<Cylinder*>(host.Raise_Window("Cylinder"));
}

void Disable_Scoring_Buttons(Cylinder& window) {
    window.Scored_Up_To_Cursor();
}

} // namespace qv
