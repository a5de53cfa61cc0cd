// The core's windows on a laptop's 1366x768 screen, on the demo
// competition: each fits and every control can be reached.
#include "ui_shell_fixture.h"

#include "core/ui/splash.h"
#include "support/qt_app.h"
#include "support/screen_fit.h"

#include <QScreen>

#include <filesystem>

namespace qv::test {
namespace {

TEST(Laptop_Screen, EveryCoreWindowFitsAndItsControlsCanBeReached) {
    ASSERT_EQ(QGuiApplication::primaryScreen()->size(), QSize(1366, 768));
    Splash splash{[] {}};
    splash.show();
    Flush_Events();
    EXPECT_EQ(Unreachable_Controls(&splash), std::vector<std::string>{});

    Shell s;
    std::filesystem::copy(std::filesystem::path(QV_TEST_DATA) / ".." / ".." / "demo",
                          s.dir.Path() / "comp", std::filesystem::copy_options::recursive);
    s.Write_Ini(Shell::Qv_Ini(s.Comp()));
    s.Start();
    ASSERT_TRUE(s.state.Task_Loaded);
    Flush_Events();
    {
        SCOPED_TRACE("QV_Main");
        EXPECT_EQ(Unreachable_Controls(s.main.get()), std::vector<std::string>{});
    }
    Expect_Windows_Fit(s.host, {"Task_Info", "Select_Task_Dir", "About"});
}

} // namespace
} // namespace qv::test

int main(int argc, char** argv) {
    return qv::test::Run_Qt_Tests_On_Screen(argc, argv, 1366, 768);
}
