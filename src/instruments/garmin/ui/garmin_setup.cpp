/*
 * Shows the receiver count, the ports, the buffer size and the switch-off choice in controls whose
 * change handlers write straight into the program state. Form_Load reads the settings and fills
 * the controls, which runs those same handlers, so it works from copies of the count and the ports
 * it read. The save button writes the state and not the boxes, so text that a handler turned down
 * is not saved. Handlers that correct a box do so with setText and leave the rest to the nested
 * change signal.
 */
#include "garmin_setup.h"

#include "core/numbers.h"
#include "core/settings.h"
#include "core/ui/qt_seams.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <limits>

namespace qv::garmin {

namespace {

// 15 twips make a pixel, rounded down: 250 gives 16.
constexpr int Px(int twips) {
    return twips / 15;
}

// Port numbers of up to three digits (COM10 and above are common with USB
// adapters).
constexpr int Port_Digits = 3;

} // namespace

GarminSetup::GarminSetup(Window_Context& context, QWidget* parent)
    : QWidget(parent), context_(context) {
    setObjectName("GarminSetup");
    setWindowTitle("GARMIN Setup");
    auto* layout = new QVBoxLayout(this);
    auto* Frame3 = new QGroupBox("Garmin Comports", this);
    Frame3->setObjectName("Frame3");
    // The boxes are placed by hand, so the layout cannot work out the room they need: 700 + 260 *
    // 9 + 200 = 3240 twips, or 216 pixels.
    Frame3->setMinimumSize(Px(700 + 260 * 9 + 200), Px(800));
    comcnt_ = new QLineEdit("0", Frame3);
    comcnt_->setObjectName("comcnt");
    comcnt_->setGeometry(Px(200), Px(250), Px(250), Px(300));
    for (int i = 0; i < 9; ++i) {
        auto* box = new QLineEdit("1", Frame3);
        box->setObjectName(QString("comport(%1)").arg(i));
        // 700 + 260 i twips from the frame's left, as wide as the count box.
        box->setGeometry(Px(700 + 260 * i), Px(250), Px(250), Px(300));
        comport_[static_cast<size_t>(i)] = box;
    }
    layout->addWidget(Frame3);
    auto* BufferSize = new QGroupBox("BufferSize", this);
    BufferSize->setObjectName("BufferSize");
    auto* buffer_layout = new QVBoxLayout(BufferSize);
    Buftext_ = new QLineEdit(BufferSize);
    Buftext_->setObjectName("Buftext");
    buffer_layout->addWidget(Buftext_);
    layout->addWidget(BufferSize);
    swogps_ = new QCheckBox("Switch off GPS after Download", this);
    swogps_->setObjectName("swogps");
    layout->addWidget(swogps_);
    saveGarminIOSettings_ = new QPushButton("Save GARMIN Serial Port Settings", this);
    saveGarminIOSettings_->setObjectName("saveGarminIOSettings");
    layout->addWidget(saveGarminIOSettings_);

    // Connected after the boxes have got their first texts, so building the window writes nothing
    // into the program state.
    connect(comcnt_, &QLineEdit::textChanged, this, [this] { comcnt_Change(); });
    for (int i = 0; i < 9; ++i)
        connect(comport_[static_cast<size_t>(i)], &QLineEdit::textChanged, this,
                [this, i] { comport_Change(i); });
    connect(Buftext_, &QLineEdit::textChanged, this, [this] { Buftext_Change(); });
    connect(swogps_, &QCheckBox::toggled, this,
            [this](bool on) { context_.state.Switch_Off_GPS_After_Download = on ? "Y" : "N"; });
    connect(saveGarminIOSettings_, &QPushButton::clicked, this,
            [this] { saveGarminIOSettings_Click(); });
}

void GarminSetup::Form_Load() {
    Program_State& s = context_.state;
    s.Garmin_Buffer_Size = 1024;
    // A missing key keeps the value held; the read clamps the count to 0..9.
    Read_Garmin_Settings(s, context_.services, s.Program_Ini_File);
    // Set before the boxes change: their handlers write into the program.
    const Integer ports = s.Garmin_Ports_Used;
    const auto comports = s.Garmin_Comports;
    Buftext_->setText(To_Q(Format_Long(s.Garmin_Buffer_Size)));
    const bool off = s.Switch_Off_GPS_After_Download != "N";
    swogps_->setChecked(off);
    // toggled is emitted only when the tick changes, so the state is written here as well;
    // anything but "N" ends as "Y".
    s.Switch_Off_GPS_After_Download = off ? "Y" : "N";
    for (int i = 0; i < 9; ++i) {
        comport_[static_cast<size_t>(i)]->hide();
        Enable_Entry(i, false);
    }
    comcnt_->setText(To_Q(Format_Long(ports)));
    // setText with the text already shown sends no signal, for example "0" over "0", so the
    // handler is called directly.
    comcnt_Change();
    for (int i = 0; i < ports; ++i) {
        QLineEdit* box = comport_[static_cast<size_t>(i)];
        box->show();
        Enable_Entry(i, true);
        box->setText(To_Q(Format_Long(comports[static_cast<size_t>(i)])));
        comport_Change(i);
    }
}

void GarminSetup::Enable_Entry(int index, bool on) {
    if (context_.services.main_window)
        context_.services.main_window->Enable_Menu("mnuGarmin08", on, index);
}

void GarminSetup::comcnt_Change() {
    Program_State& s = context_.state;
    s.Garmin_Ports_Used = 0;
    const QString text = comcnt_->text();
    // An empty box becomes "0" and "12" becomes "1"; setText runs this handler again, and the
    // nested run does the rest.
    if (text.isEmpty()) return comcnt_->setText("0");
    if (text.size() > 1) return comcnt_->setText(text.left(1));
    // isDigit also accepts digits of other scripts, whose codes minus '0' would lie far beyond the
    // nine boxes.
    if (text[0].isDigit() && text[0].unicode() < 128)
        s.Garmin_Ports_Used = static_cast<Integer>(text[0].unicode() - '0');
    for (int i = 0; i < 9; ++i) {
        const bool used = i < s.Garmin_Ports_Used;
        comport_[static_cast<size_t>(i)]->setVisible(used);
        Enable_Entry(i, used);
        // A port box that comes into use holds what it shows: the save
        // writes the port the operator sees.
        if (used) comport_Change(i);
    }
}

void GarminSetup::comport_Change(int index) {
    Integer& port = context_.state.Garmin_Comports[static_cast<size_t>(index)];
    // The port stays 0 unless the whole text is one to three digits: "12a" is cut to "12", "1234"
    // to "123", and "abc" becomes "0", with the nested call storing the result.
    port = 0;
    QLineEdit* box = comport_[static_cast<size_t>(index)];
    const QString text = box->text();
    int digits = 0;
    while (digits < text.size() && digits < Port_Digits && text[digits].isDigit() &&
           text[digits].unicode() < 128)
        ++digits;
    if (digits == 0) {
        if (text != "0") box->setText("0");
        return;
    }
    if (digits < text.size()) return box->setText(text.left(digits));
    port = static_cast<Integer>(text.toInt());
    if (index < context_.state.Garmin_Ports_Used) Enable_Entry(index, true);
}

void GarminSetup::Buftext_Change() {
    // Text that is no number or does not fit 16 bits leaves the value.
    const auto n = Strict_Number(From_Q(Buftext_->text()));
    if (!n) return;
    const double v = Round_Half_Even(*n);
    // Checked after rounding: 32767.4 is stored as 32767, while 32767.5 rounds to 32768 and is
    // ignored.
    if (v < std::numeric_limits<Integer>::min() || v > std::numeric_limits<Integer>::max()) return;
    context_.state.Garmin_Buffer_Size = static_cast<Integer>(v);
}

void GarminSetup::saveGarminIOSettings_Click() {
    Program_State& s = context_.state;
    // A failure on one file does not stop the other; each failure gets its own box.
    for (const std::string& path : {s.Program_Ini_File, Comp_Settings_Copy_Path(s)})
        if (!Write_Garmin_Settings(s, context_.services, path) && context_.services.prompter)
            context_.services.prompter->Message_Box(" Could not write " + path);
}

void GarminSetup::mouseDoubleClickEvent(QMouseEvent*) {
    close();
}

} // namespace qv::garmin
