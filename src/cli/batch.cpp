/*
 * Programs the radios of a batch file and prints one summary for the lot. runBatch reads the file,
 * settles the ports and prepares each radio's stamped image, so a radio refused there already has
 * its result before a port is opened. The rest go to BatchRun, which forks one worker per port and
 * talks to it over two pipes, radio indexes down and tagged text lines up; a dry run probes the
 * ports instead. The vector of PreparedRadio is the shared state: an empty result means still to
 * be run, and whichever step fills it settles that radio. The forked workers see the vector as it
 * stood at the fork, so preparation has to be finished by then.
 */
#include "cli/batch.h"

#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <sstream>
#include <utility>

#include "cli/batchfile.h"
#include "cli/clihost.h"
#include "cli/commands.h"
#include "cli/inputfile.h"
#include "data/crc32.h"
#include "link/pcserial.h"
#include "link/verify.h"
#include "platform/clock.h"
#include "platform/stopsignal.h"
#include "rules/imagecheck.h"

namespace {

constexpr int kPollMs = 100;  // a stop signal between two checks waits no longer than this
constexpr long long kProgressMs = 100;

void message(const std::string& text) { std::fprintf(stderr, "tarvo-cli: %s\n", text.c_str()); }

// The separator goes in once there is text before it: {"a", "b"} with "; " gives "a; b", and an
// empty list gives an empty string.
std::string joined(const std::vector<std::string>& texts, const char* separator) {
    std::string all;
    for (const std::string& text : texts) all += (all.empty() ? "" : separator) + text;
    return all;
}

// ---- the radios, ready to be programmed ----

struct PreparedRadio {
    BatchRadio row;
    uint8_t radioType = Z273;
    std::vector<uint8_t> image;  // stamped
    std::string loggedSerial;    // the heading's serial as the log names it
    RadioResult result;          // result empty while the radio is still to be run
    std::vector<std::string> details;  // what stderr gets beside the result
};

// The batch's one test for work left to do. Whatever fills the result text takes the radio out of
// the queue, so a result written for a settled radio must not be empty.
bool waiting(const PreparedRadio& radio) { return radio.result.result.empty(); }

// Settles a radio with any outcome, not just a refusal: finished and dryRun also record success
// through it. The details are replaced rather than added to, and a call without them leaves none.
void refuse(PreparedRadio& radio, int exitCode, const std::string& result, std::vector<std::string> details = {}) {
    radio.result.result = result;
    radio.result.exitCode = exitCode;
    radio.details = std::move(details);
}

// Loaded, stamped and checked as program would check it; refused radios get their result here.
PreparedRadio prepare(const BatchRadio& row, const Arguments& args) {
    // Works through process-wide state (FileBuffer, currentEprom, storeHeading), which the next
    // radio's call overwrites. What the run needs later, the image, type, logged serial and CRC,
    // is therefore copied into the radio before returning. Each early return leaves a radio that
    // already has its result, so it is reported with the batch but not handed to a port.
    PreparedRadio radio;
    radio.row = row;
    radio.result.serial = row.serial;
    radio.result.image = loggedFilePath(row.image);
    const std::string failure = loadImage(row.image);
    if (!failure.empty()) return refuse(radio, exitcode::kTrouble, failure), radio;
    std::string note;
    radio.radioType = imageRadioType(args, row.image, FileBuffer, note);
    if (!note.empty()) radio.details.push_back(note);
    const StampedImage stamped = stampHeading(FileBuffer, radio.radioType, row.stamp);
    if (!stamped.problems.empty()) return refuse(radio, exitcode::kTrouble, joined(stamped.problems, "; ")), radio;
    // A heading that is never read back leaves the radio without its serial: the record could
    // not tell it from the others.
    if (!stamped.warnings.empty()) return refuse(radio, exitcode::kTrouble, joined(stamped.warnings, "; ")), radio;
    // The stamped bytes replace the file's before decoding, so the decode and the model check look
    // at what will be programmed and not at the heading the file came with.
    std::memcpy(FileBuffer, stamped.image.data(), kImageSize);
    currentEprom = radio.radioType;
    const std::string problem = decodeLoadedImage();
    if (!problem.empty()) return refuse(radio, exitcode::kTrouble, row.image + ": " + problem), radio;
    radio.image = stamped.image;
    // Read after the decode, since this spelling of the serial is the one takeDoneBefore looks up
    // in the log; the batch file's own spelling stays in result.serial for the summary.
    radio.loggedSerial = storeHeading.serialNo;
    radio.result.hasCrc = true;
    radio.result.crc = DT_Crc32(radio.image.data(), kImageSize);
    // Comes after the CRC is set, so a radio refused for its model problems still shows a CRC in
    // the summary. With --force the problems are passed over and the radio stays waiting.
    const std::vector<std::string> problems = modelProblems();
    if (!problems.empty() && !args.has("--force"))
        refuse(radio, exitcode::kDifferent,
               "check: " + std::to_string(problems.size()) + " problem" + (problems.size() == 1 ? "" : "s"),
               problems);
    return radio;
}

void takeDoneBefore(std::vector<PreparedRadio>& radios) {
    // A log that is missing, off or no regular file (a FIFO would block) has no radio done.
    std::vector<LoggedOperation> log;
    unsigned unreadLines = 0;
    readOperationsLog(operationsLogPath(std::getenv("TARVO_LOG")), log, unreadLines);
    // Radios refused by prepare are skipped, so --resume cannot turn a refusal into a success. A
    // resumed radio keeps its default exit code and is settled from here on, which keeps it away
    // from both the run and the dry run.
    for (PreparedRadio& radio : radios) {
        if (!waiting(radio) || !doneBefore(log, radio.loggedSerial, radio.result.crc)) continue;
        radio.result.result = kLoggedOk;
        radio.result.resumed = true;
    }
}

// ---- the ports ----

// "COM1" for COM1 in any case, a device as given.
std::string portName(const std::string& given) {
    // One spelling for each COM port, so that ports can afterwards be compared as plain strings in
    // planPorts, takes and dryRun.
    const LinkPort port = linkPortOf(given);
    return port.com ? "COM" + std::to_string(port.com) : port.device;
}

std::string deviceOf(const std::string& name) {
    const LinkPort port = linkPortOf(name);
    // Resolving symbolic links makes a link and the device node it points to compare equal. The
    // weak form accepts a path that does not exist, and on any other error the path is compared as
    // it was written.
    const std::string path = port.com ? serialDevicePath(port.com) : port.device;
    std::error_code error;
    const std::filesystem::path canonical = std::filesystem::weakly_canonical(path, error);
    return error ? path : canonical.string();
}

struct PortPlan {
    std::vector<std::string> ports;  // every port of the batch, each once
    std::vector<std::string> pool;   // the ports that take the radios without a Port
    std::string problem;             // a usage error
};

void addPort(PortPlan& plan, const std::string& name) {
    // Keeps the order of first mention, which becomes the order of the workers and of the dry
    // run's checks.
    if (std::find(plan.ports.begin(), plan.ports.end(), name) == plan.ports.end()) plan.ports.push_back(name);
}

// Two names of one device would open it twice.
std::string sameDeviceProblem(const std::vector<std::string>& ports) {
    // Compares each pair once and reports the first match. The names are distinct strings by now,
    // so a hit means two spellings that lead to one device.
    for (std::size_t i = 0; i < ports.size(); ++i)
        for (std::size_t j = i + 1; j < ports.size(); ++j)
            if (deviceOf(ports[i]) == deviceOf(ports[j]))
                return ports[i] + " and " + ports[j] + " are the same device";
    return {};
}

// Rewrites row.port in place to the common spelling, so it must run before prepare copies the
// rows; otherwise takes would compare a raw name with a normalised one. Example: --ports COM1,COM2
// with one row on COM3 gives the pool COM1 and COM2, and the ports COM1, COM2 and COM3. COM3 then
// serves just the rows that name it.
PortPlan planPorts(const Arguments& args, std::vector<BatchRadio>& rows) {
    PortPlan plan;
    for (const std::string& given : portList(args.value("--ports", ""))) {
        const std::string name = portName(given);
        if (std::find(plan.pool.begin(), plan.pool.end(), name) != plan.pool.end())
            plan.problem = "--ports names " + name + " twice";
        plan.pool.push_back(name);
    }
    const bool anyFree = std::any_of(rows.begin(), rows.end(), [](const BatchRadio& r) { return r.port.empty(); });
    // The configured port steps in when --ports gave nothing and some row names no port. If every
    // row names its own, the pool stays empty and the configured port is left alone.
    if (plan.pool.empty() && anyFree) plan.pool.push_back(configuredPortName());
    for (const std::string& name : plan.pool) addPort(plan, name);
    for (BatchRadio& row : rows) {
        if (row.port.empty()) continue;
        row.port = portName(row.port);
        addPort(plan, row.port);
    }
    if (plan.problem.empty()) plan.problem = sameDeviceProblem(plan.ports);
    return plan;
}

// ---- the radio run in a port's process ----

// The batch's radio: the stamped bytes stand for the file, and a radio programmed and verified
// is "ok", as the batch's summary and --resume read the log.
class BatchHost : public CliHost {
public:
    // Keeps a reference to the image, not a copy, so the PreparedRadio it comes from must outlive
    // the host. runRadio meets this, as the host is a local there.
    BatchHost(CliSettings settings, const std::vector<uint8_t>& image) : CliHost(std::move(settings)), image(image) {}

