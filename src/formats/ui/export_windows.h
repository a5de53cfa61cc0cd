// The KML and GPX converter windows: IGC2KML ("IGC to Earth Google KML"),
// CSV2KML ("CSV to Earth Google KML"), IGC2GPX ("IGC > GPX") and CSV2GPX
// ("CSV > GPX"). Each does its whole work as it loads (the open dialog,
// the conversion beside the chosen file, its lines in TList); showing it
// again while it is open brings it to the front; a double-click closes it.
#pragma once

#include "core/ui/qt_seams.h"
#include "core/ui/window_host.h"
#include "formats/kml_writer.h"

#include <QWidget>

class QListWidget;

namespace qv {

// What the converter windows share: their list (TList unless named
// otherwise) and the double-click.
class Converter_Window : public QWidget {
    Q_OBJECT
  public:
    Converter_Window(Window_Context& context, const char* name, const char* caption,
                     QWidget* parent, const char* list_name = "TList");
    virtual void Form_Load() = 0;

  protected:
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void Set_Caption(const std::string& caption);
    Window_Context& context_;
    QListWidget* TList_ = nullptr;
    List_Widget_Message_List list_;
};

class IGC2KML : public Converter_Window {
    Q_OBJECT
  public:
    IGC2KML(Window_Context& context, Track_Colour_Picker& colours, QWidget* parent = nullptr);
    void Form_Load() override;

  private:
    Track_Colour_Picker& colours_;
};

class CSV2KML : public Converter_Window {
    Q_OBJECT
  public:
    CSV2KML(Window_Context& context, Track_Colour_Picker& colours, QWidget* parent = nullptr);
    void Form_Load() override;

  private:
    Track_Colour_Picker& colours_;
};

class IGC2GPX : public Converter_Window {
    Q_OBJECT
  public:
    explicit IGC2GPX(Window_Context& context, QWidget* parent = nullptr);
    void Form_Load() override;
};

class CSV2GPX : public Converter_Window {
    Q_OBJECT
  public:
    explicit CSV2GPX(Window_Context& context, QWidget* parent = nullptr);
    void Form_Load() override;
};

} // namespace qv
