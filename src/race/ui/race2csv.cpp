/*
 * Builds a window that is little more than a list: Form_Load runs the whole transfer from RACE at
 * once, with its messages going to the list bound in the constructor, and puts the outcome's
 * caption in the title.
 */
#include "race2csv.h"

#include "race/race_turnpoints.h"

#include <QListWidget>
#include <QVBoxLayout>

namespace qv {

RACE2CSV::RACE2CSV(Window_Context& context, Race_Database& database, QWidget* parent)
    : QWidget(parent), context_(context), database_(database) {
    setObjectName("RACE2CSV");
    setWindowTitle("Turnpoints from RACE to UPLOAD.csv");
    auto* layout = new QVBoxLayout(this);
    tplist_ = new QListWidget(this);
    tplist_->setObjectName("tplist");
    layout->addWidget(tplist_);
    list_.Bind(tplist_);
    resize(700, 400);
}

void RACE2CSV::Form_Load() {
    const auto outcome =
        Copy_Turnpoints_From_Race(context_.state, context_.services, database_, list_);
    setWindowTitle(Message_To_Q(outcome.Caption));
}

void RACE2CSV::mouseDoubleClickEvent(QMouseEvent*) {
    close();
}

} // namespace qv
