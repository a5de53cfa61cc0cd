// The PWC and TNC converter windows driven from the main menu, offscreen,
// with the operator's answers scripted.
#include "core/files.h"
#include "core/ui_shell_fixture.h"
#include "instruments/aircotec/ui/aircotec_windows.h"
#include "support/qt_app.h"
#include "topnav_fixture.h"

#include <QListWidget>

#include <filesystem>

namespace qv {
namespace {

using test::List_Lines;
using test::Shell;
namespace fs = std::filesystem;

// Runs the two file converters from the main menu with scripted answers and checks the track they
// write. Converter_Shell writes the ini file and registers the windows before Start, and the test
// then works through one case for each converter. A simulated flight is saved as the instrument's
// file, a menu click converts it, and the resulting flight.csv must equal the copy filed for the
// pilot. A second click and a double-click then check asking again and closing.
struct Converter_Shell : Shell {
    Converter_Shell() {
        Copy_Comp();
        Write_Ini(Qv_Ini(Comp(), "Y"));
        Register_Aircotec_Windows(host);
        Start();
    }
    std::string Title(const std::string& window) const {
        return test::Shown_Text(host.Window(window)->windowTitle());
    }
};

TEST(AircotecConverters, EachMenuEntryConvertsItsFileAndFilesTheTrack) {
    struct Case {
        const char* Menu;
        const char* Window;
        const char* File;
        std::string Records;
        const char* Filter;
    };
    const test::Sim_Flight alps =
        test::Make_Flight("Alps", 46.5, 8.05, 12, 10, test::At(11, 15, 0));
    const test::Sim_Flight hawaii =
        test::Make_Flight("Hawaii", 21.3, -157.8, 40, 1, test::At(9, 0, 0));
    const Case cases[] = {
        {"mnuPWC", "Aircotec_pwc2csv", "flight.pwc", test::Sim_Pwc(alps), " pwc Files|*.pwc"},
        {"mnuTNC", "Aircotec_tnc2csv", "flight.tnc", test::Sim_Tnc(hawaii), " tnc Files|*.tnc"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Window);
        // A new shell for each case, so Log.at(0) below is this case's own file question.
        Converter_Shell s;
        ASSERT_TRUE(s.state.Task_Loaded);
        fs::create_directories(s.dir.File("comp/TASK03/PILOTDATA"));
        s.dir.Write(std::string("comp/flights/") + c.File, c.Records);
        // The answers are queued in the order they are asked for: the file, the pilot number, then
        // the name.
        s.prompter.Answer_File(s.dir.File(std::string("comp/flights/") + c.File))
            .Answer_Input("12")
            .Answer_Input("SMITH");
        s.Click(c.Menu);

        ASSERT_NE(s.host.Window(c.Window), nullptr);
        EXPECT_EQ(s.host.Window(c.Window)->objectName().toStdString(), c.Window);
        QListWidget* List1 = s.Control<QListWidget>(c.Window, "List1");
        ASSERT_NE(List1, nullptr);
        const std::string track = s.dir.File("comp/flights/flight.csv");
        EXPECT_EQ(List_Lines(List1).front(), track);
        EXPECT_EQ(s.Title(c.Window), " Writing to " + track);
        EXPECT_EQ(s.prompter.Log.at(0).Title, c.Filter);
        // Pilot 12 is padded to five digits in the file name, giving 00012TRK.csv.
        const auto filed = Read_File(s.dir.File("comp/TASK03/PILOTDATA/00012TRK.csv"));
        ASSERT_TRUE(filed);
        EXPECT_EQ(*filed, *Read_File(track));
        EXPECT_EQ(s.state.Current_Pilot.Pilot_Number, 12);

        // Shown again while open it asks for a file again (here cancelled); a
        // double-click closes it.
        const std::size_t asked = s.prompter.Log.size();
        s.prompter.Answer_File(std::nullopt);
        s.Click(c.Menu);
        EXPECT_TRUE(s.prompter.Script_Empty());
        // Stops here if the second click asked nothing, as Log[asked] would then lie past the end.
        ASSERT_GT(s.prompter.Log.size(), asked);
        EXPECT_EQ(s.prompter.Log[asked].Kind, "open");
        // The window is still read after the double-click, so closing must hide it without
        // destroying it at once.
        QWidget* w = s.host.Window(c.Window);
        test::Mouse(w, QEvent::MouseButtonDblClick);
        EXPECT_FALSE(w->isVisible());
    }
}

} // namespace
} // namespace qv

int main(int argc, char** argv) {
    return qv::test::Run_Qt_Tests(argc, argv);
}
