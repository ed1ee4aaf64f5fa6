/*
 * Carries out the commands on radio images and hands the programmer operations to their flows.
 * Commands that need the decoded model first load a file into the shared FileBuffer, then set
 * currentEprom to the type it is read as, then decode into globals such as freqStorage,
 * channelData and storeHeading; that order must be kept, as each step reads what the one before it
 * left. Programmer commands pack their options into CliSettings and pass a flow to runOperation,
 * which runs it through a CliHost and turns the outcome into an exit code.
 */
#include "cli/commands.h"

#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "cli/clihost.h"
#include "cli/inputfile.h"
#include "cli/output.h"
#include "data/codec.h"
#include "data/crc32.h"
#include "data/csv.h"
#include "data/data.h"
#include "data/diff.h"
#include "data/imageformat.h"
#include "data/imagemap.h"
#include "platform/fileops.h"
#include "platform/stopsignal.h"
#include "rules/imagecheck.h"
#include "rules/imagediff.h"
#include "rules/modrules.h"
#include "rules/stamp.h"

namespace {

void printLines(const std::vector<std::string>& lines) {
    for (const std::string& line : lines) std::printf("%s\n", line.c_str());
}

// Tests that the option is present, not what it says: an explicit type is taken as it stands,
// while without one imageRadioType picks the type from the image itself.
bool typeGiven(const Arguments& args) { return args.values.count("--type") != 0; }

// The type --type gives; the Z-273 without one.
uint8_t givenRadioType(const Arguments& args) { return args.value("--type", "") == "rt85" ? RT85 : Z273; }

// The type the image from path is read as, with the note on standard error.
uint8_t radioTypeOf(const Arguments& args, const std::string& path, const uint8_t* image) {
    std::string note;
    const uint8_t radioType = imageRadioType(args, path, image, note);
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
    // The globals change only after a successful load. The type must be set before decoding,
    // because decodeLoadedImage takes currentEprom as the type asked for.
    currentFileName = path;
    currentEprom = radioTypeOf(args, path, FileBuffer);
    return true;
}

// Needs openImage to have run. The problem text does not name the file, so the path is put in
// front of it here.
bool decodeOpened(const std::string& path) {
    const std::string problem = decodeLoadedImage();
    if (problem.empty()) return true;
    message(path + ": " + problem);
    return false;
}

// The short circuit matters: after a failed load FileBuffer does not hold this file's image, so it
// must not be decoded. Whichever step fails has already given its message, and callers only return
// the exit code.
bool openAndDecode(const std::string& path, const Arguments& args) {
    return openImage(path, args) && decodeOpened(path);
}

// Eight hex digits, the full width of 32 bits.
std::string hex32(uint32_t value) { return "0x" + hexText(value, 8); }

// The marker byte is read from FileBuffer, while the heading text comes from storeHeading, so both
// must stem from the same loaded and decoded image. On the RT 85 the marker is not looked at.
bool hasHeading() {
    return currentEprom != RT85 && FileBuffer[codec::kHeadingMarker] == codec::kHeadingPresent;
}

std::string headingDate(const HeadingRecord& h) { return std::string(h.day) + "-" + h.month + "-" + h.year; }

// The RT 85 is tested first because hasHeading is false for it too; in the other order its images
// would show "none" instead of saying that the type stores no heading.
std::string headingLine() {
    if (currentEprom == RT85) return "not stored on the RT 85";
    if (!hasHeading()) return "none";
    const HeadingRecord& h = storeHeading;
    return std::string("model ") + h.modelNo + ", serial " + h.serialNo + ", customer 1 " + h.cust1No +
           ", customer 2 " + h.cust2No + ", date " + headingDate(h);
}

// A receive frequency of 0 marks a channel as not programmed. The numbers are the indexes into
// channelData, counted from 0 and in rising order.
std::vector<int> programmedChannelNumbers() {
    std::vector<int> numbers;
    for (int i = 0; i < kNumChannels; ++i)
        if (channelData[i].rxFreq != 0) numbers.push_back(i);
    return numbers;
}

// Gives the count, then the numbers in brackets: channels 0, 4 and 17 become "3 (0 4 17)". With
// none programmed it is a plain "0" without brackets.
std::string programmedChannels() {
    const std::vector<int> numbers = programmedChannelNumbers();
    std::string list;
    for (int number : numbers) list += (list.empty() ? "" : " ") + std::to_string(number);
    return std::to_string(numbers.size()) + (numbers.empty() ? "" : " (" + list + ")");
}

const char* radioTypeName() { return currentEprom == RT85 ? "RT 85" : "Z 273"; }

// A band or modifier: its code and the name the text gives in brackets.
void codeAndName(JsonWriter& json, const char* key, uint8_t table, uint8_t code) {
    // The caller picks the name table: 9 goes with the band code in freqStorage[0] and 10 with the
    // modifier code in freqStorage[1], the same pairs the text form of info uses.
    json.key(key).beginObject().key("code").number(code);
    json.key("name").string(DT_GetFunctionName(table, code)).endObject();
}

// Reads the decoded globals, so the image must be open and decoded before the call.
int printInfoJson(const std::string& path) {
    JsonWriter json = jsonDocument();
    json.key("file").string(path).key("type").string(radioTypeName());
    codeAndName(json, "band", 9, freqStorage[0]);
    codeAndName(json, "modifier", 10, freqStorage[1]);
    json.key("channels").beginArray();
    for (int number : programmedChannelNumbers()) json.number(number);
    // The heading key is written before the branch, so both branches must supply exactly one
    // value: an object, or null when the image has no heading.
    json.endArray().key("heading");
    if (hasHeading()) {
        const HeadingRecord& h = storeHeading;
        json.beginObject().key("model").string(h.modelNo).key("serial").string(h.serialNo);
        json.key("customer1").string(h.cust1No).key("customer2").string(h.cust2No);
        json.key("date").string(headingDate(h)).endObject();
    } else {
        json.null();
    }
    // The checksum covers the image bytes in FileBuffer, not the bytes of the file, so a raw file
    // and a hex file of the same image give the same value.
    json.key("crc32").number(DT_Crc32(FileBuffer, kImageSize));
    printJson(json);
    return finishOutput(exitcode::kDone);
}

void printStrings(JsonWriter& json, const char* key, const std::vector<std::string>& texts) {
    json.key(key).beginArray();
    for (const std::string& text : texts) json.string(text);
    json.endArray();
}

// The exit code follows the raw bytes: two images whose fields all agree still count as different
// if a single byte differs. The field names use the one radio type passed in, for both images.
int printDiffJson(const Arguments& args, const ImageComparison& comparison, uint8_t radioType) {
    JsonWriter json = jsonDocument();
    json.key("a").string(args.files[0]).key("b").string(args.files[1]);
    // The lines end in the raw summary, which the raw object gives.
    std::vector<std::string> values = comparison.lines;
    // Only a comparison with raw differences has the summary line. Without this test, identical
    // images would lead to pop_back on a list that may be empty.
    if (!comparison.raw.empty()) values.pop_back();
    printStrings(json, "differences", values);
    json.key("raw").beginObject().key("count").number(static_cast<long long>(comparison.raw.size()));
    json.key("first");
    // front() needs at least one element, so equal images give null here.
    if (comparison.raw.empty())
        json.null();
    else
        json.number(comparison.raw.front().address);
    // The list of bytes can be long, so it is added only on request; count and first are there
    // either way.
    if (args.has("--raw")) {
        json.key("bytes").beginArray();
        for (const RawDifference& d : comparison.raw) {
            json.beginObject().key("address").number(d.address).key("a").number(d.a).key("b").number(d.b);
            json.key("field").string(DT_ImageFieldName(d.address, radioType)).endObject();
        }
        json.endArray();
    }
    json.endObject();
    printJson(json);
    return finishOutput(comparison.raw.empty() ? exitcode::kDone : exitcode::kDifferent);
}

// Both loads go through the one FileBuffer, so each image is copied out before the next load
// overwrites it. The contents of a and b are of use only when the result is true.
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

// Prints one line for each differing byte, with the field name looked up for the given radio type.
void printRawLines(const std::vector<RawDifference>& raw, uint8_t radioType) {
    for (const RawDifference& difference : raw)
        std::printf("%s\n", DT_RawLine(difference, DT_ImageFieldName, radioType).c_str());
}

// Each line of a message with the program's name, so that a script's log can be searched.
void messageLines(const std::string& text) {
    // Cuts the text at each newline: "a\nb" gives two messages. The part after the last newline
    // goes out after the loop, so a text without a newline is still one message, and an empty text
    // gives one empty message.
    std::size_t from = 0;
    for (std::size_t end; (end = text.find('\n', from)) != std::string::npos; from = end + 1)
        message(text.substr(from, end - from));
    message(text.substr(from));
}

// A port named on the command line wins over the configured one. An empty --port value counts as
// not given.
LinkPort portOf(const Arguments& args) {
    const std::string named = args.value("--port", "");
    if (!named.empty()) return linkPortOf(named);
    return linkPortOf(configuredPortName());
}

CliSettings operationSettings(const Arguments& args, const std::string& file) {
    CliSettings settings;
    settings.file = file;
    settings.typeGiven = typeGiven(args);
    settings.port = portOf(args);
    // Progress is shown only when standard error is a terminal, which keeps it out of logs and
    // pipes; -q turns it off there as well.
    settings.progress = !args.has("-q") && isatty(STDERR_FILENO);
    return settings;
}

// Runs an operation flow on the command line. A quiet success shows no result; with data, the
// result of the last exchange is the data and goes to standard output.
int runOperation(const Arguments& args, const std::function<void(EpromHost&)>& flow,
                 const CliSettings& settings, bool resultIsData = false) {
    // Set before the flow starts. Without --type this is the Z-273, and typeGiven in the settings
    // lets the host tell that default from an explicit choice.
    currentEprom = givenRadioType(args);
    CliHost host{settings};
    // From here a stop signal ends the exchange in progress; the flow then closes the link,
    // which puts the port's line settings back, and logs the operation as interrupted.
    catchStopSignals();
    flow(host);
    // The outcome, the messages and the last exchange are read from the host only after the flow
    // has returned.
    const OperationOutcome outcome = host.outcome();
    const int code = operationExitCode(outcome);
    const bool success = code == exitcode::kDone;
    // Messages that are not information are shown in every case. Information is dropped only after
    // a success that is quiet or has its result as data; after a failure it is shown even with -q.
    for (const CliMessage& shown : host.messages())
        if (!shown.information || !(success && (resultIsData || args.has("-q")))) messageLines(shown.text);
    if (outcome.stopSignal) message(kInterruptedResult);
    // Data goes out only on success, so a script never takes the text of a failed exchange for a
    // result. A failure returns its own code without passing through finishOutput.
    if (success && resultIsData) std::printf("%s\n", host.lastExchange().text.c_str());
    return success ? finishOutput(code) : code;
}

// A small whole number written in digits only.
bool isNumber(const std::string& text) {
    // The limit of three characters keeps std::stoi from overflowing or throwing: the largest
    // value is 999. Signs, spaces and the empty text are refused, and leading zeros are accepted,
    // so "007" is 7. Callers still check the range.
    return !text.empty() && text.size() <= 3 && text.find_first_not_of("0123456789") == std::string::npos;
}

// The import options of the command line; false with the message given when they do not fit.
bool importOptionsOf(const Arguments& args, CsvImportOptions& options) {
    options.replace = args.has("--replace");
    options.partial = args.has("--partial");
    options.renumber = args.has("--renumber");
    // Without the option, firstChannel keeps the default of CsvImportOptions.
    if (args.values.count("--first-channel") == 0) return true;
    if (!options.renumber) {
        message("--first-channel goes with --renumber");
        return false;
    }
    const std::string first = args.value("--first-channel", "");
    // isNumber must come first, since std::stoi throws on a text without digits. "79" passes, "80"
    // fails the range and "-1" fails on its sign.
    if (!isNumber(first) || std::stoi(first) >= kNumChannels) {
        message("--first-channel is a channel 0-79, not " + first);
        return false;
    }
    options.firstChannel = std::stoi(first);
    return true;
}

void printImportProblems(const CsvImportResult& result, const CsvImportOptions& options,
                         const std::string& out) {
    // Skipped rows and errors are printed as they are, without going through message; only the
    // closing summary does.
    for (const std::string& skipped : result.skipped) std::fprintf(stderr, "%s\n", skipped.c_str());
    for (const std::string& error : result.errors) std::fprintf(stderr, "%s\n", error.c_str());
    if (!result.errors.empty())
        message(std::to_string(result.errors.size()) + " problem" + (result.errors.size() == 1 ? "" : "s") +
                "; " + out + " not written");
    else if (options.partial)
        message(DT_TakenRowsText(result) + (result.channels == 0 ? "; " + out + " not written" : ""));
}

// The heading fields the command line gives.
HeadingStamp stampOf(const Arguments& args) {
    HeadingStamp stamp;
    const std::pair<const char*, std::optional<std::string>*> options[] = {
        {"--serial", &stamp.serial},       {"--model", &stamp.model}, {"--customer1", &stamp.customer1},
        {"--customer2", &stamp.customer2}, {"--date", &stamp.date},
    };
    // The table holds pointers into stamp, so writing through field fills the structure that is
    // returned. A field stays unset when its option is absent, while an option given with an empty
    // value sets it to an empty text, so the two cases stay apart.
    for (const auto& [option, field] : options)
        if (args.values.count(option)) *field = args.values.at(option);
    return stamp;
}

const char* radioName(uint8_t radioType) { return radioType == RT85 ? "the RT 85" : "the Z-273"; }

// "band 2, modifier D (4): 136-174 MHz, 2.5 kHz" for every row of the radio type.
std::string bandRowLines(uint8_t radioType) {
    std::string lines;
    // The counter is an int because a uint8_t would wrap from 255 to 0 and the loop would never
    // end.
    for (int band = 0; band <= UINT8_MAX; ++band)
        for (const ModifierChoice& choice : modifierChoices(radioType, static_cast<uint8_t>(band))) {
            // The row is used without a null test, which relies on modifierChoices listing only
            // modifiers that have a row for this type and band.
            const BandEntry* row = codec::bandRowOf(radioType, static_cast<uint8_t>(band), choice.number);
            lines += "\n  band " + std::to_string(band) + ", modifier " + modifierLetter(choice) + " (" +
                     std::to_string(choice.number) + "): " + bandRangeText(*row) + ", " + stepText(*row);
        }
    return lines;
}

// The modifier a --modifier names on the band, by its number or its letter; null when the band
// has no such row.
const ModifierChoice* namedModifier(const std::vector<ModifierChoice>& choices, const std::string& named) {
    // The pointer returned points into choices, so the caller must keep that vector alive and
    // unchanged while using it. For a choice with number 4 and letter D, "4", "d" and "D" all
    // match.
    for (const ModifierChoice& choice : choices) {
        const bool byNumber = isNumber(named) && std::stoi(named) == choice.number;
        const bool byLetter =
            named.size() == 1 && std::toupper(static_cast<unsigned char>(named[0])) == modifierLetter(choice);
        if (byNumber || byLetter) return &choice;
    }
    return nullptr;
}

// The centre pair --centre names among those the row offers: 1 the A band, 2 the B band; 0
// with the message given when it names none.
int centreChoiceOf(const std::string& value, uint8_t radioType, uint8_t band, uint8_t modifier) {
    // This check must stay ahead of the table access below: modifier - 1 is used as an index, so a
    // modifier of 0 or one beyond the tables must not get that far.
    const CentreAccess access = centreAccess(radioType, band, modifier);
    if (access != CentreAccess::Open) {
        message(std::string("--centre: ") + (access == CentreAccess::NotForThisEprom
                                                 ? "Not Available For this EPROM"
                                                 : "Incorrect Band and/or Modifier Codes"));
        return 0;
    }
    char* end = nullptr;
    // Reads "RX,TX" with end moving along the text. For "155.000,150.000" the first call stops at
    // the comma and the second at the terminating zero. Without a comma tx is 0, and with trailing
    // text end does not reach the zero, so no pair can match.
    const double rx = std::strtod(value.c_str(), &end);
    const double tx = *end == ',' ? std::strtod(end + 1, &end) : 0;
    const CenterPair pairs[] = {centerFreqA[modifier - 1], centerFreqB[modifier - 1]};
    // The tolerance is half a unit of the third decimal, the precision the message below prints:
    // against a centre of 155.000, 155.0004 matches and 155.001 does not. If both pairs match, the
    // A band wins.
    for (int i = 0; i < 2; ++i)
        if (*end == '\0' && std::fabs(rx - pairs[i].rxCenter) < 5e-4 &&
            std::fabs(tx - pairs[i].txCenter) < 5e-4)
            return i + 1;
    char offered[96];
    std::snprintf(offered, sizeof offered, "%.3f,%.3f (A band) or %.3f,%.3f (B band)", pairs[0].rxCenter,
                  pairs[0].txCenter, pairs[1].rxCenter, pairs[1].txCenter);
    message("--centre " + value + ": the row offers " + offered);
    return 0;
}

// In the format out's name gives unless another is named.
bool writeImage(const std::string& out, const uint8_t* image, const Arguments& args,
                ImageFormat format) {
    // Takes the image as a pointer, so it serves FileBuffer as well as a separate copy; kImageSize
    // bytes are expected behind it.
    if (FL_SaveImageFile(out, image, format) != SaveResult::Saved) {
        message(out + ": cannot be written");
        return false;
    }
    if (!args.has("-q")) message(out + " written");
    return true;
}

}  // namespace

