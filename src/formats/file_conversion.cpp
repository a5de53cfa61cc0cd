#include "file_conversion.h"

#include "core/files.h"
#include "core/numbers.h"
#include "core/seams.h"

#include <filesystem>

namespace qv {

void Note_Skipped(Conversion_Result& result, const std::string& path, Long line,
                  std::string_view why) {
    ++result.Skipped_Count;
    if (result.Skipped.size() < Max_Listed_Skips)
        result.Skipped.push_back(" Skipped line " + Format_Long(line) + " of " + path + ": " +
                                 std::string(why));
}

void Finish_Conversion(Conversion_Result& result, const std::string& source_path,
                       const std::string& out_path, std::string_view out, std::string_view what) {
    if (!result.Problem.empty()) return;
    if (result.Records <= 0) {
        result.Problem =
            " No " + std::string(what) + " could be read from " + source_path + ": nothing written";
        return;
    }
    if (Would_Replace_Source(result, source_path, out_path)) return;
    if (!Write_File_Atomic(out_path, out)) result.Problem = " Could not write " + out_path;
}

bool Would_Replace_Source(Conversion_Result& result, const std::string& source_path,
                          const std::string& out_path) {
    std::error_code ec;
    if (!std::filesystem::equivalent(source_path, out_path, ec)) return false;
    result.Problem = " " + out_path + " would replace the file it is made from: nothing written";
    return true;
}

std::string Replace_Extension(const std::string& source, std::string_view ending) {
    const std::size_t name = source.find_last_of("/\\");
    const std::size_t dot = source.rfind('.');
    const bool has_extension =
        dot != std::string::npos && (name == std::string::npos || dot > name);
    return source.substr(0, has_extension ? dot : source.size()) + std::string(ending);
}

std::optional<std::string> Read_Source(const std::string& path, Conversion_Result& result) {
    std::optional<std::string> text = Read_File(path);
    if (!text) result.Problem = " Could not read " + path;
    return text;
}

void List_Conversion(const Conversion_Result& result, Message_List& list) {
    for (const std::string& line : result.Skipped)
        list.Add(line);
    const Long more = result.Skipped_Count - static_cast<Long>(result.Skipped.size());
    if (more > 0) list.Add(" ... and " + Format_Long(more) + " more lines skipped");
    if (!result.Problem.empty()) list.Add(result.Problem);
}

} // namespace qv
