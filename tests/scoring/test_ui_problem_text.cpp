// A problem note typed with a letter the problem log (Latin-1) cannot hold:
// the window names the letter and keeps the note, instead of writing "?".
#include "scoring_ui_fixture.h"

#include "core/files.h"
#include "core/paths.h"
#include "support/qt_app.h"

#include <QLineEdit>

namespace qv {
namespace {

using test::Scoring_Shell;

TEST(AddaProblem, ANoteWithLettersTheLogCannotHoldIsRefusedAndKept) {
    Scoring_Shell s;
    s.Load();
    s.Score("00002TRK.csv");
    s.Click("Cylinder", "problem");
    auto* text = s.Control<QLineEdit>("AddaProblem", "Text1");
    ASSERT_NE(text, nullptr);
    const QString note = QString::fromUtf8("landed at Žilina, Café");
    text->setText(note);
    s.Click("AddaProblem", "Command1");
    test::Flush_Events();
    ASSERT_FALSE(s.prompter.Log.empty());
    EXPECT_EQ(Message_To_Q(s.prompter.Log.back().Text),
              QString::fromUtf8(" The files keep Latin-1 letters only: Ž can not be written. "
                                "Please type it without them."));
    EXPECT_FALSE(std::filesystem::exists(Join(s.Task(), "problem.csv")));
    ASSERT_NE(s.host.Window("AddaProblem"), nullptr);
    EXPECT_EQ(text->text(), note);

    // Without the letter the note goes into the log as Latin-1.
    text->setText(QString::fromUtf8("landed at Zilina, Café"));
    s.Click("AddaProblem", "Command1");
    const auto log = Read_File(Join(s.Task(), "problem.csv"));
    ASSERT_TRUE(log);
    EXPECT_NE(log->find("landed at Zilina, Caf\xE9"), std::string::npos);
}

} // namespace
} // namespace qv

int main(int argc, char** argv) {
    return qv::test::Run_Qt_Tests(argc, argv);
}
