// Two writers: two processes save hospitals of their own and the same shared hospitals,
// and read an outside file, at the same time. No failure but a busy error after the
// timeout; every field keeps the last value its writer saved, unless the other writer
// changed the same field (then one of the two last values stands).
#include <gtest/gtest.h>

#include <iostream>
#include <map>
#include <sstream>

#include "reliability/child_process.h"
#include "reliability/harness_settings.h"
#include "reliability/writer.h"
#include "testing/test_database.h"

namespace reliability {
namespace {

using Clock = std::chrono::steady_clock;
// Per writer: hospital code -> field -> the last value saved.
using LastValues = std::map<std::string, std::map<std::string, std::string>>;

TEST(TwoWritersTest, SavesOfOtherFieldsAreKeptAndOnlyBusyMayFail) {
    test_support::TempFolder folder;
    const Workspace ws = Workspace::CreateIn(folder.Path());
    PrepareWriters(ws);
    const std::string seconds = std::to_string(EnvironmentNumber("TARVELIN_WRITERS_SECONDS", 3));
    ChildProcess w1({ChildProgram(), "writer", folder.Path().string(), "1", seconds});
    ChildProcess w2({ChildProgram(), "writer", folder.Path().string(), "2", seconds});

    LastValues last[2];
    int busy = 0, saves = 0;
    std::vector<std::string> ends[2];
    ChildProcess* writers[2] = {&w1, &w2};
    while (!w1.OutputEnded() || !w2.OutputEnded()) {
        for (int i = 0; i < 2; ++i) {
            auto line = writers[i]->ReadLine(Clock::now() + std::chrono::milliseconds(5));
            if (!line) continue;
            std::istringstream words(*line);
            std::string code, field, value;
            words >> code >> field >> value;
            if (code == "busy") {
                ++busy;
            } else if (code == "end" || code == "error") {
                ends[i].push_back(*line);
            } else {
                last[i][code][field] = value;
                ++saves;
            }
        }
    }
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(writers[i]->Wait(), 0) << "writer " << i + 1;
        EXPECT_EQ(ends[i], std::vector<std::string>{"end"}) << "writer " << i + 1;
    }
    std::cout << saves << " fields saved, " << busy << " busy errors\n";

    std::map<std::string, std::map<std::string, std::string>> stored;
    for (const auto& row :
         Rows(ws.Open(),
              "SELECT CodSpital, DenSpital, CUI, NumarPaturi FROM Lista_Spitale___Filtrat")) {
        auto& h = stored[row[0].ToString()];
        h["DenSpital"] = row[1].ToString();
        h["CUI"] = row[2].ToString();
        h["NumarPaturi"] = row[3].ToString();
    }
    // A writer's own hospitals: every field as that writer last saved it.
    for (const auto& values : last) {
        for (const auto& [code, fields] : values) {
            if (code[0] == 'S') continue;
            ASSERT_TRUE(stored.count(code)) << code;
            for (const auto& [field, value] : fields) EXPECT_EQ(stored[code][field], value) << code;
        }
    }
    // A field both changed: one of the two last values.
    for (const std::string& code : kSharedHospitals) {
        const std::string beds = stored[code]["NumarPaturi"];
        if (last[0][code].count("NumarPaturi") || last[1][code].count("NumarPaturi")) {
            EXPECT_TRUE(beds == last[0][code]["NumarPaturi"] ||
                        beds == last[1][code]["NumarPaturi"])
                << code << " beds " << beds;
        }
    }
    // A field only one writer changed: its last value.
    for (const std::string& code : kSharedHospitals) {
        if (last[0][code].count("DenSpital")) {
            EXPECT_EQ(stored[code]["DenSpital"], last[0][code]["DenSpital"]) << code;
        }
        if (last[1][code].count("CUI")) {
            EXPECT_EQ(stored[code]["CUI"], last[1][code]["CUI"]) << code;
        }
    }
}

}  // namespace
}  // namespace reliability
