// The daily task settings window lists RACE's tasks from RACE's real
// database file, wired as the program wires it.
#include "race_fixture.h"

#include "core/program_state.h"
#include "core/ui/window_host.h"
#include "setup/ui/setup_windows.h"
#include "support/list_lines.h"
#include "support/qt_app.h"

#include <QLineEdit>
#include <QListWidget>

#include <filesystem>

namespace qv::test {
namespace {

// The tests run against a real window host whose state names Comp.db in the temporary directory.
// SetUp only names that file: each test decides whether it exists and what it holds before it
// opens TaskSetup, because the list is filled as the window opens.
struct Race_Task_List_Test : ::testing::Test, Race_Fixture {
    Test_Services ts;
    Program_State state;
    std::unique_ptr<Qt_Window_Host> host;

    void SetUp() override {
        Init_QV(state, dir.File("qv"), dir.File("current"), Date_Time{});
        state.Use_Race = "Y";
        state.Race_Path = dir.Str();
        state.Race_DB_Name = "Comp.db";
        host = std::make_unique<Qt_Window_Host>(state, ts.services);
        Register_Setup_Windows(*host, Setup_Links{&database, nullptr});
    }
    // The windows are closed here, while the state and services they were given still exist.
    void TearDown() override { host->Unload_All_Windows({}); }
    std::vector<std::string> Listed(QWidget* window) {
        auto* list = window->findChild<QListWidget*>("List1");
        EXPECT_NE(list, nullptr);
        return List_Lines(list);
    }
};

TEST_F(Race_Task_List_Test, TheListIsFilledFromTblTaskAndPicksATask) {
    {
        // The inner block ends the life of c, so this handle is gone before the window opens the
        // same file.
        auto c = Open("Comp.db");
        ASSERT_TRUE(c);
        // 40000 is more than a signed 16-bit integer holds, and the apostrophe would end an SQL
        // text literal if the name were pasted in unescaped.
        for (const auto& [key, name] :
             std::vector<std::pair<Long, std::string>>{{3, "Day Three"}, {40000, "O'Brien's Day"}})
            ASSERT_FALSE(c->Insert("tblTask", {{"tasPk", key}, {"tasName", name}}).Failed());
    }
    QWidget* window = host->Open_Window("TaskSetup");
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(Listed(window),
              (std::vector<std::string>{"Day Three       3", "O'Brien's Day       40000"}));
    EXPECT_TRUE(ts.prompter.Log.empty());
    // Selecting the row is enough to pick the task: the key 3 goes into racetaskid and the name,
    // without its padding and key, into the state.
    window->findChild<QListWidget*>("List1")->setCurrentRow(0);
    EXPECT_EQ(window->findChild<QLineEdit*>("racetaskid")->text().toStdString(), "3");
    EXPECT_EQ(state.Race_Task_Name, "Day Three");
}

TEST_F(Race_Task_List_Test, ADatabaseWithoutTasksOrTblTaskIsSaidSo) {
    const std::string path = dir.File("Comp.db");
    const std::vector<std::string> failed{"problem with opening RACE database ", " " + path,
                                          " " + path};
    // No file where qv.ini points: none is made there.
    QWidget* window = host->Open_Window("TaskSetup");
    EXPECT_EQ(Listed(window), failed);
    // The window is unloaded so that the next Open_Window fills a new list from the file as it
    // then stands.
    host->Unload_All_Windows({});
    EXPECT_FALSE(std::filesystem::exists(path));
    // RACE's tables, but no task in tblTask: the file opened, and what is
    // missing is said.
    ASSERT_TRUE(Open("Comp.db"));
    window = host->Open_Window("TaskSetup");
    const std::string no_task = "its table tblTask holds no task: define the task in RACE first";
    EXPECT_EQ(Listed(window),
              (std::vector<std::string>{"RACE database opened, but " + no_task, " " + path}));
    // The first opening has already left a message, so the one for this opening is the last.
    EXPECT_EQ(ts.prompter.Texts().back(), "RACE database " + path + " opened, but " + no_task);
    host->Unload_All_Windows({});
    {
        Raw_Sqlite raw(dir.File("other.db"));
        raw.Run({"CREATE TABLE tblPilot (pilPk INTEGER)"});
    }
    state.Race_DB_Name = "other.db";
    window = host->Open_Window("TaskSetup");
    EXPECT_EQ(Listed(window),
              (std::vector<std::string>{"RACE database opened, but it has no table tblTask",
                                        " " + dir.File("other.db")}));
    // Three openings, each with a different lack, have given one message each.
    EXPECT_EQ(ts.prompter.Texts().size(), 3u);
}

} // namespace
} // namespace qv::test

int main(int argc, char** argv) {
    return qv::test::Run_Qt_Tests(argc, argv);
}
