/*
 * Holds what the settings windows share: factories for named widgets, bindings that carry edits
 * into the program state, and Race_Block, the group of RACE controls. Data runs two ways. The
 * operator's edits arrive through textEdited, editingFinished and clicked and change the state at
 * once; the Fill functions carry values back to the screen without sending textEdited or clicked,
 * so filling a window never counts as an edit. Widgets are found again by object name, which makes
 * the names part of the contract between the functions that create and those that fill. The state
 * is held by reference and must outlive the windows.
 */
#include "settings_widgets.h"

#include "core/numbers.h"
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

// The window does not block the others and is deleted when it closes, so it must be created with
// new.
Settings_Window::Settings_Window(Program_State& state, Services& services, const char* name,
                                 const std::string& caption, QWidget* parent)
    : QDialog(parent), state_(state), services_(services) {
    setObjectName(name);
    setWindowTitle(Message_To_Q(caption));
    setModal(false);
    setAttribute(Qt::WA_DeleteOnClose);
}

void Settings_Window::mouseDoubleClickEvent(QMouseEvent* event) {
    // Accepting keeps the double click from travelling on to a parent widget, even when this
    // window is set not to close on it.
    event->accept();
    if (closes_on_double_click_) close();
}

QLineEdit* Settings_Window::Box(const char* name, const std::string& initial_text,
                                const std::string& tooltip) {
    auto* box = new QLineEdit(To_Q(initial_text), this);
    box->setObjectName(name);
    if (!tooltip.empty()) box->setToolTip(To_Q(tooltip));
    return box;
}

// The box is created empty, marked and then filled, because Fill converts the text according to
// the box it is given; a path passed to the constructor would skip that conversion.
QLineEdit* Settings_Window::Path_Box(const char* name, const std::string& initial_path,
                                     const std::string& tooltip) {
    auto* box = Box(name, "", tooltip);
    Mark_Path_Box(box);
    Fill(box, initial_path);
    return box;
}

QCheckBox* Settings_Window::Tick(const char* name, const std::string& caption,
                                 const std::string& tooltip) {
    auto* box = new QCheckBox(Message_To_Q(caption), this);
    box->setObjectName(name);
    if (!tooltip.empty()) box->setToolTip(To_Q(tooltip));
    return box;
}

QPushButton* Settings_Window::Button(const char* name, const std::string& caption,
                                     const std::string& tooltip) {
    auto* b = new QPushButton(Message_To_Q(caption), this);
    b->setObjectName(name);
    // Buttons in a QDialog are auto-default, and Enter in a text box would press one of them; here
    // that would save in the middle of an edit.
    b->setAutoDefault(false);
    if (!tooltip.empty()) b->setToolTip(To_Q(tooltip));
    return b;
}

QLabel* Settings_Window::Label(const std::string& caption, const char* name) {
    auto* l = new QLabel(Message_To_Q(caption), this);
    if (name) l->setObjectName(name);
    return l;
}

QGroupBox* Settings_Window::Frame(const std::string& caption, const char* name,
                                  const std::string& tooltip) {
    auto* f = new QGroupBox(Message_To_Q(caption), this);
    if (name) f->setObjectName(name);
    if (!tooltip.empty()) f->setToolTip(To_Q(tooltip));
    return f;
}

// Returns true when the text was cut. Path boxes are exempt and keep such letters. As an example,
// "Łódź" becomes "ód": Ł (0x141) and ź (0x17A) go, while ó (0xF3) stays.
bool Settings_Window::Refuse_Outside_Latin1(QLineEdit* box) {
    if (Is_Path_Box(box) || Letters_Outside_Latin1(box->text()).isEmpty()) return false;
    // The settings files keep Latin-1 text: a letter they cannot hold would
    // be written as "?". Said once the box is left, and taken out of it.
    Say(Outside_Latin1_Message(box->text()));
    QString kept;
    for (const QChar c : box->text())
        if (c.unicode() < 0x100) kept += c;
    // setText clears the edit mark, which the box's own check on leaving
    // (On_Done) still needs to see.
    const bool modified = box->isModified();
    box->setText(kept);
    box->setModified(modified);
    return true;
}

