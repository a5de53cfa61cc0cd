// The [GARMIN] port table with the main window's Garmin menu, and the
// [KML] and [GPX] readers.
#include "settings_fixture.h"

#include <set>

namespace qv {
namespace {

using test::Settings_Fixture;
using Lines = std::vector<std::string>;

// Records what the reader asks of the Garmin menu. Enabled indices go into a set, so enabling an
// entry twice looks the same as once. Disabling is merely counted: the index is dropped, and an
// entry enabled earlier stays in the set.
class Recording_Garmin_Menu : public Garmin_Menu {
  public:
    std::set<int> Enabled;
    int Disables = 0;
    void Enable_Garmin_Entry(int index, bool on) override {
        if (on)
            Enabled.insert(index);
        else
            ++Disables;
    }
};

struct Garmin_Read : Settings_Fixture {
    // Lives for the whole test, as state does, so a test that reads twice sees the entries of both
    // reads unless it clears Enabled in between.
    Recording_Garmin_Menu menu;
    // Puts the [GARMIN] header in front of the given key lines, writes them as qv.ini and reads
    // that file with the recording menu attached. Since state is not reset here, a key left out of
    // a second call shows what the first call or the test itself left in the field.
    Read_Result Read(const Lines& lines) {
        Lines file{"[GARMIN]"};
        file.insert(file.end(), lines.begin(), lines.end());
        return Read_Garmin_Settings(state, seams.services, Ini("qv.ini", file), &menu);
    }
};

TEST_F(Garmin_Read, TwoPortsEnableTwoMenuEntries) {
    ASSERT_TRUE(Read({"SWITCH_OFF_GPS_AFTER_DOWNLOAD=y", "GARMIN_PORTS_USED=2", "GARMIN_COMPORT1=3",
                      "GARMIN_COMPORT2=5", "GARMIN_COMPORT3=7", "GARMIN_BUFFER_SIZE=4096"}));
    // The lines come in the reader's own order, not the file's: the switch-off flag, the count,
    // one line for each port used, then the buffer size. Later tests rely on this when they index
    // Listed().
    EXPECT_EQ(Listed(),
              (Lines{"SWITCH_OFF_GPS_AFTER_DOWNLOAD is set to Y", "GARMIN_PORTS_USED is set to 2",
                     "GARMIN_COMPORT 1 is set to 3", "GARMIN_COMPORT 2 is set to 5",
                     "GARMIN_BUFFER_SIZE is set to 4096"}));
    EXPECT_EQ(state.Garmin_Comports[0], 3);
    EXPECT_EQ(state.Garmin_Comports[1], 5);
    EXPECT_EQ(state.Garmin_Comports[2], 0); // GARMIN_COMPORT3 is not read
    // Port keys count from 1 but menu entries from 0, so GARMIN_COMPORT1 and GARMIN_COMPORT2
    // enable entries 0 and 1.
    EXPECT_EQ(menu.Enabled, (std::set<int>{0, 1}));
    // The reader leaves the entries above the count alone and does not switch them off.
    EXPECT_EQ(menu.Disables, 0);
    // The file holds a small y; the reader stores flags in upper case.
    EXPECT_EQ(state.Switch_Off_GPS_After_Download, "Y");
    EXPECT_EQ(state.Garmin_Buffer_Size, 4096);
}

TEST_F(Garmin_Read, NoPortsOrANegativeCountReadNoPortKey) {
    // Three ways to end at a count of zero: zero itself, a negative number raised to 0, and text
    // that is no number. GARMIN_COMPORT1=4 is there to be ignored: had it been read, element 0
    // would be 4 instead of its starting -1.
    for (const char* count : {"0", "-3", "none"}) {
        menu.Enabled.clear();
        seams.list.Lines.clear();
        ASSERT_TRUE(Read({std::string("GARMIN_PORTS_USED=") + count, "GARMIN_COMPORT1=4"}));
        EXPECT_EQ(state.Garmin_Ports_Used, 0) << count;
        EXPECT_EQ(state.Garmin_Comports[0], -1) << count;
        EXPECT_TRUE(menu.Enabled.empty()) << count;
    }
}

TEST_F(Garmin_Read, AMissingPortKeyKeepsItsElement) {
    ASSERT_TRUE(Read({"GARMIN_PORTS_USED=1"}));
    EXPECT_EQ(state.Garmin_Comports[0], -1); // Init_QV's value
    // The count alone decides which entries are enabled. Port 1 has no key here, yet its entry is
    // switched on and its unchanged value of -1 is listed.
    EXPECT_EQ(menu.Enabled, (std::set<int>{0}));
    EXPECT_EQ(Listed()[2], "GARMIN_COMPORT 1 is set to -1");
}

TEST_F(Garmin_Read, ACountOutsideTheNinePortsIsClampedWithAListLine) {
    // Port i gets the value 10 + i, so each value tells which key it came from: port 9 must hold
    // 19. Keys 10 to 12 are present to show that the reader stops at nine even when the file goes
    // on.
    Lines file{"GARMIN_PORTS_USED=12"};
    for (int i = 1; i <= 12; ++i)
        file.push_back("GARMIN_COMPORT" + std::to_string(i) + "=" + std::to_string(10 + i));
    ASSERT_TRUE(Read(file));
    EXPECT_EQ(state.Garmin_Ports_Used, 9);
    EXPECT_EQ(Listed()[1], "GARMIN_PORTS_USED 12 is outside 0 to 9, 9 is used");
    EXPECT_EQ(Listed()[2], "GARMIN_PORTS_USED is set to 9");
    // Index 11 follows from the order of the list: 0 is the switch-off flag, 1 the clamp message,
    // 2 the count used, and 3 to 11 are ports 1 to 9.
    EXPECT_EQ(Listed()[11], "GARMIN_COMPORT 9 is set to 19");
    EXPECT_EQ(menu.Enabled, (std::set<int>{0, 1, 2, 3, 4, 5, 6, 7, 8}));
    EXPECT_EQ(state.Garmin_Comports[8], 19);
    // The array has a tenth element that no port key fills, so it keeps its 0.
    EXPECT_EQ(state.Garmin_Comports[9], 0);

    // Without this the index below would still find the clamp message of the first read.
    seams.list.Lines.clear();
    ASSERT_TRUE(Read({"GARMIN_PORTS_USED=-2"}));
    EXPECT_EQ(Listed()[1], "GARMIN_PORTS_USED -2 is outside 0 to 9, 0 is used");
}

TEST_F(Garmin_Read, TheBufferSizeKeepsWhatTheCallerSetWhenMissing) {
    ASSERT_TRUE(Read({"GARMIN_PORTS_USED=0"}));
    EXPECT_EQ(state.Garmin_Buffer_Size, 0); // at start-up
    state.Garmin_Buffer_Size = 1024;        // as a Garmin setup window does first
    ASSERT_TRUE(Read({"GARMIN_PORTS_USED=0"}));
    // A missing key falls back on the value already in state, not on a fixed default, so whatever
    // the caller wants as default must be set before the read.
    EXPECT_EQ(state.Garmin_Buffer_Size, 1024);
}

TEST_F(Garmin_Read, WithoutAMenuTheTableIsStillRead) {
    Ini("qv.ini", {"[GARMIN]", "GARMIN_PORTS_USED=1", "GARMIN_COMPORT1=6"});
    ASSERT_TRUE(Read_Garmin_Settings(state, seams.services, dir.File("qv.ini")));
    EXPECT_EQ(state.Garmin_Comports[0], 6);
}

TEST_F(Garmin_Read, WritingTwoPortsLeavesAHigherPortKeyInTheFile) {
    Ini("qv.ini", {"[GARMIN]", "GARMIN_PORTS_USED=3", "GARMIN_COMPORT1=1", "GARMIN_COMPORT2=2",
                   "GARMIN_COMPORT3=9"});
    // The file starts with three ports and the state has two. The writer replaces the keys it owns
    // where they stand and adds new ones at the end of the section; GARMIN_COMPORT3=9 is neither
    // changed nor removed.
    state.Garmin_Ports_Used = 2;
    state.Garmin_Comports = {4, 8, 0, 0, 0, 0, 0, 0, 0, 0};
    state.Switch_Off_GPS_After_Download = "N";
    state.Garmin_Buffer_Size = 1024;
    ASSERT_TRUE(Write_Garmin_Settings(state, seams.services, dir.File("qv.ini")));
    EXPECT_EQ(dir.Read("qv.ini"), "[GARMIN]\r\nGARMIN_PORTS_USED=2\r\nGARMIN_COMPORT1=4\r\n"
                                  "GARMIN_COMPORT2=8\r\nGARMIN_COMPORT3=9\r\n"
                                  "SWITCH_OFF_GPS_AFTER_DOWNLOAD=N\r\nGARMIN_BUFFER_SIZE=1024\r\n");
    Program_State fresh;
    Recording_Garmin_Menu fresh_menu;
    ASSERT_TRUE(Read_Garmin_Settings(fresh, seams.services, dir.File("qv.ini"), &fresh_menu));
    EXPECT_EQ(fresh.Garmin_Comports[0], 4);
    EXPECT_EQ(fresh.Garmin_Comports[1], 8);
    // The leftover GARMIN_COMPORT3=9 does no harm on reading back, because the count of 2 ends the
    // loop before it.
    EXPECT_EQ(fresh.Garmin_Comports[2], 0);
    EXPECT_EQ(fresh_menu.Enabled, (std::set<int>{0, 1}));
}

TEST_F(Garmin_Read, AWriterNeverGoesPastTheNinePorts) {
    state.Garmin_Ports_Used = 15;
    // Fills all ten elements, so a writer that went one port too far would put a visible
    // GARMIN_COMPORT10=1 in the file.
    for (auto& p : state.Garmin_Comports)
        p = 1;
    ASSERT_TRUE(Write_Garmin_Settings(state, seams.services, dir.File("qv.ini")));
    const std::string text = dir.Read("qv.ini");
    EXPECT_NE(text.find("GARMIN_PORTS_USED=9\r\n"), std::string::npos);
    EXPECT_NE(text.find("GARMIN_COMPORT9=1\r\n"), std::string::npos);
    EXPECT_EQ(text.find("GARMIN_COMPORT10"), std::string::npos);
}

struct Export_Read : Settings_Fixture {};

TEST_F(Export_Read, KmlListsOnlyTheGoogleEarthFlag) {
    ASSERT_TRUE(Read_KML_Settings(state, seams.services,
                                  Ini("qv.ini", {"[KML]", "CREATE_KML=y", "USE_EARTH_GOOGLE=y",
                                                 "EARTH_GOOGLE_EXE=  /opt/google earth/ge  "})));
    // CREATE_KML and the program path are read without a list line. The leading space is part of
    // the text.
    EXPECT_EQ(Listed(), Lines{" USE_EARTH_GOOGLE is Y"});
    EXPECT_EQ(state.Create_KML, "Y");
    // Blanks around the value are trimmed while the one inside the path is kept.
    EXPECT_EQ(state.Earth_Google_Exe, "/opt/google earth/ge");
}

// A missing key keeps the path already in state, but a key with nothing after the equals sign
// replaces it with an empty one. A NUL ends the value, so the text behind it is dropped.
TEST_F(Export_Read, ProgramPathsMissingEmptyOrWithANul) {
    const std::string start = state.Earth_Google_Exe;
    ASSERT_TRUE(Read_KML_Settings(state, seams.services, Ini("qv.ini", {"[KML]"})));
    EXPECT_EQ(state.Earth_Google_Exe, start);
    ASSERT_TRUE(
        Read_KML_Settings(state, seams.services, Ini("qv.ini", {"[KML]", "EARTH_GOOGLE_EXE="})));
    EXPECT_EQ(state.Earth_Google_Exe, "");
    // The NUL is added as a single char because a string literal would be cut off at it when
    // converted to std::string.
    dir.Write("qv.ini", std::string("[GPX]\r\nWORLDWIND_EXE=/ww/ww") + '\0' + "junk\r\n");
    ASSERT_TRUE(Read_GPX_Settings(state, seams.services, dir.File("qv.ini")));
    EXPECT_EQ(state.WorldWind_Exe, "/ww/ww");
}

TEST_F(Export_Read, GpxListsOnlyTheGpxFlag) {
    ASSERT_TRUE(Read_GPX_Settings(
        state, seams.services,
        Ini("qv.ini", {"[GPX]", "CREATE_GPX=y", "WORLDWIND_EXE=/opt/ww/WorldWind.exe"})));
    EXPECT_EQ(Listed(), Lines{" CREATE_GPX is Y"});
    EXPECT_EQ(state.WorldWind_Exe, "/opt/ww/WorldWind.exe");
}

TEST_F(Export_Read, ATaskLoadSwitchesTheExportsOffWhateverTheFileSays) {
    Ini("qv.ini", {"[KML]", "CREATE_KML=Y", "USE_EARTH_GOOGLE=Y", "[GPX]", "CREATE_GPX=Y",
                   "[GARMIN]", "SWITCH_OFF_GPS_AFTER_DOWNLOAD=Y"});
    ASSERT_TRUE(Read_KML_Settings(state, seams.services, dir.File("qv.ini")));
    ASSERT_TRUE(Read_GPX_Settings(state, seams.services, dir.File("qv.ini")));
    ASSERT_TRUE(Read_Garmin_Settings(state, seams.services, dir.File("qv.ini")));
    // Must come after the three readers: it overrides what they took from the file, while a read
    // after it would bring the Y values back.
    Reset_Task_Defaults(state);
    EXPECT_EQ(state.Create_KML, "N");
    EXPECT_EQ(state.Use_Earth_Google, "N");
    EXPECT_EQ(state.Create_GPX, "N");
    EXPECT_EQ(state.Switch_Off_GPS_After_Download, "N");
}

} // namespace
} // namespace qv
