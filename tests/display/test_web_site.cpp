// The results web site: a fixture competition (id "W&B1" with its blanks,
// task folders TASK01 and TASK03, three pilots, one called "Smith & Co",
// one with an accented letter, one with an apostrophe) built whole through
// the window HTMLForm offscreen; every page well formed for xmllint's HTML
// parser; headless Chromium loads the competition page and each task page
// from the files, shows the names as written, and every link of every page
// (read from Chromium's DOM) leads to a file that exists; a screenshot of
// the competition page is saved for review. Also the task folders that
// make pages, a one-task build, and a page that cannot be written.
#include "display_fixture.h"

#include "core/files.h"
#include "core/paths.h"
#include "core/records.h"
#include "core/task_loader.h"
#include "core/track_file.h"
#include "display/ui/html_form.h"
#include "display/web_site.h"
#include "formats/ui/formats_windows.h"
#include "support/qt_app.h"

#include <QDir>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTimer>
#include <QUrl>

#include <unistd.h>

#include <fstream>
#include <set>

namespace qv {
namespace {

using test::Display_Shell;
using test::Fix;

// Six characters long: the ampersand and the two blanks at the end have to survive in file names,
// be escaped in page text and be percent-encoded in links.
constexpr const char* Id = "W&B1  ";

// Lays out a competition folder with tasks 1 and 3 and leaves both unloaded. The tests press a
// button of HTMLForm and then read what was written under comp/WEB, together with the messages in
// the prompter and the window's list.
struct Web_Site_Test : ::testing::Test {
    Display_Shell s;
    std::string comp;

    void SetUp() override {
        Register_Formats_Windows(s.host);
        comp = s.Comp();
        // The competition fields are filled in after Init_QV, so whatever it puts into the state
        // cannot replace them.
        Init_QV(s.state, s.dir.File("prog"), comp, Make_Date(2006, 1, 15));
        s.state.Comp_Directory = comp;
        s.state.Comp_ID = Id;
        s.state.Comp_Loaded = True_Flag;
        s.state.Turnpoint_File = s.dir.File(std::string("comp/") + Id + ".csv");
        // \xE9 is the accented e as a single byte, 233, which the page must show as &#233;. The
        // blank after it also ends the hex escape in the literal.
        Make_Task(1, {{1, "Smith & Co"}, {2, "Zo\xE9 Martin"}});
        Make_Task(3, {{3, "Bob O'Neil"}});
        std::string turnpoints;
        for (const char* name : {"T01", "B07", "G10"}) {
            Waypoint_Record wp;
            wp.Name = name;
            wp.Position = Lat_Lon{-25.7, 28.1};
            // The angle brackets put characters that mean something in HTML into the turnpoint
            // file too.
            wp.Comment = "Turnpoint <" + std::string(name) + ">";
            turnpoints += Format_Waypoint_Line(wp);
        }
        s.dir.Write(std::string("comp/") + Id + ".csv", turnpoints);
    }

    struct Pilot {
        Integer Number;
        std::string Name;
    };
    // Copies the goal-line task, renumbers it and gives each pilot a track and a row in xref.csv.
    // That file is shared by the tasks and only appended to, so pilot numbers should differ
    // between calls.
    void Make_Task(int number, const std::vector<Pilot>& pilots) {
        const std::string task = "comp/" + Task_Folder_Name(static_cast<Integer>(number));
        s.dir.Copy_Fixture("core/tasks/goal_line", task);
        std::string ini = s.dir.Read(task + "/TASK.ini");
        // 14 is the length of the text replaced, and 6 that of TASK=2 below. The fixture's ini
        // must contain both: if find fails, replace throws std::out_of_range and the test stops
        // here.
        ini.replace(ini.find("COMP_ID=PTA006"), 14, "COMP_ID=W&B1");
        ini.replace(ini.find("TASK=2"), 6, "TASK=" + std::to_string(number));
        s.dir.Write(task + "/TASK.ini", ini);
        const Lat_Lon start{-25.705, 28.189};
        for (const Pilot& p : pilots) {
            std::string track;
            // Twenty fixes 10 s apart, moving north-east and climbing 5 at each step from 1200 to
            // 1295. The pilot's number is added to the time, so pilot 2 starts at 506671202 and no
            // two pilots have the same track.
            for (int k = 0; k < 20; ++k)
                track += Format_Track_Line(
                    Fix(Lat_Lon{start.Lat + 0.001 * k, start.Lon + 0.0005 * k},
                        506671200 + 10 * k + p.Number, static_cast<Single>(1200 + 5 * k)));
            s.dir.Write(task + "/PILOTDATA/" + Five_Digit_Number(p.Number) + "TRK.csv", track);
            Record_Writer w;
            w.Whole(p.Number).Text(Fixed(p.Name, 20)).Text("GARMIN");
            w.Date(Make_Date(2006, 1, 15, 12, 0, 0)).Text("PC");
            Append_Text(s.dir.File("comp/xref.csv"), w.Line());
        }
        // Not a pilot track file of the page: wrong case, wrong length.
        s.dir.Write(task + "/PILOTDATA/00009trk.csv", "");
        s.dir.Write(task + "/PILOTDATA/0009TRK.csv", "");
    }

