// The program users start, as ./scripts/run.sh starts it: the built qv in a
// folder of its own with the demo settings beside it, offscreen, through the
// splash, the settings, the competition and the automatic task load. The
// program reports what its main window shows once started and ends.
#include "support/doubles.h"

#include <QProcess>
#include <QProcessEnvironment>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

namespace qv::test {
namespace {

struct Started {
    std::string caption;
    std::string pilot_data;
    std::vector<std::string> listing;
    std::vector<std::string> message_boxes;
    std::string output;
};

Started Parse(const std::string& output) {
    Started s;
    s.output = output;
    std::istringstream in(output);
    std::string line;
    auto after = [&](const std::string& head, std::string& value) {
        if (line.rfind(head, 0) != 0) return false;
        value = line.substr(head.size());
        return true;
    };
    std::string value;
    while (std::getline(in, line)) {
        if (after("caption: ", value))
            s.caption = value;
        else if (after("mnuPilotData: ", value))
            s.pilot_data = value;
        else if (after("lstTask: ", value))
            s.listing.push_back(value);
        else if (after("message box: ", value))
            s.message_boxes.push_back(value);
    }
    return s;
}

// Puts the built program into its own folder (a hard link where the file
// system allows one), so that its settings sit beside it as they do beside
// the real one, and runs it with the demo settings.
class Program_Start : public ::testing::Test {
  protected:
    void SetUp() override {
        const std::filesystem::path program = Dir.Path() / "qv";
        std::error_code ec;
        std::filesystem::create_hard_link(QV_PROGRAM, program, ec);
        if (ec) std::filesystem::copy_file(QV_PROGRAM, program);
        ASSERT_EQ(Run("bash", {QV_SOURCE_DIR "/scripts/demo-settings.sh", Dir.Str().c_str()}), 0);
    }

    static int Run(const char* program, const QStringList& arguments,
                   std::string* output = nullptr) {
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("QT_QPA_PLATFORM", "offscreen");
        env.insert("QV_QUIT_AFTER_START", "1");
        p.setProcessEnvironment(env);
        p.start(program, arguments);
        if (!p.waitForFinished(60000)) {
            p.kill();
            p.waitForFinished();
            ADD_FAILURE() << program << " did not end";
            return -1;
        }
        if (output) *output = p.readAllStandardOutput().toStdString();
        return p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    }

    Started Start() {
        std::string output;
        EXPECT_EQ(Run((Dir.Path() / "qv").c_str(), {}, &output), 0);
        return Parse(output);
    }

    Temp_Dir Dir;
};

bool Has_Line(const std::vector<std::string>& lines, const std::string& line) {
    return std::find(lines.begin(), lines.end(), line) != lines.end();
}

TEST_F(Program_Start, DemoCompetitionOpensWithItsTaskLoaded) {
    const Started s = Start();
    const std::string task = Dir.Str() + "/demo/TASK01";
    ASSERT_TRUE(s.message_boxes.empty()) << s.output;
    EXPECT_EQ(s.caption, " Using " + task);
    EXPECT_EQ(s.pilot_data, "enabled");
    EXPECT_FALSE(Has_Line(s.listing, " error in setup task " + task));
    // The task's times went through the program's time base (GPS seconds
    // and back) at the competition's zone: they come out as TASK.ini has them.
    for (const char* line :
         {" TASKDATE is 14/Aug/2005", " SS_TIME_OPEN is 14/Aug/2005 12:30:00",
          " STOP_FLYING is 14/Aug/2005 19:00:00", " SS_R2G_OR_ET Race2Goal or Elapsed Time is R"})
        EXPECT_TRUE(Has_Line(s.listing, line)) << line;
}

} // namespace
} // namespace qv::test
