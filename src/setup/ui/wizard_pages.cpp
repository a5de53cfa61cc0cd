/*
 * Builds the windows of a step-by-step setup wizard and moves the user between them. A button made
 * by Go_Button calls Wizard::Show, which hides the page being left and finds the target or has
 * Make construct it. A page does its work in its constructor: it lays out the boxes, connects
 * them, runs its opening step and then fills the boxes with the result. The pages hand values on
 * through the shared Program_State and the Wizard_Data held by the Wizard, so the directory page
 * depends on the base folder settled on the page before it. The save pages and the Garmin page
 * pass the collected state to the save functions.
 */
#include "wizard_pages.h"

#include "core/numbers.h"
#include "core/ui/qt_seams.h"
#include "core/ui/screen_place.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace qv {

// ---- the page flow

Wizard::Wizard(Program_State& state, Services& services, QObject* parent)
    : QObject(parent), state_(state), services_(services) {}

// The pages are deleted in the destructor's body, while data_ still exists, because the base pages
// keep a reference into it. A page destroyed earlier reads as null through its QPointer, and
// deleting null does nothing.
Wizard::~Wizard() {
    for (auto& [name, page] : pages_)
        delete page.data();
}

// Null has two causes: the name was never shown, or its page has been destroyed, which clears the
// QPointer but leaves the map entry. Show treats both alike and makes the page.
QWidget* Wizard::Page(const std::string& name) const {
    const auto it = pages_.find(name);
    return it == pages_.end() ? nullptr : it->second.data();
}

// A page that is merely hidden comes back as it was, because the opening steps sit in the
// constructors. Going Back from WizardServerCompDir to WizardServer and then Next again finds the
// existing page, skips Make and so proposes no directories a second time.
QWidget* Wizard::Show(const std::string& name, QWidget* from) {
    if (from) from->hide();
    QWidget* page = Page(name);
    if (!page) {
        page = Make(name);
        // The assignment also replaces the cleared pointer of a page destroyed earlier, so a name
        // never has more than one page in the map.
        pages_[name] = page;
    }
    // Placing is limited to a page that is not on screen. One that is already visible keeps its
    // position and is just raised.
    if (!page->isVisible()) Place_On_Screen(page);
    page->show();
    page->raise();
    return page;
}

// These names are both the keys of pages_ and the targets given to Go_Button, so a new page needs
// a line here. WizardMain has no test of its own: it is the result for any name not matched above
// it, and a misspelt target would therefore open a welcome page.
QWidget* Wizard::Make(const std::string& name) {
    if (name == "WizardServer") return new WizardServer(*this, state_, services_);
    if (name == "WizardServerCompDir") return new WizardServerCompDir(*this, state_, services_);
    if (name == "WizardServerRace") return new WizardServerRace(*this, state_, services_);
    if (name == "WizardCompSetup") return new WizardCompSetup(*this, state_, services_);
    if (name == "WizardClient") return new WizardClient(*this, state_, services_);
    if (name == "WizardClientCompDir") return new WizardClientCompDir(*this, state_, services_);
    if (name == "WizardClientRace") return new WizardClientRace(*this, state_, services_);
    if (name == "WizardClientCompSetup") return new WizardClientCompSetup(*this, state_, services_);
    if (name == "WizardGarminSetup") return new WizardGarminSetup(*this, state_, services_);
    return new WizardMain(*this, state_, services_);
}

Wizard_Page::Wizard_Page(Wizard& wizard, Program_State& state, Services& services, const char* name,
                         const std::string& caption)
    : Settings_Window(state, services, name, caption), wizard_(wizard) {
    // Pages are left only by their buttons; the Garmin page alone closes on
    // a double click.
    closes_on_double_click_ = false;
}

// The target is captured by value because the click comes after the argument is gone. It is looked
// up at the click, so a page can name one that has not been made yet. With this as context object,
// Qt drops the connection when the page is destroyed.
QPushButton* Wizard_Page::Go_Button(const char* name, const std::string& caption,
                                    const std::string& target) {
    auto* b = Button(name, caption);
    connect(b, &QPushButton::clicked, this, [this, target] { wizard_.Show(target, this); });
    return b;
}

// ---- pages

