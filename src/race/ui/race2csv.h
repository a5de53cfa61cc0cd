// The window RACE2CSV ("Turnpoints from RACE to UPLOAD.csv"): as it loads it
// asks, then replaces the competition's turnpoint file with RACE's
// turnpoints, listing each in tplist. A double-click closes it.
#pragma once

#include "core/race_database.h"
#include "core/ui/qt_seams.h"
#include "core/ui/window_host.h"

#include <QWidget>

class QListWidget;

namespace qv {

class RACE2CSV : public QWidget {
    Q_OBJECT
  public:
    RACE2CSV(Window_Context& context, Race_Database& database, QWidget* parent = nullptr);
    void Form_Load();

  protected:
    void mouseDoubleClickEvent(QMouseEvent* event) override;

  private:
    Window_Context& context_;
    Race_Database& database_;
    QListWidget* tplist_ = nullptr;
    List_Widget_Message_List list_;
};

} // namespace qv
