/*
 * Shows the altitude-in-id rewrite as a window that does its work while loading. The constructor
 * puts three explanatory labels above the base window's own content, and Form_Load fills in the
 * paths and runs Add_Altitude_To_Ids, which asks the operator and reports into the window's list.
 */
#include "add_altitude.h"

#include "formats/turnpoint_altitude.h"

#include <QLabel>
#include <QVBoxLayout>

namespace qv {

namespace {

QLabel* Label(QWidget* parent, const char* name, const char* text) {
    auto* label = new QLabel(QString::fromLatin1(text), parent);
    label->setObjectName(name);
    label->setWordWrap(true);
    return label;
}

} // namespace

AddAltitude::AddAltitude(Window_Context& context, QWidget* parent)
    : Converter_Window(context, "AddAltitude", "AddAltitude", parent, "List1") {
    // The cast relies on Converter_Window having installed a QVBoxLayout. this-> is needed because
    // the new local variable hides the method.
    auto* layout = static_cast<QVBoxLayout*>(this->layout());
    layout->insertWidget(
        0, Label(this, "Label1",
                 "Assumes that Waypoint names are Cxxyyy with xx= 01,02,.. and yyy is the "
                 "altitude in meters / 10.  Takes a turnpoint called T01 with altitude 1234 and "
                 "renames it to  T01123"));
    layout->insertWidget(1, Label(this, "Label3",
                                  "Turnpoints should be called Lxxyyy for launch, Gxxyyy for "
                                  "Goal,  Txxyyy , Nxxyyy, Sxxyy, Exxyyy,Wxxyyy"));
    Label2_ = Label(this, "Label2", "");
    layout->insertWidget(2, Label2_);
}

void AddAltitude::Form_Load() {
    const std::string& source = context_.state.Turnpoint_File;
    // Fetched before the rewrite, which creates this file; asked for afterwards, the function
    // would name the next free backup.
    const std::string backup = Altitude_Backup_Path(context_.state);
    Set_Caption("Modying " + source);
    Label2_->setText(
        Message_To_Q("Backup " + source + " to " + backup + " and created a modified " + source));
    // Without a prompter the operator cannot agree, so nothing is rewritten.
    if (context_.services.prompter)
        Add_Altitude_To_Ids(context_.state, *context_.services.prompter, list_);
}

} // namespace qv
