/*
 * Supplies fallback locations for data folders, helper programs and the user's configuration, with
 * one set of functions compiled on Windows and another elsewhere. The non-Windows folders mostly
 * hang off the user's home directory, while the programs there are bare command names without a
 * path. Nothing here checks that a returned path exists or creates it.
 */
#include "platform_paths.h"

#include <cstdlib>

namespace qv {

namespace {
std::string Home() {
    const char* h = std::getenv("HOME");
    // An unset or empty HOME gives "/tmp", so paths built on it never start at the root by
    // accident.
    return h && *h ? std::string(h) : std::string("/tmp");
}
} // namespace

#ifdef _WIN32
std::string User_Config_Directory() {
    const char* app = std::getenv("APPDATA");
    // Without APPDATA the result is "C:\QV".
    return std::string(app && *app ? app : "C:") + "\\QV";
}
#else
std::string User_Config_Directory() {
    const char* xdg = std::getenv("XDG_CONFIG_HOME");
    // Only an absolute value counts; a relative one would make the folder depend on the current
    // directory, so it falls through to ~/.config.
    if (xdg && *xdg == '/') return std::string(xdg) + "/QV";
    return Home() + "/.config/QV";
}
#endif

#ifdef _WIN32
std::string Default_IGC_Directory() {
    return "C:\\OLC";
}
std::string Default_Race_Path() {
    return "C:\\PROGRAM FILES\\RACE 2002\\DATA\\";
}
std::string Default_Earth_Google_Exe() {
    return "C:\\Program Files\\Google\\Google Earth Plus\\GoogleEarth.exe";
}
std::string Default_WorldWind_Exe() {
    return "C:\\Program Files\\NASA\\World Wind 1.3\\WorldWind.exe";
}
std::string Default_WorldWind_Directory() {
    return "C:\\Program Files\\NASA\\World Wind 1.3\\";
}
std::string Default_Server_Base_Directory() {
    return "C:\\comps";
}
std::string Default_Client_Base_Directory() {
    return "F:\\comps";
}
std::string Default_Wizard_Work_Directory() {
    return "c:\\qvwork";
}
#else
std::string Default_IGC_Directory() {
    return Home() + "/OLC";
}
std::string Default_Race_Path() {
    return Home() + "/RACE 2002/DATA/";
}
std::string Default_Earth_Google_Exe() {
    return "google-earth-pro";
}
std::string Default_WorldWind_Exe() {
    return "worldwind";
}
std::string Default_WorldWind_Directory() {
    return Home() + "/WorldWind/";
}
std::string Default_Server_Base_Directory() {
    return Home() + "/comps";
}
// Where a client usually mounts the server's shared folder.
std::string Default_Client_Base_Directory() {
    return "/mnt/comps";
}
std::string Default_Wizard_Work_Directory() {
    return Home() + "/qvwork";
}
#endif

} // namespace qv
