// Lines appended without waiting: what is written, what is refused, and what is counted lost.
#include "platform/appendfile.h"

#include "stalled_fifo.h"

#include <fstream>
#include <sstream>

namespace {

TEST(LineAppender, AppendsWholeLinesToAFile) {
    char path[] = "/tmp/tarvo-lines-XXXXXX";
    const int fd = mkstemp(path);
    ASSERT_GE(fd, 0);
    // Seven bytes, newline included, that must still lead the text at the end: open may neither
    // truncate the file nor write from its start.
    ASSERT_EQ(write(fd, "before\n", 7), 7);
    close(fd);
    {
        // The inner scope destroys the appender before the file is read back.
        LineAppender out;
        ASSERT_TRUE(out.open(path));
        EXPECT_TRUE(out.write("one"));
        EXPECT_TRUE(out.write("two"));
        EXPECT_EQ(out.linesLost(), 0u);
    }
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    unlink(path);
    EXPECT_EQ(text.str(), "before\none\ntwo\n");
}

TEST(LineAppender, RefusesWhatIsNeitherAFileNorAFifoAndCountsItsLines) {
    // A folder, a device, and a file whose folder is missing. Writes after the refused open must
    // return false and still be counted.
    for (const char* path : {"/tmp", "/dev/null", "/nonexistent-folder/lines"}) {
        SCOPED_TRACE(path);
        LineAppender out;
        EXPECT_FALSE(out.open(path));
        EXPECT_FALSE(out.write("one"));
        EXPECT_FALSE(out.write("two"));
        out.close();
        EXPECT_EQ(out.linesLost(), 2u) << "kept after close";
        // This open fails as well, yet it starts the count again from 0.
        EXPECT_FALSE(out.open("/dev/null"));
        EXPECT_EQ(out.linesLost(), 0u) << "a new count with each open";
    }
    EXPECT_EQ(linesLostText("Problem writing log", 1), "Problem writing log: 1 line lost");
    EXPECT_EQ(linesLostText("Problem writing trace", 3), "Problem writing trace: 3 lines lost");
}

class LinesToAStalledFifo : public StalledFifo {};

TEST_F(LinesToAStalledFifo, AreDroppedAndCountedWithoutWaiting) {
    LineAppender out;
    ASSERT_TRUE(out.open(path)) << "a FIFO with a reader is a place for lines";
    for (int i = 0; i < 3; ++i) EXPECT_FALSE(out.write("lost"));
    EXPECT_EQ(out.linesLost(), 3u);
    // Once the reader takes what was waiting, lines go out again.
    char buffer[65536];
    // The loop ends when read returns 0 or -1. The appender still holds the write end open, so
    // this relies on a non-blocking reader.
    while (read(reader, buffer, sizeof buffer) > 0) {}
    EXPECT_TRUE(out.write("kept"));
    EXPECT_EQ(out.linesLost(), 3u);
    // "kept" and its newline.
    EXPECT_EQ(read(reader, buffer, sizeof buffer), 5);
}

}  // namespace