WizardMain::WizardMain(Wizard& wizard, Program_State& state, Services& services)
    : Wizard_Page(wizard, state, services, "WizardMain", "Welcome") {
    auto* column = new QVBoxLayout(this);
    column->addWidget(Label("Welcome to the QV Wizard"));
    // Each way is explained below its button.
    const auto explain = [this](const char* text) {
        QLabel* l = Label(text);
        // Without wrapping, a QLabel asks for room for its text on one line, and these sentences
        // would stretch the window.
        l->setWordWrap(true);
        return l;
    };
    column->addWidget(
        Go_Button("Server", "Click here if you want to define a SERVER", "WizardServer"));
    column->addWidget(explain("The SERVER keeps the competition directory on its own disk and "
                              "shares it with the CLIENTs. Scoring is done here."));
    column->addWidget(Go_Button("Command1", "Click here to get the turnpoints from a GARMIN GPS",
                                "WizardGarminSetup"));
    column->addWidget(explain("Sets the serial port of the GARMIN GPS and opens the GARMIN window "
                              "to download the competition's turnpoints."));
    column->addWidget(
        Go_Button("Client", "Click here if this Computer will be a CLIENT", "WizardClient"));
    column->addWidget(explain("A CLIENT uses the SERVER's shared competition directory over the "
                              "network and keeps only its work directory on its own disk."));
}

Wizard_Base_Page::Wizard_Base_Page(Wizard& wizard, Program_State& state, Services& services,
                                   bool server)
    : Wizard_Page(wizard, state, services, server ? "WizardServer" : "WizardClient",
                  server ? "Server Wizard" : "Client Wizard") {
    auto& data = wizard_.Data();
    // This refers to the string inside the wizard's data, not to a copy. The typing handler below
    // captures it and runs long after this constructor has returned, which works because the
    // Wizard outlives its pages.
    std::string& base = server ? data.Server_Base_Directory : data.Client_Base_Directory;
    auto* bdir_frame = Frame(
        server ? "The Competition Directory where you keep all your competitions"
               : "The remote shared Competition Directory where you keep all your competitions");
    auto* bdir = Path_Box("bdir", "C:\\comps");
    (new QVBoxLayout(bdir_frame))->addWidget(bdir);
    auto* id_frame = Frame("Competition ID");
    auto* cmpname = Box("cmpname", "MYCOMP");
    (new QVBoxLayout(id_frame))->addWidget(cmpname);
    auto* column = new QVBoxLayout(this);
    column->addWidget(bdir_frame);
    column->addWidget(id_frame);
    // Stays null on the client path, which has no time zone box; the fill at the end tests for
    // that.
    QLineEdit* tz = nullptr;
    if (server) {
        auto* tz_frame = Frame("Provide the Timzone where your Competition is held");
        tz = Box("tz", "02");
        (new QVBoxLayout(tz_frame))->addWidget(tz);
        column->addWidget(tz_frame);
        Bind_Time_Zone_Box(tz);
    }
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(Go_Button("back", "<<< Back", "WizardMain"));
    buttons->addWidget(
        Go_Button("next", "Next >>>", server ? "WizardServerCompDir" : "WizardClientCompDir"));
    column->addLayout(buttons);
    Bind_Comp_ID_Box(cmpname);
    On_Typed(bdir, [&base](const std::string& t) { base = t; });

    // Opening.
    if (server)
        Open_Wizard_Server(state_, services_, data);
    else
        Open_Wizard_Client(state_, services_, data);
    // The fills come after the opening call, which receives the state and the wizard's data, so
    // the boxes show the values as that call left them.
    if (tz) Fill(tz, Time_Zone_Text(state_.Time_Zone));
    Fill(cmpname, Comp_ID_Text());
    Fill(bdir, base);
}

