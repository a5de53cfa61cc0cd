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

// What every instrument window runs once a download is filed under its
// pilot: the export fan-out through the program's one CSV2IGC, which is
// loaded hidden when it is not open (it keeps the IGC writer's sums and the
// track colours between pilots).
void Download_Fan_Out(Window_Context& context, const std::string& track_path);

// The program's Download_Exports: Download_Fan_Out on the window host's
// context. Call it on the GUI thread.
class CSV2IGC_Exports : public Download_Exports {
  public:
    explicit CSV2IGC_Exports(Window_Context& context) : context_(context) {}
    void After_Download(const std::string& track_path) override {
        Download_Fan_Out(context_, track_path);
    }

  private:
    Window_Context& context_;
};

} // namespace qv
