// The setup wizard: a welcome page and three paths (server, client, Garmin
// port), one window per page. Back and Next hide the page they are on and
// show their target; a page keeps its boxes while hidden, and its opening
// steps run when it is first shown and again only after it was closed.
#pragma once

#include "setup/settings_saves.h"
#include "setup/ui/settings_widgets.h"

#include <QObject>
#include <QPointer>

#include <functional>
#include <map>
#include <string>

class QLineEdit;

namespace qv {

class Wizard : public QObject {
    Q_OBJECT
  public:
    Wizard(Program_State& state, Services& services, QObject* parent = nullptr);
    ~Wizard() override;

    // Shows the page by its name ("WizardMain", "WizardServer", ...),
    // making it when it is not loaded; hides from when given.
    QWidget* Show(const std::string& name, QWidget* from = nullptr);
    // The loaded page, or nullptr.
    QWidget* Page(const std::string& name) const;

    Wizard_Data& Data() { return data_; }

  private:
    QWidget* Make(const std::string& name);

    Program_State& state_;
    Services& services_;
    Wizard_Data data_;
    std::map<std::string, QPointer<QWidget>> pages_;
};

// A page of the wizard.
class Wizard_Page : public Settings_Window {
    Q_OBJECT
  public:
    Wizard_Page(Wizard& wizard, Program_State& state, Services& services, const char* name,
                const std::string& caption);

  protected:
    // A button that hides this page and shows another.
    QPushButton* Go_Button(const char* name, const std::string& caption, const std::string& target);
    Wizard& wizard_;
};

class WizardMain : public Wizard_Page {
    Q_OBJECT
  public:
    WizardMain(Wizard& wizard, Program_State& state, Services& services);
};

// First page of a path: base folder, competition id (and on the server the
// time zone).
class Wizard_Base_Page : public Wizard_Page {
    Q_OBJECT
  public:
    Wizard_Base_Page(Wizard& wizard, Program_State& state, Services& services, bool server);
};
class WizardServer : public Wizard_Base_Page {
    Q_OBJECT
  public:
    WizardServer(Wizard& wizard, Program_State& state, Services& services)
        : Wizard_Base_Page(wizard, state, services, true) {}
};
class WizardClient : public Wizard_Base_Page {
    Q_OBJECT
  public:
    WizardClient(Wizard& wizard, Program_State& state, Services& services)
        : Wizard_Base_Page(wizard, state, services, false) {}
};

// Directory page: the shared competition folder and the local work folder.
class Wizard_Dir_Page : public Wizard_Page {
    Q_OBJECT
  public:
    Wizard_Dir_Page(Wizard& wizard, Program_State& state, Services& services, bool server);
};
class WizardServerCompDir : public Wizard_Dir_Page {
    Q_OBJECT
  public:
    WizardServerCompDir(Wizard& wizard, Program_State& state, Services& services)
        : Wizard_Dir_Page(wizard, state, services, true) {}
};
class WizardClientCompDir : public Wizard_Dir_Page {
    Q_OBJECT
  public:
    WizardClientCompDir(Wizard& wizard, Program_State& state, Services& services)
        : Wizard_Dir_Page(wizard, state, services, false) {}
};

// RACE page.
class Wizard_Race_Page : public Wizard_Page {
    Q_OBJECT
  public:
    Wizard_Race_Page(Wizard& wizard, Program_State& state, Services& services, bool server);
};
class WizardServerRace : public Wizard_Race_Page {
    Q_OBJECT
  public:
    WizardServerRace(Wizard& wizard, Program_State& state, Services& services)
        : Wizard_Race_Page(wizard, state, services, true) {}
};
class WizardClientRace : public Wizard_Race_Page {
    Q_OBJECT
  public:
    WizardClientRace(Wizard& wizard, Program_State& state, Services& services)
        : Wizard_Race_Page(wizard, state, services, false) {}
};

// Competition-settings page: what the path collected, and its save.
class Wizard_Save_Page : public Wizard_Page {
    Q_OBJECT
  public:
    Wizard_Save_Page(Wizard& wizard, Program_State& state, Services& services, bool server);

  private:
    void SaveSettings_Click();
    bool server_;
};
class WizardCompSetup : public Wizard_Save_Page {
    Q_OBJECT
  public:
    WizardCompSetup(Wizard& wizard, Program_State& state, Services& services)
        : Wizard_Save_Page(wizard, state, services, true) {}
};
class WizardClientCompSetup : public Wizard_Save_Page {
    Q_OBJECT
  public:
    WizardClientCompSetup(Wizard& wizard, Program_State& state, Services& services)
        : Wizard_Save_Page(wizard, state, services, false) {}
};

// Garmin page: the port of the Garmin cable, then the Garmin window.
class WizardGarminSetup : public Wizard_Page {
    Q_OBJECT
  public:
    WizardGarminSetup(Wizard& wizard, Program_State& state, Services& services);
};

} // namespace qv
