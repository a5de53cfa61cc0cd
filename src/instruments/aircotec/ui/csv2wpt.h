// CSV2WPT ("Waypoint csv to AIRCOTEC  TNC wpt Format "): turns a waypoint
// file (normally the competition's turnpoint file) into the waypoint file
// that Aircotec's TNCOMM sends to a Top Navigator or an XC-Trainer. The
// operator sets the country code and the turnpoint marker, prepares the
// sorted list for one instrument, checks it and saves it. A double-click
// closes it.
#pragma once

#include "core/ui/qt_seams.h"
#include "core/ui/window_host.h"
#include "instruments/aircotec/topnav_wpt_file.h"

#include <QWidget>

class QLineEdit;
class QListWidget;

namespace qv::aircotec {

class CSV2WPT : public QWidget {
    Q_OBJECT
  public:
    explicit CSV2WPT(Window_Context& context, QWidget* parent = nullptr);
    void Form_Load();

    std::string Country_Code = "ZA";
    std::string Turnpoint_Marker = "TPT";
    std::string Output_Path;

  protected:
    void mouseDoubleClickEvent(QMouseEvent* event) override;

  private:
    void Prepare(Wpt_Instrument instrument);
    void Command1_Click();

    Window_Context& context_;
    QLineEdit* Text1_ = nullptr;
    QLineEdit* Text2_ = nullptr;
    QListWidget* list1_ = nullptr;
    QListWidget* List2_ = nullptr;
    List_Widget_Message_List help_;
    // The file dialog keeps the last file chosen.
    std::string chosen_;
    std::vector<std::string> lines_;
};

} // namespace qv::aircotec
