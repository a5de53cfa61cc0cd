// A scorer whose competitions live in folders named in other languages
// ("Öhlins Café Žilina"): the program put together as main() does, with the
// operator's side scripted, chooses the task folder, takes a path typed into
// the settings, loads the task, files a download, scores and accepts the
// pilot and writes the exports. Every box and list line that names one of the
// folders shows it as the file system spells it, and qv.ini reads back the
// same bytes.
#include "app/program_windows.h"
#include "core/date_time.h"
#include "core/files.h"
#include "core/ini_file.h"
#include "core/paths.h"
#include "core/pilot_files.h"
#include "core/program_state.h"
#include "core/settings.h"
#include "core/ui/qt_seams.h"
#include "core/ui_shell_fixture.h"
#include "scoring/result_files.h"
#include "support/qt_app.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QFileSystemModel>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTreeView>

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace qv::test {
namespace {

// The scorer's folder, as the file system holds it (UTF-8 bytes) and as the
// operator reads it.
const std::string Base = "\xC3\x96hlins Caf\xC3\xA9 \xC5\xBDilina";
const QString Base_Shown = QString::fromUtf8("Öhlins Café Žilina");
// What every text that names the folder has, however it is spelled.
const QString Base_Ascii = "hlins Caf";

// Each text a window shows: captions, list lines, box texts, tool tips.
struct Shown_Text {
    QString where;
    QString text;
};

std::vector<Shown_Text> Texts_Shown() {
    std::vector<Shown_Text> texts;
    const auto add = [&](const QWidget* w, const QString& kind, const QString& text) {
        if (!text.isEmpty())
            texts.push_back({w->window()->objectName() + "." + w->objectName() + " " + kind, text});
    };
    for (QWidget* w : QApplication::allWidgets()) {
        if (w->isWindow()) add(w, "caption", w->windowTitle());
        add(w, "tip", w->toolTip());
        if (auto* l = qobject_cast<QLabel*>(w)) add(w, "label", l->text());
        if (auto* b = qobject_cast<QAbstractButton*>(w)) add(w, "button", b->text());
        if (auto* e = qobject_cast<QLineEdit*>(w)) add(w, "box", e->text());
        if (auto* g = qobject_cast<QGroupBox*>(w)) add(w, "frame", g->title());
        if (auto* list = qobject_cast<QListWidget*>(w)) {
            Flush_Message_List(list); // the lines still held back
            for (int i = 0; i < list->count(); ++i)
                add(w, "line", list->item(i)->text());
        }
    }
    return texts;
}

// The texts that name the scorer's folder; each must name it readably.
std::vector<Shown_Text> Texts_Naming_The_Folder() {
    std::vector<Shown_Text> naming;
    for (const Shown_Text& t : Texts_Shown()) {
        if (!t.text.contains(Base_Ascii)) continue;
        EXPECT_TRUE(t.text.contains(Base_Shown))
            << t.where.toStdString() << ": " << t.text.toStdString();
        naming.push_back(t);
    }
    return naming;
}

bool Shows(const std::vector<Shown_Text>& texts, const QString& where_prefix, const QString& text) {
    for (const Shown_Text& t : texts)
        if (t.where.startsWith(where_prefix) && t.text == text) return true;
    return false;
}

// Key presses that type the text, letter by letter, as a keyboard of the
// scorer's language does.
void Type(QWidget* box, const QString& text) {
    for (const QChar c : text) {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
        QApplication::sendEvent(box, &press);
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, QString(c));
        QApplication::sendEvent(box, &release);
    }
}

// The program as main() puts it together, with the windows of every
// subsystem the scorer goes through.
struct Program : Shell {
    Program_Windows windows{state, services, host};

    Program() { clock.Current = Make_Date(2006, 1, 15, 19, 0, 0); }
    // The windows go before the links they were given.
    ~Program() {
        host.Unload_All_Windows({});
        main.reset();
        Flush_Events();
    }

    std::string Path(const std::string& relative) const { return dir.File(Base + "/" + relative); }
};

TEST(Folder_Names, AScorersFoldersInOtherLanguagesShowAndWorkAsTheFileSystemSpellsThem) {
    Program p;
    const std::string comp = p.Path("Z\xC3\xA1vody \xC3\xA9t\xC3\xA9");
    const std::string task = comp + "/TASK01";
    const std::string prog = p.Path("QV \xC3\x96");
    const std::string typed_work = p.Path("Pracovn\xC3\xAD \xC5\xBD");
    p.dir.Copy_Fixture("scoring/score_task/PTA006", Base + "/Z\xC3\xA1vody \xC3\xA9t\xC3\xA9");
    // The pilot's track comes from a download, not from the fixture.
    const std::string track = *Read_File(task + "/PILOTDATA/00001TRK.csv");
    std::filesystem::remove(task + "/PILOTDATA/00001TRK.csv");
    std::filesystem::create_directories(typed_work);
    std::filesystem::create_directories(prog);
    p.dir.Write(Base + "/Z\xC3\xA1vody \xC3\xA9t\xC3\xA9/PTA006.csv", "");
    p.dir.Write(Base + "/Z\xC3\xA1vody \xC3\xA9t\xC3\xA9/COMP.INI",
                "[COMP]\r\nAUTO_TASK=00\r\nCOMP_ID=PTA006\r\n");
    p.dir.Write(Base + "/QV \xC3\x96/qv.ini",
                "[QVGPS]\r\nSCORE_A_COMP=Y\r\nQV_COMP_DIRECTORY=" + comp + "\r\nTIMEZONE=2\r\n");
    p.main = std::make_unique<QV_Main>(p.host.Context(), p.lstTask, prog, prog);
    p.main->show();
    ASSERT_TRUE(p.state.Comp_Loaded);

    // The task folder chosen in the folder tree, then loaded.
    p.Click("mnuTaskLoad");
    auto* tree = p.Control<QTreeView>("Select_Task_Dir", "TaskDir");
    ASSERT_NE(tree, nullptr);
    auto* model = qobject_cast<QFileSystemModel*>(tree->model());
    tree->setCurrentIndex(model->index(Path_To_Q(task)));
    EXPECT_EQ(p.state.Task_Directory, task);
    p.Control<QPushButton>("Select_Task_Dir", "LOAD_TASK")->click();
    Flush_Events();
    ASSERT_TRUE(p.state.Task_Loaded);
    const QString caption = p.main->windowTitle();
    EXPECT_EQ(caption, " Using PTA006 " + Path_To_Q(task + "/task.csv"));
    std::vector<Shown_Text> shown = Texts_Naming_The_Folder();

    // A work folder typed into the options, letter by letter, and saved.
    p.Click("mnuOptions");
    auto* workdir = p.Control<QLineEdit>("QV_Options", "workdir");
    ASSERT_NE(workdir, nullptr);
    EXPECT_EQ(workdir->text(), Path_To_Q(p.state.Work_Directory));
    workdir->selectAll();
    Type(workdir, Path_To_Q(typed_work));
    EXPECT_EQ(p.state.Work_Directory, typed_work + "/");
    p.Control<QPushButton>("QV_Options", "SaveSettings")->click();
    Flush_Events();
    const std::string ini = prog + "/qv.ini";
    EXPECT_EQ(Read_Ini_Value(ini, "QVGPS", "QV_WORK_DIRECTORY", ""), typed_work + "/");
    EXPECT_EQ(Read_Ini_Value(ini, "QVGPS", "QV_COMP_DIRECTORY", ""), comp);
    for (const Shown_Text& t : Texts_Naming_The_Folder())
        shown.push_back(t);

    // A download filed under the pilot: the scoring window opens and, in
    // auto mode, scores the pilot, who is then accepted.
    p.state.Create_KML = "Y";
    p.state.Create_GPX = "Y";
    p.state.Current_Pilot.Pilot_Number = 1;
    p.dir.Write(Base + "/Pracovn\xC3\xAD \xC5\xBD/QVTRK.csv", track);
    const std::string download = typed_work + "/QVTRK.csv";
    ASSERT_TRUE(Store_Pilot_Files(p.state, p.services, "GARMIN", download, 201, ""));
    EXPECT_EQ(Read_File(task + "/PILOTDATA/00001TRK.csv"), track);
    Flush_Events();
    auto* accept = p.Control<QPushButton>("Cylinder", "Accept");
    ASSERT_NE(accept, nullptr);
    ASSERT_TRUE(accept->isEnabled());
    for (const Shown_Text& t : Texts_Naming_The_Folder())
        shown.push_back(t);
    accept->click();
    EXPECT_TRUE(std::filesystem::exists(task + "/" + Pinfile_CSV_Name));
    EXPECT_TRUE(std::filesystem::exists(task + "/" + Pinfile_GD_Name));

    // The exports of the download.
    p.services.exports->After_Download(download);
    Flush_Events();
    for (const auto& [folder, ext] : std::vector<std::pair<std::string, std::string>>{
             {"IGC", ".igc"}, {"KML", ".kml"}, {"KMZ", ".kmz"}, {"GPX", ".gpx"}}) {
        bool found = false;
        for (const auto& e : std::filesystem::directory_iterator(task + "/" + folder))
            found = found || e.path().extension() == ext;
        EXPECT_TRUE(found) << folder << " " << ext;
    }

    // Every text that names a folder names it readably (checked in
    // Texts_Naming_The_Folder), and these do name it.
    for (const Shown_Text& t : Texts_Naming_The_Folder())
        shown.push_back(t);
    EXPECT_TRUE(Shows(shown, "QV_Main.QV_Main caption", caption));
    EXPECT_TRUE(Shows(shown, "QV_Main.lstTask line", " QV_COMP_DIRECTORY is " + Path_To_Q(comp)));
    EXPECT_TRUE(Shows(shown, "QV_Options.workdir box", Path_To_Q(typed_work)));
    EXPECT_TRUE(Shows(shown, "QV_Options.compdir box", Path_To_Q(comp)));
    EXPECT_TRUE(Shows(shown, "QV_Options.SaveSettings button", "Saving to " + Path_To_Q(ini)));
    for (const Scripted_Prompter::Asked& a : p.prompter.Log)
        if (Message_To_Q(a.Text).contains(Base_Ascii)) {
            EXPECT_TRUE(Message_To_Q(a.Text).contains(Base_Shown)) << a.Text;
        }

    // qv.ini reads back the same folders.
    Program_State again;
    Memory_Message_List list;
    Services quiet{&p.prompter, &list, &p.clock, &p.launcher, nullptr, nullptr};
    ASSERT_TRUE(Read_Program_Settings(again, quiet, ini));
    EXPECT_EQ(again.Work_Directory, typed_work + "/");
    EXPECT_EQ(again.Comp_Directory, comp);
}

} // namespace
} // namespace qv::test

int main(int argc, char** argv) {
    return qv::test::Run_Qt_Tests(argc, argv);
}