    bool openWholeImageFile(const std::string& path) override {
        // The bytes come from memory, so a file changed on disk since prepare does not alter what
        // is programmed, and it still matches the CRC already recorded. The path is kept as a name
        // only.
        std::memcpy(FileBuffer, image.data(), kImageSize);
        currentFileName = path;
        return decodeLoadedImage().empty();
    }
    void logOperation(ProgrammerOperation operation, const std::string& file, bool withImage,
                      const std::string& result) override {
        CliHost::logOperation(operation, file, withImage, result == kVerifyOkResult ? kLoggedOk : result);
    }

private:
    const std::vector<uint8_t>& image;
};

// Lines from a port's process: kind, tab, text.
constexpr char kProgressLine = 'P';
constexpr char kMessageLine = 'M';
constexpr char kResultLine = 'R';

void sendLine(int fd, char kind, const std::string& text) {
    std::string line = std::string(1, kind) + '\t' + text;
    // A line break ends a record on the pipe, so one inside the text becomes a space; otherwise
    // its tail would be read as a record of its own.
    std::replace(line.begin(), line.end(), '\n', ' ');
    line += '\n';
    // A write may take part of the line or be interrupted by a signal, so it goes on from where it
    // stopped. On any other failure the rest of the line is dropped, as the reader is gone.
    for (std::size_t sent = 0; sent < line.size();) {
        const ssize_t n = write(fd, line.data() + sent, line.size() - sent);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return;
        sent += std::size_t(n);
    }
}

struct RadioRun {
    std::string result;
    int exitCode;
    long long milliseconds;
};

// Runs in the port's process, so the globals it sets do not disturb the batch's own process or
// another port. The result goes back as a value and portProcess sends it, after the progress and
// message lines sent here; the batch's process can thus still tie those lines to the radio.
RadioRun runRadio(const PreparedRadio& radio, const std::string& port, const std::string& batch, int toParent) {
    currentEprom = radio.radioType;
    CliSettings settings;
    settings.file = radio.row.image;
    settings.port = linkPortOf(port);
    settings.typeGiven = true;
    settings.batch = batch;
    settings.progress = true;
    // A line per byte would cost more than the radio's link: a new phase at once, counts at
    // most every kProgressMs.
    settings.progressSink = [toParent, sent = std::string(), at = 0LL](const std::string& text) mutable {
        // For "798 bytes programmed of 2048" the phase is "bytes programmed of 2048", so a count
        // of 799 within 100 ms is dropped. The first text is sent at once, because the empty
        // string before it has an empty phase: find gives npos, and npos + 1 wraps to 0.
        const long long now = steadyMilliseconds();
        // "798 bytes programmed of 2048": the words after the count name the phase.
        const bool samePhase = sent.substr(sent.find(' ') + 1) == text.substr(text.find(' ') + 1);
        if (samePhase && now - at < kProgressMs) return;
        sent = text;
        at = now;
        sendLine(toParent, kProgressLine, text);
    };
    BatchHost host(settings, radio.image);
    const long long began = steadyMilliseconds();
    runEpromProgramOnBlankChip(host, true);
    const OperationOutcome outcome = host.outcome();
    RadioRun run{outcome.result, operationExitCode(outcome), steadyMilliseconds() - began};
    // Messages are passed on just for a radio that did not end as done; for one that did, the
    // result line says enough.
    if (run.exitCode == exitcode::kDone) return run;
    std::string line;
    for (const CliMessage& shown : host.messages())
        for (std::istringstream lines(shown.text); std::getline(lines, line);) sendLine(toParent, kMessageLine, line);
    // A radio the flow stopped before it logged anything: its last message says why.
    if (run.result.empty()) run.result = line.empty() ? kNotStartedResult : line;
    return run;
}

// The port's process: radio numbers in, progress, messages and results out, until the batch
// has no more for it or a stop signal came.
[[noreturn]] void portProcess(const std::vector<PreparedRadio>& radios, const std::string& port,
                              const std::string& batch, int fromParent, int toParent) {
    uint32_t index;
    // The index arrives as the four raw bytes that go wrote, both ends being the same program. A
    // closed pipe reads as 0 bytes and ends the loop, which is how retire tells this process that
    // there is no more work.
    while (!caughtStopSignal() && read(fromParent, &index, sizeof index) == ssize_t(sizeof index)) {
        const RadioRun run = runRadio(radios[index], port, batch, toParent);
        // Tab-separated with the free text last, so a tab inside the result does no harm.
        // "3\t0\t41250\tok" is radio index 3, exit code 0, 41250 ms and result ok; finished takes
        // it apart in the same order.
        sendLine(toParent, kResultLine,
                 std::to_string(index) + '\t' + std::to_string(run.exitCode) + '\t' +
                     std::to_string(run.milliseconds) + '\t' + run.result);
    }
    // Leaves without running exit handlers or flushing stdio, both of which belong to the process
    // this one was forked from.
    _exit(0);
}

// ---- the batch's own process ----

struct Worker {
    // A worker is in one of three states: idle (toChild open, radio -1), busy (radio set) or
    // retired (toChild -1). A retired one may still be finishing its radio, so fromChild has to be
    // read until it closes.
    std::string port;
    bool pooled = false;  // takes radios without a Port
    pid_t pid = -1;
    int toChild = -1;     // closed once the port is to take no more radios
    int fromChild = -1;   // -1 once the process ended
    std::string received;  // a line not yet whole
    int radio = -1;        // the radio it runs
    std::string progress;
};

class BatchRun {
public:
    // All workers are added here and the vector keeps its size afterwards, so indexes such as
    // asking, and references to a Worker, stay good for the whole run.
    BatchRun(std::vector<PreparedRadio>& radios, const PortPlan& plan, std::string batch, bool prompting,
             bool quiet)
        : radios(radios), batch(std::move(batch)), prompting(prompting), quiet(quiet),
          drawing(!quiet && isatty(STDERR_FILENO)) {
        for (const std::string& port : plan.ports) {
            Worker w;
            w.port = port;
            w.pooled = std::find(plan.pool.begin(), plan.pool.end(), port) != plan.pool.end();
            workers.push_back(w);
        }
    }

