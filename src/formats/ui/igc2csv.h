// The converter window IGC2CSV ("IGC to CSV conversion"): on loading it asks
// for an IGC file, writes the track file beside it, lists the number of
// fixes in Tlist and hands the track to the pilot-file store. Showing it
// again while it is open converts nothing; a double-click closes it.
#pragma once

#include "core/ui/qt_seams.h"
#include "core/ui/window_host.h"

#include <QWidget>

class QListWidget;

namespace qv {

class IGC2CSV : public QWidget {
    Q_OBJECT
  public:
    explicit IGC2CSV(Window_Context& context, QWidget* parent = nullptr);
    void Form_Load();

  protected:
    void mouseDoubleClickEvent(QMouseEvent* event) override;

  private:
    Window_Context& context_;
    QListWidget* Tlist_ = nullptr;
    List_Widget_Message_List list_;
};

} // namespace qv
