// The converter window CSV2IGC ("CSV to IGC Conversion"): one instance holds
// the IGC writer and its sums; Convert_a_file (the "&CSV>IGC" entry) asks
// for a track file and writes the IGC file beside it, listing each B record
// in TList. The instrument windows load it hidden and call CSVtoTaskxxIGC
// after each download is filed; the results web site shows it, adds its
// lines to List() and calls CSVtoWEBTaskxxIGC per pilot track. A
// double-click closes it.
#pragma once

#include "core/ui/qt_seams.h"
#include "core/ui/window_host.h"
#include "formats/igc_writer.h"
#include "formats/kml_writer.h"

#include <QWidget>

class QListWidget;

namespace qv {

class CSV2IGC : public QWidget {
    Q_OBJECT
  public:
    CSV2IGC(Window_Context& context, Track_Colour_Picker& colours, QWidget* parent = nullptr);
    Q_INVOKABLE void Convert_a_file();
    IGC_Writer& Writer() { return writer_; }
    Message_List& List() { return list_; }
    // The program's one sequence of track colours.
    Track_Colour_Picker& Colours() { return colours_; }
    // The export fan-out of a downloaded track, for the loaded task.
    void CSVtoTaskxxIGC(const std::string& track_path);
    // The same files under a task's web folder.
    void CSVtoWEBTaskxxIGC(const std::string& track_path, const std::string& web_folder);

  protected:
    void mouseDoubleClickEvent(QMouseEvent* event) override;

  private:
    Window_Context& context_;
    QListWidget* TList_ = nullptr;
    List_Widget_Message_List list_;
    IGC_Writer writer_;
    Track_Colour_Picker& colours_;
};

} // namespace qv
