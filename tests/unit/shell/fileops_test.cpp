// Image files, the safe save and the configuration file.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "data/data.h"
#include "shell/fileops.h"

namespace fs = std::filesystem;

namespace {

using Bytes = std::vector<uint8_t>;

// The term i * 13 repeats after 256 bytes when cut to 8 bits, so i >> 8 is added to tell the
// blocks apart. With seed 1, byte 1 is 14 and byte 257 is 15; a block written to the wrong place
// therefore shows.
Bytes pattern(size_t size, uint8_t seed) {
    Bytes bytes(size);
    for (size_t i = 0; i < size; ++i) bytes[i] = static_cast<uint8_t>(seed + i * 13 + (i >> 8));
    return bytes;
}

// A file that cannot be opened gives an empty vector, the same as an empty file. Where the
// difference matters, a test has to check separately that the file exists.
Bytes readAll(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void writeAll(const fs::path& path, const Bytes& bytes) {
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

Bytes fileBuffer() { return Bytes(FileBuffer, FileBuffer + IMAGE_SIZE); }

// Copies IMAGE_SIZE bytes whatever the vector's size, so the caller must pass at least that many.
void setFileBuffer(const Bytes& bytes) { std::memcpy(FileBuffer, bytes.data(), IMAGE_SIZE); }

// Lowers a resource limit for the life of the object.
class Limit {
public:
    Limit(int resource, rlim_t soft) : resource_(resource) {
        getrlimit(resource_, &saved_);
        // Only the soft limit changes. The hard limit stays, so the destructor can raise the soft
        // one again without special rights.
        rlimit lowered = saved_;
        lowered.rlim_cur = soft;
        setrlimit(resource_, &lowered);
    }
    ~Limit() { setrlimit(resource_, &saved_); }

private:
    int resource_;
    rlimit saved_{};
};

// A file size limit below an image: writes past it fail with EFBIG instead of a signal.
class ShortWrites {
public:
    // Members are built in the order of their declaration, so SIGXFSZ is ignored before the limit
    // drops. Its default action would end the test program at the first write past 1000 bytes.
    ShortWrites() : previous_(signal(SIGXFSZ, SIG_IGN)), limit_(RLIMIT_FSIZE, 1000) {}
    ~ShortWrites() { signal(SIGXFSZ, previous_); }

private:
    sighandler_t previous_;
    Limit limit_;
};

// No descriptor left, so no file can be created.
class NoFreeDescriptor {
public:
    NoFreeDescriptor() : limit_(RLIMIT_NOFILE, lowestFreeDescriptor()) {}

private:
    // open returns the lowest free number, and RLIMIT_NOFILE is one more than the highest number
    // allowed. If 5 is free, a limit of 5 permits only 0 to 4, which are all in use; files already
    // open keep working.
    static rlim_t lowestFreeDescriptor() {
        const int fd = open("/dev/null", O_RDONLY);
        close(fd);
        return static_cast<rlim_t>(fd);
    }
    Limit limit_;
};

// Gives each test an empty folder of its own and resets the globals that the file functions work
// on: the radio type, the model and FileBuffer.
class FileOps : public ::testing::Test {
protected:
    void SetUp() override {
        char dirTemplate[] = "/tmp/tarvo-fileops-XXXXXX";
        ASSERT_NE(mkdtemp(dirTemplate), nullptr);
        dir_ = dirTemplate;
        currentEprom = Z273;
        DT_InitAllData();
        // A known, uneven filling, so that a byte changed by mistake shows up in a comparison.
        setFileBuffer(pattern(IMAGE_SIZE, 0x55));
    }
    void TearDown() override { fs::remove_all(dir_); }

    fs::path path(const std::string& name) const { return dir_ / name; }

    // Lists the names directly inside the test folder. Comparing the whole set also catches a
    // temporary file left behind by a save.
    std::set<std::string> entries() const {
        std::set<std::string> names;
        for (const auto& entry : fs::directory_iterator(dir_)) names.insert(entry.path().filename().string());
        return names;
    }

    // A model that encodes: one channel in band 2, modifier 2.
    static void encodableModel() {
        freqStorage[0] = 2;
        freqStorage[1] = 2;
        channelData[0] = ChannelRecord{147.0125, 147.0125, 71.9, 0};
    }

    static Bytes encodedModel() {
        uint8_t image[IMAGE_SIZE];
        // An ASSERT macro returns without a value and so cannot be used in a function that returns
        // one; EXPECT records the failure and goes on.
        EXPECT_EQ(DT_EncodeImage(image), 1);
        return Bytes(image, image + IMAGE_SIZE);
    }

    fs::path dir_;
};

TEST_F(FileOps, ByteHelpersWriteAndReadOneByte) {
    FILE* file = std::tmpfile();
    ASSERT_NE(file, nullptr);
    FL_WriteByte(0xA5, file);
    FL_WriteByte(0x00, file);
    std::rewind(file);
    unsigned char byte = 0x11;
    FL_ReadByte(&byte, file);
    EXPECT_EQ(byte, 0xA5);
    FL_ReadByte(&byte, file);
    EXPECT_EQ(byte, 0x00);
    // Both bytes have been read, so the next call meets the end of the file. 0x77 differs from
    // both of them and would reveal any overwriting.
    byte = 0x77;
    FL_ReadByte(&byte, file);
    EXPECT_EQ(byte, 0x77) << "end of file leaves the byte";
    std::fclose(file);
}

class LoadLength : public FileOps, public ::testing::WithParamInterface<size_t> {};

// The file replaces the front of FileBuffer and the rest stays. With 1000 bytes, indexes 0 to 999
// come from the file and the others keep their old values; what a longer file holds beyond
// IMAGE_SIZE is ignored. The two patterns have different seeds, so old and new bytes differ at
// every index.
TEST_P(LoadLength, FillsOnlyWhatTheFileHolds) {
    const size_t length = GetParam();
    const Bytes contents = pattern(length, 0x03);
    const Bytes before = fileBuffer();
    writeAll(path("image.dat"), contents);
    ASSERT_TRUE(FL_LoadImageFile(path("image.dat").string()));
    const Bytes after = fileBuffer();
    for (size_t i = 0; i < IMAGE_SIZE; ++i)
        ASSERT_EQ(after[i], i < length ? contents[i] : before[i]) << "byte " << i << " of a " << length << "-byte file";
}

// The sizes include both neighbours of 2048. An empty file counts as loaded and changes nothing.
INSTANTIATE_TEST_SUITE_P(FileOps, LoadLength, ::testing::Values(0, 1, 1000, 2047, 2048, 2049, 5000));

TEST_F(FileOps, LoadFailsWithoutTouchingTheBufferWhenNothingCanBeRead) {
    const Bytes before = fileBuffer();
    EXPECT_FALSE(FL_LoadImageFile(path("missing.dat").string()));
    // On Linux a folder can be opened for reading and only the read itself fails, so this takes
    // another way through the loader than the missing file.
    fs::create_directory(path("folder.dat"));
    EXPECT_FALSE(FL_LoadImageFile(path("folder.dat").string()));
    EXPECT_EQ(fileBuffer(), before);
}

TEST_F(FileOps, SaveDataWritesTheBufferAsItStands) {
    FILE* file = std::fopen(path("raw.dat").c_str(), "wb");
    ASSERT_NE(file, nullptr);
    EXPECT_TRUE(FL_SaveData(file));
    std::fclose(file);
    EXPECT_EQ(readAll(path("raw.dat")), fileBuffer());
}

TEST_F(FileOps, SaveDataReportsAWriteThatFails) {
    // Writes to /dev/full fail as on a full disk. Since stdio may keep the bytes in its buffer,
    // the failure can appear as late as the flush, and FL_SaveData must report it before the
    // caller closes the file.
    FILE* file = std::fopen("/dev/full", "wb");
    ASSERT_NE(file, nullptr);
    EXPECT_FALSE(FL_SaveData(file));
    std::fclose(file);
}

TEST_F(FileOps, SaveFileDataEncodesFirstAndWritesNothingWithoutABandRow) {
    currentEprom = RT85;  // band 0 has no RT 85 row
    const Bytes before = fileBuffer();
    FILE* file = std::fopen(path("model.dat").c_str(), "wb");
    ASSERT_NE(file, nullptr);
    EXPECT_FALSE(FL_saveFileData(file));
    std::fclose(file);
    // The file exists because fopen above created it; being empty shows that encoding failed
    // before any byte was written.
    EXPECT_TRUE(readAll(path("model.dat")).empty());
    EXPECT_EQ(fileBuffer(), before);

    currentEprom = Z273;
    encodableModel();
    file = std::fopen(path("model.dat").c_str(), "wb");
    EXPECT_TRUE(FL_saveFileData(file));
    std::fclose(file);
    EXPECT_EQ(readAll(path("model.dat")), encodedModel());
    // A successful save also leaves the encoded image in FileBuffer, so memory and file agree
    // afterwards.
    EXPECT_EQ(fileBuffer(), encodedModel());
}

TEST_F(FileOps, SafeSaveCreatesOrReplacesTheFileAndLeavesNoTemporary) {
    const Bytes first = pattern(IMAGE_SIZE, 1), second = pattern(IMAGE_SIZE, 2);
    EXPECT_EQ(FL_SaveImageFile(path("new.dat").string(), first.data()), SaveResult::Saved);
    EXPECT_EQ(readAll(path("new.dat")), first);
    // The second save meets an existing file, while the first had to create one; afterwards the
    // folder must hold that single name.
    EXPECT_EQ(FL_SaveImageFile(path("new.dat").string(), second.data()), SaveResult::Saved);
    EXPECT_EQ(readAll(path("new.dat")), second);
    EXPECT_EQ(entries(), std::set<std::string>{"new.dat"});
}

TEST_F(FileOps, SafeSaveWorksWithAPlainFileName) {
    const fs::path here = fs::current_path();
    // A plain name has no folder part, so the save must work in the current folder. That folder
    // belongs to the whole process and is put back before the result is read through its full
    // path.
    fs::current_path(dir_);
    const Bytes image = pattern(IMAGE_SIZE, 9);
    EXPECT_EQ(FL_SaveImageFile("plain.dat", image.data()), SaveResult::Saved);
    fs::current_path(here);
    EXPECT_EQ(readAll(path("plain.dat")), image);
}

TEST_F(FileOps, SafeSaveKeepsThePermissionsOfTheFileItReplaces) {
    writeAll(path("kept.dat"), pattern(10, 0));
    // Mode 0640 differs from the 0644 that a new file commonly gets, so the check fails if the
    // replacement does not take over the old mode.
    fs::permissions(path("kept.dat"), fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    const Bytes image = pattern(IMAGE_SIZE, 4);
    ASSERT_EQ(FL_SaveImageFile(path("kept.dat").string(), image.data()), SaveResult::Saved);
    EXPECT_EQ(fs::status(path("kept.dat")).permissions(),
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);

    // The mask is fixed for this save so that the expected mode does not depend on the
    // environment: 0666 without the bits of 022 is 0644.
    const mode_t mask = umask(022);
    ASSERT_EQ(FL_SaveImageFile(path("fresh.dat").string(), image.data()), SaveResult::Saved);
    umask(mask);
    EXPECT_EQ(fs::status(path("fresh.dat")).permissions(), static_cast<fs::perms>(0644));
}

// Each case causes its failure inside its own function and names the result expected. Whatever the
// stage that fails, the old file, FileBuffer and the list of names must come out unchanged.
TEST_F(FileOps, SafeSaveFailuresLeaveTheOldFileWhole) {
    struct Case {
        const char* what;
        std::function<SaveResult(const std::string&)> save;
        SaveResult result;
    };
    const Bytes image = pattern(IMAGE_SIZE, 7);
    const Case cases[] = {
        {"no band row to encode with",
         [](const std::string& target) {
             currentEprom = RT85;
             return FL_SaveModelFile(target);
         },
         SaveResult::EncodeFailed},
        {"no file can be created",
         [&](const std::string& target) {
             // The limit ends when this function returns, so the checks that follow can open files
             // again.
             NoFreeDescriptor exhausted;
             return FL_SaveImageFile(target, image.data());
         },
         SaveResult::OpenFailed},
        {"a short write",
         [&](const std::string& target) {
             // The first 1000 bytes still fit and the rest do not, so the save fails with part of
             // the image already written.
             ShortWrites limited;
             return FL_SaveImageFile(target, image.data());
         },
         SaveResult::WriteFailed},
        {"a model save with a short write",
         [](const std::string& target) {
             // The model must be one that encodes, or the save would stop with EncodeFailed and
             // never reach the write.
             encodableModel();
             ShortWrites limited;
             return FL_SaveModelFile(target);
         },
         SaveResult::WriteFailed},
    };
    const Bytes old = pattern(IMAGE_SIZE, 0x42);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // An earlier case may have changed the radio type or the model, so both are reset before
        // each one.
        currentEprom = Z273;
        DT_InitAllData();
        writeAll(path("old.dat"), old);
        const Bytes before = fileBuffer();
        EXPECT_EQ(c.save(path("old.dat").string()), c.result);
        EXPECT_EQ(readAll(path("old.dat")), old);
        EXPECT_EQ(fileBuffer(), before) << "FileBuffer changes only with a saved image";
        EXPECT_EQ(entries(), std::set<std::string>{"old.dat"});
    }
}

TEST_F(FileOps, SafeSaveOverAFolderFailsAndKeepsIt) {
    fs::create_directory(path("folder.dat"));
    writeAll(path("folder.dat") / "inside", pattern(3, 0));
    const Bytes image = pattern(IMAGE_SIZE, 5);
    // Expected as a failed write, unlike the locked file and the missing folder, which give
    // OpenFailed. The list of names then shows that no temporary stays beside the folder.
    EXPECT_EQ(FL_SaveImageFile(path("folder.dat").string(), image.data()), SaveResult::WriteFailed);
    EXPECT_TRUE(fs::is_directory(path("folder.dat")));
    EXPECT_EQ(entries(), std::set<std::string>{"folder.dat"});
}

TEST_F(FileOps, SafeSaveThroughALinkWritesTheFileItNames) {
    fs::create_directory(path("store"));
    writeAll(path("store") / "real.dat", pattern(IMAGE_SIZE, 1));
    fs::create_symlink(path("store") / "real.dat", path("link.dat"));
    const Bytes image = pattern(IMAGE_SIZE, 6);
    ASSERT_EQ(FL_SaveImageFile(path("link.dat").string(), image.data()), SaveResult::Saved);
    // Renaming a new file onto the link's own name would replace the link and leave real.dat as it
    // was, so both the link and the content behind it are checked.
    EXPECT_TRUE(fs::is_symlink(path("link.dat")));
    EXPECT_EQ(readAll(path("store") / "real.dat"), image);
}

TEST_F(FileOps, SafeSaveRefusesAFileTheUserMayNotWrite) {
    // Permission bits do not stop root, so the refusal cannot be brought about for that user.
    if (geteuid() == 0) GTEST_SKIP() << "root may write any file";
    const Bytes old = pattern(IMAGE_SIZE, 3);
    writeAll(path("locked.dat"), old);
    // Replacing a file by rename needs write permission on the folder, not on the file. The save
    // therefore has to respect the file's own mode by itself.
    fs::permissions(path("locked.dat"), fs::perms::owner_read);
    const Bytes image = pattern(IMAGE_SIZE, 8);
    EXPECT_EQ(FL_SaveImageFile(path("locked.dat").string(), image.data()), SaveResult::OpenFailed);
    EXPECT_EQ(readAll(path("locked.dat")), old);
}

TEST_F(FileOps, SafeSaveIntoAMissingFolderCannotCreateTheFile) {
    const Bytes image = pattern(IMAGE_SIZE, 5);
    // The missing folder is not created on the way, which the empty list confirms.
    EXPECT_EQ(FL_SaveImageFile(path("absent").string() + "/x.dat", image.data()), SaveResult::OpenFailed);
    EXPECT_TRUE(entries().empty());
}

TEST_F(FileOps, ModelSaveStoresTheEncodedImageInFileAndBuffer) {
    encodableModel();
    const Bytes expected = encodedModel();
    ASSERT_EQ(FL_SaveModelFile(path("model.dat").string()), SaveResult::Saved);
    EXPECT_EQ(readAll(path("model.dat")), expected);
    EXPECT_EQ(fileBuffer(), expected);
}

TEST_F(FileOps, SaveHandlesAPathOfAnyLength) {
    fs::path deep = dir_;
    // Six names of 40 letters with their slashes make 246 characters. The test folder and the file
    // name carry the path past 250, while each single name stays below the usual limit of 255.
    for (int i = 0; i < 6; ++i) deep /= std::string(40, static_cast<char>('a' + i));
    fs::create_directories(deep);
    const std::string target = (deep / "a-file-name-well-beyond-thirty-characters.dat").string();
    ASSERT_GT(target.size(), 250u);
    const Bytes image = pattern(IMAGE_SIZE, 6);
    ASSERT_EQ(FL_SaveImageFile(target, image.data()), SaveResult::Saved);
    // Overwrites the buffer, so that the comparison can succeed only if the load really brings the
    // image back.
    setFileBuffer(pattern(IMAGE_SIZE, 0));
    ASSERT_TRUE(FL_LoadImageFile(target));
    EXPECT_EQ(fileBuffer(), image);
}

// One configuration file and the value that currentPort must have after reading it; contents are
// used only when exists is true.
struct ConfigCase {
    const char* what;
    bool exists;
    Bytes contents;
    uint8_t port;
};

class ConfigRead : public FileOps, public ::testing::WithParamInterface<ConfigCase> {};

TEST_P(ConfigRead, TakesTheFirstByteUnchanged) {
    const ConfigCase& c = GetParam();
    if (c.exists) writeAll(path("tarvo.opt"), c.contents);
    // Zero is a marker that shows what the read does: a missing file changes it to 1, while an
    // empty file leaves it at 0.
    currentPort = 0;
    FL_ReadConfigFile(path("tarvo.opt").c_str());
    EXPECT_EQ(currentPort, c.port) << c.what;
    EXPECT_EQ(fs::exists(path("tarvo.opt")), c.exists) << "reading never creates the file";
}

// No range check is expected: the byte 7 arrives as port 7. Of the bytes 2, 1, 1 only the first
// counts.
INSTANTIATE_TEST_SUITE_P(FileOps, ConfigRead,
                         ::testing::Values(ConfigCase{"missing", false, {}, 1}, ConfigCase{"COM2", true, {2}, 2},
                                           ConfigCase{"COM1", true, {1}, 1}, ConfigCase{"several", true, {2, 1, 1}, 2},
                                           ConfigCase{"empty", true, {}, 0}, ConfigCase{"odd", true, {7}, 7}));

TEST_F(FileOps, ConfigWriteLeavesOneByte) {
    // The file starts with three bytes, so a write that did not cut it off would leave 2, 1, 1
    // instead of a single 2.
    writeAll(path("tarvo.opt"), {1, 1, 1});
    currentPort = 2;
    FL_WriteConfigFile(path("tarvo.opt").c_str());
    EXPECT_EQ(readAll(path("tarvo.opt")), Bytes{2});
    // Cleared so that the 2 expected below can come only from the file.
    currentPort = 0;
    FL_ReadConfigFile(path("tarvo.opt").c_str());
    EXPECT_EQ(currentPort, 2);
}

TEST_F(FileOps, ConfigWriteFailsSilently) {
    currentPort = 2;
    // The folder does not exist, so the file cannot be opened. The port in memory must stay as it
    // is, and neither the folder nor the file may appear.
    FL_WriteConfigFile((path("absent") / "tarvo.opt").c_str());
    EXPECT_EQ(currentPort, 2);
    EXPECT_TRUE(entries().empty());
}

}  // namespace