    void run() {
        // A port's process that ended is told in its place, not by a signal that stops this one.
        signal(SIGPIPE, SIG_IGN);
        for (std::size_t w = 0; w < workers.size(); ++w) start(w);
        // Goes on until each port's pipe has closed, not merely until the radios are handed out.
        // The end comes in steps: handOut retires a port with nothing to take, its process reads
        // end of file and exits, and takeLines then sees the pipe close.
        while (std::any_of(workers.begin(), workers.end(), [](const Worker& w) { return w.fromChild >= 0; })) {
            if (caughtStopSignal() && !stopping) stop(true);
            handOut();
            waitAndTake();
        }
        for (Worker& w : workers) waitpid(w.pid, nullptr, 0);
        clearLine();
        // Catches radios that no port got to, after a stop or when the port they name was given
        // up, so that the summary has a result for each.
        for (PreparedRadio& radio : radios)
            if (waiting(radio)) refuse(radio, exitcode::kDifferent, kNotStartedResult);
    }

private:
    void start(std::size_t w) {
        int down[2], up[2];
        if (pipe(down) != 0 || pipe(up) != 0) return message("cannot start a process for " + workers[w].port);
        // fork copies unwritten stdio buffers, and text still in them could come out once from
        // each process.
        std::fflush(stdout);
        std::fflush(stderr);
        const pid_t pid = fork();
        if (pid == 0) {
            // The child inherits the pipe ends of the workers started before it. If it kept their
            // toChild ends open, those processes would not see end of file when retire closes
            // them, and the batch would not end.
            for (std::size_t other = 0; other < w; ++other) {
                close(workers[other].toChild);
                close(workers[other].fromChild);
            }
            close(down[1]);
            close(up[0]);
            portProcess(radios, workers[w].port, batch, down[0], up[1]);
        }
        // The parent must drop the child's ends as well: while it held up[1] itself, reading
        // fromChild would never report that the child had ended.
        close(down[0]);
        close(up[1]);
        if (pid < 0) {
            close(down[1]);
            close(up[0]);
            return message("cannot start a process for " + workers[w].port);
        }
        workers[w].pid = pid;
        workers[w].toChild = down[1];
        workers[w].fromChild = up[0];
    }

