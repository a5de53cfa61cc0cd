// The converter window CSV2IGC ("CSV to IGC Conversion"): one instance holds
// the IGC writer and its sums; Convert_a_file (the "&CSV>IGC" entry) asks
// for a track file and writes the IGC file beside it, listing each B record
// in TList. A double-click closes it.
#pragma once

#include "core/ui/qt_seams.h"
#include "core/ui/window_host.h"
#include "formats/igc_writer.h"

#include <QWidget>

class QListWidget;

namespace qv {

class CSV2IGC : public QWidget {
    Q_OBJECT
  public:
    explicit CSV2IGC(Window_Context& context, QWidget* parent = nullptr);
    Q_INVOKABLE void Convert_a_file();
    IGC_Writer& Writer() { return writer_; }

  protected:
    void mouseDoubleClickEvent(QMouseEvent* event) override;

  private:
    Window_Context& context_;
    QListWidget* TList_ = nullptr;
    List_Widget_Message_List list_;
    IGC_Writer writer_;
};

} // namespace qv
