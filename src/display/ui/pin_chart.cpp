#include "pin_chart.h"

#include "core/ui/qt_seams.h"
#include "display/pin_map.h"
#include "view_canvas.h"

#include <QBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QScrollArea>

#include <algorithm>

namespace qv {

namespace {

bool Print_Dialog(QPrinter& printer, QWidget* parent) {
    QPrintDialog dialog(&printer, parent);
    return dialog.exec() == QDialog::Accepted;
}

} // namespace

PinChart::PinChart(Window_Context& context, QWidget* parent)
    : View_Window(context, "PinChart", Pin_Map_Title, parent), printer_setup_(Print_Dialog) {
    setAutoFillBackground(true);

    // The map, a square of 0.95 of the screen's height, with the controls in
    // a strip of their own to its left: nothing covers a pin or the course
    // at the map's edge. The window stands at the top right of the screen.
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    row->setSizeConstraint(QLayout::SetFixedSize);
    auto* strip = new QVBoxLayout;
    strip->setContentsMargins(8, 8, 8, 8);
    print_ = Button(this, strip, "print", "Print");
    ingoal_ = new QLabel(In_Goal_Caption, this);
    ingoal_->setObjectName("ingoal");
    ingoal_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // Many pilots in goal make a long list: it scrolls within the strip.
    auto* list = new QScrollArea(this);
    list->setObjectName("ingoalScroll");
    list->setFrameShape(QFrame::NoFrame);
    list->setWidgetResizable(true);
    list->setWidget(ingoal_);
    list->setFixedWidth(std::max(print_->sizeHint().width(), 96));
    strip->addWidget(list, 1);
    row->addLayout(strip);
    const int side = Square_Side(0.95);
    Make_Picture(row, side)->Set_Back_Color(Button_Face_Colour);
    picture_->Clear_Primitives();
    row->activate();
    Place_At_Top_Right();
    connect(print_, &QPushButton::clicked, this, [this] { print_Click(); });

    Form_Load();
}

void PinChart::Form_Load() {
    Services& services = context_.services;
    const Pin_Map map = Draw_Pin_Map(context_.state, *services.lstTask);
    if (map.Task_File_Message) {
        services.prompter->Message_Box(*map.Task_File_Message, Buttons::OK, Pin_Map_Title);
        return;
    }
    Show_View(map.Scale, map.Sketch.Ops);
    ingoal_->setText(To_Q(map.In_Goal).replace("\r\n", "\n"));
}

void PinChart::print_Click() {
    if (context_.services.prompter->Message_Box(Print_Question, Buttons::Yes_No, Pin_Map_Title) !=
        Answer::Yes)
        return;
    QPrinter printer(QPrinter::HighResolution);
    if (!printer_setup_ || !printer_setup_(printer, this)) return;
    Print_Window(printer);
}

void PinChart::Print_Window(QPrinter& printer) {
    QPainter painter(&printer);
    const QRect page = painter.viewport();
    QSize size = this->size();
    size.scale(page.size(), Qt::KeepAspectRatio);
    painter.setViewport(page.x(), page.y(), size.width(), size.height());
    painter.setWindow(rect());
    render(&painter);
}

} // namespace qv