    bool takes(const Worker& w, const PreparedRadio& radio) const {
        // A radio that names a port goes to that port alone, even if the port is also in the pool;
        // one without a port goes to any pooled worker.
        return radio.row.port.empty() ? w.pooled : radio.row.port == w.port;
    }

    int nextRadio(const Worker& w) const {
        // Takes the first match in file order. Scanning anew each time needs no queue to keep in
        // step with results, skips and claims.
        for (std::size_t i = 0; i < radios.size(); ++i)
            if (waiting(radios[i]) && !claimed(int(i)) && takes(w, radios[i])) return int(i);
        return -1;
    }

    bool claimed(int index) const {
        // The radio being asked for counts as claimed although no worker runs it yet; otherwise
        // another idle port could be offered the same one.
        return std::any_of(workers.begin(), workers.end(), [&](const Worker& w) { return w.radio == index; }) ||
               (asking >= 0 && askedRadio == index);
    }

    void retire(Worker& w) {
        // Can be called again without harm, as stop, ended and finished may each reach a worker
        // that is already retired. A radio in progress is not cut short, since its process looks
        // at the pipe again only after the radio is done.
        if (w.toChild < 0) return;
        close(w.toChild);
        w.toChild = -1;
    }

    // Each idle port gets its next radio: at once, or once the operator put the chip in.
    void handOut() {
        for (std::size_t i = 0; i < workers.size(); ++i) {
            Worker& w = workers[i];
            if (w.toChild < 0 || w.radio >= 0 || asking == int(i)) continue;
            const int next = stopping ? -1 : nextRadio(w);
            // A port with nothing to take can be retired at once: a radio claimed elsewhere goes
            // on to a result there and does not come back to the queue.
            if (next < 0) {
                retire(w);
            } else if (!prompting) {
                go(w, next);
            } else if (asking < 0) {
                asking = int(i);
                askedRadio = next;
                redraw();
            }
        }
    }