    std::string Web(const std::string& relative = "") const {
        return s.dir.File("comp/WEB/" + relative);
    }
    // Null when the window does not open or is of another class, so callers assert on it first.
    HTMLForm* Form() { return qobject_cast<HTMLForm*>(s.host.Open_Window("HTMLForm")); }
};

// ---- outside readers ----

std::string Chromium() {
    // A path set in the environment wins over the search and is not checked here. Set but empty,
    // it counts as no browser, and the browser checks are skipped.
    if (const char* set = std::getenv("QV_CHROMIUM")) return set;
    for (const char* name : {"chromium", "chromium-browser"}) {
        const QString found = QStandardPaths::findExecutable(name);
        if (!found.isEmpty()) return Q_To_Path(found);
    }
    return "";
}

// Ok means a normal exit with code 0. After a timeout Out is empty and Err holds a message of our
// own.
struct Browser_Run {
    bool Ok = false;
    std::string Out, Err;
};

// Starts Chromium without a window and waits for it to end. The switches keep it from background
// traffic and first-run pages, and the profile folder given keeps it away from the user's own
// settings.
Browser_Run Run_Chromium(const std::string& profile, const QStringList& what) {
    QStringList args = {"--headless",
                        "--disable-gpu",
                        "--disable-quic",
                        "--no-first-run",
                        "--disable-background-networking",
                        "--disable-component-update",
                        "--disable-sync",
                        "--user-data-dir=" + Path_To_Q(profile)};
    // Chromium refuses to run as root with its sandbox on, as happens in many containers.
    if (::geteuid() == 0) args << "--no-sandbox";
    args << what;
    QProcess p;
    p.start(Path_To_Q(Chromium()), args);
    Browser_Run run;
    // Also false when the program could not be started, so the message covers that case too. The
    // second wait lets the killed process end before p is destroyed.
    if (!p.waitForFinished(120000)) {
        p.kill();
        p.waitForFinished();
        run.Err = "chromium did not finish";
        return run;
    }
    run.Ok = p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
    run.Out = p.readAllStandardOutput().toStdString();
    run.Err = p.readAllStandardError().toStdString();
    return run;
}

// What xmllint's HTML parser says of the file ("" when nothing).
std::string Xmllint_Html(const std::string& path) {
    QProcess p;
    p.start("xmllint", {"--html", "--noout", Path_To_Q(path)});
    if (!p.waitForFinished(30000)) return "xmllint did not finish";
    // Both channels are joined because xmllint writes its complaints to standard error.
    return (p.readAllStandardOutput() + p.readAllStandardError()).toStdString();
}

bool Have_Xmllint() {
    return !QStandardPaths::findExecutable("xmllint").isEmpty();
}

// Takes what stands between the double quotes, the form in which Chromium writes attributes when
// it dumps a page. Entities and percent codes are left as they are; the caller decodes the latter.
std::vector<std::string> Hrefs(const std::string& html) {
    std::vector<std::string> out;
    const QRegularExpression href("href=\"([^\"]*)\"", QRegularExpression::CaseInsensitiveOption);
    for (auto it = href.globalMatch(QString::fromUtf8(html)); it.hasNext();)
        out.push_back(it.next().captured(1).toStdString());
    return out;
}

// The files the scorers put into the site themselves (the results of the
// scoring program and the logo): linked, never written by QV.
const std::set<std::string> Scorers_Files = {"redure.gif", "KORFA.htm", "GAP2000.htm",
                                             "GAP2002.htm"};

TEST_F(Web_Site_Test, TheFullSiteLoadsInABrowserAndEveryLinkLeadsToAFile) {
    HTMLForm* form = Form();
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(s.Control<QPushButton>("HTMLForm", "Command1")->text().toStdString(),
              " Press here to Create and Overwrite " + Web());
    s.Click("HTMLForm", "Command1");

    const std::string page = Web(std::string(Id) + ".html");
    const std::vector<std::string> pages = {page, Web("TASK01/index.html"),
                                            Web("TASK03/index.html")};
    // Read after the build; the last message must be the one that reports success.
    const std::vector<std::string> texts = s.prompter.Texts();
    ASSERT_FALSE(texts.empty());
    EXPECT_EQ(texts.back(), page + "\n\r and task links created");
    for (const std::string& p : pages)
        EXPECT_TRUE(Is_File(p)) << p;
    // The gap in the numbering must not produce an empty task folder.
    EXPECT_FALSE(Is_Directory(Web("TASK02")));
    // The last task stays loaded, with its last pilot.
    EXPECT_TRUE(s.state.Task_Loaded);
    EXPECT_EQ(s.state.Task_Number, 3);
    EXPECT_EQ(s.state.Current_Pilot.Pilot_Number, 3);
    // No converter window may be left open after the build.
    EXPECT_EQ(s.host.Window("CSV2IGC"), nullptr);
    for (const char* kind : {"IGC", "KML", "KMZ", "GPX"})
        EXPECT_TRUE(Is_File(Web(std::string("TASK01/") + kind + "/00002TASK01." + kind))) << kind;

    const std::string task_page = s.dir.Read("comp/WEB/TASK01/index.html");
    // Both names are 10 characters before escaping and are followed by the same run of blanks, so
    // the padding is counted on the name and not on its longer escaped form.
    EXPECT_NE(task_page.find("<p>00001 Smith &amp; Co           "), std::string::npos);
    EXPECT_NE(task_page.find("<p>00002 Zo&#233; Martin           "), std::string::npos);
    // The two badly named files must not turn into a pilot: 00009 would come from the one in lower
    // case.
    EXPECT_EQ(task_page.find("00009"), std::string::npos);
    EXPECT_NE(s.dir.Read("comp/WEB/TASK03/index.html").find("Bob O&#39;Neil"), std::string::npos);
    const std::string comp_page = s.dir.Read(std::string("comp/WEB/") + Id + ".html");
    EXPECT_NE(comp_page.find("<title>W&amp;B1   Competition </title>"), std::string::npos);
    // In a link the ampersand becomes %26 and each blank of the id %20.
    EXPECT_NE(comp_page.find("href=\"W%26B1%20%20.CSV\""), std::string::npos);

    if (Have_Xmllint()) {
        for (const std::string& p : pages)
            EXPECT_EQ(Xmllint_Html(p), "") << p;
    } else {
        std::cout << "xmllint is not installed: the pages' HTML is not checked\n";
    }

    // The skip leaves the test at this point, after the checks that need no browser; the links and
    // the screenshot below go unchecked.
    if (Chromium().empty()) GTEST_SKIP() << "chromium is not installed: no browser check";
    // One new profile serves the runs below, which follow one another and never share it at the
    // same time.
    const test::Temp_Dir profile;
    for (const std::string& p : pages) {
        SCOPED_TRACE(p);
        const Browser_Run run = Run_Chromium(
            profile.File("profile"), {"--dump-dom", QUrl::fromLocalFile(Path_To_Q(p)).toString()});
        ASSERT_TRUE(run.Ok) << run.Err;
        ASSERT_NE(run.Out.find("</body>"), std::string::npos) << run.Out;
        const std::vector<std::string> links = Hrefs(run.Out);
        EXPECT_FALSE(links.empty());
        // Links are relative, so they are resolved from the folder of the page that holds them.
        const fs::path folder = fs::path(p).parent_path();
        for (const std::string& link : links) {
            // Links to outside sites are not followed, so the result does not depend on a network.
            if (link.starts_with("https://") || link.starts_with("http://")) continue;
            // Undoes the percent codes, so that W%26B1%20%20.CSV is looked for as the file "W&B1
            // .CSV".
            const std::string file =
                QUrl::fromPercentEncoding(QByteArray::fromStdString(link)).toStdString();
            // The whole link is compared, so a scorers' file is excused only when it is linked
            // without a folder in front.
            if (Scorers_Files.count(file)) continue;
            EXPECT_TRUE(fs::exists(folder / file)) << link << " of " << p;
        }
        if (p != page) {
            // Chromium read the names as they were meant.
            const bool first = p == pages[1];
            // The dump writes an ampersand as an entity again but leaves an apostrophe plain,
            // whatever the page itself used.
            EXPECT_NE(run.Out.find(first ? "Smith &amp; Co" : "Bob O'Neil"), std::string::npos);
            if (first) {
                // Chromium dumps UTF-8, so the accented letter is now the two bytes C3 A9.
                EXPECT_NE(run.Out.find("Zo\xC3\xA9 Martin"), std::string::npos);
            }
        }
    }
    // The competition page for review, beside the test's build folder.
    const std::string shot = fs::absolute("web_site_competition_page.png").string();
    std::error_code ec;
    // A picture left by an earlier run would satisfy the checks below even if this run made none.
    // That there may be nothing to remove is no error, hence the ignored code.
    fs::remove(shot, ec);
    const Browser_Run run = Run_Chromium(
        profile.File("profile"), {"--screenshot=" + Path_To_Q(shot), "--window-size=1024,768",
                                  QUrl::fromLocalFile(Path_To_Q(page)).toString()});
    EXPECT_TRUE(run.Ok) << run.Err;
    ASSERT_TRUE(Is_File(shot));
    // A coarse test that the picture is not empty; its look is left to the reader.
    EXPECT_GT(fs::file_size(shot), 1000u);
    std::cout << "Screenshot of the competition page: " << shot << "\n";
}

TEST_F(Web_Site_Test, PagesComeFromTheTaskFoldersThatExist) {
    // Of these, TASK02, TASK05 and task07 count: two digits are needed, the case of the letters is
    // not. TASKS, TASK_old and TASK1 are passed over, and so is TASK09 below, which is a file.
    // SetUp adds 1 and 3.
    for (const char* folder : {"TASK02", "TASK05", "TASKS", "TASK_old", "task07", "TASK1"})
        fs::create_directories(s.dir.File(std::string("comp/") + folder));
    s.dir.Write("comp/TASK09", "a file, not a folder");
    EXPECT_EQ(Task_Folder_Numbers(comp), (std::vector<Integer>{1, 2, 3, 5, 7}));
}

// Task 12 (two digits build its folder and file names) with a track file
// of pilot 00000, which is no pilot: the task page, byte for byte, links
// each pilot's GPX and KML files under the task's name.
TEST_F(Web_Site_Test, ATwoDigitTaskGetsItsFolderAndItsPageLinksEachPilotsFiles) {
    Make_Task(12, {{4, "Ann Lee"}, {15, "Ola Nordmann"}});
    // A valid line under number 00000, so it is the number and not the contents that keeps it out
    // of the site.
    s.dir.Write("comp/TASK12/PILOTDATA/00000TRK.csv",
                Format_Track_Line(Fix(Lat_Lon{-25.705, 28.189}, 506671200, 1200.0f)));
    ASSERT_NE(Form(), nullptr);
    s.Click("HTMLForm", "Command1");
    for (const char* file : {"TASK12/index.html", "TASK12/GPX/00004TASK12.GPX",
                             "TASK12/KML/00015TASK12.KML", "TASK12/IGC/00015TASK12.IGC"})
        EXPECT_TRUE(Is_File(Web(file))) << file;
    EXPECT_FALSE(Is_File(Web("TASK12/GPX/00000TASK12.GPX")));
    const std::string page = s.dir.Read("comp/WEB/TASK12/index.html");
    EXPECT_EQ(page.find("00000"), std::string::npos);
    const std::string golden = test::Test_Data("display/web_task12_index.html");
    // With the variable set, the page just made becomes the golden file and the comparison below
    // then passes. Read the new file before keeping it.
    if (std::getenv("QV_WRITE_GOLDEN")) Write_File_Atomic(golden, page);
    // A missing golden file is compared as a text no page equals, so the test fails and prints the
    // page.
    EXPECT_EQ(page, Read_File(golden).value_or("no golden file")) << page;
}

TEST_F(Web_Site_Test, OneTaskIsRemadeWithoutTouchingTheCompetitionPage) {
    // The task must be loaded before the window opens, as the caption of the second button names
    // it.
    s.state.Task_Directory = s.dir.File("comp/TASK03");
    ASSERT_TRUE(Setup_Task(s.state, s.services).Loaded);
    HTMLForm* form = Form();
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(s.Control<QPushButton>("HTMLForm", "Command2")->text().toStdString(),
              " Press here to (re)create the Web info for  TASK03");
    s.Click("HTMLForm", "Command2");
    EXPECT_TRUE(Is_File(Web("TASK03/index.html")));
    EXPECT_TRUE(Is_File(Web("TASK03/GPX/00003TASK03.GPX")));
    // Neither the competition page nor the other task may appear: this button makes the files of
    // the loaded task alone.
    EXPECT_FALSE(Is_File(Web(std::string(Id) + ".html")));
    EXPECT_FALSE(Is_Directory(Web("TASK01")));
}

TEST_F(Web_Site_Test, NoSecondBuildCanStartWhileOneRuns) {
    ASSERT_NE(Form(), nullptr);
    auto* command1 = s.Control<QPushButton>("HTMLForm", "Command1");
    auto* command2 = s.Control<QPushButton>("HTMLForm", "Command2");
    // The build lets events through as each task begins: a click then
    // would start a second build inside the first.
    std::vector<bool> enabled_during;
    // Queued before the click, so it runs the first time the build lets events through, while the
    // click is still being handled. Had it run after the build, it would have found both buttons
    // enabled and the comparison would fail.
    QTimer::singleShot(0, command1, [&] {
        enabled_during = {command1->isEnabled(), command2->isEnabled()};
    });
    s.Click("HTMLForm", "Command1");
    EXPECT_EQ(enabled_during, (std::vector<bool>{false, false}));
    // The buttons must come back when the build ends, or the window could be used only once.
    EXPECT_TRUE(command1->isEnabled());
    EXPECT_TRUE(command2->isEnabled());
}

TEST_F(Web_Site_Test, APageOrTrackFileThatCannotBeWrittenIsSaidWithItsPath) {
    // Folders where the task page and a pilot's IGC file should go: neither
    // can replace them.
    fs::create_directories(Web("TASK01/index.html/x"));
    // The inner x keeps each folder from being empty, so a rename cannot replace it. Unlike a file
    // permission, this also stops a user who runs the tests as root.
    fs::create_directories(Web("TASK03/IGC/00003TASK03.IGC/x"));
    ASSERT_NE(Form(), nullptr);
    s.Click("HTMLForm", "Command1");
    const std::string path = Web("TASK01/index.html");
    const auto lines = test::List_Lines(s.Control<QListWidget>("HTMLForm", "List1"));
    // The failure must be in the window's list as a line of its own and again in the closing
    // message, where it cannot be missed.
    EXPECT_NE(std::find(lines.begin(), lines.end(), " Could not write " + path), lines.end());
    const std::vector<std::string> texts = s.prompter.Texts();
    ASSERT_FALSE(texts.empty());
    EXPECT_NE(texts.back().find(" Could not write " + path), std::string::npos) << texts.back();
    const std::string igc = Web("TASK03/IGC/00003TASK03.IGC");
    // Found by its path alone, since the wording around it is not fixed here.
    EXPECT_NE(std::find_if(lines.begin(), lines.end(),
                           [&](const std::string& l) { return l.find(igc) != std::string::npos; }),
              lines.end());
    EXPECT_NE(texts.back().find(igc), std::string::npos) << texts.back();
    // The rest of the site was still made.
    EXPECT_TRUE(Is_File(Web("TASK03/index.html")));
    // The page of this task failed, yet its pilots' files must still be there.
    EXPECT_TRUE(Is_File(Web("TASK01/GPX/00002TASK01.GPX")));
}

TEST(Web_Site_Builder_Test, APageOfAnExistingSiteIsBackedUpWhenTheWindowOpens) {
    Display_Shell s;
    Init_QV(s.state, s.dir.File("prog"), s.Comp(), Make_Date(2006, 1, 15));
    s.state.Comp_Directory = s.Comp();
    s.state.Comp_ID = "ABC   ";
    s.dir.Write("comp/WEB/ABC   .html", "old page");
    // 01:00:05 is 3605 seconds after midnight, the number that goes into the name of the backup.
    s.clock.Current = Make_Date(2006, 1, 15, 1, 0, 5);
    Memory_Message_List list;
    // Called without the window; opening the site is enough to make the backup, before any build
    // is asked for.
    Open_Web_Site(s.state, s.clock, list);
    EXPECT_EQ(s.dir.Read("comp/WEB/ABC   .html3605.old"), "old page");
    EXPECT_EQ(list.Lines.size(), 3u);
}

} // namespace
} // namespace qv

int main(int argc, char** argv) {
    return qv::test::Run_Qt_Tests(argc, argv);
}
