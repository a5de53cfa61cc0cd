// World Wind layers: the four binary files of each export against hex
// goldens made from the byte layouts, our own files decoded by a reader
// written here from those layouts, the layer set documents byte for byte
// (and read by xmllint), and the turnpoint export's failures.
#include "core/files.h"
#include "core/program_state.h"
#include "core/settings.h"
#include "formats/world_wind.h"
#include "formats/world_wind_export.h"
#include "support/doubles.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>

namespace qv {
namespace {

using test::Scripted_Prompter;
using test::Temp_Dir;
using test::Test_Data;
namespace fs = std::filesystem;

std::string Data(const std::string& name) {
    return *Read_File(Test_Data("formats/worldwind/" + name));
}

std::string Hex(const std::string& bytes) {
    std::string out;
    char b[4];
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        std::snprintf(b, sizeof b, "%02x", static_cast<unsigned char>(bytes[i]));
        out += b;
        out += (i % 16 == 15 || i + 1 == bytes.size()) ? '\n' : ' ';
    }
    return out;
}

// A reader of the layouts, byte by byte, lowest byte first.
struct Reader {
    std::string bytes;
    std::size_t at = 0;
    uint64_t Bits(int n) {
        if (at + n > bytes.size()) throw std::runtime_error("past the end");
        uint64_t v = 0;
        for (int i = n - 1; i >= 0; --i)
            v = (v << 8) | static_cast<unsigned char>(bytes[at + i]);
        at += n;
        return v;
    }
    int32_t I32() { return static_cast<int32_t>(static_cast<uint32_t>(Bits(4))); }
    int16_t I16() { return static_cast<int16_t>(static_cast<uint16_t>(Bits(2))); }
    int U8() { return static_cast<int>(Bits(1)); }
    double F64() {
        const uint64_t b = Bits(8);
        double d;
        std::memcpy(&d, &b, 8);
        return d;
    }
    float F32() {
        const uint32_t b = static_cast<uint32_t>(Bits(4));
        float f;
        std::memcpy(&f, &b, 4);
        return f;
    }
    std::string Text() {
        const int n = U8();
        if (at + n > bytes.size()) throw std::runtime_error("text past the end");
        std::string s = bytes.substr(at, n);
        at += n;
        return s;
    }
    bool At_End() const { return at == bytes.size(); }
};

struct Turnpoint_Layer : ::testing::Test {
    Temp_Dir dir;
    Program_State state;
    Scripted_Prompter prompter;
    Services services{&prompter};
    Turnpoint_Layer() {
        state.Comp_ID = "ABCD  ";
        state.Comp_Directory = dir.File("comp");
        state.Turnpoint_File = dir.File("comp/ABCD  .csv");
        state.WorldWind_Directory = dir.File("World Wind 1.3") + "/";
        dir.Write("comp/ABCD  .csv", Data("turnpoints.csv"));
        fs::create_directories(dir.File("World Wind 1.3/Config/Earth"));
    }
    std::string Layer(const std::string& file) {
        return dir.Read("World Wind 1.3/Add-ons/Earth/ABCD  /" + file);
    }
};

TEST_F(Turnpoint_Layer, WritesTheFourFilesAndTheLayerSet) {
    Export_Turnpoints_WW(state, services);
    EXPECT_EQ(prompter.Texts(),
              (std::vector<std::string>{" Turnpoint data for WW created at " +
                                        dir.File("World Wind 1.3/Add-ons/Earth/ABCD  ")}));
    EXPECT_EQ(Hex(Layer("pathlist.idx")), Data("golden/turnpoints_pathlist.idx.hex"));
    EXPECT_EQ(Hex(Layer("pathlist.pkg")), Data("golden/turnpoints_pathlist.pkg.hex"));
    EXPECT_EQ(Hex(Layer("Names/placenames.wwp")), Data("golden/turnpoints_placenames.wwp.hex"));
    EXPECT_EQ(Hex(Layer("Names/placenames.wpl")), Data("golden/turnpoints_placenames.wpl.hex"));
    EXPECT_EQ(dir.Read("World Wind 1.3/Config/Earth/_ABCD  .xml"), Data("golden/_ABCD  .xml"));

    // Decoded from the layouts.
    Reader wwp{Layer("Names/placenames.wwp")};
    ASSERT_EQ(wwp.I32(), 3);
    const char* ids[] = {"T01   ", "LONGNA", "AB    "};
    const char* comments[] = {"Start                                   ",
                              "goal & <field>                          ", "short"};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(wwp.Text(), ids[i]);
        const float lat = wwp.F32(), lon = wwp.F32();
        if (i == 1) {
            EXPECT_EQ(lat, -33.75f);
            EXPECT_EQ(lon, -18.125f);
        }
        EXPECT_EQ(wwp.I32(), 1);
        EXPECT_EQ(wwp.Text(), "comment");
        EXPECT_EQ(wwp.Text(), comments[i]);
    }
    EXPECT_TRUE(wwp.At_End());
    Reader pkg{Layer("pathlist.pkg")};
    ASSERT_EQ(pkg.I32(), 3);
    EXPECT_EQ(pkg.U8(), 3);
    const int16_t altitudes[] = {1234, 812, 814}; // 812.5 and 813.5: halves to even
    for (int i = 0; i < 3; ++i) {
        pkg.F64();
        pkg.F64();
        EXPECT_EQ(pkg.I16(), altitudes[i]);
    }
    EXPECT_TRUE(pkg.At_End());
    Reader wpl{Layer("Names/placenames.wpl")};
    EXPECT_EQ(wpl.I32(), 1);
    EXPECT_EQ(wpl.Text(), "placenames.wwp");
    EXPECT_EQ(wpl.F32(), -18.125f); // west
    EXPECT_EQ(wpl.F32(), -33.75f);  // south
    EXPECT_EQ(wpl.F32(), 179.5f);   // east
    EXPECT_EQ(wpl.F32(), 46.5f);    // north
    EXPECT_TRUE(wpl.At_End());
    Reader idx{Layer("pathlist.idx")};
    EXPECT_EQ(idx.I32(), 1);
    EXPECT_EQ(idx.Text(), "ABCD  .wwb");
    EXPECT_EQ(idx.F64(), -18.125);
    EXPECT_EQ(idx.F64(), -33.75);
    EXPECT_EQ(idx.F64(), 179.5);
    EXPECT_EQ(idx.F64(), 46.5);
    EXPECT_EQ(idx.Bits(8), 0u);
    EXPECT_TRUE(idx.At_End());
}

