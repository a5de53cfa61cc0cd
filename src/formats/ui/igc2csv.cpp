/*
 * Shows a grey window with one list and, when Form_Load is called, runs the IGC conversion with
 * its messages going to that list. The constructor converts nothing, so Form_Load must follow it.
 */
#include "igc2csv.h"

#include "formats/igc_converters.h"

#include <QListWidget>
#include <QVBoxLayout>

namespace qv {

IGC2CSV::IGC2CSV(Window_Context& context, QWidget* parent) : QWidget(parent), context_(context) {
    setObjectName("IGC2CSV");
    setWindowTitle("IGC to CSV conversion");
    Set_Back_Colour(this, 0x808080);
    auto* layout = new QVBoxLayout(this);
    Tlist_ = new QListWidget(this);
    Tlist_->setObjectName("Tlist");
    layout->addWidget(Tlist_);
    list_.Bind(Tlist_);
    resize(600, 300);
}

void IGC2CSV::Form_Load() {
    // The call returns once the conversion has ended; an empty result keeps the constructor's
    // title.
    const std::string caption = Convert_IGC_File(context_.state, context_.services, list_);
    if (!caption.empty()) setWindowTitle(Message_To_Q(caption));
}

void IGC2CSV::mouseDoubleClickEvent(QMouseEvent*) {
    close();
}

} // namespace qv