    void go(Worker& w, int radio) {
        const uint32_t index = uint32_t(radio);
        w.radio = radio;
        w.progress.clear();
        // Fails when the port's process has ended. The radio is cleared from the worker first, so
        // ended does not settle it a second time when the other pipe closes.
        if (write(w.toChild, &index, sizeof index) != ssize_t(sizeof index)) {
            w.radio = -1;
            refuse(radios[radio], exitcode::kLinkFailure, "the process of " + w.port + " ended");
            retire(w);
        }
    }

    std::string promptText() const {
        return "Insert the chip for radio " + radios[askedRadio].row.serial + " on " + workers[asking].port +
               ", then press Enter (s skips, q stops) ";
    }

    void answer(const std::string& line) {
        Worker& w = workers[asking];
        const int radio = askedRadio;
        // The prompt is withdrawn before acting on the answer, because say redraws and would put
        // the old question back on the screen.
        asking = -1;
        clearLine();
        if (line == "s" || line == "S") {
            refuse(radios[radio], exitcode::kDifferent, kSkippedResult);
            say(w.port + ": radio " + radios[radio].row.serial + ": " + kSkippedResult);
        } else if (line == "q" || line == "Q") {
            stop(false);
        } else if (line.empty()) {
            go(w, radio);
        } else {
            // Any other text counts as no answer: the same worker and radio are asked for again,
            // so a slip of the keys does not start programming.
            asking = int(&w - workers.data());
            askedRadio = radio;
        }
        redraw();
    }