TEST_F(Turnpoint_Layer, FailuresEndWithTheErrorBox) {
    const std::string error = " error creating Turnpoint data for WW";
    // No Config\Earth folder: it is named, and no add-on folder is made.
    fs::remove_all(dir.File("World Wind 1.3/Config"));
    Export_Turnpoints_WW(state, services);
    ASSERT_EQ(prompter.Texts().size(), 1u);
    EXPECT_EQ(prompter.Texts()[0].rfind(" World Wind's folder " +
                                            dir.File("World Wind 1.3/Config/Earth") +
                                            " does not exist",
                                        0),
              0u);
    EXPECT_FALSE(fs::exists(dir.File("World Wind 1.3/Add-ons")));
    // No turnpoint file.
    fs::create_directories(dir.File("World Wind 1.3/Config/Earth"));
    fs::remove(state.Turnpoint_File);
    prompter.Log.clear();
    Export_Turnpoints_WW(state, services);
    EXPECT_EQ(prompter.Texts(), (std::vector<std::string>{error}));
    // A competition id that would leave the Add-ons folder.
    dir.Write("comp/ABCD  .csv", Data("turnpoints.csv"));
    state.Comp_ID = "A/../B";
    prompter.Log.clear();
    Export_Turnpoints_WW(state, services);
    EXPECT_EQ(prompter.Texts(), (std::vector<std::string>{error}));
    EXPECT_FALSE(fs::exists(dir.File("World Wind 1.3/Add-ons/B")));
}

