// Every logger download with a work folder QV may not write in: nothing filed, the earlier track
// kept, the file and the system's reason said.
#include "logger_work_files_fixture.h"
#include "support/qt_app.h"

namespace qv::test {
namespace {

TEST(LoggerWorkFiles, AReadOnlyWorkFolderFilesNothingAndSaysWhichFile) {
    Expect_Nothing_Filed_When_A_Work_File_Cannot_Be_Written(false);
}

} // namespace
} // namespace qv::test

int main(int argc, char** argv) {
    return qv::test::Run_Qt_Tests(argc, argv);
}
