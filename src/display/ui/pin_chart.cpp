#include "pin_chart.h"

#include "core/ui/qt_seams.h"
#include "display/pin_map.h"
#include "view_canvas.h"

#include <QGuiApplication>
#include <QLabel>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QScreen>

#include <algorithm>

namespace qv {

namespace {

bool Print_Dialog(QPrinter& printer, QWidget* parent) {
    QPrintDialog dialog(&printer, parent);
    return dialog.exec() == QDialog::Accepted;
}

} // namespace

PinChart::PinChart(Window_Context& context, QWidget* parent)
    : QWidget(parent), context_(context), printer_setup_(Print_Dialog) {
    setObjectName("PinChart");
    setWindowTitle(Pin_Map_Title);
    setAutoFillBackground(true);

    // A square of 0.95 of the screen's height at the top right of the screen.
    const int side = Square_Side(0.95);
    picture_ = new Canvas(QSize(side, side), this);
    picture_->setObjectName("picture");
    picture_->setGeometry(0, 0, side, side);
    picture_->Set_Back_Color(Button_Face_Colour);
    picture_->Clear_Primitives();
    print_ = new QPushButton("Print", this);
    print_->setObjectName("print");
    print_->move(8, 8);
    print_->adjustSize();
    ingoal_ = new QLabel(In_Goal_Caption, this);
    ingoal_->setObjectName("ingoal");
    ingoal_->setAttribute(Qt::WA_TranslucentBackground);
    ingoal_->setStyleSheet("color: black; background: transparent;");
    ingoal_->move(8, 16 + print_->height());
    ingoal_->adjustSize();
    setFixedSize(side, side);
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect area = screen->geometry();
        move(area.x() + area.width() - side, area.y());
    }
    connect(print_, &QPushButton::clicked, this, [this] { print_Click(); });
    connect(picture_, &Canvas::Double_Clicked, this, [this] { close(); });

    Form_Load();
}

void PinChart::Form_Load() {
    Services& services = context_.services;
    const Pin_Map map = Draw_Pin_Map(context_.state, *services.lstTask);
    if (map.Task_File_Message) {
        services.prompter->Message_Box(*map.Task_File_Message, Buttons::OK, Pin_Map_Title);
        return;
    }
    scale_ = map.Scale;
    Scale_Canvas(*picture_, scale_);
    Draw_View(*picture_, map.Sketch.Ops);
    ingoal_->setText(To_Q(map.In_Goal).replace("\r\n", "\n"));
    ingoal_->adjustSize();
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

void PinChart::mouseDoubleClickEvent(QMouseEvent*) {
    close();
}

} // namespace qv
