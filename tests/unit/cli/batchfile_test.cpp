/*
 * Hands batch CSV text, port lists, a log and finished results to the batch functions and compares
 * what comes back whole. readBatchFile turns text and a file name into radios plus a list of
 * problems, and an empty list means the batch is accepted. For resuming, readOperationsLog fills a
 * vector that doneBefore then searches by serial and image CRC. RadioResult rows end the path,
 * rendered once as a text table and once as JSON.
 */
#include "cli/batchfile.h"

#include <gtest/gtest.h>

#include <fstream>

namespace {

TEST(BatchFile, RowsWithTheirHeadingAndImageFromTheBatchFolder) {
    const BatchFile file = readBatchFile(
        "# fleet of May\n"
        "Serial,Image,Model,Customer1,Customer2,Date,Port\n"
        "1001,plans/a.dat,,AB,,1-5-24,COM2\n"
        "\n"
        "1002,\"/abs/b.dat\",27,,C0,,\n",
        "/bench/may/radios.csv");
    // The size is asserted before radios[0] and radios[1] are touched, so a refused batch ends the
    // test instead of reading past the vector.
    ASSERT_EQ(file.problems, std::vector<std::string>{});
    ASSERT_EQ(file.radios.size(), 2u);
    const BatchRadio& first = file.radios[0];
    EXPECT_EQ(first.line, 3);
    // A relative image is joined to the folder of the batch's own name, /bench/may; the absolute
    // one in the second row stays as given.
    EXPECT_EQ(first.image, "/bench/may/plans/a.dat");
    EXPECT_EQ(first.port, "COM2");
    EXPECT_EQ(first.stamp.serial, std::optional<std::string>("1001"));
    EXPECT_EQ(first.stamp.customer1, std::optional<std::string>("AB"));
    EXPECT_EQ(first.stamp.date, std::optional<std::string>("1-5-24"));
    // An empty cell keeps the image's own field.
    EXPECT_FALSE(first.stamp.model);
    EXPECT_FALSE(first.stamp.customer2);
    const BatchRadio& second = file.radios[1];
    EXPECT_EQ(second.line, 5);
    EXPECT_EQ(second.image, "/abs/b.dat");
    EXPECT_EQ(second.port, "");
    EXPECT_EQ(second.stamp.model, std::optional<std::string>("27"));
    EXPECT_EQ(second.stamp.customer2, std::optional<std::string>("C0"));
}

TEST(BatchFile, RefusedFiles) {
    const struct {
        const char* text;
        std::vector<std::string> problems;
    } cases[] = {
        {"", {"r.csv: no header line"}},
        {"Serial,Image\n", {"r.csv: no radios"}},
        {"Image\ta.dat\n", {"r.csv: unknown column \"a.dat\" (the columns are Serial, Image, Model, Customer1, "
                            "Customer2, Date, Port)",
                            "r.csv: no Serial column"}},
        {"Serial,Image,Image\n", {"r.csv: the header names Image twice"}},
        {"Serial,Image\n1,a.dat\n,b.dat\n3,\n1,c.dat\n\"4,d.dat\n",
         {"r.csv:6: unterminated quote", "r.csv:3: no Serial", "r.csv:4: no Image",
          "r.csv:5: serial 1 is given on line 2 already"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(readBatchFile(c.text, "r.csv").problems, c.problems);
    }
}

TEST(BatchFile, PortList) {
    // Blanks around a name are trimmed and the empty entry between two commas is dropped.
    EXPECT_EQ(portList("COM1, /dev/ttyUSB0 ,,COM2"), (std::vector<std::string>{"COM1", "/dev/ttyUSB0", "COM2"}));
    EXPECT_EQ(portList(""), std::vector<std::string>{});
}

TEST(BatchFile, DoneBeforeOnlyWhenTheRadiosLastLineIsOkForTheSameImage) {
    const std::string log =
        "2024-05-01 10:00:00\tPROGRAM\tfile=/a.dat\tcrc32=0000ABCD\tserial=1001\tresult=ok\n"
        "2024-05-01 10:01:00\tPROGRAM\tfile=/a.dat\tcrc32=0000ABCD\tserial=1002\tresult=ok\n"
        "2024-05-01 10:02:00\tPROGRAM\tfile=/a.dat\tcrc32=0000ABCD\tserial=1002\tresult=not blank\n"
        "2024-05-01 10:03:00\tPROGRAM\tfile=/a.dat\tcrc32=0000ABCD\tserial=1003\tresult=verify ok\n"
        "not a log line\n"
        "2024-05-01 10:04:00\tVERSION\tserial=-\tresult=ok";
    const std::string path = ::testing::TempDir() + "batchfile_test.log";
    // The stream is a temporary, so the log is flushed and closed at the end of this statement,
    // before it is read back.
    std::ofstream(path, std::ios::binary) << log;
    std::vector<LoggedOperation> operations;
    unsigned skipped = 0;
    ASSERT_TRUE(readOperationsLog(path, operations, skipped));
    // Six lines give five operations: the free text is left out, while the VERSION line counts
    // although it has no file and no final line feed.
    EXPECT_EQ(operations.size(), 5u);
    EXPECT_TRUE(doneBefore(operations, "1001", 0xABCD));
    EXPECT_FALSE(doneBefore(operations, "1001", 0xABCE)) << "another image";
    EXPECT_FALSE(doneBefore(operations, "1002", 0xABCD)) << "its last line failed";
    // Serial 1003 ended with "verify ok", which does not count as the plain "ok" that is wanted
    // here.
    EXPECT_FALSE(doneBefore(operations, "1003", 0xABCD)) << "not a batch's whole radio";
    EXPECT_FALSE(doneBefore(operations, "1004", 0xABCD));
}

TEST(BatchFile, SummaryColumnsLineUp) {
    std::vector<RadioResult> results(2);
    // 12345 milliseconds print as 12.3 s, and -1 stands for no time. Each column but the last is
    // as wide as its longest cell plus two blanks, so "100200" sets the first to eight.
    results[0] = {"1001", "/a.dat", "COM1", "ok", 0, true, 0x1A2B3C4D, 12345, false};
    results[1] = {"100200", "/a.dat", "", "ok", 0, true, 0xFF, -1, true};
    EXPECT_EQ(summaryTable(results),
              "Radio   Port  Result        CRC-32    Time\n"
              "1001    COM1  ok            1A2B3C4D  12.3 s\n"
              "100200  -     ok (resumed)  000000FF  -\n");
}

TEST(BatchFile, JsonSummaryWithNullsWhereNothingIsKnown) {
    std::vector<RadioResult> results(1);
    // The empty port, the false before the CRC and the time of -1 each become null, not "" or a
    // number.
    results[0] = {"1001", "/a.dat", "", "Problem opening file", 2, false, 0, -1, false};
    EXPECT_EQ(summaryJson("/r.csv 2024-05-01 10:00:00", true, 2, results),
              "{\"schema\":1,\"batch\":\"/r.csv 2024-05-01 10:00:00\",\"dry_run\":true,\"exit_code\":2,"
              "\"radios\":[{\"radio\":\"1001\",\"image\":\"/a.dat\",\"port\":null,\"result\":\"Problem opening "
              "file\",\"exit_code\":2,\"crc32\":null,\"milliseconds\":null,\"resumed\":false}]}\n");
}

}  // namespace
