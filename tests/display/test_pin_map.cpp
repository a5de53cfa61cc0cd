// The landing pin map: the task file's box with a kilometre's margin, the
// course, a pin in its palette colour for each landing out of goal, the
// pilots in goal listed in the label, a bad pin line left out with a list
// line, no pin file at all, no task file; and the window offscreen: its
// pixels, its label, and printing to a one-page PDF file.
#include "display_fixture.h"

#include "display/pin_map.h"
#include "display/ui/pin_chart.h"
#include "support/qt_app.h"

#include <QLabel>
#include <QPrinter>
#include <QProcess>
#include <QStandardPaths>

namespace qv {
namespace {

using test::Display_Shell;

struct Pin_Map_Test : ::testing::Test {
    Display_Shell s;
    void SetUp() override { s.Load_Task_Folder("core/tasks/goal_line"); }
    void Copy_Pins() { s.dir.Copy_Fixture("display/pins", "comp/TASK01"); }
};

TEST_F(Pin_Map_Test, PinsOutOfGoalAreDrawnInTheirColoursAndPilotsInGoalListed) {
    Copy_Pins();
    const Pin_Map map = Draw_Pin_Map(s.state, s.lstTask);
    ASSERT_FALSE(map.Task_File_Message);
    const Map_Box& b = s.state.Map_Bounds;
    EXPECT_EQ(b.Min, (Lat_Lon{-25.85, 27.935}));
    EXPECT_EQ(b.Max, (Lat_Lon{-25.654, 28.218}));
    const double m = s.state.Degrees_Per_Km;
    EXPECT_EQ(map.Scale, (View_Scale{27.935 - m, -25.654 + m, 28.218 + m, -25.85 - m}));

    struct Pin {
        std::string Number;
        double Lon, Lat;
        Long Fill;
    };
    std::vector<Pin> pins;
    std::vector<std::string> course;
    for (size_t i = 0; i < map.Sketch.Ops.size(); ++i) {
        const View_Op& op = map.Sketch.Ops[i];
        if (op.What == View_Op::Kind::Circle) {
            ASSERT_TRUE(op.Filled);
            EXPECT_EQ(op.Colour, Colour_Black);
            ASSERT_LT(i + 1, map.Sketch.Ops.size());
            const View_Op& number = map.Sketch.Ops[i + 1];
            EXPECT_EQ(number.Colour, op.Fill_Colour);
            EXPECT_GT(number.X1, op.X1 + op.Radius); // just right of the circle
            pins.push_back({number.Text, op.X1, op.Y1, op.Fill_Colour});
            ++i;
        } else if (op.What == View_Op::Kind::Text) {
            course.push_back(op.Text);
        }
    }
    EXPECT_EQ(course, (std::vector<std::string>{"T", "1", "2", "G"}));
    ASSERT_EQ(pins.size(), 4u);
    EXPECT_EQ(pins[0].Number, "1");
    EXPECT_EQ(pins[0].Fill, 0x800000);     // navy
    EXPECT_EQ(pins[1].Fill, pins[0].Fill); // 16 shares 1's colour
    EXPECT_EQ(pins[2].Number, "15");
    EXPECT_EQ(pins[2].Fill, 0x000000);
    EXPECT_EQ(pins[3].Number, "30"); // far outside: drawn, the box not widened
    EXPECT_EQ(pins[3].Lon, 29.5);
    EXPECT_EQ(pins[0].Lat, -25.7);

    EXPECT_EQ(map.In_Goal, "In Goal \r\n4\r\n4");
    const auto& lines = s.lstTask.Lines;
    EXPECT_EQ(std::count(lines.begin(), lines.end(), s.state.Task_Directory), 2);
    EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [](const std::string& l) {
        return l.find("line 5 of") != std::string::npos;
    }));
}

TEST_F(Pin_Map_Test, WithoutLandingsTheCourseIsDrawnAndTheListSaysSo) {
    const Pin_Map map = Draw_Pin_Map(s.state, s.lstTask);
    ASSERT_FALSE(map.Task_File_Message);
    EXPECT_EQ(map.In_Goal, "In Goal ");
    EXPECT_EQ(std::count_if(map.Sketch.Ops.begin(), map.Sketch.Ops.end(),
                            [](const View_Op& op) { return op.What == View_Op::Kind::Line; }),
              3);
    ASSERT_FALSE(s.lstTask.Lines.empty());
    EXPECT_EQ(s.lstTask.Lines.back().substr(0, 17), " No landings yet:");

    // Without a task file: the message, an empty map.
    std::filesystem::remove(s.dir.File("comp/TASK01/task.csv"));
    const Pin_Map none = Draw_Pin_Map(s.state, s.lstTask);
    ASSERT_TRUE(none.Task_File_Message);
    EXPECT_NE(none.Task_File_Message->find("TASK.csv not found \r Did you open a TASK"),
              std::string::npos);
    EXPECT_TRUE(none.Sketch.Ops.empty());
}

TEST(Pin_Palette, FifteenColoursByPilotNumber) {
    EXPECT_EQ(Pin_Colour(15), 0x000000);
    EXPECT_EQ(Pin_Colour(30), 0x000000);
    EXPECT_EQ(Pin_Colour(1), Pin_Colour(16));
    EXPECT_EQ(Pin_Colour(12), 0x0000FF); // red
    EXPECT_EQ(Pin_Colour(14), 0x00FFFF); // yellow
}

