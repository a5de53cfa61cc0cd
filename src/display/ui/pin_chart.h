// The landing pin map PinChart: the course of the loaded task and a pin
// where each scored pilot landed, the pilots in goal listed in the label
// "In Goal ". It is drawn as the window opens (the main menu's "Pin&Map");
// "Print" prints the window after a question, through the print dialog; a
// double click closes it.
#pragma once

#include "core/ui/canvas.h"
#include "core/ui/window_host.h"
#include "display/view_picture.h"

#include <QWidget>

#include <functional>

class QLabel;
class QPrinter;
class QPushButton;

namespace qv {

class PinChart : public QWidget {
    Q_OBJECT
  public:
    explicit PinChart(Window_Context& context, QWidget* parent = nullptr);

    Canvas& Picture() { return *picture_; }
    View_Scale Scale() const { return scale_; }

    // Chooses and sets up the printer; false when the operator cancels.
    // The print dialog unless replaced (tests print to a PDF file).
    using Printer_Setup = std::function<bool(QPrinter& printer, QWidget* parent)>;
    void Set_Printer_Setup(Printer_Setup setup) { printer_setup_ = std::move(setup); }
    // The window (picture, button and label) on one page of the printer.
    void Print_Window(QPrinter& printer);

  protected:
    void mouseDoubleClickEvent(QMouseEvent* event) override;

  private:
    Window_Context& context_;
    Canvas* picture_ = nullptr;
    View_Scale scale_;
    QPushButton* print_ = nullptr;
    QLabel* ingoal_ = nullptr;
    Printer_Setup printer_setup_;

    void Form_Load();
    void print_Click();
};

} // namespace qv