// The World Wind folder comes from the program settings: a hand-edited
// qv.ini moves the layers there; without the key, or with an empty value,
// the folder stays.
TEST_F(Turnpoint_Layer, TheFolderIsTheProgramSetting) {
    fs::create_directories(dir.File("elsewhere/WW/Config/Earth"));
    dir.Write("qv.ini", "[QVGPS]\r\nWORLDWIND_DIRECTORY= " + dir.File("elsewhere/WW") + " \r\n");
    ASSERT_TRUE(Read_Program_Settings(state, services, dir.File("qv.ini")));
    EXPECT_EQ(state.WorldWind_Directory, dir.File("elsewhere/WW"));
    Export_Turnpoints_WW(state, services);
    EXPECT_EQ(prompter.Texts(),
              (std::vector<std::string>{" Turnpoint data for WW created at " +
                                        dir.File("elsewhere/WW/Add-ons/Earth/ABCD  ")}));
    EXPECT_TRUE(fs::exists(dir.File("elsewhere/WW/Add-ons/Earth/ABCD  /pathlist.pkg")));
    EXPECT_TRUE(fs::exists(dir.File("elsewhere/WW/Config/Earth/_ABCD  .xml")));
    EXPECT_FALSE(fs::exists(dir.File("World Wind 1.3/Add-ons")));

    for (const char* ini : {"[QVGPS]\r\nWORLDWIND_DIRECTORY=\r\n", "[QVGPS]\r\nTIMEZONE=2\r\n"}) {
        state.WorldWind_Directory = dir.File("World Wind 1.3") + "/";
        dir.Write("qv.ini", ini);
        ASSERT_TRUE(Read_Program_Settings(state, services, dir.File("qv.ini")));
        EXPECT_EQ(state.WorldWind_Directory, dir.File("World Wind 1.3") + "/") << ini;
    }
}

TEST(World_Wind_Files, TrackAndIGCPathsMatchTheGoldens) {
    Temp_Dir dir;
    const WW_Path track = Read_Track_Path(Data("track.csv"));
    ASSERT_TRUE(track.Complete);
    ASSERT_TRUE(Write_WW_Path_Index(dir.File("t"), "track.wwb", Find_Path_Bounds(track.Points)));
    ASSERT_TRUE(Write_WW_Path_Package(dir.File("t"), track.Points));
    EXPECT_EQ(Hex(dir.Read("t/pathlist.idx")), Data("golden/track_pathlist.idx.hex"));
    EXPECT_EQ(Hex(dir.Read("t/pathlist.pkg")), Data("golden/track_pathlist.pkg.hex"));

    // B records after the G record never reach the layer.
    const WW_Path igc = Read_IGC_Path(Data("flight.igc"));
    EXPECT_EQ(igc.Points.size(), 3u);
    ASSERT_TRUE(Write_WW_Path_Index(dir.File("i"), "flight.wwb", Find_Path_Bounds(igc.Points)));
    ASSERT_TRUE(Write_WW_Path_Package(dir.File("i"), igc.Points));
    EXPECT_EQ(Hex(dir.Read("i/pathlist.idx")), Data("golden/flight_pathlist.idx.hex"));
    EXPECT_EQ(Hex(dir.Read("i/pathlist.pkg")), Data("golden/flight_pathlist.pkg.hex"));
}