// Passes each accepted edit to typed. While the text holds a refused letter, the bound variable
// keeps its last accepted value: after "Cup" and then "Cupł" it still has "Cup". On leaving, the
// box is cut and typed runs once more with what is left, so box and variable agree again.
void Settings_Window::On_Typed(QLineEdit* box, std::function<void(const std::string&)> typed) {
    // textEdited comes from the operator only, never from setText. A text
    // with letters the file cannot hold is not taken while it is typed.
    connect(box, &QLineEdit::textEdited, this, [box, typed](const QString& t) {
        if (!Is_Path_Box(box) && !Letters_Outside_Latin1(t).isEmpty()) return;
        typed(Box_From_Q(box, t));
    });
    connect(box, &QLineEdit::editingFinished, this, [this, box, typed] {
        if (Refuse_Outside_Latin1(box)) typed(Text(box));
    });
}

// Runs a check when the box is left or Enter is pressed, provided the operator has edited it since
// the last check. Where On_Typed is bound to the same box first, its handler for leaving also runs
// first, as Qt calls slots in the order of connection.
void Settings_Window::On_Done(QLineEdit* box, std::function<Box_Outcome(const std::string&)> done) {
    connect(box, &QLineEdit::editingFinished, this, [this, box, done] {
        if (!box->isModified()) return; // left without an edit since the last check
        // Cleared before the check, because a message box takes the focus and can make
        // editingFinished fire again; that inner call then returns at the line above.
        box->setModified(false);
        Refuse_Outside_Latin1(box);
        Show_Outcome(box, done(Text(box)));
    });
}

// Qt sends clicked for the operator's click but not for setChecked, so filling a box does not run
// the handler.
void Settings_Window::On_Click(QCheckBox* box, std::function<void(bool)> clicked) {
    connect(box, &QCheckBox::clicked, this, [clicked](bool on) { clicked(on); });
}

// The handler keeps a reference to flag, which must live as long as the box. The same holds for
// the variables given to Bind_Real, Bind_Whole and Bind_Directory_Box.
void Settings_Window::Bind_Flag(QCheckBox* box, std::string& flag) {
    On_Click(box, [&flag](bool on) { flag = Flag_From_Tick(on); });
}

void Settings_Window::Bind_Real(QLineEdit* box, double& variable) {
    On_Typed(box, [&variable](const std::string& t) { Real_Typed(variable, t); });
}

void Settings_Window::Bind_Whole(QLineEdit* box, Integer& variable) {
    On_Typed(box, [&variable](const std::string& t) { Whole_Typed(variable, t); });
}

// An absent Box_Text leaves the box alone, while an empty one that is present clears it. The box
// is corrected first, so the operator sees the new text behind the message.
void Settings_Window::Show_Outcome(QLineEdit* box, const Box_Outcome& outcome) {
    if (outcome.Box_Text) Fill(box, *outcome.Box_Text);
    if (!outcome.Message.empty()) Say(outcome.Message);
}

void Settings_Window::Bind_Comp_ID_Box(QLineEdit* box, QPushButton* save_button) {
    box->setMaxLength(6);
    On_Typed(box, [this, save_button](const std::string& t) {
        Comp_ID_Typed(state_, t);
        // The caption is made from the state, so it is refreshed after Comp_ID_Typed. A null
        // save_button means there is no caption to follow the id.
        if (save_button) save_button->setText(Message_To_Q(Save_Caption_Long(state_)));
    });
}

void Settings_Window::Bind_Directory_Box(QLineEdit* box, std::string& directory) {
    Mark_Path_Box(box);
    On_Typed(box, [&directory](const std::string& t) { directory = Directory_From_Box(t); });
}

void Settings_Window::Bind_Comp_Directory_Box(QLineEdit* box) {
    Mark_Path_Box(box);
    On_Typed(box, [this](const std::string& t) { Comp_Directory_Typed(state_, t); });
}

// Two steps share this box: Time_Zone_Typed looks at the text during typing and may return a
// replacement, and Time_Zone_Done judges an edited text on leaving. Putting the replacement in the
// box sends no textEdited, so the first step does not call itself.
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

