// The Magellan link on the fake port with the virtual clock, the simulated
// receiver behind it, and scripted seams; a competition SHELL3 in a
// temporary folder (turnpoints, task 3).
#pragma once

#include "core/program_state.h"
#include "instruments/nmea_loggers/magellan_transfer.h"
#include "support/doubles.h"
#include "support/fake_port.h"
#include "support/magellan_simulator.h"

#include <filesystem>
#include <string>
#include <vector>

namespace qv::test {

// A track of two segments (named LOG1 and LOG2) that crosses midnight UTC,
// with one sentence among them that is no track point; and waypoints with
// the pilot-identification waypoint of pilot 12 of SHELL3.
inline std::vector<std::string> Fixture_Track() {
    // Each sentence is body text without "$" and checksum. The last one has neither log name nor
    // date, so its day must come from the sentence before it; the fourth starts a new segment by
    // its name LOG2 and lies ten seconds before midnight.
    return {"PMGNTRK,4807.038,S,01131.000,E,00545,F,120000.00,A,LOG1,221005",
            "PMGNTRK,4807.100,S,01131.100,E,00600,M,120010.00,A,,221005",
            "PMGNXYZ,1",
            "PMGNTRK,4808.000,S,01132.000,E,00700,M,235950.00,A,LOG2,221005",
            "PMGNTRK,4808.500,S,01132.500,E,00710,M,000010.00,A,,231005",
            "PMGNTRK,4809.000,S,01133.000,E,00720,M,000020.00,A,,"};
}
inline const char* Fixture_Track_File() {
    // The same track as CSV lines: latitude, longitude, time, segment start, metres. 4807.038,S is
    // 48 + 7.038/60 = 48.1173 degrees, negative for south; 545 feet give 166 m. The time counts
    // seconds from 31 December 1989: 498916800 is 5774.5 days, noon on 22 October 2005. The fourth
    // column is 1 where LOG1 and LOG2 begin and 0 elsewhere. PMGNXYZ leaves no line, and the
    // undated last fix stays on 23 October, 10 s after its predecessor.
    return "-48.1173,11.5166666666667,498916800,1,166\r\n"
           "-48.1183333333333,11.5183333333333,498916810,0,600\r\n"
           "-48.1333333333333,11.5333333333333,498959990,1,700\r\n"
           "-48.1416666666667,11.5416666666667,498960010,0,710\r\n"
           "-48.15,11.55,498960020,0,720\r\n";
}
inline std::vector<std::string> Fixture_Waypoints(bool with_pilot_id) {
    // The second waypoint holds the awkward cases: feet, an ident longer than six characters,
    // quotes, a control character, and a comma written as escape plus its hex code 2C, since a
    // bare comma would split the field. The literal is broken after \x1b because C++ would
    // otherwise read the 2C as more digits of the same escape.
    std::vector<std::string> w = {
        "PMGNWPL,4627.186,N,00806.720,E,0002200,M,A01TOF,Fiesch takeoff,a",
        "PMGNWPL,4624.516,N,00806.150,E,0006896,F,B01BELLWALD,Bell\x1b"
        "2Cwald \"top\"\x07,a"};
    // The ident equals the rig's Comp_ID, and pilot number 12 stands both in the altitude and at
    // the start of the comment. It goes last, so the indexes of the other two waypoints are the
    // same with or without it.
    if (with_pilot_id) w.push_back("PMGNWPL,4700.000,N,09700.000,E,0000012,M,SHELL3,00012 SMITH,a");
    return w;
}

inline const char* Fixture_Turnpoints() {
    // Beside ordinary turnpoints the file has two entries with an older name for pilot 12, one
    // name starting with "-", a southern and western position, a fractional altitude and an empty
    // last line.
    return "\"A01TOF\",46.4531,8.1120,2200,\"Fiesch takeoff\"\r\n"
           "\"PILOTID\",47,97,12,\"00012 OLD\"\r\n"
           "\"SHELL3\",47,97,12,\"00012 OLD\"\r\n"
           "\"-XXX\",46.4,8.1,1000,\"help line\"\r\n"
           "\"B01BEL\",-46.4086,-8.1025,2100.4,\"Bellwald\"\r\n"
           "\r\n";
}

// The members are built in the order declared, and that order matters: the port needs sim and the
// clock, the link needs the port, and the job needs the link. The callbacks hold this, so a rig
// has to stay where it was built. Link and job both write to status, which therefore mixes their
// texts in the order they came.
struct Magellan_Rig {
    Magellan_Simulator sim;
    Test_Services seams;
    Temp_Dir dir;
    Program_State state;
    Fake_Port port{sim, seams.clock};
    Memory_Message_List List1;
    std::vector<std::string> status, captions;
    magellan::Magellan_Link link{port,
                                 {seams.prompter, List1, seams.clock,
                                  [this](const std::string& s) { status.push_back(s); }}};
    magellan::Magellan_Job job{link,
                               {1, 4800, 1024},
                               "/dev/simulated",
                               state,
                               seams.services,
                               seams.prompter,
                               List1,
                               [this](const std::string& s) { status.push_back(s); },
                               [this](const std::string& s) { captions.push_back(s); }};

