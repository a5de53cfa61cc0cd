// Test helpers of Accept and the batch runs: a task folder in a temporary
// folder, and recording stand-ins for the RACE hand-off, the OziExplorer
// pin file and the scoring window.
#pragma once

#include "core/date_time.h"
#include "core/files.h"
#include "core/program_state.h"
#include "core/time_base.h"
#include "scoring/accept.h"
#include "scoring/leading.h"
#include "scoring/result_files.h"
#include "support/doubles.h"

#include <set>
#include <string>
#include <vector>

namespace qv::test {

// Stands in for the RACE interface: pilots it knows get the RACE id
// 100 + their number and their leading record appended, as the real
// hand-off does; the others get -1 and nothing is sent.
class Recording_Race : public Race_Hand_Off {
  public:
    struct Call {
        std::string Kind; // "race" or "distance"
        Integer Pilot = 0;
        // What stood in the task folder at the call.
        bool Goal_File = false;
        bool XC_File = false;
    };
    std::set<Integer> Known;
    bool Fail = false; // the hand-off could not write (after clearing the sum, as it does)
    std::vector<Call> Calls;

    bool Send_Race_Result(Program_State& state, Services&) override { return Send("race", state); }
    bool Send_Distance_Result(Program_State& state, Services&) override {
        return Send("distance", state);
    }

  private:
    bool Send(const std::string& kind, Program_State& state) {
        Pilot_State& p = state.Current_Pilot;
        Calls.push_back({kind, p.Pilot_Number, Is_File(Task_Result_File(state, GOAL_Score_Name)),
                         Is_File(Task_Result_File(state, XC_Score_Name))});
        if (Fail) {
            p.Leading.Lead_Sum = 0;
            return false;
        }
        if (!Known.count(p.Pilot_Number)) {
            p.Race_Pilot_Id = -1;
            return true;
        }
        p.Race_Pilot_Id = static_cast<Integer>(100 + p.Pilot_Number);
        return Write_GAP2003_Score(state);
    }
};

class Recording_Ozi : public Ozi_Pin_File {
  public:
    struct Pin {
        Integer Pilot = 0;
        Lat_Lon Point;
        size_t Gardown_Lines = 0; // lines of Pinfile.gd when the pin came
    };
    std::vector<Pin> Pins;
    void Add_Ozi_Pin(Program_State& state, const Lat_Lon& point) override {
        const auto lines = Read_Lines(Task_Result_File(state, Pinfile_GD_Name));
        Pins.push_back({state.Current_Pilot.Pilot_Number, point, lines ? lines->size() : 0});
    }
};

class Recording_Score_Window : public Score_Window {
  public:
    std::vector<std::string> Captions;
    int Resets = 0;
    void Set_Caption(const std::string& caption) override { Captions.push_back(caption); }
    void Reset_Score_Display() override { ++Resets; }
};

class Counting_Map : public Track_Drawing {
  public:
    int Unloads = 0;
    void Unload() override { ++Unloads; }
    void Set_Caption(const std::string&) override {}
    void Show() override {}
    void Draw_Line(Map_Point, Map_Point, Long) override {}
};

constexpr Integer Zone = 2;

// GPS seconds of a local time on the task day 2006-01-15.
inline Long Local(int h, int m, int s = 0, int day = 15) {
    return *Local_Date_To_Seconds(Make_Date(2006, 1, day, h, m, s), Zone);
}

// A task folder TASK03 with its PILOTDATA folder and the links of Accept.
struct Accept_Fixture {
    Temp_Dir dir;
    Program_State state;
    Test_Services seams;
    Recording_Race race;
    Recording_Ozi ozi;
    Recording_Score_Window window;
    Counting_Map map;
    Accept_Links links{&race, &ozi, &window, &map};
    Accept_Progress progress;

    Accept_Fixture() {
        Init_QV(state, dir.Str(), dir.Str(), Make_Date(2006, 1, 15, 8, 0, 0));
        Reset_Task_Defaults(state);
        state.Time_Zone = Zone;
        state.Task_Directory = dir.File("TASK03");
        dir.Write("TASK03/PILOTDATA/.keep", "");
        state.Use_Race = "Y";
        state.Task_Type = "G";
        seams.clock.Current = Make_Date(2006, 1, 15, 18, 0, 0);
    }