    // No more radios start; on a signal the ones running stop too and end as interrupted.
    void stop(bool signalled) {
        // Set first, so that handOut gives out nothing more. Radios not yet started keep their
        // empty result until run settles them at its end.
        stopping = true;
        asking = -1;
        for (Worker& w : workers) {
            retire(w);
            // A signal sent to this process alone would not reach the port processes, so the same
            // one is passed on to them.
            if (signalled && w.fromChild >= 0) kill(w.pid, caughtStopSignal());
        }
    }

    void waitAndTake() {
        std::vector<pollfd> fds;
        // The list is built anew each round because pipes close along the way. Standard input is
        // watched just while a question is open, so an early end of input does not stop a batch
        // that is asking nothing.
        for (const Worker& w : workers)
            if (w.fromChild >= 0) fds.push_back({w.fromChild, POLLIN, 0});
        if (asking >= 0) fds.push_back({STDIN_FILENO, POLLIN, 0});
        // A timeout and an interrupted poll both go back to run's loop, which is where a stop
        // signal is noticed.
        if (poll(fds.data(), fds.size(), kPollMs) <= 0) return;
        for (const pollfd& fd : fds) {
            if (!(fd.revents & (POLLIN | POLLHUP | POLLERR))) continue;
            if (fd.fd == STDIN_FILENO)
                takeAnswer();
            else
                for (Worker& w : workers)
                    if (w.fromChild == fd.fd) takeLines(w);
        }
    }

    void takeAnswer() {
        char bytes[256];
        const ssize_t n = read(STDIN_FILENO, bytes, sizeof bytes);
        if (n <= 0) return stop(false);  // no one left to put chips in
        typed.append(bytes, std::size_t(n));
        for (std::size_t end; asking >= 0 && (end = typed.find('\n')) != std::string::npos;) {
            std::string line = typed.substr(0, end);
            typed.erase(0, end + 1);
            // A line of blanks or a bare carriage return ends up empty and counts as Enter:
            // find_last_not_of gives npos, npos + 1 is 0, and erase(0) takes what is left.
            line.erase(0, line.find_first_not_of(" \t\r"));
            line.erase(line.find_last_not_of(" \t\r") + 1);
            answer(line);
        }
    }

    void takeLines(Worker& w) {
        char bytes[4096];
        const ssize_t n = read(w.fromChild, bytes, sizeof bytes);
        if (n < 0 && errno == EINTR) return;
        if (n <= 0) return ended(w);
        // A read can end in the middle of a line or hold several, so the bytes are gathered and
        // just the whole lines are taken; the rest waits in received for the next read.
        w.received.append(bytes, std::size_t(n));
        for (std::size_t end; (end = w.received.find('\n')) != std::string::npos;) {
            const std::string line = w.received.substr(0, end);
            w.received.erase(0, end + 1);
            if (line.size() >= 2) take(w, line[0], line.substr(2));
        }
    }

    // Reached at the normal end of a port's process as well as after a crash. The difference is
    // w.radio: still set, the process went away without sending a result, and that radio is
    // recorded as a link failure.
    void ended(Worker& w) {
        close(w.fromChild);
        w.fromChild = -1;
        retire(w);
        if (w.radio >= 0) refuse(radios[w.radio], exitcode::kLinkFailure, "the process of " + w.port + " ended");
        w.radio = -1;
    }

