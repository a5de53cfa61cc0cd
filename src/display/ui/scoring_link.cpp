#include "scoring_link.h"

#include "core/ui/qt_seams.h"
#include "scoring/ui/cylinder.h"

#include <QListWidget>
#include <QPushButton>

namespace qv {

namespace {

QListWidget* Analysis_Widget(Qt_Window_Host& host) {
    QWidget* w = host.Window("Cylinder");
    return w ? w->findChild<QListWidget*>("analist") : nullptr;
}

} // namespace

void Scoring_Analysis_List::Add(const std::string& line) {
    if (QListWidget* list = Analysis_Widget(host_)) list->addItem(Message_To_Q(line));
}

void Scoring_Analysis_List::Clear() {
    if (QListWidget* list = Analysis_Widget(host_)) list->clear();
}

Cylinder* Open_Scoring_Window(Qt_Window_Host& host) {
    // The score up to the cursor acts on the pilot the window holds.
    return qobject_cast<Cylinder*>(host.Raise_Window("Cylinder"));
}

void Disable_Scoring_Buttons(Cylinder& window) {
    for (const char* name : {"option3", "Accept"})
        if (auto* button = window.findChild<QPushButton*>(name)) button->setEnabled(false);
}

} // namespace qv
