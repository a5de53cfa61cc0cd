// What the settings windows and wizard pages share: named controls, the
// binding of a box to its rule (operator edits only; checks when editing of
// the box ends), the double click that closes a window, and the RACE block.
#pragma once

#include "core/program_state.h"
#include "core/seams.h"
#include "setup/settings_rules.h"
#include "setup/settings_saves.h"

#include <QDialog>

#include <functional>
#include <string>

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace qv {

// The boxes that the competition settings and options windows share.
struct Comp_Boxes {
    QGroupBox* Id_Frame; // cmpname
    QLineEdit* Comp_Directory;
    QLineEdit* Work_Directory;
    QLineEdit* IGC_Directory;
    QGroupBox* Time_Zone_Frame; // tz
    QGroupBox* GPS_Error_Frame; // GPSerror
    QCheckBox* Use_Date;
    QGroupBox* Auto_Frame; // ascore, ar, am
};

// An export switch, the program's start switch and the program path.
struct Export_Switches {
    QCheckBox* Create;
    QCheckBox* Start;
    QLineEdit* Exe;
};

class Settings_Window : public QDialog {
    Q_OBJECT
  public:
    Settings_Window(Program_State& state, Services& services, const char* name,
                    const std::string& caption, QWidget* parent = nullptr);

  protected:
    // A double click on the window's background closes it without saving,
    // in the windows that have that way out.
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    bool closes_on_double_click_ = true;

    QLineEdit* Box(const char* name, const std::string& initial_text,
                   const std::string& tooltip = "");
    // A box that holds a path: shown and typed in the file system's encoding.
    QLineEdit* Path_Box(const char* name, const std::string& initial_path,
                        const std::string& tooltip = "");
    QCheckBox* Tick(const char* name, const std::string& caption, const std::string& tooltip = "");
    QPushButton* Button(const char* name, const std::string& caption,
                        const std::string& tooltip = "");
    QLabel* Label(const std::string& caption, const char* name = nullptr);
    QGroupBox* Frame(const std::string& caption, const char* name = nullptr,
                     const std::string& tooltip = "");

    // The rule of a box: typed runs on every edit by the operator, done when
    // editing of the box ends (its outcome shown: message, new text).
    void On_Typed(QLineEdit* box, std::function<void(const std::string&)> typed);
    void On_Done(QLineEdit* box, std::function<Box_Outcome(const std::string&)> done);
    void On_Click(QCheckBox* box, std::function<void(bool)> clicked);
    // A check box bound to a "Y"/"N" flag.
    void Bind_Flag(QCheckBox* box, std::string& flag);
    void Bind_Real(QLineEdit* box, double& variable);
    void Bind_Whole(QLineEdit* box, Integer& variable);
    void Show_Outcome(QLineEdit* box, const Box_Outcome& outcome);
    // A box (not a path box) holding letters the settings files cannot
    // hold: said, and the letters taken out of it. False when it holds none.
    bool Refuse_Outside_Latin1(QLineEdit* box);

    // The boxes that several windows share. A save button given to the
    // competition id box takes the long caption on every edit.
    void Bind_Comp_ID_Box(QLineEdit* box, QPushButton* save_button = nullptr);
    void Bind_Directory_Box(QLineEdit* box, std::string& directory);
    void Bind_Comp_Directory_Box(QLineEdit* box);
    void Bind_Time_Zone_Box(QLineEdit* box);
    // The competition id as the box shows it (without the padding).
    std::string Comp_ID_Text() const;

    // The boxes that the competition settings and options windows share,
    // made with their captions and tooltips and bound to their rules.
    Comp_Boxes Make_Comp_Boxes(QPushButton* save_button);
    // What both windows show of them when they open; no variable changes.
    void Fill_Comp_Boxes();

    // path_typed: the path box sets its variable on every edit (else only
    // the save reads it).
    Export_Switches Make_KML_Switches(bool path_typed);
    Export_Switches Make_GPX_Switches(const std::string& start_caption);
    // The KML and GPX windows: the switches, the path and a save button
    // ("SaveSettings") that closes the window once saved.
    void Lay_Out_Export_Window(const Export_Switches& s,
                               std::function<Save_Result(const std::string& exe)> save);
    void Fill_Export_Switches(const Export_Switches& s, bool create, bool start,
                              const std::string& exe);

    // What the program puts into a control: no rule runs.
    static void Fill(QLineEdit* box, const std::string& text);
    static void Fill(QCheckBox* box, bool ticked);

    void Say(const std::string& text);
    static std::string Text(const QLineEdit* box);

    Program_State& state_;
    Services& services_;
};

// The RACE block: "Use RACE", and in the frame "RACE DATA INTERFACE" the
// two modes and RACE's database folder and file name.
class Race_Block : public QWidget {
    Q_OBJECT
  public:
    struct Captions {
        std::string Use_Race = "Use RACE";
        std::string Path_Label = "RACE Database Directory Path";
        std::string Frame = "RACE DATA INTERFACE";
        // The wizard's competition-settings pages keep the name box off
        // until a mode is chosen.
        bool Name_Box_Enabled_By_Tick = true;
    };
    Race_Block(Program_State& state, Services& services, const Captions& captions,
               QWidget* parent = nullptr);

    // Shows the held values: the tick, the frame, and the stored mode's
    // option; changes no variable. A tick also enables the RACE menu.
    void Fill_From_State();
    // The rule of "Use RACE" for a tick of this or another box.
    void Apply_Use_Race(bool ticked);

    QCheckBox* Use_Race_Box() const { return use_race_; }

  private:
    void Show_Frame(bool on);

    Program_State& state_;
    Services& services_;
    Captions captions_;
    QCheckBox* use_race_ = nullptr;
    QGroupBox* frame_ = nullptr;
    QRadioButton* db_ = nullptr;
    QRadioButton* xml_ = nullptr;
    QLabel* path_label_ = nullptr;
    QLineEdit* path_ = nullptr;
    QLineEdit* name_ = nullptr;
};

} // namespace qv