    void take(Worker& w, char kind, const std::string& text) {
        if (kind == kProgressLine) {
            w.progress = text;
            return redraw();
        }
        const std::string serial = w.radio >= 0 ? radios[w.radio].row.serial : "";
        if (kind == kMessageLine) return say(w.port + ": radio " + serial + ": " + text);
        if (kind == kResultLine) finished(w, text);
    }

    void finished(Worker& w, const std::string& text) {
        std::istringstream fields(text);
        std::string index, code, milliseconds, result;
        std::getline(fields, index, '\t');
        std::getline(fields, code, '\t');
        std::getline(fields, milliseconds, '\t');
        std::getline(fields, result);
        // The index in the line chooses the radio, and refuse stores the outcome whether it is
        // good or bad. Clearing w.radio afterwards makes the port idle, so the next handOut can
        // serve it.
        PreparedRadio& radio = radios[std::stoul(index)];
        radio.result.port = w.port;
        radio.result.milliseconds = std::stoll(milliseconds);
        refuse(radio, std::stoi(code), result);
        w.radio = -1;
        w.progress.clear();
        // With -q a radio that went well is not mentioned, but a failure still is.
        if (!quiet || radio.result.exitCode != exitcode::kDone) say(w.port + ": radio " + radio.row.serial + ": " + result);
        // Without an operator to look, a unit that stopped answering takes no more radios.
        if (!prompting && radio.result.exitCode == exitcode::kLinkFailure) {
            retire(w);
            if (!stopping) say(w.port + ": no more radios on this port after a link failure");
        }
    }

    void clearLine() {
        if (!drawing) return;
        std::fputs("\r\033[K", stderr);
    }

    // A line for stderr, between the progress or prompt line redrawn.
    void say(const std::string& text) {
        clearLine();
        std::fprintf(stderr, "%s\n", text.c_str());
        redraw();
    }

    void redraw() {
        // An open question takes the line in place of the progress, and is shown even with -q,
        // since the batch would otherwise wait without saying for what.
        if (asking >= 0) {
            clearLine();
            std::fputs(promptText().c_str(), stderr);
        } else if (drawing) {
            std::string line;
            for (const Worker& w : workers)
                if (w.radio >= 0 && !w.progress.empty()) line += (line.empty() ? "" : "   ") + w.port + ": " + w.progress;
            // The erase comes after the text, so a line shorter than the last leaves no tail
            // behind.
            std::fprintf(stderr, "\r%s\033[K", line.c_str());
        }
        std::fflush(stderr);
    }