TEST_F(Pin_Map_Test, TheWindowShowsThePinsAndPrintsOnOnePage) {
    Copy_Pins();
    s.host.Show_Window("PinChart");
    auto* w = qobject_cast<PinChart*>(s.host.Window("PinChart"));
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(From_Q(w->windowTitle()), "PinChart");
    Canvas& c = w->Picture();
    // Pilot 1's pin is navy at its landing point; the course line from the
    // take-off to turnpoint 1 is black half way along.
    EXPECT_TRUE(test::Has_Colour_Near(c.Image(), c.To_Pixel(28.15, -25.7), 0x800000));
    EXPECT_TRUE(test::Has_Colour_Near(
        c.Image(), c.To_Pixel((28.189 + 28.09) / 2, (-25.705 - 25.85) / 2), Colour_Black));
    EXPECT_EQ(From_Q(s.Control<QLabel>("PinChart", "ingoal")->text()), "In Goal \n4\n4");
    c.Save_Png(test::Review_Folder() + "/PinChart_picture.png");
    w->grab().save(Path_To_Q(test::Review_Folder() + "/PinChart.png"));

    // "Print": No prints nothing; Yes prints the window on one page.
    const std::string pdf = s.dir.File("pins.pdf");
    int setups = 0;
    w->Set_Printer_Setup([&](QPrinter& printer, QWidget*) {
        ++setups;
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(Path_To_Q(pdf));
        return true;
    });
    s.prompter.Answer_Message(Answer::No);
    s.Click("PinChart", "print");
    EXPECT_EQ(setups, 0);
    s.prompter.Answer_Message(Answer::Yes);
    s.Click("PinChart", "print");
    EXPECT_EQ(s.prompter.Texts(), (std::vector<std::string>{" Print  now?", " Print  now?"}));
    ASSERT_EQ(setups, 1);
    ASSERT_TRUE(std::filesystem::exists(pdf));

    const QString pdfinfo = QStandardPaths::findExecutable("pdfinfo");
    if (pdfinfo.isEmpty()) GTEST_SKIP() << "pdfinfo (poppler-utils) is not installed";
    QProcess info;
    info.start(pdfinfo, {Path_To_Q(pdf)});
    ASSERT_TRUE(info.waitForFinished(30000));
    EXPECT_EQ(info.exitCode(), 0);
    const QString out = QString::fromLatin1(info.readAllStandardOutput());
    EXPECT_TRUE(out.contains(QRegularExpression("Pages:\\s+1\\b"))) << out.toStdString();
}

// A goal at the top-left corner of the task's box: the controls stand
// beside the map, never over it, and the course runs into the goal there
// on the window as shown.
TEST_F(Pin_Map_Test, NoControlCoversTheMap) {
    s.dir.Write("comp/TASK01/task.csv",
                "\"TO  \",\"SS\",\"T01   \",-25.705,28.189,3,\"Pretoria\"\r\n"
                "\"1   \",\"  \",\"B07   \",-25.85,28.09,0.4,\"Centurion\"\r\n"
                "\"GOAL\",\"ES\",\"G10   \",-25.654,27.935,0.4,\"Corner\"\r\n");
    s.Load_Copied("comp/TASK01");
    s.host.Show_Window("PinChart");
    auto* w = qobject_cast<PinChart*>(s.host.Window("PinChart"));
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(s.state.Map_Bounds.Max.Lat, -25.654);
    EXPECT_EQ(s.state.Map_Bounds.Min.Lon, 27.935);
    Canvas& c = w->Picture();
    const QRect map(c.mapTo(w, QPoint(0, 0)), c.size());
    for (const char* name : {"print", "ingoal"}) {
        QWidget* control = s.Control<QWidget>("PinChart", name);
        ASSERT_NE(control, nullptr) << name;
        EXPECT_TRUE(control->isVisible()) << name;
        const QRect at(control->mapTo(w, QPoint(0, 0)), control->size());
        EXPECT_FALSE(at.intersects(map)) << name;
        EXPECT_TRUE(w->rect().contains(at)) << name;
    }
    // The leg into goal, a few pixels from the goal, is black on the
    // window itself.
    const QImage shown = w->grab().toImage();
    const double f = 0.03;
    const QPointF near_goal =
        c.To_Pixel(27.935 + (28.09 - 27.935) * f, -25.654 + (-25.85 + 25.654) * f) +
        QPointF(map.topLeft());
    EXPECT_TRUE(map.contains(near_goal.toPoint()));
    EXPECT_TRUE(test::Has_Colour_Near(shown, near_goal * shown.devicePixelRatio(), Colour_Black));
    shown.save(To_Q(test::Review_Folder() + "/PinChart_corner_goal.png"));
}

TEST_F(Pin_Map_Test, WithoutATaskFileTheWindowSaysWhatToDo) {
    std::filesystem::remove(s.dir.File("comp/TASK01/task.csv"));
    s.host.Show_Window("PinChart");
    ASSERT_EQ(s.prompter.Texts().size(), 1u);
    EXPECT_NE(s.prompter.Texts()[0].find(" not found "), std::string::npos);
    auto* w = qobject_cast<PinChart*>(s.host.Window("PinChart"));
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(test::Of_Kind(w->Picture().Primitives(), Canvas_Primitive::Kind::Line).empty());
}

} // namespace
} // namespace qv

int main(int argc, char** argv) {
    return qv::test::Run_Qt_Tests(argc, argv);
}
