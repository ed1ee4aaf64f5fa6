#include "cli/commands.h"

#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

#include "cli/clihost.h"
#include "cli/inputfile.h"
#include "data/codec.h"
#include "data/crc32.h"
#include "data/csv.h"
#include "data/diff.h"
#include "data/imagemap.h"
#include "editors/imagecheck.h"
#include "editors/imagediff.h"
#include "platform/fileops.h"
#include "platform/stopsignal.h"

namespace {

void message(const std::string& text) { std::fprintf(stderr, "tarvo-cli: %s\n", text.c_str()); }

// Every piece of data goes out through here, so a full disk or a closed pipe is an error.
int finishOutput(int code) {
    if (std::fflush(stdout) != 0 || std::ferror(stdout)) {
        message("cannot write standard output");
        return exitcode::kTrouble;
    }
    return code;
}

void printLines(const std::vector<std::string>& lines) {
    for (const std::string& line : lines) std::printf("%s\n", line.c_str());
}

bool typeGiven(const Arguments& args) { return args.values.count("--type") != 0; }

// The type --type gives; the Z-273 without one.
uint8_t givenRadioType(const Arguments& args) { return args.value("--type", "") == "rt85" ? RT85 : Z273; }

// The type the image from path is read as: --type as given, else the type it fits.
uint8_t radioTypeOf(const Arguments& args, const std::string& path, const uint8_t* image) {
    if (typeGiven(args)) return givenRadioType(args);
    std::string note;
    const uint8_t radioType = fittingRadioType(path, image, note);
    if (!note.empty()) message(note);
    return radioType;
}

// Loads the image and selects the radio type it is read as; the message of a failure goes
// out here.
bool openImage(const std::string& path, const Arguments& args) {
    const std::string failure = loadImage(path);
    if (!failure.empty()) {
        message(failure);
        return false;
    }
    currentFileName = path;
    currentEprom = radioTypeOf(args, path, FileBuffer);
    return true;
}

bool decodeOpened(const std::string& path) {
    const std::string problem = decodeLoadedImage();
    if (problem.empty()) return true;
    message(path + ": " + problem);
    return false;
}

bool openAndDecode(const std::string& path, const Arguments& args) {
    return openImage(path, args) && decodeOpened(path);
}

std::string hex32(uint32_t value) {
    char out[16];
    std::snprintf(out, sizeof out, "0x%08X", value);
    return out;
}

std::string headingLine() {
    if (currentEprom == RT85) return "not stored on the RT 85";
    if (FileBuffer[codec::kHeadingMarker] != codec::kHeadingPresent) return "none";
    const HeadingRecord& h = storeHeading;
    return std::string("model ") + h.modelNo + ", serial " + h.serialNo + ", customer 1 " + h.cust1No +
           ", customer 2 " + h.cust2No + ", date " + h.day + "-" + h.month + "-" + h.year;
}

std::string programmedChannels() {
    std::string list;
    int count = 0;
    for (int i = 0; i < kNumChannels; ++i) {
        if (channelData[i].rxFreq == 0) continue;
        list += (count++ ? " " : "") + std::to_string(i);
    }
    return std::to_string(count) + (count ? " (" + list + ")" : "");
}

bool loadBoth(const Arguments& args, std::vector<uint8_t>& a, std::vector<uint8_t>& b) {
    for (auto [path, image] : {std::pair{args.files[0], &a}, std::pair{args.files[1], &b}}) {
        const std::string failure = loadImage(path);
        if (!failure.empty()) {
            message(failure);
            return false;
        }
        image->assign(FileBuffer, FileBuffer + kImageSize);
    }
    return true;
}

void printRawLines(const std::vector<RawDifference>& raw, uint8_t radioType) {
    for (const RawDifference& difference : raw)
        std::printf("%s\n", DT_RawLine(difference, DT_ImageFieldName, radioType).c_str());
}

// Each line of a message with the program's name, so that a script's log can be searched.
void messageLines(const std::string& text) {
    std::size_t from = 0;
    for (std::size_t end; (end = text.find('\n', from)) != std::string::npos; from = end + 1)
        message(text.substr(from, end - from));
    message(text.substr(from));
}

LinkPort portOf(const Arguments& args) {
    const std::string named = args.value("--port", "");
    if (!named.empty()) return linkPortOf(named);
    return linkPortOf(configuredPortName());
}

// Runs an operation flow on the command line. A quiet success shows no result; with data, the
// result of the last exchange is the data and goes to standard output.
int runOperation(const Arguments& args, void (*flow)(EpromHost&), const std::string& file,
                 bool resultIsData = false) {
    currentEprom = givenRadioType(args);
    CliSettings settings;
    settings.file = file;
    settings.typeGiven = typeGiven(args);
    settings.port = portOf(args);
    settings.progress = !args.has("-q") && isatty(STDERR_FILENO);
    CliHost host{settings};
    // From here a stop signal ends the exchange in progress; the flow then closes the link,
    // which puts the port's line settings back, and logs the operation as interrupted.
    catchStopSignals();
    flow(host);
    const OperationOutcome outcome = host.outcome();
    const int code = operationExitCode(outcome);
    const bool success = code == exitcode::kDone;
    for (const CliMessage& shown : host.messages())
        if (!shown.information || !(success && (resultIsData || args.has("-q")))) messageLines(shown.text);
    if (outcome.stopSignal) message(kInterruptedResult);
    if (success && resultIsData) std::printf("%s\n", host.lastExchange().text.c_str());
    return success ? finishOutput(code) : code;
}

}  // namespace