    std::vector<PreparedRadio>& radios;
    std::string batch;
    bool prompting;
    bool quiet;
    bool drawing;  // the progress line on a terminal
    std::vector<Worker> workers;
    bool stopping = false;
    int asking = -1;  // the worker whose chip is asked for
    int askedRadio = -1;
    std::string typed;
};

// ---- the dry run ----

// The port opens and a unit answers the version request; the problem otherwise.
std::string portProblem(const std::string& port) {
    // Not logged, as it is a probe and no radio's record. It runs in this process, one port after
    // another, with a new host each time.
    CliSettings settings;
    settings.port = linkPortOf(port);
    settings.logged = false;
    CliHost host(settings);
    runEpromVersion(host);
    if (operationExitCode(host.outcome()) == exitcode::kDone) return {};
    std::vector<std::string> texts;
    for (const CliMessage& shown : host.messages()) texts.push_back(shown.text);
    return port + ": " + (texts.empty() ? std::string("no answer") : joined(texts, " / "));
}

void dryRun(std::vector<PreparedRadio>& radios, const PortPlan& plan, bool& portFailed) {
    std::vector<std::string> working;
    std::vector<std::pair<std::string, std::string>> failed;
    for (const std::string& port : plan.ports) {
        const std::string problem = portProblem(port);
        if (problem.empty()) {
            working.push_back(port);
        } else {
            failed.emplace_back(port, problem);
            message(problem);
        }
    }
    // True even if no radio is refused for it: with COM1 answering and COM2 silent in the pool,
    // the radios without a port are ready, yet batchExitCode still returns a link failure.
    portFailed = !failed.empty();
    for (PreparedRadio& radio : radios) {
        if (!waiting(radio)) continue;
        const std::string& port = radio.row.port;
        const auto broken = std::find_if(failed.begin(), failed.end(), [&](const auto& f) { return f.first == port; });
        // One answering port of the pool is enough for the radios that name none, since any pooled
        // worker could take them.
        const bool poolWorks = std::any_of(plan.pool.begin(), plan.pool.end(), [&](const std::string& p) {
            return std::find(working.begin(), working.end(), p) != working.end();
        });
        radio.result.port = port;
        if (broken != failed.end())
            refuse(radio, exitcode::kLinkFailure, broken->second);
        else if (port.empty() && !poolWorks)
            refuse(radio, exitcode::kLinkFailure, "no port of --ports answers");
        else
            refuse(radio, exitcode::kDone, kReadyResult);
    }
}

// ---- the summary ----

// 0 when every radio is done, 128 + N after a stop signal, else the code of the first radio
// in the file that is not.
int batchExitCode(const std::vector<PreparedRadio>& radios, bool portFailed) {
    // The stop signal comes before any radio's code. Without one, file order decides and not
    // severity: done, skipped, link failure gives the skipped radio's kDifferent.
    if (caughtStopSignal()) return stopExitCode(caughtStopSignal());
    for (const PreparedRadio& radio : radios)
        if (radio.result.exitCode != exitcode::kDone) return radio.result.exitCode;
    return portFailed ? exitcode::kLinkFailure : exitcode::kDone;
}

int summarise(const std::vector<PreparedRadio>& radios, const std::string& batch, bool dry, bool json,
              bool portFailed) {
    std::vector<RadioResult> results;
    for (const PreparedRadio& radio : radios) results.push_back(radio.result);
    const int code = batchExitCode(radios, portFailed);
    std::fputs((json ? summaryJson(batch, dry, code, results) : summaryTable(results)).c_str(), stdout);
    // The output is buffered, so a full disk or closed pipe may show up only at the flush. That
    // failure overrides the batch's code, because whoever reads the summary did not get it.
    if (std::fflush(stdout) != 0 || std::ferror(stdout)) {
        message("cannot write standard output");
        return exitcode::kTrouble;
    }
    return code;
}

void tellRefusals(const std::vector<PreparedRadio>& radios) {
    for (const PreparedRadio& radio : radios) {
        for (const std::string& detail : radio.details) message("radio " + radio.row.serial + ": " + detail);
        // Runs before any port is used, so a result found here comes from prepare. Resumed radios
        // are passed over, as the summary marks them.
        if (!waiting(radio) && !radio.result.resumed)
            message("radio " + radio.row.serial + ": " + radio.result.result);
    }
}

}  // namespace

int runBatch(const Arguments& args) {
    const std::string& path = args.files[0];
    std::string text;
    const std::string failure = loadText(path, text);
    if (!failure.empty()) return message(failure), exitcode::kTrouble;
    BatchFile file = readBatchFile(text, path);
    for (const std::string& problem : file.problems) message(problem);
    // A problem in the file or the port plan ends the batch before any radio is touched, whereas a
    // radio refused by prepare leaves the others to go ahead.
    if (!file.problems.empty()) return exitcode::kTrouble;
    const PortPlan plan = planPorts(args, file.radios);
    if (!plan.problem.empty()) return message(plan.problem), exitcode::kTrouble;

    const std::string batch = batchId(path, clockNow());
    std::vector<PreparedRadio> radios;
    for (const BatchRadio& row : file.radios) radios.push_back(prepare(row, args));
    if (args.has("--resume")) takeDoneBefore(radios);
    tellRefusals(radios);
    const bool dry = args.has("--dry-run");
    bool portFailed = false;
    // From here a stop signal ends the radios in progress, each logged as interrupted.
    catchStopSignals();
    if (dry) {
        dryRun(radios, plan, portFailed);
    } else {
        // Questions need someone to answer them, so input from a pipe or file turns them off just
        // as --no-prompt does, and each port then starts its next radio at once.
        const bool prompting = !args.has("--no-prompt") && isatty(STDIN_FILENO);
        BatchRun(radios, plan, batch, prompting, args.has("-q")).run();
    }
    return summarise(radios, batch, dry, args.has("--json"), portFailed);
}
