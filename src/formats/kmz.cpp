#include "kmz.h"

#include "core/files.h"
#include "core/paths.h"

#include <zip.h>

#include <fstream>
#include <iterator>

namespace qv {

namespace {

std::string Failure(int number, const std::string& description) {
    return std::to_string(number) + "  Error in Create_Zip  " + description;
}

std::string Failure(zip_error_t* error) {
    return Failure(zip_error_code_zip(error), zip_error_strerror(error));
}

} // namespace

std::string Zip_Document(const std::string& archive_path, const std::string& entry_name,
                         std::string_view document) {
    // libzip writes the archive to a temporary file in the same folder at
    // zip_close and renames it over the path it was given; ZIP_TRUNCATE
    // starts it empty whatever was there before. Given the file a symbolic
    // link leads to, it replaces that file and the link stays a link.
    int code = 0;
    const std::string target = Link_Target(archive_path).string();
    zip_t* archive = zip_open(target.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &code);
    if (!archive) {
        zip_error_t error;
        zip_error_init_with_code(&error, code);
        std::string text = Failure(&error);
        zip_error_fini(&error);
        return text;
    }
    zip_source_t* source = zip_source_buffer(archive, document.data(), document.size(), 0);
    const zip_int64_t index =
        source ? zip_file_add(archive, entry_name.c_str(), source, ZIP_FL_ENC_GUESS) : -1;
    if (index < 0) {
        if (source) zip_source_free(source);
        std::string text = Failure(zip_get_error(archive));
        zip_discard(archive);
        return text;
    }
    // The fastest deflate level: a KML track shrinks to a tenth all the same.
    zip_set_file_compression(archive, static_cast<zip_uint64_t>(index), ZIP_CM_DEFLATE, 1);
    if (zip_close(archive) != 0) {
        std::string text = Failure(zip_get_error(archive));
        zip_discard(archive);
        return text;
    }
    return "";
}

std::string Create_Zip(const std::string& folder, const std::string& file_name,
                       const std::string& archive_path, Prompter* prompter) {
    std::string failure;
    const std::optional<std::string> found =
        Is_Safe_File_Name(file_name) ? Find_Existing(folder, file_name) : std::nullopt;
    if (!found) {
        failure = Failure(ZIP_ER_NOENT, "No such file: " + Join(folder, file_name));
    } else {
        std::ifstream in(*found, std::ios::binary);
        std::string document((std::istreambuf_iterator<char>(in)),
                             std::istreambuf_iterator<char>());
        if (!in && !in.eof())
            failure = Failure(ZIP_ER_READ, "Read error: " + *found);
        else
            failure = Zip_Document(archive_path, fs::path(*found).filename().string(), document);
    }
    if (!failure.empty() && prompter) prompter->Message_Box(failure, Buttons::OK, "QV");
    return failure;
}

} // namespace qv