uint8_t imageRadioType(const Arguments& args, const std::string& path, const uint8_t* image, std::string& note) {
    // With an explicit --type the image is not examined and note is left as the caller passed it.
    return typeGiven(args) ? givenRadioType(args) : fittingRadioType(path, image, note);
}

int runInfo(const Arguments& args) {
    const std::string& path = args.files[0];
    if (!openAndDecode(path, args)) return exitcode::kTrouble;
    // Both forms need the decoded model, so the choice of form comes after decoding.
    if (args.has("--json")) return printInfoJson(path);
    std::printf("file: %s\n", path.c_str());
    std::printf("type: %s\n", radioTypeName());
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
    // The image is not decoded, so the bytes of one that cannot be decoded can still be dumped.
    if (!openImage(args.files[0], args)) return exitcode::kTrouble;
    DT_PrintHexData(stdout);
    return finishOutput(exitcode::kDone);
}

int runCheck(const Arguments& args) {
    const std::string& path = args.files[0];
    if (!openImage(path, args)) return exitcode::kTrouble;
    // Decoding is done here and not through openAndDecode, because an image that cannot be decoded
    // is a finding of the check: it becomes the only problem listed and gives kDifferent, where a
    // file that cannot be loaded gives kTrouble. modelProblems runs only once the model has been
    // filled.
    const std::string problem = decodeLoadedImage();
    const std::vector<std::string> problems = problem.empty() ? modelProblems() : std::vector{problem};
    if (args.has("--json")) {
        JsonWriter json = jsonDocument();
        json.key("file").string(path);
        printStrings(json, "problems", problems);
        printJson(json);
    } else {
        printLines(problems);
    }
    return finishOutput(problems.empty() ? exitcode::kDone : exitcode::kDifferent);
}

