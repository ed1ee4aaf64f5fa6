// The operations log: the line of each operation and where it goes.
#include "link/oplog.h"

#include "data/crc32.h"
#include "platform/clock.h"
#include "stalled_fifo.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>
#include <cstring>
#include <fstream>
#include <regex>
#include <sstream>

namespace {

HeadingRecord heading() {
    HeadingRecord h{};
    std::strcpy(h.serialNo, "12345678");
    std::strcpy(h.cust1No, "42");
    std::strcpy(h.cust2No, "7654321");
    return h;
}

// A blank image but for one byte, or two with withHeading. The byte at 0x5FF decides whether
// describeImage takes the heading's numbers for a Z-273.
struct Image {
    uint8_t bytes[kImageSize];
    explicit Image(bool withHeading) {
        std::memset(bytes, 0xFF, sizeof bytes);
        bytes[0x410] = 0x12;
        if (withHeading) bytes[0x5FF] = 0x07;
    }
};

// The date is checked only by its shape, the rest from the first tab on byte for byte. An entry
// with no port set gets no port field, and radioType left at its default logs as Z-273.
TEST(OperationsLog, LineOfAProgrammingWithItsImage) {
    Image image{true};
    LogEntry entry;
    entry.when = 0;
    entry.operation = ProgrammerOperation::Program;
    entry.file = "/radios/van 7.dat";
    entry.result = "verify failed at 0x01A4";
    describeImage(entry, image.bytes, heading());
    char crc[16];
    // Eight upper-case hex digits with leading zeros, over the whole image. The expected value
    // comes from DT_Crc32 itself, so this checks the field and its format, not the algorithm.
    std::snprintf(crc, sizeof crc, "%08X", DT_Crc32(image.bytes, kImageSize));
    const std::string line = logLine(entry);
    EXPECT_TRUE(std::regex_match(line, std::regex(R"(\d{4}-\d\d-\d\d \d\d:\d\d:\d\d\tPROGRAM\t.*)"))) << line;
    EXPECT_EQ(line.substr(line.find('\t')),
              std::string("\tPROGRAM\tfile=/radios/van 7.dat\ttype=Z-273\tcrc32=") + crc +
                  "\tserial=12345678\tcustomer1=42\tcustomer2=7654321"
                  "\tresult=verify failed at 0x01A4");
}

// Two ways to have no numbers: a Z-273 without the marker byte, and an RT 85 even with it. The
// entry still counts as having an image; serial is written as "-" and the customer fields are left
// out.
TEST(OperationsLog, HeadingNumbersOnlyWhereTheImageHasThem) {
    for (const auto& [radio, marker] : {std::pair{uint8_t(Z273), false}, std::pair{uint8_t(RT85), true}}) {
        Image image{marker};
        LogEntry entry;
        entry.radioType = radio;
        describeImage(entry, image.bytes, heading());
        EXPECT_TRUE(entry.hasImage);
        EXPECT_EQ(entry.serial, "");
        EXPECT_NE(logLine(entry).find("\tserial=-"), std::string::npos) << logLine(entry);
        EXPECT_EQ(logLine(entry).find("customer"), std::string::npos);
    }
}

// Tabs separate fields and a newline ends the entry, so neither may survive inside a result.
// Leading newlines are dropped, an inner newline becomes " / " and a tab becomes a blank.
TEST(OperationsLog, OperationsWithoutImageAndMessagesOnOneLine) {
    LogEntry entry;
    entry.operation = ProgrammerOperation::Version;
    entry.radioType = RT85;
    entry.result = "\n\nReceived Invalid Message Cmd = 135";
    std::string line = logLine(entry);
    EXPECT_EQ(line.substr(line.find('\t')),
              "\tVERSION\ttype=RT 85\tserial=-\tresult=Received Invalid Message Cmd = 135");
    entry.operation = ProgrammerOperation::Verify;
    entry.result = "Verify FAILED at 0x0010: file 12, chip 13\n1 byte differs\tx";
    line = logLine(entry);
    EXPECT_EQ(line.substr(line.find("\tresult")),
              "\tresult=Verify FAILED at 0x0010: file 12, chip 13 / 1 byte differs x");
    // The tab on either side makes the name match as a whole field, not as part of another value.
    for (auto [operation, name] :
         {std::pair{ProgrammerOperation::Blank, "BLANK"}, std::pair{ProgrammerOperation::Read, "READ"},
          std::pair{ProgrammerOperation::Auto, "AUTO"}}) {
        entry.operation = operation;
        EXPECT_NE(logLine(entry).find(std::string("\t") + name + "\t"), std::string::npos) << name;
    }
}

// A port number of 0 means there is no COM name to show, so the device stands alone.
TEST(OperationsLog, PortWithItsDeviceAndTheFileAbsolute) {
    EXPECT_EQ(portLogText(1, "/dev/ttyUSB0"), "COM1:/dev/ttyUSB0");
    EXPECT_EQ(portLogText(2, "/dev/ttyS1"), "COM2:/dev/ttyS1");
    EXPECT_EQ(portLogText(0, "/dev/ttyACM3"), "/dev/ttyACM3");
    char folder[] = "/tmp/tarvo-logpath-XXXXXX";
    ASSERT_NE(mkdtemp(folder), nullptr);
    // The working directory belongs to the whole process, so it is saved here and put back before
    // the folder is removed; later tests would otherwise run in a deleted directory.
    char before[4096];
    ASSERT_NE(getcwd(before, sizeof before), nullptr);
    ASSERT_EQ(chdir(folder), 0);
    EXPECT_EQ(loggedFilePath("van7.dat"), std::string(folder) + "/van7.dat");
    // The folder is new and holds no sub, so the path must be resolved by its text, without asking
    // the disk.
    EXPECT_EQ(loggedFilePath("./sub/../van7.dat"), std::string(folder) + "/van7.dat");
    EXPECT_EQ(loggedFilePath("/radios/van7.dat"), "/radios/van7.dat");
    EXPECT_EQ(loggedFilePath(""), "") << "an operation without a file";
    ASSERT_EQ(chdir(before), 0);
    rmdir(folder);

    LogEntry entry;
    entry.operation = ProgrammerOperation::Blank;
    entry.port = "COM2:/dev/ttyUSB1";
    entry.result = "ok";
    const std::string line = logLine(entry);
    EXPECT_EQ(line.substr(line.find('\t')),
              "\tBLANK\ttype=Z-273\tserial=-\tport=COM2:/dev/ttyUSB1\tresult=ok");
}

// One line and what parsing it should give. For a refused line only isLogLine counts; for an
// accepted one "" means the field is absent, since field() gives an empty string then.
struct ParseCase {
    const char* what;
    std::string line;
    bool isLogLine;
    const char* serial;
    const char* result;
    const char* port;
};

// The batch id is the list's path, a blank and the start time. Its field sits between port and
// result, and an entry without a batch has none.
TEST(OperationsLog, ABatchsRadioNamesItsBatch) {
    LogEntry entry;
    entry.operation = ProgrammerOperation::Program;
    entry.port = "COM1:/dev/ttyUSB0";
    entry.batch = batchId("/bench/radios.csv", 0);
    entry.result = "ok";
    const std::string line = logLine(entry);
    EXPECT_NE(line.find("\tport=COM1:/dev/ttyUSB0\tbatch=/bench/radios.csv " + dateTimeText(0) + "\tresult=ok"),
              std::string::npos)
        << line;
    entry.batch.clear();
    EXPECT_EQ(logLine(entry).find("batch="), std::string::npos);
}

// A field is split at its first "=", so "result=Cmd = 135" gives the value "Cmd = 135". One
// malformed field refuses the whole line, but a line with no fields at all is accepted.
TEST(OperationsLog, ReadsOldAndNewLinesBack) {
    const ParseCase cases[] = {
        {"this version",
         "2024-05-01 14:05:12\tPROGRAM\tfile=/radios/van7.dat\ttype=Z-273\tcrc32=5A0C31E2\tserial=1004"
         "\tport=COM1:/dev/ttyUSB0\tresult=verify ok",
         true, "1004", "verify ok", "COM1:/dev/ttyUSB0"},
        {"older, with a serial",
         "2024-05-01 14:05:12\tPROGRAM\tfile=van7.dat\ttype=Z-273\tcrc32=5A0C31E2\tserial=1234567"
         "\tcustomer1=42\tresult=verify ok",
         true, "1234567", "verify ok", ""},
        {"older, no image", "2024-05-01 14:05:12\tVERSION\ttype=RT 85\tresult=Tarvo V1.2", true, "",
         "Tarvo V1.2", ""},
        {"a value with = in it", "2024-05-01 14:05:12\tVERSION\tresult=Cmd = 135", true, "", "Cmd = 135", ""},
        {"no fields", "2024-05-01 14:05:12\tBLANK", true, "", "", ""},
        {"unknown operation", "2024-05-01 14:05:12\tERASE\tresult=ok", false, "", "", ""},
        {"no date", "14:05:12\tBLANK\tresult=ok", false, "", "", ""},
        {"field without =", "2024-05-01 14:05:12\tBLANK\tok", false, "", "", ""},
        {"field without key", "2024-05-01 14:05:12\tBLANK\t=ok", false, "", "", ""},
        {"blanks for tabs", "2024-05-01 14:05:12 BLANK result=ok", false, "", "", ""},
        {"empty", "", false, "", "", ""},
    };
    for (const ParseCase& c : cases) {
        const auto parsed = parseLogLine(c.line);
        // Must be an ASSERT: going on after a mismatch could read through an empty optional.
        ASSERT_EQ(parsed.has_value(), c.isLogLine) << c.what;
        if (!parsed) continue;
        EXPECT_EQ(parsed->when, "2024-05-01 14:05:12") << c.what;
        EXPECT_EQ(parsed->field("serial"), c.serial) << c.what;
        EXPECT_EQ(parsed->field("result"), c.result) << c.what;
        EXPECT_EQ(parsed->field("port"), c.port) << c.what;
    }
}

// Comparing the whole list pins the order of the fields as well as their values, and the blank at
// the end of the result has to survive the round trip.
TEST(OperationsLog, ALineWrittenReadsBackFieldForField) {
    Image image{true};
    LogEntry entry;
    entry.when = 86400 * 365;
    entry.operation = ProgrammerOperation::Auto;
    entry.file = "/radios/a b.dat";
    entry.port = "/dev/ttyACM0";
    entry.result = "Blank Check FAIL Addr 0010 hex ";
    describeImage(entry, image.bytes, heading());
    const auto parsed = parseLogLine(logLine(entry));
    ASSERT_TRUE(parsed);
    EXPECT_EQ(parsed->operation, "AUTO");
    // The crc32 pair is filled from the parsed line, so here it proves only the field's place; its
    // value is checked separately below.
    const std::vector<std::pair<std::string, std::string>> expected = {
        {"file", entry.file},   {"type", "Z-273"},       {"crc32", parsed->field("crc32")},
        {"serial", "12345678"}, {"customer1", "42"},     {"customer2", "7654321"},
        {"port", entry.port},   {"result", entry.result}};
    EXPECT_EQ(parsed->fields, expected);
    EXPECT_EQ(std::stoul(parsed->field("crc32"), nullptr, 16), DT_Crc32(image.bytes, kImageSize));
}

// Serial 1004 has lines at 10:00 and 10:02 with another radio's between them; the later one,
// crc32=00000002, must be returned. An unknown serial gives nullptr.
TEST(OperationsLog, TheLastOperationOfARadio) {
    std::vector<LoggedOperation> log;
    // Each line has to be well formed, as the result of parseLogLine is dereferenced unchecked.
    for (const char* line : {"2024-05-01 10:00:00\tPROGRAM\tserial=1004\tcrc32=00000001\tresult=verify ok",
                             "2024-05-01 10:01:00\tPROGRAM\tserial=1005\tresult=timeout",
                             "2024-05-01 10:02:00\tPROGRAM\tserial=1004\tcrc32=00000002\tresult=not blank",
                             "2024-05-01 10:03:00\tVERSION\tserial=-\tresult=Tarvo V1.2"})
        log.push_back(*parseLogLine(line));
    ASSERT_NE(lastOperationFor(log, "1004"), nullptr);
    EXPECT_EQ(lastOperationFor(log, "1004")->field("crc32"), "00000002");
    EXPECT_EQ(lastOperationFor(log, "1005")->field("result"), "timeout");
    EXPECT_EQ(lastOperationFor(log, "1006"), nullptr);
}

// A null pointer stands for an unset variable and gives the default name, unlike an empty value.
TEST(OperationsLog, PathFromTheEnvironment) {
    EXPECT_EQ(operationsLogPath(nullptr), "tarvo.log");
    EXPECT_EQ(operationsLogPath(""), "") << "set and empty turns it off";
    EXPECT_EQ(operationsLogPath("/var/log/radios.log"), "/var/log/radios.log");
}

// append returns true only when there is a failure to report, not on success. Later failures
// return false as well, yet problem() goes on counting the lost lines.
TEST(OperationsLog, AppendsAndReportsOnlyTheFirstFailure) {
    char path[] = "/tmp/tarvo-log-XXXXXX";
    const int fd = mkstemp(path);
    ASSERT_GE(fd, 0);
    close(fd);
    OperationsLog log;
    EXPECT_FALSE(log.append(path, "one"));
    EXPECT_FALSE(log.append(path, "two"));
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    unlink(path);
    EXPECT_EQ(text.str(), "one\ntwo\n");
    EXPECT_FALSE(log.append("", "off")) << "no log, no failure";
    EXPECT_TRUE(log.append("/nonexistent-folder/tarvo.log", "three"));
    EXPECT_EQ(log.problem(), "Problem writing log: 1 line lost");
    EXPECT_FALSE(log.append("/nonexistent-folder/tarvo.log", "four")) << "said once a run";
    EXPECT_EQ(log.problem(), "Problem writing log: 2 lines lost");
}

// Writing to /dev/null would succeed and keep nothing, so it has to count as a failure. Each path
// gets a fresh log because one log reports only its first failure.
TEST(OperationsLog, ADeviceOrAFolderIsNoLog) {
    for (const char* path : {"/dev/null", "/tmp"}) {
        OperationsLog log;
        EXPECT_TRUE(log.append(path, "line")) << path;
    }
}

// Gives the shared fixture a suite name of its own; path is inherited from it.
class LogOnAStalledFifo : public StalledFifo {};

// Both lines are lost, but only the first call returns true; the second shows up in the count
// alone.
TEST_F(LogOnAStalledFifo, LosesTheLineAndGoesOn) {
    OperationsLog log;
    EXPECT_TRUE(log.append(path, "first"));
    EXPECT_FALSE(log.append(path, "second"));
    EXPECT_EQ(log.problem(), "Problem writing log: 2 lines lost");
}

// Opening a FIFO for writing normally blocks until a reader comes, so an append that waited would
// hang the test here.
TEST(OperationsLog, AFifoNobodyReadsFailsAtOnce) {
    char folder[] = "/tmp/tarvo-fifo-XXXXXX";
    ASSERT_NE(mkdtemp(folder), nullptr);
    const std::string fifo = std::string(folder) + "/tarvo.log";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    OperationsLog log;
    EXPECT_TRUE(log.append(fifo, "line"));
    unlink(fifo.c_str());
    rmdir(folder);
}

}  // namespace