int runInfo(const Arguments& args) {
    const std::string& path = args.files[0];
    if (!openAndDecode(path, args)) return exitcode::kTrouble;
    std::printf("file: %s\n", path.c_str());
    std::printf("type: %s\n", currentEprom == RT85 ? "RT 85" : "Z 273");
    std::printf("band: %u (%s)\n", freqStorage[0], DT_GetFunctionName(9, freqStorage[0]));
    std::printf("modifier: %u (%s)\n", freqStorage[1], DT_GetFunctionName(10, freqStorage[1]));
    std::printf("channels: %s\n", programmedChannels().c_str());
    std::printf("heading: %s\n", headingLine().c_str());
    std::printf("crc32: %s\n", hex32(DT_Crc32(FileBuffer, kImageSize)).c_str());
    return finishOutput(exitcode::kDone);
}

int runReport(const Arguments& args) {
    if (!openAndDecode(args.files[0], args)) return exitcode::kTrouble;
    DT_PrintData(stdout);
    return finishOutput(exitcode::kDone);
}

int runHexdump(const Arguments& args) {
    if (!openImage(args.files[0], args)) return exitcode::kTrouble;
    DT_PrintHexData(stdout);
    return finishOutput(exitcode::kDone);
}

int runCheck(const Arguments& args) {
    const std::string& path = args.files[0];
    if (!openImage(path, args)) return exitcode::kTrouble;
    const std::string problem = decodeLoadedImage();
    const std::vector<std::string> problems = problem.empty() ? modelProblems() : std::vector{problem};
    printLines(problems);
    return finishOutput(problems.empty() ? exitcode::kDone : exitcode::kDifferent);
}

int runDiff(const Arguments& args) {
    std::vector<uint8_t> a, b;
    if (!loadBoth(args, a, b)) return exitcode::kTrouble;
    const uint8_t typeA = radioTypeOf(args, args.files[0], a.data());
    const uint8_t typeB = radioTypeOf(args, args.files[1], b.data());
    // Addresses are named as the first file's type has them.
    const ImageComparison comparison =
        compareImages({args.files[0], a.data(), DT_DecodeImage(a.data(), typeA)},
                      {args.files[1], b.data(), DT_DecodeImage(b.data(), typeB)}, typeA);
    for (const std::string& note : comparison.notes) message(note);
    printLines(comparison.lines);
    if (args.has("--raw")) printRawLines(comparison.raw, typeA);
    return finishOutput(comparison.raw.empty() ? exitcode::kDone : exitcode::kDifferent);
}

int runExportCsv(const Arguments& args) {
    if (!openAndDecode(args.files[0], args)) return exitcode::kTrouble;
    std::fputs(DT_ExportCsv(args.has("--tarvo")).c_str(), stdout);
    return finishOutput(exitcode::kDone);
}

int runImportCsv(const Arguments& args) {
    const std::string& base = args.files[0];
    const std::string& planPath = args.files[1];
    const std::string out = args.value("-o", "");
    if (out.empty()) {
        message("import-csv needs -o OUT.dat");
        return exitcode::kTrouble;
    }
    std::string plan;
    const std::string failure = loadText(planPath, plan);
    if (!failure.empty()) {
        message(failure);
        return exitcode::kTrouble;
    }
    if (!openAndDecode(base, args)) return exitcode::kTrouble;
    const std::vector<uint8_t> baseImage(FileBuffer, FileBuffer + kImageSize);
    const DecodedModel before = DT_ModelOf();
    const CsvImportResult result =
        DT_ImportCsv(plan, planPath, args.has("--replace"), planChannelProblems, scanListProblems);
    for (const std::string& warning : result.warnings) message("warning: " + warning);
    if (!result.errors.empty()) {
        for (const std::string& error : result.errors) std::fprintf(stderr, "%s\n", error.c_str());
        message(std::to_string(result.errors.size()) + " problem" + (result.errors.size() == 1 ? "" : "s") +
                "; " + out + " not written");
        return exitcode::kDifferent;
    }
    // A plan that changes nothing leaves every byte of the base, also those no field holds.
    std::vector<uint8_t> image = baseImage;
    if (!DT_ModelDifferences(before, DT_ModelOf()).empty() && !DT_EncodeImage(image.data())) {
        message("no band row to encode the image with; " + out + " not written");
        return exitcode::kTrouble;
    }
    if (FL_SaveImageFile(out, image.data()) != SaveResult::Saved) {
        message(out + ": cannot be written");
        return exitcode::kTrouble;
    }
    if (!args.has("-q")) message(out + " written");
    return exitcode::kDone;
}

int runVersion(const Arguments& args) { return runOperation(args, runEpromVersion, "", true); }

int runBlank(const Arguments& args) { return runOperation(args, runEpromBlankCheck, ""); }

int runRead(const Arguments& args) {
    const std::string out = args.value("-o", "");
    if (out.empty()) {
        message("read needs -o FILE");
        return exitcode::kTrouble;
    }
    return runOperation(args, runEpromRead, out);
}

int runProgram(const Arguments& args) {
    return runOperation(args, args.has("--no-verify") ? runEpromProgramWithoutVerify : runEpromProgram,
                        args.files[0]);
}

int runVerify(const Arguments& args) { return runOperation(args, runEpromVerify, args.files[0]); }
