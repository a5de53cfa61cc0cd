/*
 * Converts one track file per window: Form_Load hands the shared state, the services and the
 * message list to the converter that kind_ selects, and the caption it returns becomes the window
 * title. The constructor just builds the form, so Form_Load has to be called once afterwards.
 */
#include "aircotec_converters.h"

#include "instruments/aircotec/topnav_converters.h"

#include <QListWidget>
#include <QVBoxLayout>

namespace qv::aircotec {

Topnav_Converter_Window::Topnav_Converter_Window(Kind kind, Window_Context& context,
                                                 QWidget* parent)
    : QWidget(parent), kind_(kind), context_(context) {
    const bool pwc = kind == Kind::PWC;
    setObjectName(pwc ? "Aircotec_pwc2csv" : "Aircotec_tnc2csv");
    setWindowTitle(pwc ? "AIRCOTEC PWC Format to csv" : "AIRCOTEC TNC Format to csv");
    auto* layout = new QVBoxLayout(this);
    List1_ = new QListWidget(this);
    List1_->setObjectName("List1");
    layout->addWidget(List1_);
    // Bound here because Form_Load passes list_ to the converter.
    list_.Bind(List1_);
    resize(600, 300);
}

void Topnav_Converter_Window::Form_Load() {
    const std::string caption = kind_ == Kind::PWC
                                    ? Convert_Pwc_File(context_.state, context_.services, list_)
                                    : Convert_Tnc_File(context_.state, context_.services, list_);
    // An empty caption keeps the title the constructor set.
    if (!caption.empty()) setWindowTitle(Message_To_Q(caption));
}

void Topnav_Converter_Window::mouseDoubleClickEvent(QMouseEvent*) {
    close();
}

} // namespace qv::aircotec
