// The operations log: the line of each operation and where it goes.
#include "link/oplog.h"

#include "data/crc32.h"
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

struct Image {
    uint8_t bytes[kImageSize];
    explicit Image(bool withHeading) {
        std::memset(bytes, 0xFF, sizeof bytes);
        bytes[0x410] = 0x12;
        if (withHeading) bytes[0x5FF] = 0x07;
    }
};

TEST(OperationsLog, LineOfAProgrammingWithItsImage) {
    Image image{true};
    LogEntry entry;
    entry.when = 0;
    entry.operation = ProgrammerOperation::Program;
    entry.file = "/radios/van 7.dat";
    entry.result = "verify failed at 0x01A4";
    describeImage(entry, image.bytes, heading());
    char crc[16];
    std::snprintf(crc, sizeof crc, "%08X", DT_Crc32(image.bytes, kImageSize));
    const std::string line = logLine(entry);
    EXPECT_TRUE(std::regex_match(line, std::regex(R"(\d{4}-\d\d-\d\d \d\d:\d\d:\d\d\tPROGRAM\t.*)"))) << line;
    EXPECT_EQ(line.substr(line.find('\t')),
              std::string("\tPROGRAM\tfile=/radios/van 7.dat\ttype=Z-273\tcrc32=") + crc +
                  "\tserial=12345678\tcustomer1=42\tcustomer2=7654321"
                  "\tresult=verify failed at 0x01A4");
}

TEST(OperationsLog, HeadingNumbersOnlyWhereTheImageHasThem) {
    for (const auto& [radio, marker] : {std::pair{uint8_t(Z273), false}, std::pair{uint8_t(RT85), true}}) {
        Image image{marker};
        LogEntry entry;
        entry.radioType = radio;
        describeImage(entry, image.bytes, heading());
        EXPECT_TRUE(entry.hasImage);
        EXPECT_EQ(entry.serial, "");
        EXPECT_EQ(logLine(entry).find("serial="), std::string::npos);
        EXPECT_EQ(logLine(entry).find("customer"), std::string::npos);
    }
}

TEST(OperationsLog, OperationsWithoutImageAndMessagesOnOneLine) {
    LogEntry entry;
    entry.operation = ProgrammerOperation::Version;
    entry.radioType = RT85;
    entry.result = "\n\nReceived Invalid Message Cmd = 135";
    std::string line = logLine(entry);
    EXPECT_EQ(line.substr(line.find('\t')),
              "\tVERSION\ttype=RT 85\tresult=Received Invalid Message Cmd = 135");
    entry.operation = ProgrammerOperation::Verify;
    entry.result = "Verify FAILED at 0x0010: file 12, chip 13\n1 byte differs\tx";
    line = logLine(entry);
    EXPECT_EQ(line.substr(line.find("\tresult")),
              "\tresult=Verify FAILED at 0x0010: file 12, chip 13 / 1 byte differs x");
    for (auto [operation, name] :
         {std::pair{ProgrammerOperation::Blank, "BLANK"}, std::pair{ProgrammerOperation::Read, "READ"},
          std::pair{ProgrammerOperation::Auto, "AUTO"}}) {
        entry.operation = operation;
        EXPECT_NE(logLine(entry).find(std::string("\t") + name + "\t"), std::string::npos) << name;
    }
}

TEST(OperationsLog, PathFromTheEnvironment) {
    EXPECT_EQ(operationsLogPath(nullptr), "tarvo.log");
    EXPECT_EQ(operationsLogPath(""), "") << "set and empty turns it off";
    EXPECT_EQ(operationsLogPath("/var/log/radios.log"), "/var/log/radios.log");
}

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

TEST(OperationsLog, ADeviceOrAFolderIsNoLog) {
    for (const char* path : {"/dev/null", "/tmp"}) {
        OperationsLog log;
        EXPECT_TRUE(log.append(path, "line")) << path;
    }
}

class LogOnAStalledFifo : public StalledFifo {};

TEST_F(LogOnAStalledFifo, LosesTheLineAndGoesOn) {
    OperationsLog log;
    EXPECT_TRUE(log.append(path, "first"));
    EXPECT_FALSE(log.append(path, "second"));
    EXPECT_EQ(log.problem(), "Problem writing log: 2 lines lost");
}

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
