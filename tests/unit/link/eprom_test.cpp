/*
 * Runs the EPROM flow functions (`runEpromRead`, `runEpromProgram`, `runPrint` and their kin)
 * against a host double and compares the exact sequence of steps they take. A test loads the
 * double with unit replies, answers and file states, calls one flow function, and then checks the
 * recorded log, the operations log and the globals the flow may touch. Table-driven tests give
 * each row a fresh host, but `FileBuffer`, `currentEprom`, `DataChanged` and `currentFileName` are
 * process-wide, so a test must set those it depends on before each run. The first tests cover the
 * text, judging and time-out helpers without a host.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <deque>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "data/data.h"
#include "link/epromflow.h"

namespace {

using Log = std::vector<std::string>;

// Spelled out here rather than built with `withContinueSuffix`, so a change to the wording in the
// flow shows up as a failed comparison.
const std::string kSuffix = "\n\nPress OK to continue";

// The switch has no default, so an operation outside the four falls through to "for ?" and makes
// the log comparison fail visibly.
std::string fileUseName(FileOperation operation) {
    switch (operation) {
    case FileOperation::ReadTarget: return "for read-target";
    case FileOperation::ProgramSource: return "for program-source";
    case FileOperation::VerifySource: return "for verify-source";
    case FileOperation::PrintSource: return "for print-source";
    }
    return "for ?";
}

// Sets the text and the ending alone; `timedOut` and `coverage` keep their defaults, so a plain
// reply never looks like a time-out.
ExchangeResult reply(ReplyEnd end, const std::string& text) {
    ExchangeResult r;
    r.text = text;
    r.end = end;
    return r;
}
ExchangeResult typeSet() { return reply(ReplyEnd::TypeSet, ""); }
ExchangeResult typeRefused() { return reply(ReplyEnd::TypeRefused, "Unable to Set EPROM Type"); }
// A unit that does not answer: no text, with `timedOut` set. The flows react with an extra "info
// OK" entry ahead of their own message, which is what separates this from `cancelled()` in the
// expected logs.
ExchangeResult silence() {
    ExchangeResult r;
    r.timedOut = true;
    return r;
}
// The default result stands for the user's cancel: no text, no time-out and no reply. It is logged
// as "cancelled", where `silence()` is logged as "timeout".
ExchangeResult cancelled() { return ExchangeResult{}; }

ReadCoverage wholeChip() {
    ReadCoverage c;
    c.mark(0, kImageSize);
    return c;
}
// The unit closed the read; coverage says what had arrived.
ExchangeResult readClosed(const ReadCoverage& coverage) {
    ExchangeResult r = reply(ReplyEnd::ReadComplete, "EPROM Read");
    r.coverage = coverage;
    return r;
}
ExchangeResult readDone() { return readClosed(wholeChip()); }
// The reply still ends as `ReadComplete` with the usual text; one missing address out of 2048 is
// all that tells it from a good read. It proves that the unit's closing message is not enough on
// its own.
ExchangeResult readWithHole() {
    ReadCoverage c = wholeChip();
    c.arrived.reset(0x410);  // the band code
    return readClosed(c);
}
// Here every address is marked as arrived and only the dropped-frame count is off, so coverage and
// frame loss are tested independently of each other.
ExchangeResult readWithLostFrame() {
    ReadCoverage c = wholeChip();
    c.droppedFrames = 1;
    return readClosed(c);
}

using Bytes = std::vector<uint8_t>;

// Byte i is i * 13 + salt modulo 256. Two salts below 256 that differ give images that differ at
// every address, so a mix-up of file, chip and memory cannot pass by chance. For example,
// `pattern(2)` at 0x1A4 (420) is 5462 modulo 256, which is 0x56.
Bytes pattern(unsigned salt) {
    Bytes b(kImageSize);
    for (unsigned i = 0; i < kImageSize; ++i) b[i] = uint8_t(i * 13 + salt);
    return b;
}

// Records every step an operation takes; answers come from the script.
class ScriptedHost : public EpromHost {
public:
    // Holds the calls in the order they were made. `fileStamp` and `logOperation` add nothing
    // here, so an expected log says nothing about when those two happen.
    Log log;
    // Kept apart from `log` because `expectLog` does not look at it; a test that cares about the
    // logged result must compare this vector itself.
    Log operations;  // the lines given to the operations log
    // Consumed from the front, one per question. Running out is reported as a failure, and
    // leftovers are caught by `expectLog`.
    std::deque<Answer> answers;
    std::deque<ExchangeResult> exchanges;
    // An empty string plays the user cancelling the file dialog.
    std::string chosen = "/tmp/chip.dat";
    // Existing plain files and their contents. The open calls do not consult this map; their
    // result comes from `imageOpens`.
    std::map<std::string, Bytes> files;
    std::set<std::string> specialFiles;  // FIFOs and devices: there, but no plain file
    Bytes chip = pattern(1);             // what a read brings into its buffer, whole or not
    bool goOnAfterOffer = true;
    SaveResult imageSaves = SaveResult::Saved;
    // Serves both open calls. Neither one loads anything into `FileBuffer`, so a test whose flow
    // compares or programs an image has to fill that buffer beforehand.
    bool imageOpens = true;
    bool decodes = true;
    Bytes decoded;  // the image decoding was tried on
    bool dialogAccepts = true;
    // The zero-based choice written back when the dialog is accepted.
    uint16_t dialogChoice = 0;
    // The record the dialog was opened with. 0xFFFF means no settings dialog has run yet, which
    // cannot be confused with the expected choices 0 and 1.
    uint16_t dialogShown = 0xFFFF;
    PrinterStatus printer = PrinterStatus::Ready;
    bool printWorks = true;
    bool portInUse = false;  // another program holds the port

    void information(const std::string& text) override { log.push_back("info " + text); }
    void warning(const std::string& text) override { log.push_back("warning " + text); }
    void error(const std::string& text) override { log.push_back("error " + text); }
    Answer askYesNoCancel(const std::string& text) override { return answer("ask3 " + text); }
    Answer askYesNo(const std::string& text) override { return answer("ask2 " + text); }
    // True means carry on with the command, whatever became of the data; false stops it.
    bool offerToSaveFirst(const std::string& question) override {
        return note("offer " + question, goOnAfterOffer);
    }
    // Folds the whole request into one line, so a wrong pattern, title, button or use breaks the
    // comparison. The proposed name is appended only when there is one, for example "choose *.dat
    // Print a File [Open] for print-source".
    std::string chooseFile(const FileDialogRequest& request) override {
        log.push_back("choose " + request.pattern + " " + request.title +
                      (request.button == FileButton::Open ? " [Open] " : " [OK] ") +
                      fileUseName(request.operation) +
                      (request.proposed.empty() ? "" : " proposing " + request.proposed));
        return chosen;
    }
    bool openImageFile(const std::string& path) override { return note("open-image " + path, imageOpens); }
    bool openWholeImageFile(const std::string& path) override {
        return note("open-whole-image " + path, imageOpens);
    }
    // A path in `specialFiles` alone exists without being regular, a path in `files` is both, and
    // any other path is neither. These three cases lead to refusal, the overwrite question and a
    // plain new file.
    FileStamp fileStamp(const std::string& path) override {
        FileStamp stamp;
        stamp.exists = files.count(path) > 0 || specialFiles.count(path) > 0;
        stamp.regular = files.count(path) > 0;
        return stamp;
    }
    // The map changes only on `Saved`, so a scripted failure leaves the old contents, or the
    // absence of the file, for the test to check.
    SaveResult saveImage(const std::string& path, const uint8_t* image) override {
        log.push_back("save-image " + path);
        if (imageSaves == SaveResult::Saved) files[path] = Bytes(image, image + kImageSize);
        return imageSaves;
    }
    // The flow must hand over what the chip delivered, not the image already in memory; the
    // comparison with `chip` catches a wrong buffer.
    void takeImageAsItsRadio(const uint8_t* image) override {
        EXPECT_EQ(Bytes(image, image + kImageSize), chip);
        log.push_back("radio-type");
    }
    // Keeps a copy because the pointer belongs to the flow's buffer, and the test looks at the
    // image after the flow has returned.
    bool imageDecodes(const uint8_t* image) override {
        decoded = Bytes(image, image + kImageSize);
        return note("decode", decodes);
    }
    // Copying into `FileBuffer` is the visible sign that a read was kept. A test that finds the
    // buffer unchanged knows the image was not adopted.
    void adoptReadImage(const std::string& path, const uint8_t* image) override {
        log.push_back("adopt " + path);
        std::memcpy(FileBuffer, image, kImageSize);
    }
    void resetModel() override { log.push_back("reset"); }
    // Records the type in force at the moment of the call, so the expected "rule" entry also
    // proves that `currentEprom` was set before the rule was applied.
    void applyTypeRule() override { log.push_back("rule " + std::to_string(currentEprom)); }
    void refreshWindows() override { log.push_back("refresh"); }
    void writeConfiguration(uint8_t port) override { log.push_back("config " + std::to_string(port)); }
    // The two names are fixed so that a test can predict the port-in-use message, "COM2
    // (/dev/ttyUSB1) is in use by another program".
    LinkOpening openLink() override {
        log.push_back("link-open");
        return {portInUse, "COM2", "/dev/ttyUSB1"};
    }
    void closeLink() override { log.push_back("link-close"); }
    void newDialog(int phase) override { log.push_back("dialog " + std::to_string(phase)); }
    // A request beyond the script fails the test but still returns a time-out, which lets the flow
    // run to its end instead of reading from an empty queue.
    ExchangeResult exchange(uint8_t option) override {
        log.push_back("exchange " + std::to_string(option));
        if (exchanges.empty()) {
            ADD_FAILURE() << "unscripted exchange " << int(option);
            return silence();
        }
        ExchangeResult r = exchanges.front();
        exchanges.pop_front();
        return r;
    }
    // The buffer is filled before the result is known and whatever that result is. A flow that
    // used the bytes of a failed read would therefore find a plausible image, and the tests would
    // notice it being kept.
    ExchangeResult readChip(uint8_t* image) override {
        std::memcpy(image, chip.data(), kImageSize);
        return exchange(kOptionRead);
    }
    void pause(int ms) override { log.push_back("pause " + std::to_string(ms)); }
    // Produces lines such as "PROGRAM [/tmp/chip.dat] image verify ok", or "VERSION [] ok" when
    // there is neither a file nor an image.
    void logOperation(ProgrammerOperation operation, const std::string& file, bool withImage,
                      const std::string& result) override {
        operations.push_back(operationName(operation) + std::string(" [") + file + "]" +
                             (withImage ? " image " : " ") + result);
    }
    bool runTypeDialog(uint16_t& record) override { return settingsDialog("type-dialog", record); }
    bool runPortDialog(uint16_t& record) override { return settingsDialog("port-dialog", record); }
    PrinterStatus printerState() override {
        log.push_back("printer-check");
        return printer;
    }
    bool print(PrintKind kind) override {
        return note(kind == PrintKind::Report ? "print report" : "print hex", printWorks);
    }

private:
    // The question is logged before the queue is checked, so an unexpected one still shows up in
    // the log. Cancel is the fallback because it keeps the flow from going further.
    Answer answer(const std::string& entry) {
        log.push_back(entry);
        if (answers.empty()) {
            ADD_FAILURE() << "unscripted question: " << entry;
            return Answer::Cancel;
        }
        Answer a = answers.front();
        answers.pop_front();
        return a;
    }
    bool note(const std::string& entry, bool result) {
        log.push_back(entry);
        return result;
    }
    // The incoming record is saved before it is overwritten, since the tests check both what was
    // shown and what was chosen. A refused dialog leaves the record as it came.
    bool settingsDialog(const std::string& name, uint16_t& record) {
        dialogShown = record;
        log.push_back(name);
        if (dialogAccepts) record = dialogChoice;
        return dialogAccepts;
    }
};

// Puts the shared globals into a known state before each test: no unsaved data, type `Z273`, no
// current file. `FileBuffer` is not reset here, so its contents carry over from earlier tests in
// the same process.
class EpromFlowTest : public ::testing::Test {
protected:
    void SetUp() override {
        DataChanged = 0;
        currentEprom = Z273;
        // The final 1 replaces a value already in the environment, so the expected "Printed to
        // /tmp/printer.out" does not depend on the machine running the tests.
        setenv("TARVO_PRN", "/tmp/printer.out", 1);
        currentFileName.clear();
    }
    void TearDown() override { unsetenv("TARVO_PRN"); }
    ScriptedHost host;
};

// Compares the complete log, so an extra, missing or reordered step fails. The two emptiness
// checks catch a flow that asked for less than was scripted.
void expectLog(const ScriptedHost& host, const Log& expected) {
    EXPECT_EQ(host.log, expected);
    EXPECT_TRUE(host.exchanges.empty()) << "scripted exchanges left over";
    EXPECT_TRUE(host.answers.empty()) << "scripted answers left over";
}

// Joins partial logs in the given order, which lets a test state the common start once and add
// what differs per case.
Log concat(std::initializer_list<Log> parts) {
    Log all;
    for (const Log& p : parts) all.insert(all.end(), p.begin(), p.end());
    return all;
}

// One run of an operation: the unit's replies, and the steps after the common start.
struct ScriptCase {
    const char* name;
    std::deque<ExchangeResult> exchanges;
    Log rest;
};

// Each case gets a new host with default settings: `/tmp/chip.dat` chosen and `pattern(1)` on the
// chip. The globals are not reset between cases, so a script run this way must not depend on a
// value that an earlier case changes.
void expectScripts(void (*run)(EpromHost&), const Log& start, std::initializer_list<ScriptCase> cases) {
    for (const ScriptCase& c : cases) {
        SCOPED_TRACE(c.name);
        ScriptedHost h;
        h.exchanges = c.exchanges;
        run(h);
        expectLog(h, concat({start, c.rest}));
    }
}

// ---------- pieces ----------

TEST(EpromResultTexts, SuffixKeepsTheWholeText) {
    // The leading blank lines belong to the message and must survive, as must the trailing space
    // in the text below.
    std::string longText = "\n\nReceived Invalid Message Cmd = 255";
    EXPECT_EQ(withContinueSuffix(longText), longText + kSuffix);
    EXPECT_EQ(withContinueSuffix("Blank Check FAIL Addr 0000 hex "),
              "Blank Check FAIL Addr 0000 hex \n\nPress OK to continue");
}

// `typeExchangeFailed` is true for everything but a type confirmation and a cancel, so even a
// perfect read counts as a failure when it answers a type request. `readCompleted` needs the
// closing reply, full coverage and no dropped frame; `blankPassed` accepts the pass reply alone.
TEST(EpromResultTexts, JudgingExchanges) {
    struct Case {
        ExchangeResult result;
        bool typeFailed, readDone, blankOk;
    };
    const Case cases[] = {
        {typeSet(), false, false, false},
        {cancelled(), false, false, false},
        {silence(), true, false, false},
        {typeRefused(), true, false, false},
        {readDone(), true, true, false},
        {readWithHole(), true, false, false},
        {readWithLostFrame(), true, false, false},
        {reply(ReplyEnd::UnitError, "Error at 0x12"), true, false, false},
        {reply(ReplyEnd::Invalid, "\n\nReceived Invalid Message Cmd = 7"), true, false, false},
        {reply(ReplyEnd::BadBlock, "Error at 0x7fa"), true, false, false},
        {reply(ReplyEnd::BlankPass, "Blank Check PASS"), true, false, true},
        {reply(ReplyEnd::BlankFail, "Blank Check FAIL Addr 0010 hex "), true, false, false},
    };
    for (const Case& c : cases) {
        // Several of these results have an empty text, so the number of the ending is added to
        // tell the rows apart.
        SCOPED_TRACE(c.result.text + " ending " + std::to_string(int(c.result.end)));
        EXPECT_EQ(typeExchangeFailed(c.result), c.typeFailed);
        EXPECT_EQ(readCompleted(c.result), c.readDone);
        EXPECT_EQ(blankPassed(c.result), c.blankOk);
    }
}

// The count is capped at the image size: 5000 bytes programmed is shown as 2048 of 2048. The
// blank-check and version phases transfer no image and get an empty line.
TEST(EpromResultTexts, ProgressLine) {
    struct Case {
        int phase;
        unsigned bytes;
        const char* text;
    };
    const Case cases[] = {
        {kPhaseRead, 0, "0 bytes read of 2048"},
        {kPhaseRead, 1400, "1400 bytes read of 2048"},
        {kPhaseProgram, 2048, "2048 bytes programmed of 2048"},
        {kPhaseProgram, 5000, "2048 bytes programmed of 2048"},
        {kPhaseVerify, 700, "700 bytes verified of 2048"},
        {kPhaseBlank, 10, ""},
        {kPhaseVersion, 0, ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(progressText(c.phase, c.bytes), c.text) << c.phase << " " << c.bytes;
}

// ---------- the dialog's pass ----------

TEST(CommsPass, TimeOutAfterMoreThanTheLimit) {
    struct Case {
        uint32_t now, start;
        PassOutcome outcome;
    };
    // With a limit of 5 a difference of exactly 5 still runs and 6 times out. In the last row the
    // start lies after the clock value, and 99 - 100 in unsigned 32-bit arithmetic wraps to
    // 4294967295; the pass must not take that for a long silence.
    const Case cases[] = {
        {100, 100, PassOutcome::Running},  {105, 100, PassOutcome::Running},
        {106, 100, PassOutcome::TimedOut}, {200, 100, PassOutcome::TimedOut},
        {99, 100, PassOutcome::Running},  // activity stamped after the clock was read
    };
    for (const Case& c : cases) {
        // Counts how often the pass asks for input: once while running, and not at all when it has
        // timed out.
        int takes = 0;
        PassOutcome got = commsPass(c.now, c.start, 5, [&] {
            ++takes;
            return false;
        });
        EXPECT_EQ(got, c.outcome) << c.now << " - " << c.start;
        EXPECT_EQ(takes, c.outcome == PassOutcome::TimedOut ? 0 : 1) << "a timed-out pass takes no byte";
    }
}

TEST(CommsPass, AReplyEndsThePass) {
    EXPECT_EQ(commsPass(10, 10, 5, [] { return true; }), PassOutcome::ReplyEnded);
    EXPECT_EQ(commsPass(10, 10, 5, [] { return false; }), PassOutcome::Running);
    // The time limit is judged before the input, so a reply that would have ended the pass comes
    // too late at a difference of 6.
    EXPECT_EQ(commsPass(16, 10, 5, [] { return true; }), PassOutcome::TimedOut);
}

// ---------- version and blank check ----------

TEST_F(EpromFlowTest, VersionShowsTheReply) {
    // The version request goes out without a type request before it, so the script holds a single
    // reply. The link is closed before the result is shown.
    host.exchanges = {reply(ReplyEnd::Version, "Tarvo V1.2")};
    runEpromVersion(host);
    expectLog(host, {"link-open", "dialog 4", "exchange 4", "link-close", "info Tarvo V1.2" + kSuffix});
}

TEST_F(EpromFlowTest, VersionWithoutUnit) {
    // The time-out produces its own "OK" entry first and then the flow's message; compare the
    // cancelled case, which has the second one alone.
    host.exchanges = {silence()};
    runEpromVersion(host);
    expectLog(host, {"link-open", "dialog 4", "exchange 4", "link-close", "info OK",
                     "info Communications Unavailable" + kSuffix});
}

TEST_F(EpromFlowTest, VersionCancelled) {
    host.exchanges = {cancelled()};
    runEpromVersion(host);
    expectLog(host, {"link-open", "dialog 4", "exchange 4", "link-close",
                     "info Communications Unavailable" + kSuffix});
}

TEST_F(EpromFlowTest, BlankCheckOutcomes) {
    // Exchange 5 is the type request and exchange 1 the blank check. A cancelled type request does
    // not stop the check, while silence, a refusal or an error does, and exchange 1 is then never
    // sent. An error reply is shown in the unit's own words instead of the general type message.
    expectScripts(
        runEpromBlankCheck, {"link-open", "dialog 1", "exchange 5"},
        {
            {"pass",
             {typeSet(), reply(ReplyEnd::BlankPass, "Blank Check PASS")},
             {"exchange 1", "link-close", "info Blank Check PASS" + kSuffix}},
            {"fail",
             {typeSet(), reply(ReplyEnd::BlankFail, "Blank Check FAIL Addr 0000 hex ")},
             {"exchange 1", "link-close", "info Blank Check FAIL Addr 0000 hex " + kSuffix}},
            {"type cancelled goes on",
             {cancelled(), reply(ReplyEnd::BlankPass, "Blank Check PASS")},
             {"exchange 1", "link-close", "info Blank Check PASS" + kSuffix}},
            {"type silent",
             {silence()},
             {"link-close", "info OK", "info Unable to Set EPROM Type" + kSuffix}},
            {"type refused", {typeRefused()}, {"link-close", "info Unable to Set EPROM Type" + kSuffix}},
            {"type error reply",
             {reply(ReplyEnd::UnitError, "Error at 0x12")},
             {"link-close", "info Error at 0x12" + kSuffix}},
            {"blank silent",
             {typeSet(), silence()},
             {"exchange 1", "link-close", "info OK", "info Communications Unavailable" + kSuffix}},
        });
}

// ---------- read ----------

const std::string kReadOffer = "offer WARNING: Data Has Changed. Save?";
// Shared by program and auto: both offer to save first, because the chip is programmed from a file
// and not from unsaved memory.
const std::string kProgramOffer = "offer WARNING: EPROM can only be programmed from a saved file. Save?";
const std::string kPrintOffer = "offer WARNING: Data Has Changed. Save First?";
// The button reads OK rather than Open because the chosen file is a target to be written. The
// words after it come from `fileUseName`.
const std::string kReadDialog = "choose *.dat Save Eprom Data To File [OK] for read-target";
const std::string kProgramDialog = "choose *.dat Select File for Programming [Open] for program-source";
const std::string kPrintDialog = "choose *.dat Print a File [Open] for print-source";

// The destination is the one the environment names.
const std::string kPrinted = "info Printed to /tmp/printer.out";

// Both steps come before the overwrite question and before the link is opened, so giving up here
// costs no traffic with the unit.
const Log kReadStart = {kReadOffer, kReadDialog};
// The link is closed straight after the read, before the result is judged, so it is closed on the
// failing paths as well.
const Log kReadExchanges = {"link-open", "dialog 2", "exchange 5", "exchange 2", "link-close"};
// The order carries the guarantee: the image is decoded before it is saved, and saved before it is
// adopted. A failure at one step leaves the later ones undone, so `FileBuffer` never holds a chip
// image that has no file behind it.
const Log kReadKept = {"radio-type", "decode", "save-image /tmp/chip.dat", "adopt /tmp/chip.dat"};
const std::string kOverwrite = "ask3 WARNING: Overwrite Existing File ?";

TEST_F(EpromFlowTest, ReadDecodesSavesAndAdoptsTheChip) {
    for (bool existed : {false, true}) {
        SCOPED_TRACE(existed ? "over an existing file" : "new file");
        ScriptedHost h;
        if (existed) {
            h.files[h.chosen] = pattern(9);
            // Scripted only when the file exists. If the flow asked about a new file, or did not
            // ask about an old one, either the missing or the leftover answer would fail the test.
            h.answers = {Answer::Yes};
        }
        h.exchanges = {typeSet(), readDone()};
        runEpromRead(h);
        Log start = kReadStart;
        if (existed) start.push_back(kOverwrite);
        expectLog(h, concat({start, kReadExchanges, kReadKept}));
        // The image tried for decoding, the saved file and the adopted buffer must all be the
        // bytes the chip delivered.
        EXPECT_EQ(h.decoded, h.chip);
        EXPECT_EQ(h.files[h.chosen], h.chip);
        EXPECT_EQ(Bytes(FileBuffer, FileBuffer + kImageSize), h.chip);
    }
}

// Whatever ends a read short, the chosen file is as it was (or still absent) and the image
// buffer holds what it held: nothing of the chip is kept.
TEST_F(EpromFlowTest, FailedReadsTouchNeitherTheFileNorTheImage) {
    // The last two members have defaults, so the rows about failed transfers can leave them out
    // and the rows about decoding and saving set them.
    struct Case {
        const char* name;
        std::deque<ExchangeResult> exchanges;
        Log rest;
        bool decodes = true;
        SaveResult saves = SaveResult::Saved;
    };
    const Log read = kReadExchanges;
    // The same as a full read without exchange 2: once the type request has failed, the chip is
    // not read at all.
    const Log typeOnly = {"link-open", "dialog 2", "exchange 5", "link-close"};
    // Three kinds of report appear. A cut-short or incomplete read gives the "Problem Reading
    // EPROM" warning, even when the unit closed it with its normal text. A reply that ends the
    // read some other way and carries a text is shown with that text, and one without a text, such
    // as a late type confirmation, falls back to the warning.
    const Case cases[] = {
        {"type silent",
         {silence()},
         concat({typeOnly, {"info OK", "info Unable to Set EPROM Type" + kSuffix}})},
        {"type refused", {typeRefused()}, concat({typeOnly, {"info Unable to Set EPROM Type" + kSuffix}})},
        {"time-out", {typeSet(), silence()}, concat({read, {"info OK", "warning Problem Reading EPROM"}})},
        {"cancel", {typeSet(), cancelled()}, concat({read, {"warning Problem Reading EPROM"}})},
        {"closed with an address missing",
         {typeSet(), readWithHole()},
         concat({read, {"warning Problem Reading EPROM"}})},
        {"closed after a lost frame",
         {typeSet(), readWithLostFrame()},
         concat({read, {"warning Problem Reading EPROM"}})},
        {"error reply",
         {typeSet(), reply(ReplyEnd::UnitError, "Error at 0x1f0")},
         concat({read, {"info Error at 0x1f0" + kSuffix}})},
        {"block outside the image",
         {typeSet(), reply(ReplyEnd::BadBlock, "Error at 0x7fa")},
         concat({read, {"info Error at 0x7fa" + kSuffix}})},
        {"unknown reply",
         {typeSet(), reply(ReplyEnd::Invalid, "\n\nReceived Invalid Message Cmd = 153")},
         concat({read, {"info \n\nReceived Invalid Message Cmd = 153" + kSuffix}})},
        {"reply of another request",
         {typeSet(), reply(ReplyEnd::ProgramComplete, "Programming Complete!")},
         concat({read, {"info Programming Complete!" + kSuffix}})},
        {"late type reply", {typeSet(), typeSet()}, concat({read, {"warning Problem Reading EPROM"}})},
        {"undecodable",
         {typeSet(), readDone()},
         concat({read, {"radio-type", "decode", "warning Problem reading file"}}),
         false},
        {"target cannot be created",
         {typeSet(), readDone()},
         concat({read, {"radio-type", "decode", "save-image /tmp/chip.dat", "warning Problem opening file"}}),
         true,
         SaveResult::OpenFailed},
        {"writing fails",
         {typeSet(), readDone()},
         concat({read, {"radio-type", "decode", "save-image /tmp/chip.dat", "warning Problem saving file"}}),
         true,
         SaveResult::WriteFailed},
    };
    // The salt differs from those of the chip (1) and the old file (5), so a buffer overwritten by
    // either would be noticed.
    const Bytes image = pattern(77);
    for (const Case& c : cases) {
        for (bool existed : {false, true}) {
            SCOPED_TRACE(std::string(c.name) + (existed ? ", over an existing file" : ", new file"));
            // Refilled on each round because the buffer is global and an earlier round that
            // wrongly adopted the chip would otherwise spoil the later ones too.
            std::memcpy(FileBuffer, image.data(), kImageSize);
            ScriptedHost h;
            const Bytes old = pattern(5);
            if (existed) {
                h.files[h.chosen] = old;
                h.answers = {Answer::Yes};
            }
            h.exchanges = c.exchanges;
            h.decodes = c.decodes;
            h.imageSaves = c.saves;
            runEpromRead(h);
            Log start = kReadStart;
            if (existed) start.push_back(kOverwrite);
            expectLog(h, concat({start, c.rest}));
            if (existed) {
                EXPECT_EQ(h.files[h.chosen], old);
            } else {
                // Uses `count` because indexing the map with the path would create the very entry
                // whose absence is being checked.
                EXPECT_EQ(h.files.count(h.chosen), 0u);
            }
            EXPECT_EQ(Bytes(FileBuffer, FileBuffer + kImageSize), image);
        }
    }
}

// The path exists but is not regular, so the flow refuses it without asking about overwriting and
// without opening the link. No answers or exchanges are scripted, and any use of one would fail
// the test.
TEST_F(EpromFlowTest, AReadTargetThatIsNoPlainFileIsRefusedBeforeTheChipIsRead) {
    ScriptedHost h;
    h.specialFiles.insert(h.chosen);
    runEpromRead(h);
    expectLog(h, concat({kReadStart, {"warning Problem opening file"}}));
    EXPECT_EQ(h.files.count(h.chosen), 0u);
}

// No and Cancel have the same effect: the warning appears, the link stays closed and the old file
// keeps its bytes.
TEST_F(EpromFlowTest, DeclinedOverwriteReadsNothing) {
    for (Answer a : {Answer::No, Answer::Cancel}) {
        ScriptedHost h;
        h.files[h.chosen] = pattern(5);
        h.answers = {a};
        runEpromRead(h);
        expectLog(h, concat({kReadStart, {kOverwrite, "warning Problem opening file"}}));
        EXPECT_EQ(h.files[h.chosen], pattern(5));
    }
}

// ---------- the commands that offer to save first ----------

struct OfferingCommand {
    const char* name;
    void (*run)(EpromHost&);
    std::string offer;
    std::string dialog;
    // What still happens after the file dialog is cancelled. It is empty for the commands that
    // need a file; printing goes on with the image in memory and reaches the printer check.
    Log afterCancelledDialog;
};

TEST_F(EpromFlowTest, StoppingAtTheOfferOrTheFileDialog) {
    // `runPrint` takes a second argument, so a lambda fixes the kind of report. It captures
    // nothing and therefore converts to the plain function pointer the table holds.
    const OfferingCommand commands[] = {
        {"read", runEpromRead, kReadOffer, kReadDialog, {}},
        {"program", runEpromProgram, kProgramOffer, kProgramDialog, {}},
        {"auto", runEpromAuto, kProgramOffer, kProgramDialog, {}},
        {"print",
         [](EpromHost& h) { runPrint(h, PrintKind::Report); },
         kPrintOffer,
         kPrintDialog,
         {"printer-check", "error Printer Not Responding"}},
    };
    for (const OfferingCommand& command : commands) {
        SCOPED_TRACE(command.name);
        ScriptedHost stopped;
        stopped.goOnAfterOffer = false;
        command.run(stopped);
        expectLog(stopped, {command.offer});

        ScriptedHost cancelledDialog;
        cancelledDialog.chosen = "";
        // Makes the print command stop at the printer check, which keeps its expected tail short.
        // The other commands never ask for the printer state.
        cancelledDialog.printer = PrinterStatus::NotResponding;
        command.run(cancelledDialog);
        expectLog(cancelledDialog, concat({{command.offer, command.dialog}, command.afterCancelledDialog}));
    }
}

// ---------- program and auto ----------

const Log kProgramLoad = {kProgramOffer, kProgramDialog, "open-whole-image /tmp/chip.dat"};

// One box with both results: the unit's completion text and the outcome of the read-back, followed
// by the suffix once.
const std::string kVerified = "info Programming Complete!\nVerify OK: 2048 bytes" + kSuffix;
// The read-back switches to dialog 5 and sends the read request directly; the type is not sent a
// second time within the same link session.
const Log kReadBack = {"dialog 5", "exchange 2"};

// A read-back follows only when the unit reports completion. The error and silent cases stop after
// exchange 3 and report that result. The link is closed before a box is shown, in contrast to
// Auto.
TEST_F(EpromFlowTest, ProgramOutcomes) {
    const Bytes programmed = pattern(1);
    // Must stay the same pattern as the default `chip` of `ScriptedHost`, because `expectScripts`
    // builds the hosts itself and the read-back is compared with this buffer.
    std::memcpy(FileBuffer, programmed.data(), kImageSize);  // what the chip reads back
    const ExchangeResult complete = reply(ReplyEnd::ProgramComplete, "Programming Complete!");
    expectScripts(
        runEpromProgram, concat({kProgramLoad, {"link-open", "dialog 3", "exchange 5"}}),
        {
            {"complete",
             {typeSet(), complete, readDone()},
             concat({{"exchange 3"}, kReadBack, {"link-close", kVerified}})},
            {"type cancelled goes on",
             {cancelled(), complete, readDone()},
             concat({{"exchange 3"}, kReadBack, {"link-close", kVerified}})},
            {"error",
             {typeSet(), reply(ReplyEnd::UnitError, "Error at 0x7ff")},
             {"exchange 3", "link-close", "info Error at 0x7ff" + kSuffix}},
            {"silent",
             {typeSet(), silence()},
             {"exchange 3", "link-close", "info OK", "info Communications Unavailable" + kSuffix}},
            {"type refused", {typeRefused()}, {"link-close", "info Unable to Set EPROM Type" + kSuffix}},
        });
}

// Without the read-back the unit's word is the result, and a failure is reported as with it.
TEST_F(EpromFlowTest, ProgramWithoutVerifyNeverReadsBack) {
    const ExchangeResult complete = reply(ReplyEnd::ProgramComplete, "Programming Complete!");
    // The scripts hold no read result, so a read-back would run into the unscripted-exchange
    // failure as well as break the log.
    expectScripts(runEpromProgramWithoutVerify,
                  concat({kProgramLoad, {"link-open", "dialog 3", "exchange 5"}}),
                  {
                      {"complete",
                       {typeSet(), complete},
                       {"exchange 3", "link-close", "info Programming Complete!" + kSuffix}},
                      {"error",
                       {typeSet(), reply(ReplyEnd::UnitError, "Error at 0x7ff")},
                       {"exchange 3", "link-close", "info Error at 0x7ff" + kSuffix}},
                  });
}

TEST_F(EpromFlowTest, ProgrammingSourceThatCannotBeOpenedOpensNoLink) {
    // Both commands must end at the failed open. The log stops there, without a link, a dialog or
    // a further message from the flow.
    for (void (*run)(EpromHost&) : {runEpromProgram, runEpromAuto}) {
        ScriptedHost h;
        h.imageOpens = false;
        run(h);
        expectLog(h, kProgramLoad);
    }
}

// Covers the complete Auto run within one link session: type, blank check, programming and
// read-back. The type is sent once, and a cancelled type request does not stop the run.
TEST_F(EpromFlowTest, AutoProgramsAfterAPassingBlankCheck) {
    const Bytes programmed = pattern(1);
    std::memcpy(FileBuffer, programmed.data(), kImageSize);
    // Auto shows its result while the link is still open and closes it last, the reverse of the
    // plain program command. The 200 ms pause between blank check and programming is recorded, not
    // waited for.
    const Log programming =
        concat({{"exchange 1", "pause 200", "dialog 3", "exchange 3"}, kReadBack, {kVerified, "link-close"}});
    const ExchangeResult pass = reply(ReplyEnd::BlankPass, "Blank Check PASS");
    const ExchangeResult complete = reply(ReplyEnd::ProgramComplete, "Programming Complete!");
    expectScripts(runEpromAuto, concat({kProgramLoad, {"link-open", "dialog 1", "exchange 5"}}),
                  {
                      {"type set", {typeSet(), pass, complete, readDone()}, programming},
                      {"type cancelled goes on", {cancelled(), pass, complete, readDone()}, programming},
                  });
}

// Whatever is not a blank pass ends the run before exchange 3, so no data goes to the chip. A
// result with a text is shown in those words; one without, such as a cancel or a late type
// confirmation, becomes "Communications Unavailable". The link is closed on each of these paths,
// after the message.
TEST_F(EpromFlowTest, AutoStopsWithoutAPassingBlankCheck) {
    expectScripts(
        runEpromAuto, concat({kProgramLoad, {"link-open", "dialog 1", "exchange 5"}}),
        {
            {"type silent",
             {silence()},
             {"info OK", "info Unable to Set EPROM Type" + kSuffix, "link-close"}},
            {"type refused", {typeRefused()}, {"info Unable to Set EPROM Type" + kSuffix, "link-close"}},
            {"blank silent",
             {typeSet(), silence()},
             {"exchange 1", "info OK", "info Communications Unavailable" + kSuffix, "link-close"}},
            {"blank cancelled",
             {typeSet(), cancelled()},
             {"exchange 1", "info Communications Unavailable" + kSuffix, "link-close"}},
            {"not blank",
             {typeSet(), reply(ReplyEnd::BlankFail, "Blank Check FAIL Addr 0123 hex ")},
             {"exchange 1", "info Blank Check FAIL Addr 0123 hex " + kSuffix, "link-close"}},
            {"error reply",
             {typeSet(), reply(ReplyEnd::UnitError, "Error at 0x12")},
             {"exchange 1", "info Error at 0x12" + kSuffix, "link-close"}},
            {"unknown reply",
             {typeSet(), reply(ReplyEnd::Invalid, "\n\nReceived Invalid Message Cmd = 32")},
             {"exchange 1", "info \n\nReceived Invalid Message Cmd = 32" + kSuffix, "link-close"}},
            {"late type reply",
             {typeSet(), typeSet()},
             {"exchange 1", "info Communications Unavailable" + kSuffix, "link-close"}},
        });
}

// The command line's Program: Auto's steps, logged as Program, with or without the read-back,
// and a used chip said in the words a script is told.
TEST_F(EpromFlowTest, ProgramOnABlankChipChecksBeforeAnyBlockIsSent) {
    std::memcpy(FileBuffer, pattern(1).data(), kImageSize);
    const ExchangeResult pass = reply(ReplyEnd::BlankPass, "Blank Check PASS");
    const ExchangeResult complete = reply(ReplyEnd::ProgramComplete, "Programming Complete!");
    const ExchangeResult used = reply(ReplyEnd::BlankFail, "Blank Check FAIL Addr 0123 hex ");
    // The start already includes the blank check, exchange 1, while exchange 3 can appear only in
    // the rest of a case. That fixes the order named in the test.
    const Log start = concat({kProgramLoad, {"link-open", "dialog 1", "exchange 5", "exchange 1"}});
    struct Case {
        const char* name;
        // Passed to the flow as its second argument; it decides whether the read-back runs after
        // programming.
        bool verify;
        std::deque<ExchangeResult> exchanges;
        Log rest;
        std::string logged;
    };
    // A used chip gives two messages, the unit's own text and then the warning "chip not blank",
    // and is logged as "not blank". Plain Auto logs the unit's text in that case. A silent blank
    // check is logged as a time-out, whether or not a read-back was asked for.
    const Case cases[] = {
        {"verified",
         true,
         {typeSet(), pass, complete, readDone()},
         concat({{"pause 200", "dialog 3", "exchange 3"}, kReadBack, {kVerified, "link-close"}}),
         "PROGRAM [/tmp/chip.dat] image verify ok"},
        {"unverified",
         false,
         {typeSet(), pass, complete},
         {"pause 200", "dialog 3", "exchange 3", "info Programming Complete!" + kSuffix, "link-close"},
         "PROGRAM [/tmp/chip.dat] image ok"},
        {"used chip",
         true,
         {typeSet(), used},
         {"info Blank Check FAIL Addr 0123 hex " + kSuffix, "warning chip not blank", "link-close"},
         "PROGRAM [/tmp/chip.dat] image not blank"},
        {"blank check silent",
         false,
         {typeSet(), silence()},
         {"info OK", "info Communications Unavailable" + kSuffix, "link-close"},
         "PROGRAM [/tmp/chip.dat] image timeout"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScriptedHost h;
        h.exchanges = c.exchanges;
        runEpromProgramOnBlankChip(h, c.verify);
        expectLog(h, concat({start, c.rest}));
        // Comparing with a one-element log also proves that the run was logged once, although it
        // consists of several exchanges.
        EXPECT_EQ(h.operations, Log{c.logged});
    }
}

// ---------- verify ----------

const std::string kNotProgrammed =
    "not programmed: the chip may be weak; program it again or use another chip";
const std::string kVerifyOffer = "offer WARNING: EPROM can only be verified against a saved file. Save?";
const std::string kVerifyDialog = "choose *.dat Select File to Verify [Open] for verify-source";

// The chip as the read-back brings it: the programmed image with one weak byte.
Bytes weakChip(const Bytes& programmed) {
    // Setting bit 0 changes the byte only where that bit was 0. For `pattern(2)` it turns 0x56 at
    // 0x1A4 into 0x57; `pattern(1)` has 0x55 there and would come back unchanged, so the verify
    // tests have to use salt 2.
    Bytes chip = programmed;
    chip[0x1A4] = uint8_t(programmed[0x1A4] | 0x01);
    return chip;
}

// One outcome of the read-back, stated so that the program command and the verify command can
// share it. Each caller adds its own steps before the boxes and its own operation name before the
// logged words.
struct VerifyCase {
    const char* name;
    ExchangeResult read;
    // True when the chip is to come back with the one differing byte from `weakChip`.
    bool weak;
    Log boxes;
    // The tail of the operations line, after the operation, the file and "image".
    std::string logged;
};

// The read-back's outcomes, for programming (with "Programming Complete!") and the command.
std::vector<VerifyCase> verifyCases(bool afterProgramming) {
    // Put in front of a good verify and of one that could not be done, since programming itself
    // did finish. The mismatch message leaves it out, so a failed chip is not announced as
    // complete.
    const std::string done = afterProgramming ? "Programming Complete!\n" : "";
    // The bits' direction advises only on a chip just programmed.
    const std::string hint = afterProgramming ? "\n" + kNotProgrammed : "";
    const Bytes programmed = pattern(2);  // bit 0 of 0x1A4 is 0 there
    char failed[80];
    // With the values of this pattern the text becomes "Verify FAILED at 0x01A4: file 56, chip 57"
    // and "1 byte differs". Taking the bytes from the images keeps the text in step with
    // `weakChip`.
    std::snprintf(failed, sizeof failed, "Verify FAILED at 0x01A4: file %02X, chip %02X\n1 byte differs\n",
                  programmed[0x1A4], weakChip(programmed)[0x1A4]);
    // The lost-block row has a differing chip byte on purpose: the expected message speaks of the
    // read alone, so an incomplete read must not be compared and reported as a mismatch. A
    // time-out adds the "OK" entry, and the logged words keep time-out, cancel and reading problem
    // apart although the boxes for them share one text.
    return {
        {"equal", readDone(), false, {"info " + done + "Verify OK: 2048 bytes" + kSuffix}, "verify ok"},
        {"a weak byte",
         readDone(),
         true,
         {"info " + std::string(failed) + "scan list B slot 42" + hint + kSuffix},
         "verify failed at 0x01A4"},
        {"read-back timed out",
         silence(),
         false,
         {"info OK", "info " + done + "Verify not done: Problem Reading EPROM" + kSuffix},
         "verify not done: timeout"},
        {"read-back cancelled",
         cancelled(),
         false,
         {"info " + done + "Verify not done: Problem Reading EPROM" + kSuffix},
         "verify not done: cancelled"},
        {"a block lost",
         readWithHole(),
         true,
         {"info " + done + "Verify not done: Problem Reading EPROM" + kSuffix},
         "verify not done: Problem Reading EPROM"},
        {"a frame lost",
         readWithLostFrame(),
         false,
         {"info " + done + "Verify not done: Problem Reading EPROM" + kSuffix},
         "verify not done: Problem Reading EPROM"},
        {"error reply",
         reply(ReplyEnd::UnitError, "Error at 0x1f0"),
         false,
         {"info " + done + "Verify not done: Error at 0x1f0" + kSuffix},
         "verify not done: Error at 0x1f0"},
    };
}

TEST_F(EpromFlowTest, ProgramVerifiesTheChipItProgrammed) {
    // Has to match the pattern inside `verifyCases`, which formats the expected file and chip
    // bytes from it.
    const Bytes programmed = pattern(2);
    for (const VerifyCase& c : verifyCases(true)) {
        SCOPED_TRACE(c.name);
        // Loaded anew for each case, as the reference that the read-back is compared with.
        std::memcpy(FileBuffer, programmed.data(), kImageSize);
        ScriptedHost h;
        h.chip = c.weak ? weakChip(programmed) : programmed;
        // Three replies for type, programming and read-back; the last is the one that varies.
        h.exchanges = {typeSet(), reply(ReplyEnd::ProgramComplete, "Programming Complete!"), c.read};
        runEpromProgram(h);
        expectLog(h, concat({kProgramLoad,
                             {"link-open", "dialog 3", "exchange 5", "exchange 3"},
                             kReadBack,
                             {"link-close"},
                             c.boxes}));
        EXPECT_EQ(h.operations, Log{"PROGRAM [/tmp/chip.dat] image " + c.logged});
        // The chip may come back different or incomplete, and the user's image must not be
        // replaced by it.
        EXPECT_EQ(Bytes(FileBuffer, FileBuffer + kImageSize), programmed)
            << "the read-back has a buffer of its own";
    }
}

TEST_F(EpromFlowTest, AutoVerifiesAfterProgramming) {
    const Bytes programmed = pattern(2);
    std::memcpy(FileBuffer, programmed.data(), kImageSize);
    host.chip = weakChip(programmed);
    host.exchanges = {typeSet(), reply(ReplyEnd::BlankPass, "Blank Check PASS"),
                      reply(ReplyEnd::ProgramComplete, "Programming Complete!"), readDone()};
    runEpromAuto(host);
    // An assertion that ends the test, because the next check indexes the second-last entry and
    // would run off the front of a shorter log.
    ASSERT_GE(host.log.size(), 2u);
    // A search from the back limited to position 0 is a test for the beginning of the string. The
    // full wording is already compared in the program test, so the start is enough here.
    EXPECT_EQ(host.log[host.log.size() - 2].rfind("info Verify FAILED at 0x01A4", 0), 0u)
        << host.log[host.log.size() - 2];
    EXPECT_EQ(host.log.back(), "link-close");
    EXPECT_EQ(host.operations, Log{"AUTO [/tmp/chip.dat] image verify failed at 0x01A4"});
}

TEST_F(EpromFlowTest, NoReadBackWhenTheUnitDidNotFinish) {
    // Programming ended with an error at exchange 3, so nothing is scripted for a read-back and
    // neither dialog 5 nor exchange 2 may appear. The operations line carries the unit's error
    // without the continue suffix.
    host.exchanges = {typeSet(), reply(ReplyEnd::UnitError, "Error at 0x7ff")};
    runEpromProgram(host);
    expectLog(host, concat({kProgramLoad,
                            {"link-open", "dialog 3", "exchange 5", "exchange 3", "link-close",
                             "info Error at 0x7ff" + kSuffix}}));
    EXPECT_EQ(host.operations, Log{"PROGRAM [/tmp/chip.dat] image Error at 0x7ff"});
}

// The expected steps contain the type and read requests and no exchange 3. The cases are built
// without the completion text and without the advice to program again, as this command has not
// programmed the chip.
TEST_F(EpromFlowTest, VerifyReadsTheChipAndNeverWritesIt) {
    const Bytes programmed = pattern(2);
    for (const VerifyCase& c : verifyCases(false)) {
        SCOPED_TRACE(c.name);
        std::memcpy(FileBuffer, programmed.data(), kImageSize);
        ScriptedHost h;
        h.chip = c.weak ? weakChip(programmed) : programmed;
        h.exchanges = {typeSet(), c.read};
        runEpromVerify(h);
        expectLog(h, concat({{kVerifyOffer, kVerifyDialog, "open-whole-image /tmp/chip.dat", "link-open",
                              "dialog 5", "exchange 5", "exchange 2", "link-close"},
                             c.boxes}));
        EXPECT_EQ(h.operations, Log{"VERIFY [/tmp/chip.dat] image " + c.logged});
    }
}

TEST_F(EpromFlowTest, VerifyStopsBeforeTheLink) {
    ScriptedHost stopped;
    stopped.goOnAfterOffer = false;
    runEpromVerify(stopped);
    expectLog(stopped, {kVerifyOffer});
    ScriptedHost partial;
    partial.imageOpens = false;  // a file that is not one whole image
    runEpromVerify(partial);
    expectLog(partial, {kVerifyOffer, kVerifyDialog, "open-whole-image /tmp/chip.dat"});
    // Stopping at the offer or at the file leaves no operations line. The refused type below does
    // leave one, because by then the link had been opened.
    EXPECT_TRUE(stopped.operations.empty() && partial.operations.empty());
    ScriptedHost refused;
    refused.exchanges = {typeRefused()};
    runEpromVerify(refused);
    EXPECT_EQ(refused.operations, Log{"VERIFY [/tmp/chip.dat] image Unable to Set EPROM Type"});
}

// ---------- the operations log ----------

TEST_F(EpromFlowTest, EveryOperationLogsItsResult) {
    const Bytes chip = pattern(1);
    // The same pattern as the default chip, so the Auto run that reads back finds the images
    // equal. The read case adopts those same bytes and leaves the buffer fit for the cases after
    // it.
    std::memcpy(FileBuffer, chip.data(), kImageSize);
    // The logged result is "ok", "timeout", "cancelled" or the message text without the suffix. A
    // read is marked "image" only when it succeeded, since a failed one has no image to show,
    // while programming carries the mark on failures too.
    const struct {
        const char* name;
        void (*run)(EpromHost&);
        std::deque<ExchangeResult> exchanges;
        std::string logged;
    } cases[] = {
        {"version", runEpromVersion, {reply(ReplyEnd::Version, "Tarvo V1.2")}, "VERSION [] ok"},
        {"version silent", runEpromVersion, {silence()}, "VERSION [] timeout"},
        {"version cancelled", runEpromVersion, {cancelled()}, "VERSION [] cancelled"},
        {"blank pass",
         runEpromBlankCheck,
         {typeSet(), reply(ReplyEnd::BlankPass, "Blank Check PASS")},
         "BLANK [] ok"},
        {"blank fail",
         runEpromBlankCheck,
         {typeSet(), reply(ReplyEnd::BlankFail, "Blank Check FAIL Addr 0010 hex ")},
         "BLANK [] Blank Check FAIL Addr 0010 hex "},
        {"blank type silent", runEpromBlankCheck, {silence()}, "BLANK [] timeout"},
        {"read", runEpromRead, {typeSet(), readDone()}, "READ [/tmp/chip.dat] image ok"},
        {"read with a hole",
         runEpromRead,
         {typeSet(), readWithHole()},
         "READ [/tmp/chip.dat] Problem Reading EPROM"},
        {"read timed out", runEpromRead, {typeSet(), silence()}, "READ [/tmp/chip.dat] timeout"},
        {"read type refused", runEpromRead, {typeRefused()}, "READ [/tmp/chip.dat] Unable to Set EPROM Type"},
        {"program silent", runEpromProgram, {typeSet(), silence()}, "PROGRAM [/tmp/chip.dat] image timeout"},
        {"auto not blank",
         runEpromAuto,
         {typeSet(), reply(ReplyEnd::BlankFail, "Blank Check FAIL Addr 0010 hex ")},
         "AUTO [/tmp/chip.dat] image Blank Check FAIL Addr 0010 hex "},
        {"auto verified",
         runEpromAuto,
         {typeSet(), reply(ReplyEnd::BlankPass, "Blank Check PASS"),
          reply(ReplyEnd::ProgramComplete, "Programming Complete!"), readDone()},
         "AUTO [/tmp/chip.dat] image verify ok"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ScriptedHost h;
        h.exchanges = c.exchanges;
        c.run(h);
        EXPECT_EQ(h.operations, Log{c.logged});
        // The step log is not compared in this test, so leftover replies are checked here to be
        // sure that the flow ran as far as its script.
        EXPECT_TRUE(h.exchanges.empty());
    }
}

TEST_F(EpromFlowTest, APortInUseStopsEveryOperationBeforeItsFirstRequest) {
    // Composed from the two names that `ScriptedHost::openLink` returns.
    const std::string inUse = "COM2 (/dev/ttyUSB1) is in use by another program";
    const struct {
        const char* name;
        void (*run)(EpromHost&);
        std::string logged;
    } cases[] = {
        {"version", runEpromVersion, "VERSION [] " + inUse},
        {"blank", runEpromBlankCheck, "BLANK [] " + inUse},
        {"read", runEpromRead, "READ [/tmp/chip.dat] " + inUse},
        {"program", runEpromProgram, "PROGRAM [/tmp/chip.dat] image " + inUse},
        {"auto", runEpromAuto, "AUTO [/tmp/chip.dat] image " + inUse},
        {"verify", runEpromVerify, "VERIFY [/tmp/chip.dat] image " + inUse},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ScriptedHost h;
        h.portInUse = true;
        // No exchanges are scripted, so a request sent in spite of the busy port fails the test.
        c.run(h);
        ASSERT_GE(h.log.size(), 2u);
        // Looks at the last two entries because the steps before the link differ per command. The
        // warning being last also shows that a link which was not obtained is not closed.
        EXPECT_EQ(Log(h.log.end() - 2, h.log.end()), (Log{"link-open", "warning " + inUse}));
        EXPECT_EQ(h.operations, Log{c.logged});
    }
}

// ---------- type and port ----------

TEST_F(EpromFlowTest, TypeDialogShowsTheCurrentType) {
    // The casts give both list elements the same type, which the loop over a braced list needs.
    for (uint8_t type : {uint8_t(Z273), uint8_t(RT85)}) {
        currentEprom = type;
        ScriptedHost h;
        // Refusing the dialog leaves the type alone and the log ends with the dialog: no reset, no
        // rule, no refresh.
        h.dialogAccepts = false;
        runEpromType(h);
        EXPECT_EQ(h.dialogShown, type == RT85 ? 1 : 0);
        EXPECT_EQ(currentEprom, type);
        expectLog(h, {"type-dialog"});
    }
}

TEST_F(EpromFlowTest, TypeChoiceResetsTheData) {
    struct Case {
        uint8_t before;
        uint16_t choice;
        uint8_t after;
    };
    // Accepting the dialog resets the data even when the type stays the same, as the first and
    // third rows show. `SetUp` cleared `DataChanged`, so no question is asked first.
    const Case cases[] = {{Z273, 0, Z273}, {Z273, 1, RT85}, {RT85, 1, RT85}, {RT85, 0, Z273}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.before) + " -> " + std::to_string(c.choice));
        currentEprom = c.before;
        // A marker that the 1 expected for `RT85` has to replace. The host's `resetModel` and
        // `applyTypeRule` merely log, so the change cannot come from them.
        freqStorage[0] = 7;
        ScriptedHost h;
        h.dialogChoice = c.choice;
        runEpromType(h);
        EXPECT_EQ(currentEprom, c.after);
        if (c.after == RT85) {
            EXPECT_EQ(freqStorage[0], 1);
        }
        expectLog(h, {"type-dialog", "reset", "rule " + std::to_string(c.after), "refresh"});
    }
}

TEST_F(EpromFlowTest, TypeChoiceWithUnsavedData) {
    // The question comes after the dialog has been accepted. Yes alone carries the choice out; No
    // and Cancel keep the old type and the unsaved-data flag.
    for (Answer a : {Answer::Yes, Answer::No, Answer::Cancel}) {
        DataChanged = 1;
        currentEprom = Z273;
        ScriptedHost h;
        h.dialogChoice = 1;
        h.answers = {a};
        runEpromType(h);
        Log expected = {"type-dialog", "ask2 You Will Lose Current Data. Continue?"};
        if (a == Answer::Yes) {
            // The 2 is the value of `RT85`, which must already be in `currentEprom` when the rule
            // is applied.
            expected.insert(expected.end(), {"reset", "rule 2", "refresh"});
            EXPECT_EQ(currentEprom, RT85);
        } else {
            EXPECT_EQ(currentEprom, Z273);
            EXPECT_EQ(DataChanged, 1);
        }
        expectLog(h, expected);
    }
}

TEST_F(EpromFlowTest, PortChoice) {
    struct Case {
        uint8_t before;
        bool accept;
        uint16_t choice;
        uint16_t shown;
        uint8_t after;
        bool changed;
    };
    // The dialog counts from 0 and the port from 1: port 2 is shown as 1, and choice 1 gives port
    // 2. Port values 0 and 7 match no choice and are shown as 0. The data counts as changed only
    // when the port number really differs, so accepting 0 for port 1 changes nothing, while
    // accepting it for port 0 does.
    const Case cases[] = {
        {1, true, 1, 0, 2, true},  {1, true, 0, 0, 1, false},  {2, true, 0, 1, 1, true},
        {2, true, 1, 1, 2, false}, {2, false, 0, 1, 2, false}, {0, true, 0, 0, 1, true},
        {7, true, 1, 0, 2, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.before) + " choice " + std::to_string(c.choice));
        // Cleared per case, since a case that changes the port leaves the flag set for the next
        // one.
        DataChanged = 0;
        uint8_t port = c.before;
        ScriptedHost h;
        h.dialogAccepts = c.accept;
        h.dialogChoice = c.choice;
        runComPort(h, port);
        EXPECT_EQ(h.dialogShown, c.shown);
        EXPECT_EQ(port, c.after);
        EXPECT_EQ(DataChanged != 0, c.changed);
        Log expected = {"port-dialog"};
        // An accepted dialog writes the configuration even if the port is unchanged; a cancelled
        // one writes nothing.
        if (c.accept) expected.push_back("config " + std::to_string(c.after));
        expectLog(h, expected);
    }
}

// ---------- printing ----------

TEST_F(EpromFlowTest, PrintLoadsThenChecksThePrinter) {
    struct Case {
        const char* name;
        std::string chosen;
        bool opens;
        PrinterStatus printer;
        bool printWorks;
        Log rest;
    };
    // An empty choice skips the open and prints what is in memory. A file that cannot be opened
    // ends the command before the printer is asked, and a printer that is not ready ends it before
    // printing, each with its own text. A failure while printing is reported with the same text as
    // an I/O error found by the check.
    const Case cases[] = {
        {"loaded and printed",
         "/tmp/chip.dat",
         true,
         PrinterStatus::Ready,
         true,
         {"open-image /tmp/chip.dat", "printer-check", "print report", kPrinted}},
        {"cancelled prints memory",
         "",
         true,
         PrinterStatus::Ready,
         true,
         {"printer-check", "print report", kPrinted}},
        {"cannot open", "/tmp/chip.dat", false, PrinterStatus::Ready, true, {"open-image /tmp/chip.dat"}},
        {"not responding keeps the load",
         "/tmp/chip.dat",
         true,
         PrinterStatus::NotResponding,
         true,
         {"open-image /tmp/chip.dat", "printer-check", "error Printer Not Responding"}},
        {"i/o error", "", true, PrinterStatus::IoError, true, {"printer-check", "error Printer I/O Error"}},
        {"out of paper",
         "",
         true,
         PrinterStatus::OutOfPaper,
         true,
         {"printer-check", "error Printer out of Paper"}},
        {"write fails",
         "",
         true,
         PrinterStatus::Ready,
         false,
         {"printer-check", "print report", "error Printer I/O Error"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScriptedHost h;
        h.chosen = c.chosen;
        h.imageOpens = c.opens;
        h.printer = c.printer;
        h.printWorks = c.printWorks;
        runPrint(h, PrintKind::Report);
        expectLog(h, concat({{kPrintOffer, kPrintDialog}, c.rest}));
    }
}

TEST_F(EpromFlowTest, ProgrammingProposesTheFileJustSaved) {
    // `SetUp` clears this name, which is why the dialog lines expected elsewhere have no
    // "proposing" part.
    currentFileName = "/tmp/saved.dat";
    // Cancelling the dialog ends the flow right after the line under test, so no link or replies
    // need to be scripted.
    host.chosen = "";
    runEpromProgram(host);
    expectLog(host, {kProgramOffer, kProgramDialog + " proposing /tmp/saved.dat"});
}

TEST_F(EpromFlowTest, HexPrintUsesTheHexReport) {
    // With no file chosen the image in memory is printed, and the log differs from the report's in
    // the "print hex" entry alone.
    host.chosen = "";
    runPrint(host, PrintKind::Hex);
    expectLog(host, {kPrintOffer, kPrintDialog, "printer-check", "print hex", kPrinted});
}

}  // namespace
