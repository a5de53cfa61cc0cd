// KMZ archives: a zip archive that holds one KML document, the form Google
// Earth opens directly.
#pragma once

#include "core/seams.h"

#include <string>
#include <string_view>

namespace qv {

// Packs the KML file file_name of folder (its name matched without regard
// to letter case: "TASK2.kml" finds TASK2.KML) into a new archive at
// archive_path whose one entry is the file's bare name. An existing archive
// is replaced, never extended. The archive is written to a temporary file
// beside it and renamed over it, so a failure leaves the old archive (or
// none) and no half file; the current directory is never changed. Gives ""
// when done, else the failure text "{number}  Error in Create_Zip
// {description}", which is also shown through prompter when one is given.
std::string Create_Zip(const std::string& folder, const std::string& file_name,
                       const std::string& archive_path, Prompter* prompter);

// The archive from a document already in memory (the exports that have just
// written it); the same rules and failure text.
std::string Zip_Document(const std::string& archive_path, const std::string& entry_name,
                         std::string_view document);

} // namespace qv