    Accept_End Accept() { return Accept_Score(state, seams.services, links, progress); }
    std::string Task_File(const std::string& name) const { return dir.File("TASK03/" + name); }
    std::string Read_Task_File(const std::string& name) const {
        return Read_File(Task_File(name)).value_or("<missing>");
    }
    size_t Lines_Of(const std::string& name) const {
        const auto lines = Read_Lines(Task_File(name));
        return lines ? lines->size() : 0;
    }
};

// A pilot who made goal in time.
inline Pilot_State Goal_Pilot() {
    Pilot_State p;
    p.Pilot_Number = 27;
    p.Pilot_Name = "Ann Example         ";
    p.Distance = 56.789;
    p.In_Goal = p.Goal_In_Time = True_Flag;
    p.Goal_Time = Local(15, 42, 10);
    p.Goal_Date = Make_Date(2006, 1, 15, 15, 42, 10);
    p.SS_State = 1;
    p.SS_Crossing_Time = Local(12, 30);
    p.Takeoff_Ok = True_Flag;
    p.Takeoff_Date = Make_Date(2006, 1, 15, 11, 5, 0);
    p.Turnpoints_Done = p.Turnpoints_In_Order = 3;
    p.Closest_To_Target = 0;
    p.Landing_Point = {-25.75, 28.1234567};
    p.Landing_Time = Local(15, 42, 30);
    p.Landing_Date = Make_Date(2006, 1, 15, 15, 42, 30);
    p.Reference_Point = {-25.76, 28.13};
    p.Furthest_Point = {-25.7, 28.0};
    p.Leading.Lead_Active = p.Leading.ES_Reached = True_Flag;
    p.Leading.Lead_SS_Time = Local(12, 30);
    p.Leading.Lead_ES_Time = Local(15, 20);
    p.Leading.Lead_Sum = 57000;
    p.Leading.Best_Remaining = 0.4;
    p.Leading.Last_Improvement_Time = Local(15, 10);
    return p;
}

// A pilot who started and landed out, with quotes in his name.
inline Pilot_State Landed_Out_Pilot() {
    Pilot_State p;
    p.Pilot_Number = 5;
    p.Pilot_Name = "Jo \"Flash\" Smith    ";
    p.Distance = 23.4;
    p.SS_State = 1;
    p.SS_Crossing_Time = Local(13, 10, 5);
    p.Takeoff_Ok = True_Flag;
    p.Takeoff_Date = Make_Date(2006, 1, 15, 11, 20, 0);
    p.Turnpoints_Done = p.Turnpoints_In_Order = 1;
    p.Closest_To_Target = 1.25;
    p.Landed = True_Flag;
    p.Landing_Point = {-25.5, 28.5};
    p.Landing_Time = Local(14, 3, 27);
    p.Landing_Date = Make_Date(2006, 1, 15, 14, 3, 27);
    p.Reference_Point = {-25.45, 28.45};
    p.Leading.Lead_Active = True_Flag;
    p.Leading.Lead_SS_Time = Local(13, 10, 5);
    p.Leading.Lead_Sum = 12345.5;
    p.Leading.Best_Remaining = 20.25;
    p.Leading.Last_Improvement_Time = Local(14, 3, 20);
    return p;
}

// An open-distance pilot who landed at midnight's stroke (the date alone).
inline Pilot_State Open_Distance_Pilot() {
    Pilot_State p;
    p.Pilot_Number = 112;
    p.Pilot_Name = "Carla Nunez         ";
    p.Distance = 87.6543;
    p.Takeoff_Ok = True_Flag;
    p.Landing_Point = {-25.31, 28.95};
    p.Furthest_Point = {-25.3, 28.9};
    p.Landing_Time = Local(0, 0, 0, 16);
    p.Landing_Date = Make_Date(2006, 1, 16);
    return p;
}

} // namespace qv::test
