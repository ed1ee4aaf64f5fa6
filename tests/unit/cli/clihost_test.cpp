/*
 * Checks how an operation's outcome becomes the process exit code and how a port name is split
 * into a driver port number or a device path. Outcomes are built by ended and run through
 * operationExitCode as a table, while linkPortOf gets its names directly.
 */
#include "cli/clihost.h"

#include <gtest/gtest.h>

#include "cli/commands.h"

namespace {

struct ExitCase {
    const char* what;
    OperationOutcome outcome;
    int code;
};

// Sets just the fields the cases vary; the rest of the outcome keeps its defaults.
OperationOutcome ended(std::string result, ReplyEnd last, bool fileProblem = false) {
    OperationOutcome outcome;
    outcome.fileProblem = fileProblem;
    outcome.result = std::move(result);
    outcome.lastEnd = last;
    return outcome;
}

TEST(OperationExitCode, FollowsTheOutcomeOfTheFlow) {
    // The last reply alone does not settle the code: ReadComplete gives kDone, kDifferent,
    // kLinkFailure or kTrouble, depending on the result text and the file problem. With an empty
    // result, the file problem decides between kTrouble and kLinkFailure.
    const ExitCase cases[] = {
        {"version ok", ended("ok", ReplyEnd::Version), exitcode::kDone},
        {"blank pass", ended("ok", ReplyEnd::BlankPass), exitcode::kDone},
        {"program verified", ended("verify ok", ReplyEnd::ReadComplete), exitcode::kDone},
        {"program without verify", ended("ok", ReplyEnd::ProgramComplete), exitcode::kDone},
        {"verify mismatch", ended("verify failed at 0x01A4", ReplyEnd::ReadComplete), exitcode::kDifferent},
        {"blank fail", ended("Blank Check FAIL Addr 0010 hex ", ReplyEnd::BlankFail), exitcode::kNotBlank},
        {"no unit", ended("timeout", ReplyEnd::None), exitcode::kLinkFailure},
        {"type refused", ended("Unable to Set EPROM Type", ReplyEnd::TypeRefused), exitcode::kLinkFailure},
        {"error reply", ended("Error at 0x2a", ReplyEnd::UnitError), exitcode::kLinkFailure},
        {"lost block", ended("Problem Reading EPROM", ReplyEnd::ReadComplete), exitcode::kLinkFailure},
        {"read-back lost", ended("verify not done: timeout", ReplyEnd::None), exitcode::kLinkFailure},
        {"missing source file: nothing logged", ended("", ReplyEnd::None, true), exitcode::kTrouble},
        {"read whole, its file not created", ended("Problem opening file", ReplyEnd::ReadComplete, true),
         exitcode::kTrouble},
        {"nothing logged, no file problem", ended("", ReplyEnd::None), exitcode::kLinkFailure},
    };
    for (const ExitCase& c : cases) EXPECT_EQ(operationExitCode(c.outcome), c.code) << c.what;
}

TEST(LinkPortOf, NamesTheDriversPortsOrADevice) {
    // Case does not matter, and a driver port leaves the device empty.
    for (const char* com1 : {"COM1", "com1", "Com1"}) {
        const LinkPort port = linkPortOf(com1);
        EXPECT_EQ(port.com, 1) << com1;
        EXPECT_EQ(port.device, "") << com1;
    }
    EXPECT_EQ(linkPortOf("COM2").com, 2);
    // Whatever is not exactly COM1 or COM2 is a device, kept letter for letter with com at 0.
    // COM12 guards against matching just the start of the name, and ./com1 names a device file
    // called com1.
    for (const char* device : {"/dev/ttyUSB0", "COM3", "COM12", "com", "./com1"}) {
        const LinkPort port = linkPortOf(device);
        EXPECT_EQ(port.com, 0) << device;
        EXPECT_EQ(port.device, device);
    }
}

}  // namespace
