#include "cli/climain.h"

#include <cstdio>
#include <string>
#include <vector>

#include "cli/batch.h"
#include "cli/cliargs.h"
#include "cli/commands.h"
#include "data/version.h"

namespace {

const std::string kVersion = std::string("tarvo-cli ") + kTarvoVersion + "\n";

struct Command {
    const char* name;
    const char* synopsis;  // what follows the command word
    const char* summary;
    std::size_t files;        // how many file arguments it takes
    AcceptedOptions options;  // beside --help, --version, -q and --type
    int (*run)(const Arguments&);
    const char* details;
};

const Command kCommands[] = {
    {"info",
     "FILE",
     "radio type, band, modifier, programmed channels, heading and CRC-32",
     1,
     {},
     runInfo,
     ""},
    {"report", "FILE", "the printed report, byte for byte as the printer gets it", 1, {}, runReport, ""},
    {"hexdump", "FILE", "the printed hex dump, byte for byte as the printer gets it", 1, {}, runHexdump, ""},
    {"check",
     "FILE",
     "everything the editors would refuse, one line each; exit 1 when anything is found",
     1,
     {},
     runCheck,
     ""},
    {"diff",
     "A B",
     "the differences in the radio's terms, then the raw byte count; exit 0 same, 1 different",
     2,
     {{"--raw"}, {}},
     runDiff,
     "  --raw        list every differing byte with its address\n"},
    {"export-csv",
     "FILE",
     "the channel plan as CSV on standard output",
     1,
     {{"--tarvo"}, {}},
     runExportCsv,
     "  --tarvo      add the columns ScanA and ScanB (scan slots, from 1) and, for the RT 85,\n"
     "               RxToneNo and TxToneNo\n"},
    {"import-csv",
     "BASE.dat PLAN.csv -o OUT.dat",
     "the plan's channels put onto BASE, written to OUT; all or nothing",
     2,
     {{"--replace"}, {"-o"}},
     runImportCsv,
     "  -o OUT.dat   the image to write (only when every row passes the channel rules)\n"
     "  --replace    empty every channel and both scan lists first; otherwise the channels\n"
     "               the plan does not name keep their values\n"},
    {"version", "", "the programmer unit's version on standard output", 0, {{}, {"--port"}}, runVersion, ""},
    {"blank", "", "checks that the chip is erased; exit 4 when it is not", 0, {{}, {"--port"}}, runBlank, ""},
    {"read",
     "-o FILE",
     "reads the chip into FILE, written only when the whole chip came",
     0,
     {{}, {"--port", "-o"}},
     runRead,
     "  -o FILE      the image to write (an existing file is replaced)\n"},
    {"program",
     "FILE",
     "programs the chip from FILE, then reads it back and compares",
     1,
     {{"--no-verify"}, {"--port"}},
     runProgram,
     "  --no-verify  take the unit's word for it, without the read-back\n"},
    {"verify",
     "FILE",
     "reads the chip and compares it with FILE; exit 1 on a difference; never writes",
     1,
     {{}, {"--port"}},
     runVerify,
     ""},
    {"batch",
     "RADIOS.csv",
     "programs a fleet: per row of RADIOS.csv the heading stamped, blank check, program, verify",
     1,
     {{"--no-prompt", "--resume", "--dry-run", "--json", "--force"}, {"--ports"}},
     runBatch,
     "  RADIOS.csv   one row per radio: Serial and Image (relative to RADIOS.csv) required;\n"
     "               Model, Customer1, Customer2, Date (D-M-Y) and Port may be given\n"
     "  --ports P,P  run one radio per port at the same time; rows without a Port go to the\n"
     "               first free one (default: the port in tarvo.opt)\n"
     "  --no-prompt  do not ask for each chip (a fixture or an autoloader)\n"
     "  --resume     skip the radios the log says were done with the same stamped image\n"
     "  --dry-run    check every row, the images and the ports; program nothing\n"
     "  --force      program an image that check refuses\n"
     "  --json       the summary as one JSON document\n"
     "               Exit 0 when every radio is done, else the code of the first radio that\n"
     "               is not (1 for one skipped or not started)\n"},
};

// Every programmer operation takes it.
const char* const kPortOption =
    "  --port P     COM1, COM2 or a terminal device; default the port in tarvo.opt\n";

const char* const kCommonOptions =
    "  --type T     z273 or rt85: how the image's band code is read; without it, the type\n"
    "               the image fits (the Z-273 unless only the RT 85 gives its bytes back)\n"
    "  -q           no progress or success messages\n"
    "  --help       this help;  --version  the version\n";

void printOverview() {
    std::printf("Usage: tarvo-cli COMMAND [OPTIONS] FILE...\n\nCommands:\n");
    for (const Command& c : kCommands) std::printf("  %-11s %s\n", c.name, c.summary);
    std::printf("\nOptions of every command:\n%s", kCommonOptions);
    std::printf(
        "\nExit codes: 0 done or same, 1 a difference, a failed check or a verify mismatch,\n"
        "2 a usage or file error, 3 a link failure or time-out, 4 the chip is not blank,\n"
        "128+N stopped by signal N.\n"
        "Data goes to standard output, messages to standard error.\n"
        "'tarvo-cli COMMAND --help' tells more about one command.\n");
}

void printCommandHelp(const Command& c) {
    std::printf("Usage: tarvo-cli %s [OPTIONS] %s\n\n%s.\n\nOptions:\n%s%s%s", c.name, c.synopsis, c.summary,
                c.details, c.options.withValue.count("--port") ? kPortOption : "", kCommonOptions);
}

int usageError(const std::string& text, const char* command) {
    std::fprintf(stderr, "tarvo-cli: %s\nTry 'tarvo-cli %s--help'.\n", text.c_str(),
                 command ? (std::string(command) + " ").c_str() : "");
    return exitcode::kTrouble;
}

bool asks(const std::vector<std::string>& words, const char* option) {
    for (const std::string& word : words) {
        if (word == "--") return false;
        if (word == option) return true;
    }
    return false;
}

int runCommand(const Command& c, const std::vector<std::string>& words) {
    if (asks(words, "--help")) return printCommandHelp(c), exitcode::kDone;
    if (asks(words, "--version")) return std::fputs(kVersion.c_str(), stdout), exitcode::kDone;
    AcceptedOptions accepted = c.options;
    accepted.flags.insert("-q");
    accepted.withValue.insert("--type");
    const Arguments args = parseArguments(words, accepted);
    if (!args.error.empty()) return usageError(args.error, c.name);
    const std::string type = args.value("--type", "z273");
    if (type != "z273" && type != "rt85") return usageError("--type is z273 or rt85, not " + type, c.name);
    if (args.files.size() != c.files) return usageError(std::string(c.name) + " takes " + c.synopsis, c.name);
    return c.run(args);
}

}  // namespace

int cliMain(int argc, char** argv) {
    const std::vector<std::string> words(argv + 1, argv + argc);
    if (words.empty()) return usageError("no command given", nullptr);
    if (words[0] == "--help" || words[0] == "-h") return printOverview(), exitcode::kDone;
    if (words[0] == "--version") return std::fputs(kVersion.c_str(), stdout), exitcode::kDone;
    for (const Command& c : kCommands)
        if (words[0] == c.name) return runCommand(c, {words.begin() + 1, words.end()});
    return usageError("unknown command " + words[0], nullptr);
}