    Magellan_Rig() {
        std::filesystem::create_directories(dir.Path() / "work");
        std::filesystem::create_directories(dir.Path() / "comp");
        state.Work_Directory = dir.File("work");
        state.Comp_Directory = dir.File("comp");
        state.Comp_ID = "SHELL3";
        state.Turnpoint_File = dir.File("comp/SHELL3.csv");
        dir.Write("comp/SHELL3.csv", Fixture_Turnpoints());
        sim.Track = Fixture_Track();
        sim.Waypoints = Fixture_Waypoints(true);
    }
    // Kept out of the constructor so that a test can also run without a task; until this is called
    // there is no PILOTDATA folder.
    void Load_Task() {
        state.Task_Loaded = True_Flag;
        state.Task_Number = 3;
        state.Task_Directory = dir.File("comp/TASK03");
        std::filesystem::create_directories(dir.Path() / "comp/TASK03/PILOTDATA");
    }
    // The host's sentences in short: commands by name, acknowledgements by
    // the data sentence they answer ("A0", "AE" for END), uploads by ident.
    std::vector<std::string> Host_Summary(const std::vector<std::string>& download) const {
        std::vector<std::string> out;
        for (const std::string& s : sim.Host_Sentences) {
            // Drops the leading "$" and everything from the last "*", so "$PMGNCMD,END*hh" becomes
            // "PMGNCMD,END". An empty sentence would make substr throw.
            const std::string body = s.substr(1, s.rfind('*') - 1);
            if (body.rfind("PMGNCMD,", 0) == 0) {
                out.push_back(body.substr(8));
            } else if (body.rfind("PMGNCSM,", 0) == 0) {
                const std::string sum = body.substr(8);
                // A sum that matches nothing in the download stays visible as "A?" and the sum, so
                // a wrong acknowledgement shows in the summary.
                std::string name = "A?" + sum;
                if (sum == Magellan_Sum("PMGNCMD,END")) name = "AE";
                // Only the checksum links an acknowledgement to its sentence. Where two sentences
                // share a sum the lower index is reported, and a data sentence with the sum of END
                // takes precedence over "AE".
                for (std::size_t i = 0; i < download.size(); ++i)
                    if (Magellan_Sum(download[i]) == sum) {
                        name = "A" + std::to_string(i);
                        break;
                    }
                out.push_back(name);
            } else if (body.rfind("PMGNWPL,", 0) == 0) {
                // The ident follows the altitude unit, so uploads must be in metres with a
                // six-character ident: "...,0002200,M,A01TOF,..." gives "WPL:A01TOF".
                out.push_back("WPL:" + body.substr(body.rfind(",M,") + 3, 6));
            } else {
                out.push_back(body);
            }
        }
        return out;
    }
};

// Splits at every single space: "a  b" with two spaces gives an empty word in the middle, while a
// trailing space adds none and an empty text gives an empty list.
inline std::vector<std::string> Words(const std::string& text) {
    std::vector<std::string> out;
    std::size_t at = 0;
    while (at < text.size()) {
        const std::size_t end = text.find(' ', at);
        out.push_back(text.substr(at, end - at));
        if (end == std::string::npos) break;
        at = end + 1;
    }
    return out;
}

} // namespace qv::test
