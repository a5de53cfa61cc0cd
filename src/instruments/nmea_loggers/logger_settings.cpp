#include "logger_job.h"

#include "core/ini_file.h"
#include "core/numbers.h"

namespace qv {

namespace {

template <typename T>
void Read_Whole(const std::string& path, const std::string& section, const std::string& key,
                T& value, Message_List& list) {
    const std::string text = Read_Ini_Value(path, section, key, Format_Long(value));
    if (const auto v = Strict_Number(text)) {
        const double r = Round_Half_Even(*v);
        if constexpr (sizeof(T) == 2) {
            if (const auto n = To_Integer(r)) value = *n;
        } else {
            if (const auto n = To_Long(r)) value = *n;
        }
    }
    list.Add(" " + key + " is " + Format_Long(value));
}

} // namespace

void Read_Logger_Settings(const std::string& section, const std::string& path,
                          Logger_Settings& settings, Message_List& list) {
    list.Add(" Reading " + section + "  " + path);
    Read_Whole(path, section, section + "_COMPORT", settings.Port, list);
    Read_Whole(path, section, section + "_BAUDRATE", settings.Baud, list);
    Read_Whole(path, section, section + "_BUFFER_SIZE", settings.Buffer_Size, list);
}

bool Save_Logger_Settings(const std::string& section, const std::string& path,
                          const Logger_Settings& settings, Message_List& list) {
    list.Add("Using " + path);
    return Write_Ini_Values(
        path, {{section, section + "_BAUDRATE", Format_Long(settings.Baud)},
               {section, section + "_COMPORT", Format_Long(settings.Port)},
               {section, section + "_BUFFER_SIZE", Format_Long(settings.Buffer_Size)}});
}

} // namespace qv
