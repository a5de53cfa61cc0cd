// Texts a transfer's job shows on its window while it runs on its own
// thread: each call is carried to the GUI thread, and does nothing once the
// window or the label is gone.
#pragma once

#include <functional>
#include <string>

class QLabel;
class QWidget;

namespace qv {

std::function<void(const std::string&)> Job_Label_Text(QLabel* label);
std::function<void(const std::string&)> Job_Window_Caption(QWidget* window);

} // namespace qv