int runDiff(const Arguments& args) {
    std::vector<uint8_t> a, b;
    if (!loadBoth(args, a, b)) return exitcode::kTrouble;
    // Each image gets its own type, so without --type a Z-273 image can be compared with an RT 85
    // one.
    const uint8_t typeA = radioTypeOf(args, args.files[0], a.data());
    const uint8_t typeB = radioTypeOf(args, args.files[1], b.data());
    // Addresses are named as the first file's type has them.
    const ImageComparison comparison =
        compareImages({args.files[0], a.data(), DT_DecodeImage(a.data(), typeA)},
                      {args.files[1], b.data(), DT_DecodeImage(b.data(), typeB)}, typeA);
    for (const std::string& note : comparison.notes) message(note);
    if (args.has("--json")) return printDiffJson(args, comparison, typeA);
    printLines(comparison.lines);
    if (args.has("--raw")) printRawLines(comparison.raw, typeA);
    return finishOutput(comparison.raw.empty() ? exitcode::kDone : exitcode::kDifferent);
}

int runExportCsv(const Arguments& args) {
    if (!openAndDecode(args.files[0], args)) return exitcode::kTrouble;
    // fputs adds no newline of its own, so the output is exactly the text of the export.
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
    CsvImportOptions options;
    // The options and the plan are checked before the base is opened, so an error in them leaves
    // FileBuffer and the model untouched.
    if (!importOptionsOf(args, options)) return exitcode::kTrouble;
    std::string plan;
    const std::string failure = loadText(planPath, plan);
    if (!failure.empty()) {
        message(failure);
        return exitcode::kTrouble;
    }
    if (!openAndDecode(base, args)) return exitcode::kTrouble;
    const std::vector<uint8_t> baseImage(FileBuffer, FileBuffer + kImageSize);
    // The base bytes and model are kept before the import changes the model; the comparison
    // further down needs this earlier state.
    const DecodedModel before = DT_ModelOf();
    const CsvImportResult result =
        DT_ImportCsv(plan, planPath, options, planChannelProblems, scanListProblems);
    for (const std::string& warning : result.warnings) message("warning: " + warning);
    printImportProblems(result, options, out);
    // With no channels taken nothing is written, and the exit code is that of a failed check, not
    // of a file error.
    if (result.channels == 0) return exitcode::kDifferent;
    // A plan that changes nothing leaves every byte of the base, also those no field holds.
    std::vector<uint8_t> image = baseImage;
    // The encoder runs only if the model differs, and it writes over a copy of the base image, not
    // over an empty one.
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

int runNew(const Arguments& args) {
    const std::string out = args.value("-o", "");
    const std::string bandText = args.value("--band", "");
    const std::string modifierText = args.value("--modifier", "");
    if (out.empty() || bandText.empty() || modifierText.empty()) {
        message("new needs -o FILE, --band N and --modifier M");
        return exitcode::kTrouble;
    }
    const uint8_t radioType = givenRadioType(args);
    // -1 stands for a text that is no number. "300" is a number but exceeds 255, and is stopped
    // before the cast, which would turn it into band 44. Both cases leave choices empty and end in
    // the message that lists the rows.
    const int band = isNumber(bandText) ? std::stoi(bandText) : -1;
    const std::vector<ModifierChoice> choices = band >= 0 && band <= UINT8_MAX
                                                    ? modifierChoices(radioType, static_cast<uint8_t>(band))
                                                    : std::vector<ModifierChoice>{};
    const ModifierChoice* modifier = namedModifier(choices, modifierText);
    if (!modifier) {
        messageLines(std::string(radioName(radioType)) + " has no band " + bandText + ", modifier " +
                     modifierText + "; its rows are:" + bandRowLines(radioType));
        return exitcode::kTrouble;
    }
    // The type is set before the reset, and only once the row is known to exist, so a refused
    // command leaves the model as it was.
    currentEprom = radioType;
    resetForBandAndModifier(static_cast<uint8_t>(band), modifier->number);
    if (args.values.count("--centre")) {
        // The band and modifier are read back from freqStorage, so the reset has to come first. A
        // result of 0 means the message is already out.
        const int centre =
            centreChoiceOf(args.value("--centre", ""), radioType, freqStorage[0], freqStorage[1]);
        if (!centre) return exitcode::kTrouble;
        DT_SetCenterValues(centre);
    }
    uint8_t image[kImageSize];
    if (!DT_EncodeImage(image)) {
        message("no band row to encode the image with; " + out + " not written");
        return exitcode::kTrouble;
    }
    // The band code byte of a few RT 85 rows names another row or none.
    ModelSnapshot readBack{};
    // The fields of readBack are compared only if decoding succeeded. Type, band and modifier must
    // all agree, so a file that would open as another row is never written.
    if (!DT_DecodeAside(image, radioType, &readBack) || readBack.radioType != radioType ||
        readBack.freq[0] != freqStorage[0] || readBack.freq[1] != freqStorage[1]) {
        message(std::string(radioName(radioType)) + "'s image of band " + bandText + ", modifier " +
                modifierText + " is not read back as that row; " + out + " not written");
        return exitcode::kTrouble;
    }
    return writeImage(out, image, args, DT_ImageFormatOfName(out)) ? exitcode::kDone : exitcode::kTrouble;
}

int runConvert(const Arguments& args) {
    const std::string& in = args.files[0];
    const std::string& out = args.files[1];
    ImageFormat from = DT_ImageFormatOfName(in), to = DT_ImageFormatOfName(out);
    // Each pair points at from or to, so a valid word replaces the format taken from the file
    // name. An absent or empty option leaves that format in place.
    for (auto [option, format] : {std::pair{"--from", &from}, std::pair{"--to", &to}}) {
        const std::string word = args.value(option, "");
        if (!word.empty() && !DT_ImageFormatOfWord(word, *format)) {
            message(std::string(option) + " is raw, hex or srec, not " + word);
            return exitcode::kTrouble;
        }
    }
    const std::string failure = loadImage(in, from);
    if (!failure.empty()) {
        message(failure);
        return exitcode::kTrouble;
    }
    // The image is passed on without decoding, so converting works for any content of the right
    // size and needs no radio type.
    return writeImage(out, FileBuffer, args, to) ? exitcode::kDone : exitcode::kTrouble;
}

int runSet(const Arguments& args) {
    const std::string& path = args.files[0];
    const std::string out = args.value("-o", "");
    const HeadingStamp stamp = stampOf(args);
    if (out.empty() || stamp.empty()) {
        message("set needs -o OUT and one of --serial, --model, --customer1, --customer2, --date");
        return exitcode::kTrouble;
    }
    const std::string failure = loadImage(path);
    if (!failure.empty()) {
        message(failure);
        return exitcode::kTrouble;
    }
    // The stamped image comes back separately in stamped.image, which is what gets written.
    // Problems name the input and stop the command; warnings name the output and do not.
    const StampedImage stamped = stampHeading(FileBuffer, radioTypeOf(args, path, FileBuffer), stamp);
    for (const std::string& problem : stamped.problems) message(path + ": " + problem);
    if (!stamped.problems.empty()) {
        message(out + " not written");
        return exitcode::kTrouble;
    }
    for (const std::string& warning : stamped.warnings) message(out + ": warning: " + warning);
    return writeImage(out, stamped.image.data(), args, DT_ImageFormatOfName(out)) ? exitcode::kDone : exitcode::kTrouble;
}

int runVersion(const Arguments& args) {
    // The version is itself the result, so it is marked as data and goes to standard output even
    // with -q. No file is involved, hence the empty name.
    return runOperation(args, runEpromVersion, operationSettings(args, ""), true);
}

int runBlank(const Arguments& args) {
    return runOperation(args, runEpromBlankCheck, operationSettings(args, ""));
}

int runRead(const Arguments& args) {
    const std::string out = args.value("-o", "");
    if (out.empty()) {
        message("read needs -o FILE");
        return exitcode::kTrouble;
    }
    // The output file travels in the settings; the type is the one given or the default, as there
    // is no image yet to fit it to.
    return runOperation(args, runEpromRead, operationSettings(args, out));
}

int runProgram(const Arguments& args) {
    CliSettings settings = operationSettings(args, args.files[0]);
    settings.stamp = stampOf(args);
    // --force turns off checkSource, --no-verify the verification and --no-blank-check the blank
    // check. The three are independent and can be combined.
    settings.checkSource = !args.has("--force");
    const bool verify = !args.has("--no-verify");
    if (args.has("--no-blank-check"))
        return runOperation(args, verify ? runEpromProgram : runEpromProgramWithoutVerify, settings);
    // The lambda holds its own copy of verify and gives the flow the single-argument form that
    // runOperation calls.
    return runOperation(
        args, [verify](EpromHost& host) { runEpromProgramOnBlankChip(host, verify); }, settings);
}

int runVerify(const Arguments& args) {
    return runOperation(args, runEpromVerify, operationSettings(args, args.files[0]));
}