Wizard_Dir_Page::Wizard_Dir_Page(Wizard& wizard, Program_State& state, Services& services,
                                 bool server)
    : Wizard_Page(wizard, state, services, server ? "WizardServerCompDir" : "WizardClientCompDir",
                  server ? "Competition Directory" : "Remote Competition Directory") {
    auto* compdir = Box("compdir", "C:\\mycomp");
    auto* workdir = Box("workdir", "C:\\");
    auto* grid = new QGridLayout(this);
    grid->addWidget(
        Label(server ? "Shared Competition Directory" : "Shared Remote Competition Directory"), 0,
        0);
    grid->addWidget(compdir, 1, 0, 1, 2);
    grid->addWidget(Label(server ? "Local Working Directory"
                                 : "Local Working Directory. This has to be on your computer"),
                    2, 0);
    grid->addWidget(workdir, 3, 0, 1, 2);
    grid->addWidget(Go_Button("Back", "<<< Back", server ? "WizardServer" : "WizardClient"), 4, 0);
    grid->addWidget(
        Go_Button("Command1", "Next >>>", server ? "WizardServerRace" : "WizardClientRace"), 4, 1);
    Bind_Comp_Directory_Box(compdir);
    Bind_Directory_Box(workdir, state_.Work_Directory);

    // Opening: the competition folder under the base folder, named by the id.
    const auto& data = wizard_.Data();
    // The base folder comes from the first page of the same path, so that page has to come first.
    // The proposal must also precede the two fills, which display the directories it leaves in the
    // state.
    Propose_Comp_Directories(
        state_, server ? data.Server_Base_Directory : data.Client_Base_Directory, data);
    Fill(compdir, state_.Comp_Directory);
    Fill(workdir, state_.Work_Directory);
}

Wizard_Race_Page::Wizard_Race_Page(Wizard& wizard, Program_State& state, Services& services,
                                   bool server)
    : Wizard_Page(wizard, state, services, server ? "WizardServerRace" : "WizardClientRace",
                  server ? "RACE Server Wizrad" : "RACE Client Wizard") {
    Race_Block::Captions captions;
    // The server page keeps the default captions of Race_Block; the client page replaces two of
    // them before the block is built.
    if (!server) {
        captions.Use_Race = "This competition is using RACE";
        captions.Path_Label = "RACE Database remote Directory Path";
    }
    auto* race = new Race_Block(state_, services_, captions, this);
    auto* grid = new QGridLayout(this);
    // On the client, row 0 stays empty, and an empty grid row takes no height, so the other rows
    // need no renumbering.
    if (server) grid->addWidget(Label("Is this Competition using RACE?"), 0, 0, 1, 2);
    grid->addWidget(race, 1, 0, 1, 2);
    grid->addWidget(
        Go_Button("Back1", "<<< Back", server ? "WizardServerCompDir" : "WizardClientCompDir"), 2,
        0);
    grid->addWidget(
        Go_Button("Next1", "Next >>>", server ? "WizardCompSetup" : "WizardClientCompSetup"), 2, 1);

    // Opening: RACE's database proposed in the competition folder.
    Propose_Race_Database(state_);
    race->Fill_From_State();
}

Wizard_Save_Page::Wizard_Save_Page(Wizard& wizard, Program_State& state, Services& services,
                                   bool server)
    : Wizard_Page(wizard, state, services, server ? "WizardCompSetup" : "WizardClientCompSetup",
                  "Save Competition Settings"),
      server_(server) {
    auto* grid = new QGridLayout(this);
    grid->addWidget(Label(server ? "Minimum Competition Info" : "Save Client Comp Settings"), 0, 0,
                    1, 2);
    QLineEdit* tz = nullptr;
    if (server) {
        auto* tz_frame = Frame("Time Zone", "tzf");
        tz = Box("tz", "02");
        (new QVBoxLayout(tz_frame))->addWidget(tz);
        grid->addWidget(tz_frame, 1, 0);
        Bind_Time_Zone_Box(tz);
    }
    auto* cmpname = Box("cmpname", "MYCOMP");
    auto* compdir = Box("compdir", "C:\\mycomp");
    auto* workdir = Box("workdir", "C:\\");
    grid->addWidget(cmpname, 1, 1);
    grid->addWidget(compdir, 2, 0, 1, 2);
    grid->addWidget(workdir, 3, 0, 1, 2);
    Race_Block::Captions captions;
    captions.Name_Box_Enabled_By_Tick = false;
    auto* race = new Race_Block(state_, services_, captions, this);
    grid->addWidget(race, 4, 0, 1, 2);
    // Created ahead of the bindings because Bind_Comp_ID_Box is handed this button along with the
    // id box, unlike on the base page, which has no save button.
    auto* save = Button("savesettings", Save_Caption(state_));
    grid->addWidget(
        Go_Button("Back1", "<<< Back", server ? "WizardServerRace" : "WizardClientRace"), 5, 0);
    grid->addWidget(save, 5, 1);
    grid->addWidget(Label(server
                              ? "If you want to change any of this at a later stage, use the Menu "
                                "SETUP/COMP/CREATE to modify this or other values."
                              : "One an cchange these settings later using Menu SETUP/COMP/CREATE"),
                    6, 0, 1, 2);
    Bind_Comp_ID_Box(cmpname, save);
    Bind_Comp_Directory_Box(compdir);
    Bind_Directory_Box(workdir, state_.Work_Directory);
    connect(save, &QPushButton::clicked, this, [this] { SaveSettings_Click(); });

    // Opening: what the path collected.
    if (tz) Fill(tz, Time_Zone_Text(state_.Time_Zone));
    Fill(cmpname, Comp_ID_Text());
    // Replaces the caption given at creation with the long form, now that the opening values are
    // in place.
    save->setText(Message_To_Q(Save_Caption_Long(state_)));
    Fill(compdir, state_.Comp_Directory);
    Fill(workdir, state_.Work_Directory);
    race->Fill_From_State();
}

