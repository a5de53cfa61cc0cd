// The landing pin map PinChart: the course of the loaded task and a pin
// where each scored pilot landed, the pilots in goal listed in the label
// "In Goal ". It is drawn as the window opens (the main menu's "Pin&Map");
// "Print" prints the window after a question, through the print dialog; a
// double click closes it.
#pragma once

#include "view_window.h"

#include <functional>

class QLabel;
class QPrinter;
class QPushButton;

namespace qv {

class PinChart : public View_Window {
    Q_OBJECT
  public:
    explicit PinChart(Window_Context& context, QWidget* parent = nullptr);

    // Chooses and sets up the printer; false when the operator cancels.
    // The print dialog unless replaced (tests print to a PDF file).
    using Printer_Setup = std::function<bool(QPrinter& printer, QWidget* parent)>;
    void Set_Printer_Setup(Printer_Setup setup) { printer_setup_ = std::move(setup); }
    // The window (picture, button and label) on one page of the printer.
    void Print_Window(QPrinter& printer);

  private:
    QPushButton* print_ = nullptr;
    QLabel* ingoal_ = nullptr;
    Printer_Setup printer_setup_;

    void Form_Load();
    void print_Click();
};

} // namespace qv
