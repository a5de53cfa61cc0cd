/*
 * Draws the program's pictures in code and builds the start window, which can be left in two ways.
 * The button goes through Here_Click, which notes in main_shown_ that the main window is up; a key
 * with text or a left click on the frame goes straight to close(). Both meet in closeEvent, where
 * main_shown_ decides whether Program_Ends is sent.
 */
#include "splash.h"

#include "core/startup.h"

#include <QCloseEvent>
#include <QFrame>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

namespace qv {

namespace {

// Draws on a square of size pixels, with every point a fraction of size, so that the same shape
// serves the small icons and the splash picture.
QPixmap Draw_Glider(int size, QColor wing) {
    QPixmap pm(size, size);
    // A new pixmap's content is undefined until it is filled.
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath delta;
    delta.moveTo(size * 0.5, size * 0.2);
    delta.lineTo(size * 0.95, size * 0.7);
    delta.lineTo(size * 0.5, size * 0.6);
    delta.lineTo(size * 0.05, size * 0.7);
    delta.closeSubpath();
    // The outline grows with the picture but is at least one pixel: 64 / 24 gives 2, while 16 / 24
    // gives 0 and is raised to 1.
    p.setPen(QPen(Qt::black, qMax(1, size / 24)));
    p.setBrush(wing);
    p.drawPath(delta);
    p.drawLine(QPointF(size * 0.5, size * 0.6), QPointF(size * 0.5, size * 0.85));
    return pm;
}

QPixmap Draw_Paraglider(int size) {
    QPixmap pm(size, size);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(Qt::darkBlue, qMax(1, size / 24)));
    p.setBrush(QColor(255, 160, 0));
    // Qt counts angles in sixteenths of a degree from three o'clock, counter-clockwise, so 180 *
    // 16 is the upper half of the ellipse. Its flat edge lies at 0.15 + 0.4 / 2 = 0.35 of the
    // height, where the two lines below begin.
    p.drawChord(QRectF(size * 0.1, size * 0.15, size * 0.8, size * 0.4), 0, 180 * 16);
    p.drawLine(QPointF(size * 0.12, size * 0.35), QPointF(size * 0.5, size * 0.85));
    p.drawLine(QPointF(size * 0.88, size * 0.35), QPointF(size * 0.5, size * 0.85));
    return pm;
}

// The parent owns the label; it is given back so that the caller can change it further, as the
// product name's larger font does.
QLabel* Add_Label(QWidget* parent, QLayout* layout, const char* name, const QString& text) {
    auto* label = new QLabel(text, parent);
    label->setObjectName(name);
    label->setWordWrap(true);
    layout->addWidget(label);
    return label;
}

} // namespace

QIcon Program_Icon() {
    QIcon icon;
    // Several sizes let Qt take a near one instead of scaling a single picture.
    for (int size : {16, 32, 64})
        icon.addPixmap(Draw_Glider(size, QColor(220, 40, 40)));
    return icon;
}

Splash::Splash(std::function<void()> show_main, QWidget* parent)
    // No control box and no task bar entry: no title bar a window manager
    // could put a close button on; the frame box below is its fixed border.
    : QWidget(parent, Qt::Tool | Qt::FramelessWindowHint), show_main_(std::move(show_main)) {
    setObjectName("Splash");
    setWindowTitle(Program_Title);
    setWindowIcon(Program_Icon());
    auto* layout = new QVBoxLayout(this);

    frame_ = new QFrame(this);
    frame_->setObjectName("Frame1");
    frame_->setFrameShape(QFrame::Box);
    frame_->setToolTip("Use F1 key for Help. Or click here with Mouse Button 1 to exit");
    auto* inner = new QVBoxLayout(frame_);
    auto* pictures = new QHBoxLayout;
    auto* picture1 = new QLabel(frame_);
    picture1->setObjectName("imgLogo1");
    picture1->setPixmap(Draw_Glider(64, QColor(220, 40, 40)));
    auto* picture2 = new QLabel(frame_);
    picture2->setObjectName("imgLogo2");
    picture2->setPixmap(Draw_Paraglider(64));
    pictures->addWidget(picture1);
    pictures->addStretch();
    pictures->addWidget(picture2);
    inner->addLayout(pictures);
    QFont big = font();
    big.setPointSize(big.pointSize() * 2);
    Add_Label(frame_, inner, "lblProductName", Program_Title)->setFont(big);
    Add_Label(frame_, inner, "lblSubtitle",
              "Track verification for hang gliding and paragliding competitions");
    Add_Label(frame_, inner, "lblVersion", QString::fromLatin1(Version_Text().c_str()));
    Add_Label(frame_, inner, "lblHelp", "Use F1 key for Help");
    Add_Label(frame_, inner, "lblYear", "2005-2");
    Add_Label(frame_, inner, "lblShareware",
              "Free shareware for the Hang Gliding and Paragliding Community");
    Here_ = new QPushButton("Never tested enough - Use at own risk, Click here", frame_);
    Here_->setObjectName("Here");
    Here_->setToolTip("Click here with Mouse Button 1 to start the program");
    inner->addWidget(Here_);
    layout->addWidget(frame_);

    Add_Label(this, layout, "lblHint1",
              "Use the Menu option WIZARD or  SETUP/COMP/CREATE to define a new competition");
    Add_Label(this, layout, "lblHint2",
              "Use the  Menu Option GARMIN to obtain waypoints from a Garmin GPS to be used as "
              "turnpoints");
    Add_Label(this, layout, "lblHint3",
              "Use the Menu Option CONVERT for IGC, OZI, Gardown Files ...");
    // Holds the window at the size its content asks for, so the user cannot resize it.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    connect(Here_, &QPushButton::clicked, this, [this] { Here_Click(); });
    // Every key reaches the splash first, whichever control has the focus.
    frame_->installEventFilter(this);
    // Must come after the last child is made, since findChildren sees only those that exist now.
    // It finds frame_ as well, but Qt keeps a filter once per object, so no event is handled
    // twice.
    for (QWidget* child : findChildren<QWidget*>())
        child->installEventFilter(this);

    // The size has to be settled before rect() is used for centring. On a free area of 1920 by
    // 1080 at 0,0 a window of 400 by 300 goes to 959 - 199 = 760 and 539 - 149 = 390.
    adjustSize();
    if (QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
}

bool Splash::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        // Keys without text, such as the arrows, go on to the control. Space and Enter do have
        // text, so they close the splash even when the button has the focus, and never press it.
        if (!key->text().isEmpty()) {
            close();
            return true;
        }
    }
    // A press on a label is passed up by Qt to the frame and so counts as well; the button keeps
    // its own presses, which therefore do not end up here.
    if (watched == frame_ && event->type() == QEvent::MouseButtonPress &&
        static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        close();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

// The filter sits on the children only; this takes the keys that reach the splash itself.
void Splash::keyPressEvent(QKeyEvent* event) {
    if (!event->text().isEmpty()) {
        close();
        return;
    }
    QWidget::keyPressEvent(event);
}

void Splash::Here_Click() {
    // Set before close(), because closeEvent reads it and would otherwise announce the program's
    // end with the main window open.
    main_shown_ = true;
    if (show_main_) show_main_();
    close();
}

void Splash::closeEvent(QCloseEvent* event) {
    event->accept();
    if (!main_shown_) emit Program_Ends();
}

} // namespace qv