// The folder is read from the box at the moment of the click. The box is found by the object name
// "compdir" given in the constructor, so the two names must change together.
void Wizard_Save_Page::SaveSettings_Click() {
    const std::string compdir = Text(findChild<QLineEdit*>("compdir"));
    if (server_) {
        // With any result other than Saved the page stays open with its boxes untouched, so the
        // user can correct them and try again.
        if (Save_Wizard_Server(state_, services_, compdir) != Save_Result::Saved) return;
        // The welcome page is shown before this one closes, so a wizard window stays on screen
        // throughout. No page to hide is passed, because close() takes this one away.
        wizard_.Show("WizardMain");
        close();
        return;
    }
    // The client path ends here: after a successful save the page closes and no other page is
    // shown.
    if (Save_Wizard_Client(state_, services_, compdir) == Save_Result::Saved) close();
}

WizardGarminSetup::WizardGarminSetup(Wizard& wizard, Program_State& state, Services& services)
    : Wizard_Page(wizard, state, services, "WizardGarminSetup", "GARMIN Setup") {
    // Has to be set in the body, after the Wizard_Page constructor has set it to false.
    closes_on_double_click_ = true;
    auto* column = new QVBoxLayout(this);
    column->addWidget(Label("On which COM Port is your GARMIN cable connected?"));
    auto* port_frame = Frame("Garmin Comport used");
    auto* port = Box("garmincomport", "0");
    auto* port_column = new QVBoxLayout(port_frame);
    port_column->addWidget(port);
    port_column->addWidget(Label("Type in a 1 if you use COM1"));
    column->addWidget(port_frame);
    auto* save =
        Button("saveGarminIOSettings", "Now click here to Save the GARMIN Serial Port Settings");
    column->addWidget(save);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(Go_Button("Back", "<<< BACK", "WizardMain"));
    // A plain Button and not a Go_Button, since its target is a window of the host and not a
    // wizard page.
    auto* next = Button("Next", "NEXT >>>");
    buttons->addWidget(next);
    column->addLayout(buttons);
    column->addWidget(
        Label("Once you Press NEXT use the Score a Pilot button to get the waypoint info for the "
              "competition from the GPS"));
    // Typing is how the port gets from the box into the state. The save below is given just the
    // state and the services, never the box's text.
    On_Typed(port, [this](const std::string& t) { Garmin_Port_Typed(state_, t); });
    connect(save, &QPushButton::clicked, this, [this] { Save_Wizard_Garmin(state_, services_); });
    connect(next, &QPushButton::clicked, this, [this] {
        // The page is hidden, not closed, so it keeps its text for a later visit. Next does not
        // call the save, and without a host it does no more than hide the page.
        hide();
        // The shared Garmin window, on the first Garmin port.
        if (services_.host) services_.host->Show_Window("GARMIN");
    });

    // Opening. The box shows the port that a save writes first (0 when none
    // is configured); filling it does not run its rule, so further ports
    // read stay configured until a port is typed.
    Open_Wizard_Garmin(state_, services_);
    // The count is tested first, so the array is not read when no port is in use. With two ports
    // in use, 3 and 4, the box shows 3; with none it shows 0.
    Fill(port, Format_Long(state_.Garmin_Ports_Used > 0 ? state_.Garmin_Comports[0] : 0));
}

} // namespace qv
