// The Garmin port settings window, opened from the main menu and driven
// offscreen through its named controls: what the boxes take, the main
// window's Garmin entries following the count, and the save to [GARMIN] of
// qv.ini and of the competition's settings copy.
#include "core/files.h"
#include "core/settings.h"
#include "core/ui_shell_fixture.h"
#include "instruments/garmin/ui/garmin_windows.h"
#include "support/qt_app.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace qv::test {
namespace {

// Brings up a whole program for one test. The [GARMIN] text goes into qv.ini first, then the
// Garmin windows are registered, the shell is started and the menu entry is clicked, so each test
// begins with the setup window already open on those settings.
struct Setup_Shell : Shell {
    explicit Setup_Shell(const std::string& garmin) {
        Copy_Comp();
        Write_Ini(Qv_Ini(Comp(), "Y", garmin));
        std::filesystem::create_directories(dir.Path() / "prog/inifiles");
        Register_Garmin_Windows(host);
        Start();
        Click("mnuGarminSetup");
    }
    // Looks the box up anew on each call instead of keeping a pointer, so a test can go on using
    // it after the window has been closed and opened again.
    QLineEdit* Box(const std::string& name) { return Control<QLineEdit>("GarminSetup", name); }
    // The box index counts from 0 while the ini keys count from 1: comport(0) shows
    // GARMIN_COMPORT1.
    QLineEdit* Port(int i) { return Box("comport(" + std::to_string(i) + ")"); }
    // The operator selects the box's text and pastes over it (or deletes it).
    void Type(QLineEdit* box, const QString& text) {
        // With everything selected, the insert replaces the old text in one edit, so "12" arrives
        // as a whole and not as "1" followed by "2".
        box->selectAll();
        if (text.isEmpty())
            QTest::keyClick(box, Qt::Key_Delete);
        else
            box->insert(text);
    }
    // Gives a number that can be compared directly with the port count. It does not tell which of
    // the nine entries are enabled; Entry does that.
    int Entries_Enabled() {
        int n = 0;
        for (int i = 0; i < 9; ++i)
            n += Enabled("mnuGarmin08(" + std::to_string(i) + ")") ? 1 : 0;
        return n;
    }
    bool Entry(int i) { return Enabled("mnuGarmin08(" + std::to_string(i) + ")"); }
};

TEST(GarminSetup, OpensWithTheSettingsOfQvIni) {
    Setup_Shell s("[GARMIN]\r\nGARMIN_PORTS_USED=2\r\nGARMIN_COMPORT1=3\r\nGARMIN_COMPORT2=12\r\n"
                  "SWITCH_OFF_GPS_AFTER_DOWNLOAD=N\r\n");
    ASSERT_NE(s.host.Window("GarminSetup"), nullptr);
    EXPECT_EQ(From_Q(s.host.Window("GarminSetup")->windowTitle()), "GARMIN Setup");
    EXPECT_EQ(From_Q(s.Box("comcnt")->text()), "2");
    EXPECT_EQ(From_Q(s.Port(0)->text()), "3");
    // A two-digit port number is kept whole.
    EXPECT_EQ(From_Q(s.Port(1)->text()), "12");
    EXPECT_EQ(s.state.Garmin_Comports[1], 12);
    EXPECT_FALSE(s.Port(1)->isHidden());
    // isHidden asks whether this box itself was hidden. isVisible would also be false when a
    // parent window is not shown.
    EXPECT_TRUE(s.Port(2)->isHidden());
    // Without GARMIN_BUFFER_SIZE the box shows 1024.
    EXPECT_EQ(From_Q(s.Box("Buftext")->text()), "1024");
    EXPECT_FALSE(s.Control<QCheckBox>("GarminSetup", "swogps")->isChecked());
    EXPECT_EQ(s.Entries_Enabled(), 2);
}

TEST(GarminSetup, TheCountBoxDecidesWhichGarminEntriesAreEnabled) {
    Setup_Shell s("[GARMIN]\r\nGARMIN_PORTS_USED=1\r\nGARMIN_COMPORT1=1\r\n");
    struct Case {
        QString typed, shown;
        Integer ports;
    };
    // The cases run one after another in the same window, so each starts from what the one before
    // left: 9 ports, then 1, 0, 0 and 3, which both hides boxes and brings them back. The box
    // keeps one character, so "12" becomes "1". An empty box is filled with "0", while "x" stays
    // as typed and counts as 0.
    for (const Case& c : {Case{"9", "9", 9}, Case{"12", "1", 1}, Case{"", "0", 0},
                          Case{"x", "x", 0}, Case{"3", "3", 3}}) {
        s.Type(s.Box("comcnt"), c.typed);
        EXPECT_EQ(s.Box("comcnt")->text(), c.shown) << From_Q(c.typed);
        EXPECT_EQ(s.state.Garmin_Ports_Used, c.ports) << From_Q(c.typed);
        EXPECT_EQ(s.Entries_Enabled(), c.ports) << From_Q(c.typed);
        for (int i = 0; i < 9; ++i) {
            // Checked entry by entry, because the right total alone would also pass with the wrong
            // entries enabled.
            EXPECT_EQ(s.Entry(i), i < c.ports) << From_Q(c.typed) << " entry " << i;
            EXPECT_EQ(s.Port(i)->isHidden(), i >= c.ports) << From_Q(c.typed) << " box " << i;
        }
    }
}

TEST(GarminSetup, PortAndBufferBoxesTakeWholeNumbers) {
    Setup_Shell s("[GARMIN]\r\nGARMIN_PORTS_USED=1\r\nGARMIN_COMPORT1=1\r\n");
    struct Case {
        QString typed, shown;
        Integer port;
    };
    // Unlike the count box, a port box that holds no number is set back to "0". Leading digits are
    // kept, so "12x" becomes 12, and "2561" is cut to 256.
    for (const Case& c : {Case{"10", "10", 10}, Case{"7", "7", 7}, Case{"", "0", 0},
                          Case{"a", "0", 0}, Case{"12x", "12", 12}, Case{"2561", "256", 256}}) {
        s.Type(s.Port(0), c.typed);
        EXPECT_EQ(s.Port(0)->text(), c.shown) << From_Q(c.typed);
        EXPECT_EQ(s.state.Garmin_Comports[0], c.port) << From_Q(c.typed);
    }
    struct Buffer_Case {
        QString typed;
        Integer size;
    };
    // No number and what does not fit 16 bits leave the value.
    for (const Buffer_Case& c :
         {Buffer_Case{"2048", 2048}, Buffer_Case{"x", 2048}, Buffer_Case{"40000", 2048},
          Buffer_Case{"100.5", 100}, Buffer_Case{"0", 0}}) {
        // The order of the cases matters: "x" and "40000" expect 2048 only because the first case
        // has just put it there. 40000 is above 32767, the largest signed 16-bit value.
        s.Type(s.Box("Buftext"), c.typed);
        EXPECT_EQ(s.state.Garmin_Buffer_Size, c.size) << From_Q(c.typed);
    }
}

TEST(GarminSetup, TheSaveWritesGarminToQvIniAndTheCompetitionCopy) {
    Setup_Shell s("[GARMIN]\r\nGARMIN_PORTS_USED=3\r\nGARMIN_COMPORT1=1\r\nGARMIN_COMPORT2=2\r\n"
                  "GARMIN_COMPORT3=3\r\n");
    // The count goes down from 3 to 2, so the third port is still in the old qv.ini but is no
    // longer in use when the save runs.
    s.Type(s.Box("comcnt"), "2");
    s.Type(s.Port(1), "14");
    s.Type(s.Box("Buftext"), "0");
    s.Control<QCheckBox>("GarminSetup", "swogps")->setChecked(false);
    s.Control<QPushButton>("GarminSetup", "saveGarminIOSettings")->click();
    EXPECT_TRUE(s.Messages().empty());
    const std::string copy = Comp_Settings_Copy_Path(s.state);
    for (const std::string& path : {s.Ini(), copy}) {
        Program_State read;
        // Starts from a count that is neither the saved one nor the one first loaded, so the 2
        // below can only come from the file being read.
        read.Garmin_Ports_Used = 7;
        Services quiet;
        Memory_Message_List lines;
        quiet.lstTask = &lines;
        ASSERT_TRUE(Read_Garmin_Settings(read, quiet, path)) << path;
        EXPECT_EQ(read.Garmin_Ports_Used, 2) << path;
        EXPECT_EQ(read.Garmin_Comports[0], 1) << path;
        EXPECT_EQ(read.Garmin_Comports[1], 14) << path;
        // A saved 0 has to come back as 0 and not as the 1024 that stands in for a missing key.
        EXPECT_EQ(read.Garmin_Buffer_Size, 0) << path;
        EXPECT_EQ(read.Switch_Off_GPS_After_Download, "N") << path;
    }
    // Only the ports in use are written (qv.ini keeps its old key, unread).
    EXPECT_EQ(Read_File(copy).value_or("").find("GARMIN_COMPORT3"), std::string::npos);
    // Opened again, the window shows what was saved.
    s.host.Window("GarminSetup")->close();
    // Runs the events the close left in the queue before the menu is clicked, so the checks below
    // look at a newly opened window.
    Flush_Events();
    s.Click("mnuGarminSetup");
    EXPECT_EQ(From_Q(s.Box("comcnt")->text()), "2");
    EXPECT_EQ(From_Q(s.Port(1)->text()), "14");
    EXPECT_EQ(From_Q(s.Box("Buftext")->text()), "0");
    EXPECT_EQ(s.Entries_Enabled(), 2);
}

// Raising the count shows the new port boxes with their "1": the program
// holds, and the save writes, what the boxes show.
TEST(GarminSetup, NewPortBoxesSaveWhatTheyShow) {
    // The ini has a key for the first port only. The other two get their "1" without one, and that
    // value must be in the program state as well as in the box.
    Setup_Shell s("[GARMIN]\r\nGARMIN_PORTS_USED=1\r\nGARMIN_COMPORT1=1\r\n");
    s.Type(s.Box("comcnt"), "3");
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(From_Q(s.Port(i)->text()), "1") << i;
        EXPECT_EQ(s.state.Garmin_Comports[static_cast<size_t>(i)], 1) << i;
    }
    s.Type(s.Port(2), "5");
    s.Control<QPushButton>("GarminSetup", "saveGarminIOSettings")->click();
    const std::string ini = Read_File(s.Ini()).value_or("");
    // The line end is part of each search text. Without it GARMIN_COMPORT3=5 would also be found
    // in a line that says 50.
    for (const char* key : {"GARMIN_PORTS_USED=3\r\n", "GARMIN_COMPORT1=1\r\n",
                            "GARMIN_COMPORT2=1\r\n", "GARMIN_COMPORT3=5\r\n"})
        EXPECT_NE(ini.find(key), std::string::npos) << key << " in\n" << ini;
}

} // namespace
} // namespace qv::test

int main(int argc, char** argv) {
    // Qt widgets need an application object before the first one is made, so the tests run through
    // the Qt runner and not through a plain test main.
    return qv::test::Run_Qt_Tests(argc, argv);
}
