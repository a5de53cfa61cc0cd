// Fixture flights in the four quadrants, the track file each should give,
// and a Top Navigator link on the fake port with a competition folder whose
// task is loaded.
#pragma once

#include "core/date_time.h"
#include "core/program_state.h"
#include "core/track_file.h"
#include "instruments/aircotec/topnav_link.h"
#include "support/doubles.h"
#include "support/fake_port.h"
#include "support/topnav_simulator.h"

#include <cmath>
#include <filesystem>
#include <memory>

namespace qv::test {

// count fixes step seconds apart from the take-off, drifting north-east
// by a few hundred metres a fix and climbing.
inline Sim_Flight Make_Flight(std::string name, double lat, double lon, int count, int step,
                              int64_t takeoff, int year = 2004, int month = 6, int day = 5) {
    Sim_Flight f;
    f.Name = std::move(name);
    f.Year = year;
    f.Month = month;
    f.Day = day;
    f.Takeoff = takeoff;
    const auto lat0 = static_cast<int32_t>(std::lround(lat * 6000));
    const auto lon0 = static_cast<int32_t>(std::lround(lon * 6000));
    for (int n = 0; n < count; ++n)
        f.Fixes.push_back({lat0 + 7 * n, lon0 + 11 * n, 850 + 3 * n, takeoff + int64_t{step} * n});
    return f;
}

constexpr int64_t At(int h, int m, int s) {
    return h * 3600 + m * 60 + s;
}

// What the instrument's clock means: local time, or UTC when Use TMZ adds
// the zone.
struct Time_Settings {
    Integer Time_Zone = 2;
    bool Use_Tmz = false;
    Integer Gps_Utc_Offset = 0;
};

// A PWC serial download's first fix lies 10 s after the header's time,
// where a .pwc file's lies at it: the fixture's clock is the file's.
constexpr int64_t Pwc_Serial_Shift = 10;

// The track file of the first n fixes, its times worked out from the
// fixture's clock (moved on by shift seconds), independently of the
// downloads' own arithmetic.
inline std::string Expected_Track(const Sim_Flight& f, size_t n, const Time_Settings& t,
                                  int64_t shift = 0) {
    constexpr int64_t gps_epoch = Make_Date(1989, 12, 31).Seconds;
    const int64_t day = Make_Date(f.Year, f.Month, f.Day).Seconds;
    std::string out;
    for (size_t k = 0; k < n && k < f.Fixes.size(); ++k) {
        const Sim_Fix& x = f.Fixes[k];
        const int64_t utc = day + x.Clock + shift - (t.Use_Tmz ? 0 : t.Time_Zone * 3600);
        out += Format_Track_Line({x.Lat_6000 / 6000.0, x.Lon_6000 / 6000.0,
                                  static_cast<Long>(utc - gps_epoch + t.Gps_Utc_Offset),
                                  k == 0 ? 1 : 0, static_cast<Single>(x.Altitude)});
    }
    return out;
}

// A competition with task 3 loaded, its work directory, and the store's
// answers for pilot 17.
struct Topnav_Competition {
    Temp_Dir dir;
    Test_Services t;
    Program_State state;

    Topnav_Competition() {
        ::setenv("ComputerName", "SCORER1", 1);
        state.Comp_Directory = dir.Str();
        state.Work_Directory = dir.File("work");
        state.Task_Directory = dir.File("TASK03");
        state.Task_Number = 3;
        std::filesystem::create_directories(dir.File("TASK03/PILOTDATA"));
        std::filesystem::create_directories(dir.File("work"));
        state.Pilotdata_Directory = dir.File("TASK03/PILOTDATA");
        state.Task_Loaded = True_Flag;
        state.Auto_Mode = "Y";
        state.Comp_Type = "N";
        state.Time_Zone = 2;
        t.clock.Current = Make_Date(2004, 6, 5, 19, 0, 0);
    }
    // The store asks for the pilot: 17, "SMITH JOHN".
    void Answer_Pilot_17() {
        t.prompter.Answer_Input("17");
        t.prompter.Answer_Input("SMITH JOHN");
    }
    std::string Filed_Track() const {
        const std::string p = dir.File("TASK03/PILOTDATA/00017TRK.csv");
        return std::filesystem::exists(p) ? dir.Read("TASK03/PILOTDATA/00017TRK.csv") : "<none>";
    }
    bool IGC_Written() const {
        return std::filesystem::exists(dir.File("TASK03/IGC/00017TASK03.IGC"));
    }
};

// The link on the fake port with the simulator behind it.
struct Topnav_Bench {
    Topnav_Bench(Simulated_Instrument& instrument, Fake_Clock& clock, Prompter& prompter)
        : port(instrument, clock) {
        services.prompter = &prompter;
        services.List1 = &List1;
        services.clock = &clock;
        services.Set_Label1 = [this](const std::string& s) { Label1 = s; };
        services.Set_Label2 = [this](const std::string& s) { Label2 = s; };
        link = std::make_unique<aircotec::Topnav_Link>(port, services);
        link->Port_Number = 1;
        link->Device = "/dev/simulated";
    }
    Memory_Message_List List1;
    std::string Label1, Label2;
    Fake_Port port;
    aircotec::Topnav_Services services;
    std::unique_ptr<aircotec::Topnav_Link> link;
};

} // namespace qv::test
