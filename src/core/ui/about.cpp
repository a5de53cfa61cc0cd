/*
 * Builds a fixed-size, application-modal dialog and connects its two buttons. The constructor
 * creates the widgets from top to bottom with two helpers, which also set the object names by
 * which a widget can be found. Set_Icon() fills the picture label made there. The context is held
 * by reference and read when the system information button is clicked, so it must outlive the
 * dialog.
 */
#include "about.h"

#include "core/startup.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace qv {

namespace {

QLabel* Make_Label(QWidget* parent, const char* name, const QString& text) {
    auto* label = new QLabel(text, parent);
    label->setObjectName(name);
    label->setWordWrap(true);
    return label;
}

QFrame* Make_Line(QWidget* parent, const char* name, QFrame::Shadow shadow) {
    auto* line = new QFrame(parent);
    line->setObjectName(name);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(shadow);
    return line;
}

} // namespace

About::About(Window_Context& context, QWidget* parent) : QDialog(parent), context_(context) {
    setObjectName("About");
    setWindowTitle(QString("About ") + Program_Title);
    // CustomizeWindowHint switches off the default title bar controls, so only the title and close
    // button asked for here remain.
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint | Qt::CustomizeWindowHint);
    setWindowModality(Qt::ApplicationModal);

    auto* layout = new QVBoxLayout(this);
    auto* top = new QHBoxLayout;
    picIcon_ = new QLabel(this);
    picIcon_->setObjectName("picIcon");
    picIcon_->setFixedSize(40, 40);
    top->addWidget(picIcon_, 0, Qt::AlignTop);
    auto* texts = new QVBoxLayout;
    texts->addWidget(Make_Label(this, "lblTitle", Program_Title));
    texts->addWidget(Make_Label(this, "lblVersion", QString::fromLatin1(Version_Text().c_str())));
    texts->addWidget(Make_Label(this, "lblDescription", Program_Description));
    top->addLayout(texts);
    layout->addLayout(top);
    layout->addWidget(Make_Line(this, "Line1", QFrame::Sunken));
    layout->addWidget(Make_Line(this, "Line2", QFrame::Plain));

    auto* bottom = new QHBoxLayout;
    bottom->addWidget(Make_Label(this, "lblDisclaimer", Program_Disclaimer), 1);
    auto* buttons = new QVBoxLayout;
    auto* cmdOK = new QPushButton("OK", this);
    cmdOK->setObjectName("cmdOK");
    cmdOK->setDefault(true);
    auto* cmdSysInfo = new QPushButton("&System Info...", this);
    cmdSysInfo->setObjectName("cmdSysInfo");
    // A push button in a dialog is auto-default and takes Enter while it has the focus; with that
    // off, Enter stays with OK.
    cmdSysInfo->setAutoDefault(false);
    buttons->addWidget(cmdOK);
    buttons->addWidget(cmdSysInfo);
    bottom->addLayout(buttons);
    layout->addLayout(bottom);
    // The dialog follows the layout's size hint: it fits its texts and cannot be resized by hand.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    // Esc goes to reject(), which closes the box as OK does.
    connect(cmdOK, &QPushButton::clicked, this, &QDialog::accept);
    connect(cmdSysInfo, &QPushButton::clicked, this, [this] { StartSysInfo(context_.services); });
}

void About::Set_Icon(const QIcon& icon) {
    setWindowIcon(icon);
    picIcon_->setPixmap(icon.pixmap(32, 32));
}

void About::mouseDoubleClickEvent(QMouseEvent*) {
    accept();
}

} // namespace qv
