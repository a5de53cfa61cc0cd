// What the settings-window tests share: a program folder in a temporary
// folder, the seams' doubles, driving controls by name as the operator does,
// and golden files in which @DIR@ stands for the temporary folder.
#pragma once

#include "core/program_state.h"
#include "core/race_database.h"
#include "core/ui/qt_seams.h"
#include "support/doubles.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QWidget>

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <map>
#include <string>

namespace qv::test {

struct Settings_Windows_Harness {
    Temp_Dir dir;
    Test_Services ts;
    Program_State state;

    Settings_Windows_Harness() {
        Init_QV(state, dir.File("qv"), dir.File("current"), Date_Time{});
        state.IGC_Directory = dir.File("olc"); // not the user's home: files stay byte-exact
        std::filesystem::create_directories(dir.File("qv"));
    }

    std::string Path(const std::string& relative) const { return dir.File(relative); }

    // Replaces @DIR@ in a fixture text by the temporary folder.
    std::string Here(std::string text) const {
        for (std::size_t at; (at = text.find("@DIR@")) != std::string::npos;)
            text.replace(at, 5, dir.Str());
        return text;
    }
    void Write(const std::string& relative, const std::string& text) const {
        dir.Write(relative, Here(text));
    }

    // The file's bytes against the golden file's (@DIR@ replaced). With
    // QV_UPDATE_GOLDEN set the golden file is written instead.
    void Expect_Golden(const std::string& relative, const std::string& golden) const {
        const std::string actual = dir.Read(relative);
        const std::string golden_path = Test_Data("setup/settings_windows/" + golden);
        if (std::getenv("QV_UPDATE_GOLDEN")) {
            std::string text = actual;
            for (std::size_t at; (at = text.find(dir.Str())) != std::string::npos;)
                text.replace(at, dir.Str().size(), "@DIR@");
            std::ofstream(golden_path, std::ios::binary) << text;
            return;
        }
        std::ifstream in(golden_path, std::ios::binary);
        ASSERT_TRUE(in) << "no golden file " << golden_path;
        const std::string expected((std::istreambuf_iterator<char>(in)),
                                   std::istreambuf_iterator<char>());
        EXPECT_EQ(actual, Here(expected)) << relative << " against " << golden;
    }

    std::vector<std::string> Messages() const {
        std::vector<std::string> m;
        for (const auto& a : ts.prompter.Log)
            if (a.Kind == "message") m.push_back(a.Text);
        return m;
    }
};

struct Settings_Windows_Test : ::testing::Test, Settings_Windows_Harness {};

template <class W> W* Control(QWidget* window, const char* name) {
    W* w = window->findChild<W*>(name);
    EXPECT_NE(w, nullptr) << "no control " << name;
    return w;
}

inline void Key(QWidget* to, Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier,
                const QString& text = QString()) {
    QKeyEvent press(QEvent::KeyPress, key, modifiers, text);
    QCoreApplication::sendEvent(to, &press);
    QKeyEvent release(QEvent::KeyRelease, key, modifiers, text);
    QCoreApplication::sendEvent(to, &release);
}

// The operator replaces a box's text with these letters and leaves the box.
inline void Type_Letters(QWidget* window, const char* name, const QString& letters) {
    auto* box = Control<QLineEdit>(window, name);
    if (!box) return;
    box->selectAll();
    Key(box, Qt::Key_Delete);
    for (const QChar c : letters) {
        const QChar upper = c.toUpper();
        const Qt::Key key =
            upper.unicode() < 0x80 ? static_cast<Qt::Key>(upper.unicode()) : Qt::Key_unknown;
        Key(box, key, Qt::NoModifier, QString(c));
    }
    QFocusEvent leave(QEvent::FocusOut, Qt::TabFocusReason);
    QCoreApplication::sendEvent(box, &leave);
}

// The same with a text of the program's: the letters as the box shows them
// (a path as the file system spells it).
inline void Type(QWidget* window, const char* name, const std::string& text) {
    auto* box = Control<QLineEdit>(window, name);
    if (box) Type_Letters(window, name, Box_To_Q(box, text));
}

inline void Click(QWidget* window, const char* name) {
    if (auto* b = Control<QAbstractButton>(window, name)) b->click();
}

inline std::string Box_Text(QWidget* window, const char* name) {
    auto* box = Control<QLineEdit>(window, name);
    return box ? box->text().toStdString() : std::string();
}

inline bool Ticked(QWidget* window, const char* name) {
    auto* b = Control<QAbstractButton>(window, name);
    return b && b->isChecked();
}

// RACE's task table as a test gives it; nullopt: the database cannot be
// read, for the reason Failure gives.
class Fake_Race_Database : public Race_Database {
  public:
    std::optional<std::vector<Race_Task>> Tasks;
    Race_Failure Failure = Race_Failure::Cannot_Open;
    std::vector<std::string> Opened;
    Race_Outcome<std::vector<Race_Task>> Read_Tasks(const std::string& database_path) override {
        Opened.push_back(database_path);
        Race_Error error;
        if (!Tasks) {
            error.Kind = Failure;
            error.Database = database_path;
            error.Table = "tblTask";
        }
        return {Tasks, error};
    }
    Race_Outcome<std::unique_ptr<Race_Connection>> Open(const std::string&) override {
        Race_Error cannot;
        cannot.Kind = Race_Failure::Cannot_Open;
        return {std::nullopt, cannot};
    }
};

} // namespace qv::test