// Creates and binds the competition widgets but places none of them in the window; the caller has
// to lay out each member of the result. Boxes inside the frames, such as "tz" and "GPSerror", are
// not returned and are reached by object name, so a name changed here must change in
// Fill_Comp_Boxes too.
Comp_Boxes Settings_Window::Make_Comp_Boxes(QPushButton* save_button) {
    Comp_Boxes b{};
    b.Id_Frame =
        Frame("Competition ID", nullptr,
              "Used inside the GPS to identify the Pilot, also used for the turnpoint file name");
    auto* cmpname =
        Box("cmpname", "",
            "Maximum of 6 characters to identify the competition in the GPS. To make sure Pilot "
            "numbers from the GPS are unique for each competition");
    (new QVBoxLayout(b.Id_Frame))->addWidget(cmpname);
    b.Comp_Directory =
        Box("compdir", "",
            "this Directory Path points to the main competition directory. It can be a shared "
            "drive on a server. All tasks and track logs will be stored there.");
    b.Work_Directory =
        Box("workdir", "",
            "this directory path keeps temporary files, initial GPS downloads before they get "
            "renamed and put into the competition directory");
    b.IGC_Directory = Box(
        "igcdir", "", "Initial Directory for IGC data, in case the code is not used for scoring");
    b.Time_Zone_Frame = Frame("Time Zone");
    auto* tz = Box("tz", "02", "South Africa is +2, required to adjust the GPS time to local time");
    (new QVBoxLayout(b.Time_Zone_Frame))->addWidget(tz);
    b.GPS_Error_Frame =
        Frame("GPS Error", nullptr,
              "In the early days GPS used to have 40 meter errors. Nowadays use 0 error tolerance");
    auto* gpserror =
        Box("GPSerror", "",
            "Caters for GPS related errors, tolerance value, in km, make it 0.004 for 4m");
    (new QVBoxLayout(b.GPS_Error_Frame))->addWidget(gpserror);
    b.Use_Date = Tick("UseDate", "Use Date",
                      "When enabled, GPS time stamps are checked for the correct date and time");
    b.Auto_Frame = Frame("Auto Processing", nullptr, "Batch mode type processing");
    auto* ascore = Tick(
        "ascore", "Auto Score",
        "No confirmation to accept the score. The code will take the caluclated score. Use that "
        "only when you are sure all scores work out fine.");
    auto* ar = Tick(
        "ar", "Auto Redo",
        "Process all tracks in a pilotdata directory, one after the other. This is used when the "
        "task was defined wrong. And everyone has to be re-scored.");
    auto* am = Tick(
        "am", "Auto Mode",
        "Enable or disable self service mode. Speeds up the scoring. Activate it once you got the "
        "code and comp going and everything runs smooth.");
    auto* auto_column = new QVBoxLayout(b.Auto_Frame);
    auto_column->addWidget(ascore);
    auto_column->addWidget(ar);
    auto_column->addWidget(am);

    Bind_Comp_ID_Box(cmpname, save_button);
    // The directory boxes were made as plain boxes; these calls mark them as path boxes, which has
    // to happen before Fill_Comp_Boxes puts paths in them.
    Bind_Comp_Directory_Box(b.Comp_Directory);
    Bind_Directory_Box(b.Work_Directory, state_.Work_Directory);
    Bind_Directory_Box(b.IGC_Directory, state_.IGC_Directory);
    Bind_Time_Zone_Box(tz);
    Bind_Real(gpserror, state_.GPS_Error);
    Bind_Flag(b.Use_Date, state_.Use_Date);
    Bind_Flag(ascore, state_.Auto_Score);
    Bind_Flag(ar, state_.Auto_Redo);
    Bind_Flag(am, state_.Auto_Mode);
    return b;
}

// Needs Make_Comp_Boxes to have run on this window: findChild returns null for an unknown name,
// and Fill uses the pointer without a test.
void Settings_Window::Fill_Comp_Boxes() {
    const auto& s = state_;
    Fill(findChild<QLineEdit*>("tz"), Time_Zone_Text(s.Time_Zone));
    Fill(findChild<QLineEdit*>("cmpname"), Comp_ID_Text());
    Fill(findChild<QLineEdit*>("compdir"), s.Comp_Directory);
    Fill(findChild<QLineEdit*>("workdir"), s.Work_Directory);
    Fill(findChild<QLineEdit*>("igcdir"), s.IGC_Directory);
    Fill(findChild<QLineEdit*>("GPSerror"), Format_Double(s.GPS_Error));
    Fill(findChild<QCheckBox*>("UseDate"), Ticked_When_Y(s.Use_Date));
    Fill(findChild<QCheckBox*>("am"), Ticked_When_Y(s.Auto_Mode));
    Fill(findChild<QCheckBox*>("ascore"), Ticked_When_Y(s.Auto_Score));
    Fill(findChild<QCheckBox*>("ar"), Ticked_When_Y(s.Auto_Redo));
}

