// The default folders and programs that the original system named by
// their Windows paths, as this platform's equivalents. Kept in one place.
#pragma once

#include <string>

namespace qv {

std::string Default_IGC_Directory();       // "C:\OLC" on Windows
std::string Default_Race_Path();           // RACE's data folder
std::string Default_Earth_Google_Exe();    // Google Earth
std::string Default_WorldWind_Exe();       // NASA World Wind
std::string Default_WorldWind_Directory(); // where World Wind layers go
// The user's configuration folder for QV, where qv.ini lives when the
// program's own folder cannot be written.
std::string User_Config_Directory();
// The setup wizard's proposals.
std::string Default_Server_Base_Directory(); // "C:\comps": the server's competitions
std::string Default_Client_Base_Directory(); // "F:\comps": the same over the network
std::string Default_Wizard_Work_Directory(); // "c:\qvwork"

} // namespace qv
