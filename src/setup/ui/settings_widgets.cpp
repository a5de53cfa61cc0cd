#include "settings_widgets.h"

#include "core/text.h"
#include "core/ui/qt_seams.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace qv {

Settings_Window::Settings_Window(Program_State& state, Services& services, const char* name,
                                 const std::string& caption, QWidget* parent)
    : QDialog(parent), state_(state), services_(services) {
    setObjectName(name);
    setWindowTitle(To_Q(caption));
    setModal(false);
    setAttribute(Qt::WA_DeleteOnClose);
}

void Settings_Window::mouseDoubleClickEvent(QMouseEvent* event) {
    event->accept();
    close();
}

QLineEdit* Settings_Window::Box(const char* name, const std::string& initial_text,
                                const std::string& tooltip) {
    auto* box = new QLineEdit(To_Q(initial_text), this);
    box->setObjectName(name);
    if (!tooltip.empty()) box->setToolTip(To_Q(tooltip));
    return box;
}

QCheckBox* Settings_Window::Tick(const char* name, const std::string& caption,
                                 const std::string& tooltip) {
    auto* box = new QCheckBox(To_Q(caption), this);
    box->setObjectName(name);
    if (!tooltip.empty()) box->setToolTip(To_Q(tooltip));
    return box;
}

QPushButton* Settings_Window::Button(const char* name, const std::string& caption,
                                     const std::string& tooltip) {
    auto* b = new QPushButton(To_Q(caption), this);
    b->setObjectName(name);
    b->setAutoDefault(false);
    if (!tooltip.empty()) b->setToolTip(To_Q(tooltip));
    return b;
}

QLabel* Settings_Window::Label(const std::string& caption, const char* name) {
    auto* l = new QLabel(To_Q(caption), this);
    if (name) l->setObjectName(name);
    return l;
}

QGroupBox* Settings_Window::Frame(const std::string& caption, const char* name,
                                  const std::string& tooltip) {
    auto* f = new QGroupBox(To_Q(caption), this);
    if (name) f->setObjectName(name);
    if (!tooltip.empty()) f->setToolTip(To_Q(tooltip));
    return f;
}

void Settings_Window::On_Typed(QLineEdit* box, std::function<void(const std::string&)> typed) {
    // textEdited comes from the operator only, never from setText.
    connect(box, &QLineEdit::textEdited, this, [typed](const QString& t) { typed(From_Q(t)); });
}

void Settings_Window::On_Done(QLineEdit* box, std::function<Box_Outcome(const std::string&)> done) {
    connect(box, &QLineEdit::editingFinished, this, [this, box, done] {
        if (!box->isModified()) return; // left without an edit since the last check
        box->setModified(false);
        Show_Outcome(box, done(Text(box)));
    });
}

void Settings_Window::On_Click(QCheckBox* box, std::function<void(bool)> clicked) {
    connect(box, &QCheckBox::clicked, this, [clicked](bool on) { clicked(on); });
}

void Settings_Window::Bind_Flag(QCheckBox* box, std::string& flag) {
    On_Click(box, [&flag](bool on) { flag = Flag_From_Tick(on); });
}

void Settings_Window::Bind_Real(QLineEdit* box, double& variable) {
    On_Typed(box, [&variable](const std::string& t) { Real_Typed(variable, t); });
}

void Settings_Window::Bind_Whole(QLineEdit* box, Integer& variable) {
    On_Typed(box, [&variable](const std::string& t) { Whole_Typed(variable, t); });
}

void Settings_Window::Show_Outcome(QLineEdit* box, const Box_Outcome& outcome) {
    if (outcome.Box_Text) Fill(box, *outcome.Box_Text);
    if (!outcome.Message.empty()) Say(outcome.Message);
}

void Settings_Window::Bind_Comp_ID_Box(QLineEdit* box, QPushButton* save_button) {
    box->setMaxLength(6);
    On_Typed(box, [this, save_button](const std::string& t) {
        Comp_ID_Typed(state_, t);
        if (save_button) save_button->setText(To_Q(Save_Caption_Long(state_)));
    });
}

void Settings_Window::Bind_Directory_Box(QLineEdit* box, std::string& directory) {
    On_Typed(box, [&directory](const std::string& t) { directory = Directory_From_Box(t); });
}

void Settings_Window::Bind_Comp_Directory_Box(QLineEdit* box) {
    On_Typed(box, [this](const std::string& t) { Comp_Directory_Typed(state_, t); });
}

void Settings_Window::Bind_Time_Zone_Box(QLineEdit* box) {
    box->setMaxLength(3);
    On_Typed(box, [this, box](const std::string& t) {
        if (const auto cut = Time_Zone_Typed(state_, t)) Fill(box, *cut);
    });
    On_Done(box, [this](const std::string& t) { return Time_Zone_Done(state_, t); });
}

std::string Settings_Window::Comp_ID_Text() const {
    return Trim_Right(state_.Comp_ID);
}

