/*
 * Builds setters that a job may call from its own thread: each holds a QPointer and tests it
 * inside Gui_Call, on the GUI thread, where a widget's deletion cannot come between test and use.
 */
#include "job_text.h"

#include "core/ui/qt_seams.h"
#include "instruments/serial/serial_job.h"

#include <QLabel>
#include <QPointer>

namespace qv {

std::function<void(const std::string&)> Job_Label_Text(QLabel* label) {
    return [label = QPointer<QLabel>(label)](const std::string& text) {
        Gui_Call([&] {
            if (label) label->setText(To_Q(text));
        });
    };
}

std::function<void(const std::string&)> Job_Window_Caption(QWidget* window) {
    return [window = QPointer<QWidget>(window)](const std::string& text) {
        Gui_Call([&] {
            if (window) window->setWindowTitle(To_Q(text));
        });
    };
}

} // namespace qv
