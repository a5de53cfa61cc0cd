// A fresh program state in a temporary program folder, with scripted seams.
#pragma once

#include "core/date_time.h"
#include "core/program_state.h"
#include "core/settings.h"
#include "support/doubles.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace qv::test {

struct Settings_Fixture : ::testing::Test {
    Temp_Dir dir;
    Test_Services seams;
    Program_State state;

    Settings_Fixture() { Init_QV(state, dir.Str(), dir.Str(), Make_Date(2005, 10, 22, 9, 0, 0)); }

    // Writes an INI file (CR LF lines) and gives its path.
    std::string Ini(const std::string& name, const std::vector<std::string>& lines) {
        std::string text;
        for (const auto& l : lines)
            text += l + "\r\n";
        dir.Write(name, text);
        return dir.File(name);
    }
    const std::vector<std::string>& Listed() const { return seams.list.Lines; }
    std::vector<std::string> Boxes() const { return seams.prompter.Texts(); }
};

} // namespace qv::test