void Settings_Window::Fill(QLineEdit* box, const std::string& text) {
    box->setText(To_Q(text));
    box->setModified(false);
}

void Settings_Window::Fill(QCheckBox* box, bool ticked) {
    box->setChecked(ticked);
}

void Settings_Window::Say(const std::string& text) {
    if (services_.prompter) services_.prompter->Message_Box(text, Buttons::OK);
}

std::string Settings_Window::Text(const QLineEdit* box) {
    return From_Q(box->text());
}

// ---- the RACE block

Race_Block::Race_Block(Program_State& state, Services& services, const Captions& captions,
                       QWidget* parent)
    : QWidget(parent), state_(state), services_(services), captions_(captions) {
    use_race_ = new QCheckBox(To_Q(captions.Use_Race), this);
    use_race_->setObjectName("UseRace");
    use_race_->setToolTip(
        "Tick if you plan to send the distance scores from QV to RACE. Either by Bulk xml or "
        "direct database  interface.");
    frame_ = new QGroupBox(To_Q(captions.Frame), this);
    frame_->setToolTip(
        "If you use RACE then the code needs to know where it finds the RACE database");
    db_ = new QRadioButton("Direct link to RACE Database", frame_);
    db_->setObjectName("USERACEDB");
    db_->setToolTip("Access the database direct everytime when you accept a score a pilot. This "
                    "might not work in "
                    "a network when multiple PCs access the database creating locking problems. "
                    "Not the best way "
                    "of feeding RACE.");
    db_->setEnabled(false);
    xml_ = new QRadioButton("Use RACE XML Bulk file", frame_);
    xml_->setObjectName("USERACEXML");
    xml_->setToolTip("Collect scores in RACE XML file format. The recommended way");
    path_label_ = new QLabel(To_Q(captions.Path_Label), frame_);
    path_ = new QLineEdit(frame_);
    path_->setObjectName("RACEpath");
    path_->setToolTip(
        "The directory path where the RACE Database is located , like C:\\PROGRAM FILES\\RACE "
        "2003\\DATA\\ without any mdb file name! Recommend to use the competition directory, to "
        "keep "
        "all data together for backup purposes");
    auto* name_label = new QLabel(" RACE Database File Name", frame_);
    name_ = new QLineEdit(frame_);
    name_->setObjectName("RACEDBName");
    name_->setToolTip("Your RACE database, only the whatever.mdb file name, not the full path! ");

    auto* grid = new QGridLayout(frame_);
    grid->addWidget(db_, 0, 0);
    grid->addWidget(xml_, 0, 1);
    grid->addWidget(path_label_, 1, 0);
    grid->addWidget(path_, 1, 1);
    grid->addWidget(name_label, 2, 0);
    grid->addWidget(name_, 2, 1);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(use_race_);
    column->addWidget(frame_);

    connect(use_race_, &QCheckBox::clicked, this, [this](bool on) { Apply_Use_Race(on); });
    connect(db_, &QRadioButton::clicked, this, [this] {
        Race_Mode_Selected(state_, true);
        name_->setEnabled(true);
        name_->setText(To_Q(state_.Race_DB_Name));
    });
    connect(xml_, &QRadioButton::clicked, this, [this] {
        Race_Mode_Selected(state_, false);
        name_->setEnabled(true);
    });
    connect(path_, &QLineEdit::textEdited, this,
            [this](const QString& t) { state_.Race_Path = From_Q(t); });
    connect(name_, &QLineEdit::textEdited, this,
            [this](const QString& t) { state_.Race_DB_Name = From_Q(t); });
    Show_Frame(false);
}

void Race_Block::Show_Frame(bool on) {
    for (QWidget* w : {static_cast<QWidget*>(frame_), static_cast<QWidget*>(db_),
                       static_cast<QWidget*>(xml_), static_cast<QWidget*>(path_label_),
                       static_cast<QWidget*>(path_), static_cast<QWidget*>(name_)})
        w->setEnabled(on);
    frame_->setVisible(on);
}

void Race_Block::Fill_From_State() {
    const bool on = state_.Use_Race == "Y";
    use_race_->setChecked(on);
    Show_Frame(on);
    if (!on) return;
    path_->setText(To_Q(state_.Race_Path));
    name_->setText(To_Q(state_.Race_DB_Name));
    // The stored mode is shown as it is: opening does not choose for the
    // operator.
    (state_.Use_Race_XML_Or_DB == "D" ? db_ : xml_)->setChecked(true);
}

void Race_Block::Apply_Use_Race(bool ticked) {
    Use_Race_Clicked(state_, services_, ticked);
    Show_Frame(ticked);
    if (!ticked) return;
    path_->setText(To_Q(state_.Race_Path));
    name_->setText(To_Q(state_.Race_DB_Name));
    xml_->setChecked(true);
    name_->setEnabled(captions_.Name_Box_Enabled_By_Tick);
}

} // namespace qv