TEST(World_Wind_Files, EdgesOfTheLayouts) {
    // A source without fixes: the start box and a package of 5 bytes.
    Reader idx{WW_Path_Index("QV_abc.wwb", Find_Path_Bounds({}))};
    EXPECT_EQ(idx.I32(), 1);
    EXPECT_EQ(idx.Text(), "QV_abc.wwb");
    EXPECT_EQ(idx.F64(), 99999);
    EXPECT_EQ(idx.F64(), 9999);
    EXPECT_EQ(idx.F64(), -99999);
    EXPECT_EQ(idx.F64(), -9999);
    EXPECT_EQ(WW_Path_Package({}), std::string("\0\0\0\0\3", 5));
    // A layer name of six characters gives an index of 55 bytes.
    EXPECT_EQ(WW_Path_Index("ABCDEF.wwb", WW_Box{}).size(), 55u);
    EXPECT_EQ(WW_Path_Package(std::vector<WW_Point>(20)).size(), 365u);
    // A name the length byte cannot hold is cut to 255, so the file reads.
    Reader long_name{WW_Path_Index(std::string(300, 'x'), WW_Box{})};
    long_name.I32();
    EXPECT_EQ(long_name.Text().size(), 255u);
    // Altitudes beyond int16 are held at its ends.
    Reader pkg{WW_Path_Package({{0, 0, 40000}, {0, 0, -40000}})};
    pkg.I32();
    pkg.U8();
    pkg.F64();
    pkg.F64();
    EXPECT_EQ(pkg.I16(), 32767);
    pkg.F64();
    pkg.F64();
    EXPECT_EQ(pkg.I16(), -32768);
    // An IGC file whose first B record follows the G record has no fixes.
    EXPECT_TRUE(Read_IGC_Path("HFDTE140705\r\nG1234\r\nB1000004630000N00715000EA0123401300\r\n")
                    .Points.empty());
    // A broken record stops the reading, and says where.
    const WW_Path broken = Read_Track_Path("46,7,1,1,100\r\nnonsense\r\n46,7,2,0,100\r\n");
    EXPECT_FALSE(broken.Complete);
    EXPECT_EQ(broken.Stop_Line, 2);
    EXPECT_EQ(broken.Points.size(), 1u);
}

TEST(World_Wind_Files, AShorterLayerReplacesALongerOne) {
    Temp_Dir dir;
    ASSERT_TRUE(Write_WW_Path_Package(dir.Str(), std::vector<WW_Point>(10)));
    ASSERT_TRUE(Write_WW_Path_Package(dir.Str(), std::vector<WW_Point>(1)));
    EXPECT_EQ(dir.Read("pathlist.pkg").size(), 23u);
}

TEST(World_Wind_Layer_Sets, TheDocumentsAsWorldWindReadsThemWithNamesEscaped) {
    EXPECT_EQ(WW_Track_LayerSet("12345TASK01", "Add-ons\\Earth\\QV_12345TASK01"),
              Data("golden/_QV_12345TASK01.xml"));
    // The layer is named after its track file: its letters are the file
    // system's (UTF-8), kept as they are rather than encoded a second time.
    const std::string doc =
        WW_Track_LayerSet("Smith & <Co> \xC3\xA9", "Add-ons\\Earth\\QV_Smith & <Co> \xC5\xBD");
    EXPECT_NE(doc.find("<Name>Smith &amp; &lt;Co&gt; \xC3\xA9</Name>"), std::string::npos);
    EXPECT_NE(
        doc.find(
            "<PathsDirectory>Add-ons\\Earth\\QV_Smith &amp; &lt;Co&gt; \xC5\xBD</PathsDirectory>"),
        std::string::npos);
    const std::string tps = WW_Turnpoint_LayerSet("A&B\"  ", "Add-ons\\Earth\\A&B\"  ",
                                                  "Add-ons\\Earth\\A&B\"  \\Names\\placenames.wpl");
    EXPECT_NE(tps.find("<LayerSet Name=\"A&amp;B&quot;  \""), std::string::npos);
    if (std::system("command -v xmllint > /dev/null") != 0) GTEST_SKIP() << "xmllint is absent";
    Temp_Dir dir;
    for (const std::string& d : {doc, tps, Data("golden/_ABCD  .xml")}) {
        dir.Write("layer.xml", d);
        EXPECT_EQ(std::system(("xmllint --noout '" + dir.File("layer.xml") + "'").c_str()), 0) << d;
    }
}

} // namespace
} // namespace qv
