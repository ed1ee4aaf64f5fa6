#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/stopsignal.h"

namespace {

using Names = std::vector<std::string>;

TEST(StopSignal, RecoveryFileNames) {
    struct Case {
        const char* currentFile;
        Names names;
    };
    const Case cases[] = {
        {"", {"tarvo.save"}},
        {"/home/tech/plan.dat", {"/home/tech/plan.dat.save", "tarvo.save"}},
        {"sub/plan.dat", {"sub/plan.dat.save", "tarvo.save"}},
        {"plan", {"plan.save", "tarvo.save"}},
        // A current file of that name is not tried twice.
        {"tarvo", {"tarvo.save"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(recoveryFileNames(c.currentFile), c.names) << '"' << c.currentFile << '"';
}

TEST(StopSignal, NoticeNamesTheFile) {
    EXPECT_EQ(recoveryNotice("tarvo.save", true), "tarvo: unsaved changes saved to tarvo.save");
    const std::string failed = recoveryNotice("/ro/plan.dat.save", false);
    EXPECT_NE(failed.find("could not be saved"), std::string::npos) << failed;
    EXPECT_NE(failed.find("/ro/plan.dat.save"), std::string::npos) << failed;
}

// Each of the four is only recorded, so the program lives on; the first one stays recorded.
// In a process of its own: a recorded stop stays for good and would abandon other tests' prints.
TEST(StopSignal, SignalsAreRecordedNotActedOn) {
    EXPECT_EXIT(
        {
            catchStopSignals();
            bool recorded =
                caughtStopSignal() == 0 && std::raise(SIGQUIT) == 0 && caughtStopSignal() == SIGQUIT;
            for (int later : {SIGTERM, SIGINT, SIGHUP})
                recorded = recorded && std::raise(later) == 0 && caughtStopSignal() == SIGQUIT;
            std::exit(recorded ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

}  // namespace
