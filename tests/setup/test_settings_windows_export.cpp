// The KML and GPX export settings windows against [KML] and [GPX] of qv.ini.
#include "settings_windows_support.h"

#include "setup/ui/gpx_setup.h"
#include "setup/ui/kml_setup.h"
#include "support/qt_app.h"

#include <QMouseEvent>
#include <QPointer>
#include <QPushButton>

#include <functional>

namespace qv::test {
namespace {

// Plays the user of the KML and GPX settings windows, clicking and typing into named controls, and
// checks the qv.ini that results. Each harness has its own program state and folder, and Run_Cases
// takes one through a fixed order: write qv.ini, open the window, act, click SaveSettings, compare
// the file. The file has to be there before the window opens, because the opening shows what it
// holds. The remaining tests cover what the tables leave out: opening with mixed switches, leaving
// by double click, and a save that cannot be written.
struct Export_Harness : Settings_Windows_Harness {
    QPointer<QWidget> window;
    // The window has no parent to delete it. This body runs before the base's state and services
    // are destroyed, so the window never outlives what it was given; if a test has already deleted
    // it, the QPointer is null and the delete does nothing.
    ~Export_Harness() { delete window.data(); }
    template <class W> QWidget* Open() {
        // Assigning drops the old pointer without deleting its window, so a test that opens twice
        // must delete the first one itself.
        window = new W(state, ts.services);
        window->show();
        return window;
    }
    void Double_Click() {
        QMouseEvent twice(QEvent::MouseButtonDblClick, QPointF(2, 2), QPointF(2, 2), Qt::LeftButton,
                          Qt::LeftButton, Qt::NoModifier);
        // sendEvent delivers at once, so the window has handled the double click when this
        // returns.
        QCoreApplication::sendEvent(window, &twice);
    }
};

struct Case {
    std::string name;
    // May hold @DIR@ for the harness's folder, whose path is known only once the harness exists:
    // @DIR@/ge/earth is shown in the box as Path("ge/earth").
    std::string before; // qv.ini
    std::function<void(Export_Harness&)> operate;
    std::string after; // qv.ini after the save
    // Looks at the state after the save; null when the file says enough.
    std::function<void(const Export_Harness&)> check;
};

void Run_Cases(const std::vector<Case>& cases, bool kml) {
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A new harness for each case, so no switch or file carries over from the case before.
        Export_Harness t;
        t.Write("qv/qv.ini", c.before);
        if (kml)
            t.Open<KMLSetup>();
        else
            t.Open<GPXSetup>();
        EXPECT_EQ(Control<QPushButton>(t.window, "SaveSettings")->text().toStdString(),
                  "Saving to " + t.Path("qv/qv.ini"));
        c.operate(t);
        Click(t.window, "SaveSettings");
        // The whole text is compared, so line ends, key order and foreign sections count too.
        EXPECT_EQ(t.dir.Read("qv/qv.ini"), t.Here(c.after));
        EXPECT_FALSE(t.window->isVisible());
        EXPECT_EQ(t.Messages(), std::vector<std::string>{});
        if (c.check) c.check(t);
    }
}

TEST(KMLSetup_Test, SwitchesAndPathSavedIntoQvIni) {
    // A section that these windows do not own; it must come through every save untouched.
    const std::string other = "[QVGPS]\r\nSCORE_A_COMP=Y\r\n";
    Run_Cases(
        {
            {"the stored switches and path are shown and kept",
             other + "[KML]\r\nCREATE_KML=Y\r\nUSE_EARTH_GOOGLE=Y\r\nEARTH_GOOGLE_EXE=@DIR@/ge/"
                     "earth\r\n",
             [](Export_Harness& t) {
                 EXPECT_TRUE(Ticked(t.window, "creaKML"));
                 EXPECT_TRUE(Ticked(t.window, "startEG"));
                 EXPECT_EQ(Box_Text(t.window, "EGexe"), t.Path("ge/earth"));
                 EXPECT_TRUE(Control<QWidget>(t.window, "EGexe")->isEnabled());
             },
             other + "[KML]\r\nCREATE_KML=Y\r\nUSE_EARTH_GOOGLE=Y\r\nEARTH_GOOGLE_EXE=@DIR@/ge/"
                     "earth\r\n",
             nullptr},
            {"clearing KML clears Google Earth too",
             other + "[KML]\r\nCREATE_KML=Y\r\nUSE_EARTH_GOOGLE=Y\r\nEARTH_GOOGLE_EXE=@DIR@/ge/"
                     "earth\r\n",
             [](Export_Harness& t) {
                 // One click clears both switches and locks the path box, yet the path itself is
                 // still saved.
                 Click(t.window, "creaKML");
                 EXPECT_FALSE(Ticked(t.window, "startEG"));
                 EXPECT_FALSE(Control<QWidget>(t.window, "EGexe")->isEnabled());
             },
             other + "[KML]\r\nCREATE_KML=N\r\nUSE_EARTH_GOOGLE=N\r\nEARTH_GOOGLE_EXE=@DIR@/ge/"
                     "earth\r\n",
             [](const Export_Harness& t) { EXPECT_EQ(t.state.Use_Earth_Google, "N"); }},
            {"Google Earth alone, with an edited path", other,
             [](Export_Harness& t) {
                 EXPECT_FALSE(Control<QWidget>(t.window, "EGexe")->isEnabled());
                 // The link runs one way: clearing KML clears Google Earth, but ticking Google
                 // Earth leaves CREATE_KML at N. The tick also unlocks the path box for typing.
                 Click(t.window, "startEG");
                 Type(t.window, "EGexe", "/usr/bin/googleearth");
             },
             other + "[KML]\r\nCREATE_KML=N\r\nUSE_EARTH_GOOGLE=Y\r\nEARTH_GOOGLE_EXE=/usr/bin/"
                     "googleearth\r\n",
             [](const Export_Harness& t) {
                 EXPECT_EQ(t.state.Earth_Google_Exe, "/usr/bin/googleearth");
             }},
        },
        true);
}

TEST(GPXSetup_Test, SwitchesAndPathSavedIntoQvIni) {
    Run_Cases(
        {
            {"GPX on, World Wind path typed", "",
             [](Export_Harness& t) {
                 Click(t.window, "creaGPX");
                 // World Wind's switch has no key in the expected file, so only the state can show
                 // that it was set.
                 Click(t.window, "startWW");
                 Type(t.window, "WWexe", "/opt/ww");
             },
             "[GPX]\r\nCREATE_GPX=Y\r\nWORLDWIND_EXE=/opt/ww\r\n",
             [](const Export_Harness& t) { EXPECT_EQ(t.state.Start_WorldWind, "Y"); }},
            {"clearing GPX clears World Wind", "[GPX]\r\nCREATE_GPX=Y\r\nWORLDWIND_EXE=/opt/ww\r\n",
             [](Export_Harness& t) {
                 EXPECT_TRUE(Ticked(t.window, "creaGPX"));
                 EXPECT_FALSE(
                     Ticked(t.window, "startWW")); // clear after every start of the program
                 EXPECT_EQ(Box_Text(t.window, "WWexe"), "/opt/ww");
                 // Ticked first, so that clearing GPX has something to clear.
                 Click(t.window, "startWW");
                 Click(t.window, "creaGPX");
             },
             "[GPX]\r\nCREATE_GPX=N\r\nWORLDWIND_EXE=/opt/ww\r\n",
             [](const Export_Harness& t) { EXPECT_EQ(t.state.Start_WorldWind, "N"); }},
        },
        false);
}

TEST(KMLSetup_Test, OpeningAgainShowsEachSwitchAsStored) {
    Export_Harness t;
    // The pair that a click on creaKML would not leave behind: KML off, Google Earth on. Showing
    // it must not run the click's rule.
    t.Write("qv/qv.ini", "[KML]\r\nCREATE_KML=N\r\nUSE_EARTH_GOOGLE=Y\r\n");
    t.Open<KMLSetup>();
    EXPECT_FALSE(Ticked(t.window, "creaKML"));
    EXPECT_TRUE(Ticked(t.window, "startEG"));
    EXPECT_EQ(t.state.Create_KML, "N"); // showing a box ticks no switch
}

TEST(Export_Windows_Test, DoubleClickClosesWithoutSaving) {
    Export_Harness t;
    const std::string start_path = t.state.Earth_Google_Exe;
    t.Open<KMLSetup>();
    Click(t.window, "startEG");
    Type(t.window, "EGexe", "/elsewhere");
    t.Double_Click();
    EXPECT_FALSE(t.window->isVisible());
    EXPECT_EQ(t.state.Earth_Google_Exe, start_path); // the box is read only by Save
    EXPECT_FALSE(std::filesystem::exists(t.Path("qv/qv.ini")));

    // Deleting nulls the QPointer, which leaves it free for the second window.
    delete t.window.data();
    t.Open<GPXSetup>();
    Click(t.window, "startWW"); // the path box is open while World Wind is on
    Type(t.window, "WWexe", "/elsewhere");
    t.Double_Click();
    EXPECT_EQ(t.state.WorldWind_Exe, "/elsewhere"); // this box acts at once
}

TEST(Export_Windows_Test, FailedSaveIsSaidAndTheWindowStays) {
    for (bool kml : {true, false}) {
        Export_Harness t;
        // The test does not create this folder, so the save has nowhere to write.
        t.state.Program_Ini_File = t.Path("missing/qv.ini");
        t.ts.prompter.Log.clear();
        if (kml)
            t.Open<KMLSetup>();
        else
            t.Open<GPXSetup>();
        // Drops whatever the opening said, so only the click's message is compared.
        t.ts.prompter.Log.clear();
        Click(t.window, "SaveSettings");
        EXPECT_EQ(t.Messages(),
                  std::vector<std::string>{" Can not write " + t.Path("missing/qv.ini")});
        EXPECT_TRUE(t.window->isVisible());
    }
}

} // namespace
} // namespace qv::test

int main(int argc, char** argv) {
    return qv::test::Run_Qt_Tests(argc, argv);
}