namespace {

// Clearing the export switch clears the start switch and closes the path.
void Bind_Switches(Settings_Window* window, const Export_Switches& s,
                   std::function<void(bool)> create, std::function<void(bool)> start) {
    // s is captured by value, a copy of the three widget pointers, because the caller's struct may
    // be gone when a click arrives.
    QObject::connect(s.Create, &QCheckBox::clicked, window, [s, create](bool on) {
        create(on);
        // Ticking create leaves the path box as it is; the start switch opens it.
        if (on) return;
        // setChecked sends no clicked, so start is not called from here. This line changes the
        // screen, and the state is the business of create.
        s.Start->setChecked(false);
        s.Exe->setEnabled(false);
    });
    QObject::connect(s.Start, &QCheckBox::clicked, window, [s, start](bool on) {
        start(on);
        s.Exe->setEnabled(on);
    });
}

} // namespace

// path_typed chooses how the path reaches the state. With true each edit is stored at once; with
// false the box is bound to nothing, and its text counts when the window's save reads it.
Export_Switches Settings_Window::Make_KML_Switches(bool path_typed) {
    Export_Switches s{};
    s.Create = Tick("creaKML", "Create KML/KMZ files",
                    "When enabled every GPS trackdownload creates a KML and a KMZ file");
    s.Start = Tick(
        "startEG", "Start Earth Google",
        " Earth Google get started whena KML/KMZ file gets created. Requires Internet connection");
    s.Exe = Path_Box("EGexe", "C:\\Program Files\\Google\\Google Earth Plus\\GoogleEarth.exe");
    Bind_Switches(
        this, s, [this](bool on) { Create_KML_Clicked(state_, on); },
        [this](bool on) { state_.Use_Earth_Google = Flag_From_Tick(on); });
    if (path_typed) On_Typed(s.Exe, [this](const std::string& t) { state_.Earth_Google_Exe = t; });
    return s;
}

Export_Switches Settings_Window::Make_GPX_Switches(const std::string& start_caption) {
    Export_Switches s{};
    s.Create = Tick("creaGPX", "Create GPX files",
                    "When enabled every GPS trackdownload creates GPX file");
    s.Start = Tick("startWW", start_caption,
                   "Start NASA WorlWind code, if installed, one a GPX track got created");
    s.Exe = Path_Box("WWexe", "C:\\Program Files\\NASA\\World Wind 1.3\\WorldWind.exe");
    Bind_Switches(
        this, s, [this](bool on) { Create_GPX_Clicked(state_, on); },
        [this](bool on) { state_.Start_WorldWind = Flag_From_Tick(on); });
    On_Typed(s.Exe, [this](const std::string& t) { state_.WorldWind_Exe = t; });
    return s;
}

// Arranges the three switches over a save button for a window with nothing else in it. save
// receives the path as shown, also when the path box is disabled, and the window closes on Saved
// alone.
void Settings_Window::Lay_Out_Export_Window(
    const Export_Switches& s, std::function<Save_Result(const std::string& exe)> save) {
    auto* button =
        Button("SaveSettings", Save_Caption(state_), "Save these settings into the qv.ini file");
    auto* column = new QVBoxLayout(this);
    column->addWidget(s.Create);
    column->addWidget(s.Start);
    column->addWidget(s.Exe);
    column->addWidget(button);
    connect(button, &QPushButton::clicked, this, [this, exe = s.Exe, save] {
        if (save(Text(exe)) == Save_Result::Saved) close();
    });
}

void Settings_Window::Fill_Export_Switches(const Export_Switches& s, bool create, bool start,
                                           const std::string& exe) {
    Fill(s.Create, create);
    Fill(s.Start, start);
    Fill(s.Exe, exe);
    // Set here explicitly, since Fill sends no clicked and the handlers that normally open or
    // close the path box stay silent.
    s.Exe->setEnabled(start);
}

void Settings_Window::Fill(QLineEdit* box, const std::string& text) {
    box->setText(Box_To_Q(box, text));
    // A text set by the program is not an edit, so On_Done skips it when the box is left.
    box->setModified(false);
}

void Settings_Window::Fill(QCheckBox* box, bool ticked) {
    box->setChecked(ticked);
}

