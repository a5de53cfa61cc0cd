#include "aircotec_windows.h"

#include "aircotec_converters.h"

namespace qv {

void Register_Aircotec_Windows(Qt_Window_Host& host) {
    using aircotec::Topnav_Converter_Window;
    for (const auto kind : {Topnav_Converter_Window::Kind::PWC, Topnav_Converter_Window::Kind::TNC})
        host.Register_Window(kind == Topnav_Converter_Window::Kind::PWC ? "Aircotec_pwc2csv"
                                                                        : "Aircotec_tnc2csv",
                             [kind](Window_Context& c, int) -> QWidget* {
                                 // The window does its work as it loads, before it is shown.
                                 auto* window = new Topnav_Converter_Window(kind, c);
                                 window->Form_Load();
                                 return window;
                             });
}

} // namespace qv
