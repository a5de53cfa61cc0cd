// The operator's side as the program shows it: a message box belongs to the
// window that asked, not to the main window; paths, file texts and messages
// each show as what they are.
#include "core/ui/qt_seams.h"

#include "support/qt_app.h"

#include <QApplication>
#include <QInputDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QTimer>
#include <QWidget>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace qv {
namespace {

TEST(Qt_Prompter, AMessageBoxLiesOverTheWindowBeingWorkedIn) {
    QWidget main_window;
    main_window.setObjectName("QV_Main");
    main_window.show();
    QWidget settings;
    settings.setObjectName("TaskSetup");
    settings.show();
    settings.activateWindow();
    QApplication::processEvents();
    ASSERT_EQ(QApplication::activeWindow(), &settings);

    Qt_Prompter prompter(&main_window);
    QWidget* owner = nullptr;
    QTimer::singleShot(0, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        owner = box->parentWidget();
        box->done(QMessageBox::Yes);
    });
    EXPECT_EQ(prompter.Message_Box(" Overwrite ?", Buttons::Yes_No, "TASK.ini"), Answer::Yes);
    EXPECT_EQ(owner, &settings);
}

// A folder named in three languages, as the file system holds it (UTF-8).
const std::string Folder = "/comps/\xC3\x96hlins Caf\xC3\xA9 \xC5\xBDilina";
const QString Folder_Shown = QString::fromUtf8("/comps/Öhlins Café Žilina");

TEST(Text_Kinds, PathsFileTextsAndMessagesEachShowAsWhatTheyAre) {
    EXPECT_EQ(Path_To_Q(Folder), Folder_Shown);
    EXPECT_EQ(Q_To_Path(Folder_Shown), Folder);
    // A pilot name from a file is Latin-1, whatever its bytes would be in UTF-8.
    EXPECT_EQ(To_Q("M\xFCller \xC3\xA9"), QString::fromUtf8("Müller Ã©"));
    EXPECT_EQ(From_Q(QString::fromUtf8("Müller")), "M\xFCller");

    struct Case {
        std::string message;
        QString shown;
    };
    const std::vector<Case> cases = {
        {" Using " + Folder + "/TASK01", " Using " + Folder_Shown + "/TASK01"},
        // A Latin-1 pilot name and a path in one line.
        {" Pilot M\xFCller filed in " + Folder,
         QString::fromUtf8(" Pilot Müller filed in ") + Folder_Shown},
        // Latin-1 letters that only look like the start of a UTF-8 letter.
        {"\xC3 \xE9t\xE9 \xC5", QString::fromUtf8("Ã été Å")},
        {"plain", "plain"},
        {"", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Message_To_Q(c.message), c.shown) << c.message;
}

TEST(Text_Kinds, ATextForAFileSaysWhichLettersItCannotHold) {
    EXPECT_EQ(Latin1_From_Q(QString::fromUtf8("Café")), std::optional<std::string>("Caf\xE9"));
    EXPECT_EQ(Latin1_From_Q(QString::fromUtf8("Žilina Łódź")), std::nullopt);
    EXPECT_EQ(Letters_Outside_Latin1(QString::fromUtf8("Žilina Łódź Ž 🪂")),
              QString::fromUtf8("ŽŁź🪂"));
    EXPECT_EQ(
        Message_To_Q(Outside_Latin1_Message(QString::fromUtf8("Žan"))),
        QString::fromUtf8(" The files keep Latin-1 letters only: Ž can not be written. Please type "
                          "it without them."));
}

TEST(Text_Kinds, APathBoxShowsAndTakesPathsAndOtherBoxesFileTexts) {
    QLineEdit path_box, name_box;
    Mark_Path_Box(&path_box);
    EXPECT_TRUE(Is_Path_Box(&path_box));
    EXPECT_FALSE(Is_Path_Box(&name_box));
    EXPECT_EQ(Box_To_Q(&path_box, Folder), Folder_Shown);
    EXPECT_EQ(Box_From_Q(&path_box, Folder_Shown), Folder);
    EXPECT_EQ(Box_To_Q(&name_box, "M\xFCller"), QString::fromUtf8("Müller"));
    EXPECT_EQ(Box_From_Q(&name_box, QString::fromUtf8("Müller")), "M\xFCller");
}

// The operator types a pilot name with a letter the files cannot hold: the
// box says so and asks again with what was typed, instead of filing "?".
TEST(Qt_Prompter, AnInputBoxRefusesLettersTheFilesCannotHold) {
    Qt_Prompter prompter;
    std::vector<QString> seen; // the input boxes' texts on opening and the message
    const std::vector<QString> typed = {QString::fromUtf8("Žan Müller"),
                                        QString::fromUtf8("Jan Müller")};
    int inputs = 0;
    std::function<void()> answer = [&] {
        QWidget* modal = QApplication::activeModalWidget();
        if (auto* input = qobject_cast<QInputDialog*>(modal)) {
            seen.push_back(input->textValue());
            input->setTextValue(typed[static_cast<size_t>(inputs++)]);
            input->accept();
        } else if (auto* box = qobject_cast<QMessageBox*>(modal)) {
            seen.push_back(box->text());
            box->done(QMessageBox::Ok);
        }
        if (inputs < 2) QTimer::singleShot(0, answer);
    };
    QTimer::singleShot(0, answer);
    EXPECT_EQ(prompter.Input_Box("Enter Pilot Name ", "Pilot Name required ", ""),
              std::optional<std::string>("Jan M\xFCller"));
    EXPECT_EQ(seen,
              (std::vector<QString>{"",
                                    QString::fromUtf8(" The files keep Latin-1 letters only: Ž "
                                                      "can not be written. Please type it "
                                                      "without them."),
                                    QString::fromUtf8("Žan Müller")}));
}

} // namespace
} // namespace qv

int main(int argc, char** argv) {
    return qv::test::Run_Qt_Tests(argc, argv);
}