void Settings_Window::Say(const std::string& text) {
    // Without a prompter the message is dropped and the caller carries on.
    if (services_.prompter) services_.prompter->Message_Box(text, Buttons::OK);
}

// The counterpart of the conversion in Fill: both pass the box along, so path boxes and plain
// boxes are each converted by their own rule in both directions.
std::string Settings_Window::Text(const QLineEdit* box) {
    return Box_From_Q(box, box->text());
}

// ---- the RACE block

Race_Block::Race_Block(Program_State& state, Services& services, const Captions& captions,
                       QWidget* parent)
    : QWidget(parent), state_(state), services_(services), captions_(captions) {
    // The block is a plain widget and not a Settings_Window, so it makes and connects its controls
    // itself. It shows no stored values until Fill_From_State is called.
    use_race_ = new QCheckBox(To_Q(captions.Use_Race), this);
    // QV_Options finds the box by this name to attach a further handler.
    use_race_->setObjectName("UseRace");
    use_race_->setToolTip(
        "Tick if you plan to send the distance scores from QV to RACE. Either by Bulk xml or "
        "direct database  interface.");
    frame_ = new QGroupBox(To_Q(captions.Frame), this);
    frame_->setToolTip(
        "If you use RACE then the code needs to know where it finds the RACE database");
    // Both radio buttons have frame_ as parent, which makes Qt treat them as one group: choosing
    // one clears the other.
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
    Mark_Path_Box(path_);
    Mark_Path_Box(name_);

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
        // Read back after Race_Mode_Selected, so the box shows the name the state holds once the
        // mode is set.
        name_->setText(Path_To_Q(state_.Race_DB_Name));
    });
    connect(xml_, &QRadioButton::clicked, this, [this] {
        Race_Mode_Selected(state_, false);
        name_->setEnabled(true);
    });
    // textEdited leaves out the setText calls of this class, so showing a stored path does not
    // write it back.
    connect(path_, &QLineEdit::textEdited, this,
            [this](const QString& t) { state_.Race_Path = Q_To_Path(t); });
    connect(name_, &QLineEdit::textEdited, this,
            [this](const QString& t) { state_.Race_DB_Name = Q_To_Path(t); });
    Show_Frame(false);
}

// Each control is switched by itself, because a child that was disabled directly stays so when its
// parent is enabled. This also resets the name box, so a caller that wants it disabled must do
// that afterwards.
void Race_Block::Show_Frame(bool on) {
    for (QWidget* w : {static_cast<QWidget*>(frame_), static_cast<QWidget*>(db_),
                       static_cast<QWidget*>(xml_), static_cast<QWidget*>(path_label_),
                       static_cast<QWidget*>(path_), static_cast<QWidget*>(name_)})
        w->setEnabled(on);
    frame_->setVisible(on);
}

// Only exactly "Y" counts as on. Otherwise the frame is hidden and path and name keep their old
// texts. When on, a stored mode of "D" selects the database button and any other value the XML
// button.
void Race_Block::Fill_From_State() {
    const bool on = state_.Use_Race == "Y";
    use_race_->setChecked(on);
    Show_Frame(on);
    if (!on) return;
    // A competition that uses RACE offers the RACE menu, whatever the
    // settings read before said.
    if (services_.main_window) services_.main_window->Enable_Menu("mnuRACE", true);
    path_->setText(Path_To_Q(state_.Race_Path));
    name_->setText(Path_To_Q(state_.Race_DB_Name));
    // The stored mode is shown as it is: opening does not choose for the
    // operator.
    (state_.Use_Race_XML_Or_DB == "D" ? db_ : xml_)->setChecked(true);
}

// Runs for a click on the block's own box and for the tick on the COMP page of QV_Options. The
// state is updated first, so path and name are shown as Use_Race_Clicked leaves them.
void Race_Block::Apply_Use_Race(bool ticked) {
    Use_Race_Clicked(state_, services_, ticked);
    Show_Frame(ticked);
    if (!ticked) return;
    path_->setText(Path_To_Q(state_.Race_Path));
    name_->setText(Path_To_Q(state_.Race_DB_Name));
    // Ticking preselects XML; as setChecked sends no clicked, Race_Mode_Selected does not run
    // here.
    xml_->setChecked(true);
    // Has to follow Show_Frame, which has just enabled the name box.
    name_->setEnabled(captions_.Name_Box_Enabled_By_Tick);
}

} // namespace qv
