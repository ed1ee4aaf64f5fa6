/*
 * Turns the words of the command line into the run of one command and the exit code that goes with
 * it. A single table holds a row per command, and the help, the shell completion, the option
 * parser and the dispatch read that same row, so they agree on what a command takes. cliMain
 * answers the words meant for the program itself and looks up the command. runCommand then answers
 * its help and version, parses the remaining words, checks the type and the number of files, and
 * calls the row's function. The table and the strings it points into are built at start-up, in the
 * order written here, and do not change afterwards.
 */
#include "cli/climain.h"

#include <cstdio>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "cli/batch.h"
#include "cli/cliargs.h"
#include "cli/commands.h"
#include "cli/records.h"
#include "data/version.h"

namespace {

// Carries its own newline because it goes out through fputs, which adds none.
const std::string kVersion = std::string("tarvo-cli ") + kTarvoVersion + "\n";

// A row of the command table. The rows are brace-initialised by position, so a field added or
// moved here has to be added or moved in every row too.
struct Command {
    const char* name;
    const char* synopsis;  // what follows the command word
    const char* summary;
    // An exact count, compared before run is called, so a command can index its files up to this
    // number without checking. An output named by -o is an option's value and does not count: new
    // takes 0 files, import-csv takes 2.
    std::size_t files;        // how many file arguments it takes
    AcceptedOptions options;  // beside --help, --version, -q and --type
    // Gets arguments that already passed the parser; what it returns becomes the result of
    // cliMain.
    int (*run)(const Arguments&);
    // Printed straight before the shared option texts with nothing in between, so it is either
    // empty or ends in a newline.
    const char* details;
};

// The heading fields that set writes and program stamps.
const char* const kHeadingOptions =
    "  --serial S     the serial number, 1 to 8 hexadecimal digits\n"
    "  --model M      the model number, 1 to 4 hexadecimal digits\n"
    "  --customer1 C  the customer 1 number, 1 to 3 hexadecimal digits\n"
    "  --customer2 C  the customer 2 number, 1 to 7 hexadecimal digits\n"
    "  --date D-M-Y   the date, each part 1 or 2 hexadecimal digits (5-3-07)\n"
    "                 An empty value empties the field; a field not given keeps its value.\n"
    "                 The heading is read back only with a model number. Z-273 only.\n";
// A named string and not a temporary, because the table keeps only the c_str() pointer: the string
// has to live as long as the table and must not be modified. It also has to stand above the table,
// since objects of one source file are initialised from top to bottom.
const std::string kSetDetails = std::string("  -o OUT         the image to write\n") + kHeadingOptions;
const std::string kProgramDetails =
    std::string(
        "  --no-verify      take the unit's word for it, without the read-back\n"
        "  --no-blank-check program without checking first that the chip is erased\n"
        "  --force          program an image that check finds problems in\n"
        "  With heading fields, they are put into the bytes sent to the chip and compared with\n"
        "  the read-back; FILE stays as it is.\n") +
    kHeadingOptions;
// Read by withHeading while the table is being built, so it has to be defined above the table.
const std::set<std::string> kHeadingValues = {"--serial", "--model", "--customer1", "--customer2", "--date"};

// Takes its set by value and returns the enlarged copy, so a row names just its own options:
// {"-o"} becomes -o and the five heading options.
std::set<std::string> withHeading(std::set<std::string> values) {
    values.insert(kHeadingValues.begin(), kHeadingValues.end());
    return values;
}

// The order of the rows is the order in which the help and the completion list the commands. In
// the options the first braces hold the flags and the second the options that take a value;
// putting one in the wrong braces changes whether the parser takes the next word as its value.
const Command kCommands[] = {
    {"info",
     "FILE",
     "radio type, band, modifier, programmed channels, heading and CRC-32",
     1,
     {{"--json"}, {}},
     runInfo,
     ""},
    {"report", "FILE", "the printed report, byte for byte as the printer gets it", 1, {}, runReport, ""},
    {"hexdump", "FILE", "the printed hex dump, byte for byte as the printer gets it", 1, {}, runHexdump, ""},
    {"check",
     "FILE",
     "everything the editors would refuse, one line each; exit 1 when anything is found",
     1,
     {{"--json"}, {}},
     runCheck,
     ""},
    {"diff",
     "A B",
     "the differences in the radio's terms, then the raw byte count; exit 0 same, 1 different",
     2,
     {{"--raw", "--json"}, {}},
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
     "the plan's channels put onto BASE, written to OUT; all or nothing unless --partial",
     2,
     {{"--replace", "--partial", "--renumber"}, {"-o", "--first-channel"}},
     runImportCsv,
     "  -o OUT.dat   the image to write (only when every row passes the channel rules, or\n"
     "               with --partial when at least one row is taken)\n"
     "  --replace    empty every channel and both scan lists first; otherwise the channels\n"
     "               the plan does not name keep their values\n"
     "  --partial    take the rows that pass and skip the others, each named on standard\n"
     "               error as PLAN.csv:LINE: skipped: REASON; exit 1 when none is taken\n"
     "  --renumber   give the rows the channels from --first-channel on in file order,\n"
     "               whatever their Location; a row past channel 79 has no channel left\n"
     "  --first-channel N\n"
     "               the first channel --renumber gives, 0-79; default 0\n"},
    {"new",
     "-o FILE --band N --modifier M",
     "a base image of the screen program's defaults on one band row, no heading",
     0,
     {{}, {"-o", "--band", "--modifier", "--centre"}},
     runNew,
     "  -o FILE        the image to write (an existing file is replaced)\n"
     "  --band N       the band number (the Z-273 0 to 4, the RT 85 1 to 3)\n"
     "  --modifier M   the modifier by number (0 none, 1 A ...) or letter (N none, A ...)\n"
     "  --centre RX,TX the centre channel pair, Z-273 band 2 with a modifier: one of the two\n"
     "                 pairs the Center Channel dialog offers (146.98,147.15)\n"
     "  --type T       the radio type of the image, z273 (default) or rt85\n"},
    {"set",
     "FILE -o OUT",
     "the heading fields put onto FILE by the heading dialog's rules, written to OUT",
     1,
     {{}, withHeading({"-o"})},
     runSet,
     kSetDetails.c_str()},
    {"convert",
     "IN OUT",
     "the image of IN written to OUT: raw, Intel HEX or S-records",
     2,
     {{}, {"--from", "--to"}},
     runConvert,
     "  --from F     the format of IN: raw, hex or srec; without it, taken from the extension:\n"
     "               .hex and .ihx Intel HEX, .s19, .srec and .mot S-records, others raw\n"
     "  --to F       the format of OUT, the same way\n"},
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
     "checks FILE and that the chip is blank, programs the chip, then reads it back and compares",
     1,
     {{"--no-verify", "--no-blank-check", "--force"}, withHeading({"--port"})},
     runProgram,
     kProgramDetails.c_str()},
    {"verify",
     "FILE",
     "reads the chip and compares it with FILE; exit 1 on a difference; never writes",
     1,
     {{}, {"--port"}},
     runVerify,
     ""},
    {"ports",
     "",
     "the serial devices present and what COM1 and COM2 map to; --probe asks each for a unit",
     0,
     {{"--probe", "--json"}, {}},
     runPorts,
     "  --probe      ask each port for the unit's version, one second at most; a port another\n"
     "               program holds is left alone; exit 3 when no unit answers\n"},
    {"log",
     "",
     "the operations of tarvo.log (or TARVO_LOG) as a table, newest last; exit 1 when none match",
     0,
     {{"--json"}, {"--serial", "--since"}},
     runLog,
     "  --serial S   only the operations on the radio with heading serial S\n"
     "  --since D    only those on or after D: YYYY-MM-DD, YYYY-MM-DD HH:MM or ... HH:MM:SS\n"},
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

// Every command with data for scripts takes it.
const char* const kJsonOption =
    "  --json       the output as one JSON document on standard output; messages stay on\n"
    "               standard error and the exit code is the same\n";

// Every programmer operation takes it.
const char* const kPortOption =
    "  --port P     COM1, COM2 or a terminal device; default the port in tarvo.opt\n";

// Closes both the general help and the help of each command.
const char* const kCommonOptions =
    "  --type T     z273 or rt85: how the image's band code is read; without it, the type\n"
    "               the image fits (the Z-273 unless only the RT 85 gives its bytes back)\n"
    "  -q           no progress or success messages\n"
    "  --help       this help;  --version  the version\n";

// The words an option's value can be; an option not named here takes a file name.
const std::map<std::string, std::vector<std::string>> kValueWords = {
    {"--type", {"z273", "rt85"}},
    {"--port", {"COM1", "COM2"}},
};

// The comparison is exact, so "Z273" is not a word of --type. The option must have an entry in the
// map, as at() throws for one that has none. For --port the listed words are only suggestions,
// since a device path is accepted as well, so that option is not to be checked this way.
bool isValueWord(const std::string& option, const std::string& word) {
    for (const std::string& known : kValueWords.at(option))
        if (word == known) return true;
    return false;
}

// A command's own options and those every command takes, as the parser accepts them.
AcceptedOptions acceptedOptions(const Command& c) {
    // A copy, so that the shared options do not end up in the table's row.
    AcceptedOptions accepted = c.options;
    // --help and --version are not added, because runCommand answers them before the parser sees
    // the words.
    accepted.flags.insert("-q");
    accepted.withValue.insert("--type");
    return accepted;
}

void printOverview() {
    std::printf("Usage: tarvo-cli COMMAND [OPTIONS] FILE...\n\nCommands:\n");
    // Names are padded to 11 characters, which fits the longest, import-csv with 10; a longer one
    // would push its summary out of the column.
    for (const Command& c : kCommands) std::printf("  %-11s %s\n", c.name, c.summary);
    std::printf("\nOptions of every command:\n%s", kCommonOptions);
    // The codes are spelled out as text, so a change to the exitcode values has to be repeated
    // here.
    std::printf(
        "\nExit codes: 0 done or same, 1 a difference, a failed check or a verify mismatch,\n"
        "2 a usage or file error, 3 a link failure or time-out, 4 the chip is not blank,\n"
        "128+N stopped by signal N.\n"
        "Data goes to standard output, messages to standard error.\n"
        "'tarvo-cli COMMAND --help' tells more about one command.\n");
}

void printCommandHelp(const Command& c) {
    // The --json and --port texts appear when the command's row lists those options, so a row need
    // not repeat them in its details. The format adds the full stop after the summary, which is
    // why summaries are written without one.
    std::printf("Usage: tarvo-cli %s [OPTIONS] %s\n\n%s.\n\nOptions:\n%s%s%s%s", c.name, c.synopsis,
                c.summary, c.details, c.options.flags.count("--json") ? kJsonOption : "",
                c.options.withValue.count("--port") ? kPortOption : "", kCommonOptions);
}

// With a null command the hint reads 'tarvo-cli --help', with "set" it reads 'tarvo-cli set
// --help'. The space belongs to the command's part, so none is doubled when there is no command.
int usageError(const std::string& text, const char* command) {
    std::fprintf(stderr, "tarvo-cli: %s\nTry 'tarvo-cli %s--help'.\n", text.c_str(),
                 command ? (std::string(command) + " ").c_str() : "");
    return exitcode::kTrouble;
}

// Looks through the raw words before any parsing, so a request for help is answered even when
// another option on the line is unknown. After "--" the words are file names, and a file called
// --help is not taken as a request.
bool asks(const std::vector<std::string>& words, const char* option) {
    for (const std::string& word : words) {
        if (word == "--") return false;
        if (word == option) return true;
    }
    return false;
}

int runCommand(const Command& c, const std::vector<std::string>& words) {
    // The printing function returns nothing, so the comma operator supplies the exit code for the
    // return.
    if (asks(words, "--help")) return printCommandHelp(c), exitcode::kDone;
    if (asks(words, "--version")) return std::fputs(kVersion.c_str(), stdout), exitcode::kDone;
    const Arguments args = parseArguments(words, acceptedOptions(c));
    // Checked before the values and files are used, as they mean something only when the line was
    // understood.
    if (!args.error.empty()) return usageError(args.error, c.name);
    // The fallback serves this check alone: args is not changed, so the command can still tell
    // that no --type was given and fit the type to the image.
    const std::string type = args.value("--type", "z273");
    if (!isValueWord("--type", type)) return usageError("--type is z273 or rt85, not " + type, c.name);
    // The synopsis doubles as the message: diff with one file gives "diff takes A B".
    if (args.files.size() != c.files) return usageError(std::string(c.name) + " takes " + c.synopsis, c.name);
    return c.run(args);
}

// The name must match exactly, without abbreviations or other case. The pointer leads into the
// table and stays valid for the whole run; null means no such command.
const Command* findCommand(const std::string& name) {
    for (const Command& c : kCommands)
        if (name == c.name) return &c;
    return nullptr;
}

// For the shell's completion, so that it always knows what this program knows: without a
// command the command words, one a line; with one, its options, one a line, where an option
// that takes a value is followed by a tab and the words the value can be (none: a file name).
int printCompletion(const std::vector<std::string>& words) {
    if (words.empty()) {
        for (const Command& c : kCommands) std::printf("%s\n", c.name);
        return exitcode::kDone;
    }
    const Command* c = findCommand(words[0]);
    // Nothing is printed for an unknown command, so the completion script simply gets no words;
    // the exit code tells it why.
    if (c == nullptr) return exitcode::kTrouble;
    const AcceptedOptions accepted = acceptedOptions(*c);
    // The options come out sorted, because they are kept in a std::set, and not in the order of
    // the row.
    for (const std::string& flag : accepted.flags) std::printf("%s\n", flag.c_str());
    // Added by hand, as acceptedOptions leaves these two out.
    for (const char* flag : {"--help", "--version"}) std::printf("%s\n", flag);
    for (const std::string& option : accepted.withValue) {
        std::string values;
        const auto known = kValueWords.find(option);
        if (known != kValueWords.end())
            for (const std::string& word : known->second) values += (values.empty() ? "" : " ") + word;
        // The tab is printed even when no words are known, since it is what marks an option that
        // takes a value: "--type", tab, "z273 rt85", but "-o", tab and nothing more.
        std::printf("%s\t%s\n", option.c_str(), values.c_str());
    }
    return exitcode::kDone;
}

}  // namespace

// The words start after the program's name, so argc has to be at least 1.
int cliMain(int argc, char** argv) {
    const std::vector<std::string> words(argv + 1, argv + argc);
    if (words.empty()) return usageError("no command given", nullptr);
    // Tested before the commands are looked up, and absent from the help, as it is meant for the
    // shell: "--complete set" lists the options of set.
    if (words[0] == "--complete") return printCompletion({words.begin() + 1, words.end()});
    if (words[0] == "--help" || words[0] == "-h") return printOverview(), exitcode::kDone;
    if (words[0] == "--version") return std::fputs(kVersion.c_str(), stdout), exitcode::kDone;
    // The command word itself is dropped, so the parser sees only options and files.
    if (const Command* c = findCommand(words[0])) return runCommand(*c, {words.begin() + 1, words.end()});
    return usageError("unknown command " + words[0], nullptr);
}
