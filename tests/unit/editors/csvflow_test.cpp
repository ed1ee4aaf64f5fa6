// The texts of Export CSV and Import CSV.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "editors/csvflow.h"

namespace {

// An ending is replaced only if its dot stands in the last part of the path and is not that part's
// first character: the dots in "v1.2" and ".hidden" are kept and ".csv" is appended. An empty name
// stays empty.
TEST(CsvFlow, ExportProposesTheImageNameWithThePlanEnding) {
    const struct {
        const char* image;
        const char* plan;
    } cases[] = {
        {"", ""},
        {"fleet.dat", "fleet.csv"},
        {"/work/radios/fleet.dat", "/work/radios/fleet.csv"},
        {"/work/radios/fleet", "/work/radios/fleet.csv"},
        {"/work/v1.2/fleet", "/work/v1.2/fleet.csv"},
        {"/work/.hidden", "/work/.hidden.csv"},
    };
    for (const auto& c : cases) EXPECT_EQ(planNameFor(c.image), c.plan) << c.image;
}

std::vector<std::string> problems(int count) {
    std::vector<std::string> lines;
    for (int i = 1; i <= count; ++i)
        lines.push_back("PLAN.csv:" + std::to_string(i + 1) + ": fault " + std::to_string(i));
    return lines;
}

TEST(CsvFlow, TheBoxListsTheFirstProblemsAndCountsTheRest) {
    EXPECT_EQ(problemListText(problems(1)), "PLAN.csv:2: fault 1");
    EXPECT_EQ(problemListText(problems(5)),
              "PLAN.csv:2: fault 1\nPLAN.csv:3: fault 2\nPLAN.csv:4: fault 3\nPLAN.csv:5: fault 4\n"
              "PLAN.csv:6: fault 5");
    // The default limit is five lines: eight problems leave 8 - 5 = 3 to count, while exactly
    // five, above, get no closing line.
    EXPECT_EQ(problemListText(problems(8)),
              "PLAN.csv:2: fault 1\nPLAN.csv:3: fault 2\nPLAN.csv:4: fault 3\nPLAN.csv:5: fault 4\n"
              "PLAN.csv:6: fault 5\n... and 3 more");
    // With a limit of 2, three problems leave one to count.
    EXPECT_EQ(problemListText(problems(3), 2), "PLAN.csv:2: fault 1\nPLAN.csv:3: fault 2\n... and 1 more");
}

TEST(CsvFlow, ChannelCountsReadAsWords) {
    EXPECT_EQ(channelsText(0), "0 channels");
    EXPECT_EQ(channelsText(1), "1 channel");
    EXPECT_EQ(channelsText(12), "12 channels");
}

}  // namespace
