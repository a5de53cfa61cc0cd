// The Top Navigator's file converter windows: Aircotec_pwc2csv ("AIRCOTEC
// PWC Format to csv") and Aircotec_tnc2csv ("AIRCOTEC TNC Format to csv").
// Each converts once as it loads (the open dialog, the track file beside
// the chosen one, the hand-over to the pilot-file store) and then shows its
// list; a double-click closes it.
#pragma once

#include "core/ui/qt_seams.h"
#include "core/ui/window_host.h"

#include <QWidget>

class QListWidget;

namespace qv::aircotec {

class Topnav_Converter_Window : public QWidget {
    Q_OBJECT
  public:
    enum class Kind { PWC, TNC };
    Topnav_Converter_Window(Kind kind, Window_Context& context, QWidget* parent = nullptr);
    void Form_Load();

  protected:
    void mouseDoubleClickEvent(QMouseEvent* event) override;

  private:
    Kind kind_;
    Window_Context& context_;
    QListWidget* List1_ = nullptr;
    List_Widget_Message_List list_;
};

} // namespace qv::aircotec
