/*
 * Moves a list of keys between an ini section and memory, and reports each step in a message list.
 * Reading overwrites the values in the caller's vector, which serve as the defaults at the same
 * time. Saving turns the same kind of vector into one set of entries and writes that set to two
 * files in turn.
 */
#include "device_settings.h"

#include "core/ini_file.h"
#include "core/numbers.h"
#include "core/settings.h"
#include "core/text.h"

#include <cmath>

namespace qv {

void Read_Device_Settings(const std::string& path, std::string_view section,
                          std::string_view list_head, std::vector<Device_Setting>& keys,
                          Message_List& list) {
    list.Add(std::string(list_head) + path);
    const std::optional<Ini_Document> doc = Load_Ini_File(path);
    for (Device_Setting& k : keys) {
        if (doc && k.Is_Text) {
            k.Text = Cut_At_Null(doc->Get_Value(section, k.Key, k.Text));
        } else if (doc) {
            // The current value goes in as the default text, so a missing key comes back as the
            // number it already was.
            const std::string text =
                Cut_At_Null(doc->Get_Value(section, k.Key, std::to_string(k.Value)));
            const std::optional<double> n = Strict_Number(text);
            // A fraction such as 4800.5 differs from its floor and leaves the current value alone,
            // as does a number for which To_Long gives no result.
            if (n && *n == std::floor(*n))
                if (const auto v = To_Long(*n)) k.Value = *v;
        }
        list.Add(k.List_Text + (k.Is_Text ? k.Text : std::to_string(k.Value)));
    }
}

bool Save_Device_Settings(const Program_State& state, std::string_view section,
                          const std::vector<Device_Setting>& keys, Message_List& list) {
    std::vector<Ini_Entry> entries;
    for (const Device_Setting& k : keys)
        entries.push_back(
            {std::string(section), k.Key, k.Is_Text ? k.Text : std::to_string(k.Value)});
    bool ok = true;
    for (const std::string& path : {state.Program_Ini_File, Comp_Settings_Copy_Path(state)}) {
        list.Add("Using " + path);
        // ok stands last so that a failed first file does not keep the second from being written.
        // An empty path counts as a failure without a write.
        ok = !path.empty() && Write_Ini_Values(path, entries) && ok;
    }
    return ok;
}

} // namespace qv
