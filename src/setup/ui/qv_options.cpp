/*
 * Spreads the shared settings widgets over five pages, of which Show_Page shows one at a time. The
 * constructor creates the widgets through the base class, places them on the pages, connects them
 * and then lets Form_Load read the settings and fill them. Edits go into the shared program state
 * as they are made, and the save button passes that state on with the competition directory as it
 * stands in its box. A tab's index is also its page's index in pages_, so the tab table and the
 * pages must keep the same order.
 */
#include "qv_options.h"

#include "core/ui/qt_seams.h"
#include "setup/settings_saves.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabBar>
#include <QVBoxLayout>

namespace qv {

namespace {

// The index becomes part of the object name: 2 gives "picOptions(2)".
QWidget* Page(QWidget* parent, int index, const char* tooltip = nullptr) {
    auto* page = new QWidget(parent);
    page->setObjectName(QString("picOptions(%1)").arg(index));
    if (tooltip) page->setToolTip(tooltip);
    return page;
}

// Gives the page its layout with the frame as sole content; the caller sets a second layout on the
// returned frame. Use it once per page, as Qt refuses a second layout on a widget that already has
// one.
QGroupBox* Page_Frame(QWidget* page, const char* caption, const char* tooltip = nullptr) {
    auto* frame = new QGroupBox(caption, page);
    if (tooltip) frame->setToolTip(tooltip);
    (new QVBoxLayout(page))->addWidget(frame);
    return frame;
}

} // namespace

QV_Options::QV_Options(Program_State& state, Services& services, QWidget* parent)
    : Settings_Window(state, services, "QV_Options", "Options", parent) {
    closes_on_double_click_ = false; // closed by its frame only
    tabs_ = new QTabBar(this);
    tabs_->setObjectName("tbsOptions");
    const char* const tabs[5][3] = {{"General", "General", "General Common defaults"},
                                    {"COMP", "COMP", "Competition"},
                                    {"RACE", "RACE", "RACE related"},
                                    {"KML", "KML", "Earth Google KML KMZ file creation"},
                                    {"NASA", "Nasa", "NASA World Wind related"}};
    for (int i = 0; i < 5; ++i) {
        tabs_->addTab(tabs[i][0]);
        tabs_->setTabData(i, tabs[i][1]);
        tabs_->setTabToolTip(i, tabs[i][2]);
    }
    auto* save =
        Button("SaveSettings", Save_Caption(state_), "Save these settings into the qv.ini file");
    // These widgets start as children of the window and move to a page when that page's layout
    // takes them. Lookups by name still work, because findChild searches all levels. The GPX
    // create box lands on the General page and its start box on the NASA page; their signals keep
    // them linked.
    const Comp_Boxes boxes = Make_Comp_Boxes(save);
    const Export_Switches gpx = Make_GPX_Switches("Start WorldWind");
    const Export_Switches kml = Make_KML_Switches(true);

    // General
    pages_[0] = Page(this, 0);
    auto* general = new QGridLayout(Page_Frame(pages_[0], " Defaults"));
    auto* score_a_comp =
        Tick("ScoreaComp", "Score a Competition", "When ticked a competition has to be defined");
    general->addWidget(boxes.Time_Zone_Frame, 0, 0);
    general->addWidget(score_a_comp, 0, 1);
    general->addWidget(gpx.Create, 1, 1);
    general->addWidget(Label("initial IGC default directory "), 2, 0);
    general->addWidget(boxes.IGC_Directory, 2, 1);
    general->addWidget(Label("Local Working Directory"), 3, 0);
    general->addWidget(boxes.Work_Directory, 3, 1);

    // COMP
    pages_[1] = Page(this, 1, "Provide Info required to score a Competition");
    auto* check1 = Tick("Check1", "Use RACE",
                        "Tick if you plan to send the distance scores from QV to RACE. Either by "
                        "Bulk xml or direct database  interface.");
    auto* comp = new QGridLayout(pages_[1]);
    comp->addWidget(boxes.Id_Frame, 0, 0);
    comp->addWidget(Label("Shared Competition Directory"), 1, 0);
    comp->addWidget(boxes.Comp_Directory, 1, 1);
    comp->addWidget(boxes.GPS_Error_Frame, 2, 0);
    comp->addWidget(boxes.Use_Date, 2, 1);
    comp->addWidget(boxes.Auto_Frame, 3, 0);
    comp->addWidget(check1, 3, 1);

    // RACE
    pages_[2] = Page(this, 2, "In case you use RACE for scoring a Competition");
    Race_Block::Captions race_captions;
    race_captions.Frame = "RACE Defaults";
    race_ = new Race_Block(state_, services_, race_captions, pages_[2]);
    (new QVBoxLayout(pages_[2]))->addWidget(race_);

    // KML
    pages_[3] = Page(this, 3);
    auto* kml_column = new QVBoxLayout(
        Page_Frame(pages_[3], "Earth Google KML KMZ ",
                   "If you want to use this code in combination with Google Earth"));
    kml_column->addWidget(kml.Create);
    kml_column->addWidget(kml.Start);
    kml_column->addWidget(kml.Exe);

    // NASA
    pages_[4] = Page(this, 4);
    auto* nasa_column = new QVBoxLayout(
        Page_Frame(pages_[4], "NASA World Wind",
                   "In case you want to use this code together with NASA World Wind"));
    nasa_column->addWidget(gpx.Start);
    nasa_column->addWidget(gpx.Exe);

    auto* column = new QVBoxLayout(this);
    column->addWidget(tabs_);
    for (QWidget* page : pages_)
        column->addWidget(page);
    column->addWidget(save);

    Bind_Flag(score_a_comp, state_.Score_A_Comp);
    // The COMP page's box applies the RACE page's rule; that page's own box
    // stays as it is.
    On_Click(check1, [this](bool on) {
        // Calls the rule directly, which updates the state and the RACE frame without touching
        // that block's own tick.
        race_->Apply_Use_Race(on);
        Offer_Use_Race_For_Task(state_, services_);
    });
    // What is ticked here goes to qv.ini, which a task's own USE_RACE
    // overrides at its load: said where the tick is made.
    if (auto* use_race = race_->findChild<QCheckBox*>("UseRace"))
        connect(use_race, &QCheckBox::clicked, this,
                [this] { Offer_Use_Race_For_Task(state_, services_); });
    // Connected after the pages exist. The first addTab already changes the current index, and
    // Show_Page would then have met null entries in pages_.
    connect(tabs_, &QTabBar::currentChanged, this, [this](int index) { Show_Page(index); });
    // The pointer is captured by value, since boxes ends with the constructor.
    connect(save, &QPushButton::clicked, this, [this, compdir = boxes.Comp_Directory] {
        Save_Options(state_, services_, Text(compdir));
    });

    installEventFilter(this);
    // A key press goes to the control with the focus, so the filter sits on each control as well
    // as on the window. Widgets created after this loop would not be covered.
    for (QWidget* w : findChildren<QWidget*>())
        w->installEventFilter(this);
    Form_Load(gpx, kml);
}

// The settings are read before any box is filled. Filling sends neither clicked nor textEdited, so
// the handlers connected in the constructor do not run and nothing is written back.
void QV_Options::Form_Load(const Export_Switches& gpx, const Export_Switches& kml) {
    auto& s = state_;
    setFixedSize(400, 400);
    Read_Program_And_Comp_Settings(s, services_);
    Fill_Comp_Boxes();
    race_->Fill_From_State();
    findChild<QPushButton*>("SaveSettings")->setText(Message_To_Q(Save_Caption(s)));
    Show_Page(0);
    Fill(findChild<QCheckBox*>("ScoreaComp"), Ticked_When_Y(s.Score_A_Comp));
    // The boxes without an opening step of their own show the values held,
    // so that what the window shows is what is in force.
    Fill(findChild<QCheckBox*>("Check1"), Ticked_When_Y(s.Use_Race));
    Fill_Export_Switches(gpx, Ticked_When_Y(s.Create_GPX), Ticked_When_Y(s.Start_WorldWind),
                         s.WorldWind_Exe);
    Fill_Export_Switches(kml, Ticked_When_Y(s.Create_KML), Ticked_When_Y(s.Use_Earth_Google),
                         s.Earth_Google_Exe);
}

// Hidden pages take no room in the column, so the shown page has the space to itself.
void QV_Options::Show_Page(int index) {
    for (int i = 0; i < 5; ++i) {
        pages_[i]->setEnabled(i == index);
        pages_[i]->setVisible(i == index);
    }
}

bool QV_Options::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        // The modifiers must be exactly Ctrl; with Shift held as well the key passes on.
        if (key->key() == Qt::Key_Tab && key->modifiers() == Qt::ControlModifier) {
            // With five tabs, index 1 goes to 2, and index 4 gives (4 + 1) % 5 = 0. The change of
            // index sends currentChanged, which calls Show_Page.
            tabs_->setCurrentIndex((tabs_->currentIndex() + 1) % tabs_->count());
            // True consumes the key, so the control with the focus does not receive it.
            return true;
        }
    }
    return Settings_Window::eventFilter(watched, event);
}

} // namespace qv
