// Image files, the safe save and the configuration file.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "data/data.h"
#include "data/imageformat.h"
#include "platform/fileops.h"

namespace fs = std::filesystem;

namespace {

using Bytes = std::vector<uint8_t>;

// Repeatable test bytes. The term i >> 8 keeps the 256-byte blocks from being alike: with seed 1,
// byte 0 is 1 and byte 256 is 2. Two patterns with different seeds differ at each index, so a
// mixture of two images equals neither.
Bytes pattern(size_t size, uint8_t seed) {
    Bytes bytes(size);
    for (size_t i = 0; i < size; ++i) bytes[i] = static_cast<uint8_t>(seed + i * 13 + (i >> 8));
    return bytes;
}

// A file that cannot be opened gives an empty result, just as an empty file does, so tests that
// care about the difference also check entries() or the file's existence.
Bytes readAll(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Truncates and rewrites an existing file in place, so its permissions stay; the stream's
// destructor flushes the bytes before the caller goes on.
void writeAll(const fs::path& path, const Bytes& bytes) {
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// Returns a copy, so a test can take it before a call and compare it with the buffer afterwards.
Bytes fileBuffer() { return Bytes(FileBuffer, FileBuffer + kImageSize); }

// Copies kImageSize bytes whatever the vector's length, so the vector must hold at least that
// many.
void setFileBuffer(const Bytes& bytes) { std::memcpy(FileBuffer, bytes.data(), kImageSize); }

// Lowers a resource limit for the life of the object.
class Limit {
public:
    Limit(int resource, rlim_t soft) : resource_(resource) {
        getrlimit(resource_, &saved_);
        // Only the soft limit changes. The hard limit stays as it was, which lets an ordinary user
        // raise the soft limit again in the destructor.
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
    // The members are initialised in the order they are declared, so SIGXFSZ is ignored before the
    // limit drops. With the default action, the first write past 1000 bytes would end the test
    // binary. The limit binds the whole process, so keep the object's scope down to the save
    // itself.
    ShortWrites() : previous_(signal(SIGXFSZ, SIG_IGN)), limit_(RLIMIT_FSIZE, 1000) {}
    ~ShortWrites() { signal(SIGXFSZ, previous_); }

private:
    sighandler_t previous_;
    Limit limit_;
};

// No descriptor left, so no file can be created.
class NoFreeDescriptor {
public:
    // The limit is one more than the highest descriptor number allowed. If 5 is the lowest free
    // one, a limit of 5 permits only 0 to 4, which are all in use, and the next open fails.
    NoFreeDescriptor() : limit_(RLIMIT_NOFILE, lowestFreeDescriptor()) {}

private:
    static rlim_t lowestFreeDescriptor() {
        // open returns the lowest free number. This runs as the argument of limit_'s constructor,
        // so before the limit is lowered.
        const int fd = open("/dev/null", O_RDONLY);
        close(fd);
        return static_cast<rlim_t>(fd);
    }
    Limit limit_;
};

// Ends the test binary if a file operation blocks, so that a hang shows as a failure.
class Watchdog {
public:
    // SIGALRM has no handler here, so its default action ends the process after 20 seconds. A
    // process has one alarm, so a second Watchdog inside the first would replace its time.
    Watchdog() { alarm(20); }
    ~Watchdog() { alarm(0); }
};

// The files that are not regular files, made inside folder; each name is the case's.
enum class Special { Fifo, Socket, Folder, LinkToDevNull, LinkToDevZero };

// The name is the file's name inside the test folder, and also labels a failure through
// SCOPED_TRACE.
struct SpecialCase {
    const char* name;
    Special kind;
};

// Each kind trips a careless file operation in its own way: opening the FIFO can wait for another
// process, /dev/zero never reaches an end, /dev/null reads as an empty file and swallows what is
// written.
const SpecialCase kSpecialFiles[] = {
    {"fifo.dat", Special::Fifo},          {"socket.dat", Special::Socket},
    {"folder.dat", Special::Folder},      {"null.dat", Special::LinkToDevNull},
    {"zero.dat", Special::LinkToDevZero},
};

int boundSocket(const fs::path& path) {
    const int fd = socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // The address was zeroed and one byte less than its size is copied, so the path stays
    // terminated.
    std::strncpy(address.sun_path, path.c_str(), sizeof address.sun_path - 1);
    EXPECT_EQ(bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0) << path;
    // bind made the file. Closing the descriptor does not remove it; that is left to the removal
    // of the test folder.
    return fd;
}

// Returns a descriptor to close afterwards (the socket's), or -1.
int makeSpecial(const fs::path& path, Special kind) {
    switch (kind) {
    case Special::Fifo: EXPECT_EQ(mkfifo(path.c_str(), 0666), 0); break;
    case Special::Socket: return boundSocket(path);
    case Special::Folder: fs::create_directory(path); break;
    case Special::LinkToDevNull: fs::create_symlink("/dev/null", path); break;
    case Special::LinkToDevZero: fs::create_symlink("/dev/zero", path); break;
    }
    return -1;
}

// Looks at the link itself and not at what it names, so a save that put a regular file in the
// place of a link shows as a changed type.
fs::file_type typeOf(const fs::path& path) { return fs::symlink_status(path).type(); }

// Runs body as an ordinary user, so that permissions bind even when the tests run as root;
// body's result comes back as the exit status.
int asOrdinaryUser(const std::function<int()>& body) {
    // Without root the body runs in this process and its changes to globals remain. Under root it
    // runs in a child: its memory changes and any failed expectation are lost, and only the low 8
    // bits of its result return.
    if (geteuid() != 0) return body();
    const pid_t child = fork();
    if (child == 0) {
        const uid_t nobody = 65534;
        // The group goes first, because after setuid the process no longer has the right to change
        // it.
        if (setgid(nobody) != 0 || setuid(nobody) != 0) _exit(255);
        // _exit skips the exit handlers and the stdio buffers copied from the parent, which would
        // otherwise be flushed twice.
        _exit(body());
    }
    int status = 0;
    waitpid(child, &status, 0);
    // A child ended by a signal also gives 255, so a body must not use that value as a result of
    // its own.
    return WIFEXITED(status) ? WEXITSTATUS(status) : 255;
}

// Gives each test a folder of its own and a known start for the globals the file operations work
// on: currentEprom, the model data and FileBuffer. They outlive a test, so whatever one test
// changes must be set again here for the next.
class FileOps : public ::testing::Test {
protected:
    void SetUp() override {
        char dirTemplate[] = "/tmp/tarvo-fileops-XXXXXX";
        // If this fails, the test body is skipped but TearDown still runs; dir_ is then empty and
        // nothing is removed.
        ASSERT_NE(mkdtemp(dirTemplate), nullptr);
        dir_ = dirTemplate;
        currentEprom = Z273;
        DT_InitAllData();
        // Filled last, so that the buffer holds this pattern whatever the initialisation left in
        // it. Seed 0x55 differs from the seeds the load tests write, which makes leftover bytes
        // visible.
        setFileBuffer(pattern(kImageSize, 0x55));
    }
    // remove_all deletes links without following them, so /dev/null and /dev/zero are not touched.
    void TearDown() override { fs::remove_all(dir_); }

    fs::path path(const std::string& name) const { return dir_ / name; }

    // Names directly in the test folder, not those in its subfolders. Names that begin with a dot
    // are included, so a temporary file left behind by a save shows up.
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

    // Encodes the current model into a local array as the expected result. It uses EXPECT because
    // the ASSERT macros cannot be used in a function that returns a value.
    static Bytes encodedModel() {
        uint8_t image[kImageSize];
        EXPECT_EQ(DT_EncodeImage(image), 1);
        return Bytes(image, image + kImageSize);
    }

    fs::path dir_;
};

TEST_F(FileOps, ByteHelpersWriteAndReadOneByte) {
    FILE* file = std::tmpfile();
    ASSERT_NE(file, nullptr);
    FL_WriteByte(0xA5, file);
    FL_WriteByte(0x00, file);
    // A stream opened for both directions must be repositioned between writing and reading.
    std::rewind(file);
    // Neither of the values written, so a read that stores nothing would be noticed.
    unsigned char byte = 0x11;
    FL_ReadByte(&byte, file);
    EXPECT_EQ(byte, 0xA5);
    FL_ReadByte(&byte, file);
    EXPECT_EQ(byte, 0x00);
    byte = 0x77;
    FL_ReadByte(&byte, file);
    EXPECT_EQ(byte, 0x77) << "end of file leaves the byte";
    std::fclose(file);
}

// The parameter is the length of the file in bytes.
class LoadLength : public FileOps, public ::testing::WithParamInterface<size_t> {};

TEST_P(LoadLength, MissingBytesReadAsAnErasedChip) {
    const size_t length = GetParam();
    const Bytes contents = pattern(length, 0x03);
    writeAll(path("image.dat"), contents);
    FileStamp stamp;
    // The default size rule accepts any length. A 1000-byte file fills bytes 0 to 999 and leaves
    // 0xFF from 1000 to 2047; of a 5000-byte file the first 2048 bytes are taken, while the stamp
    // still tells 5000.
    ASSERT_TRUE(FL_LoadImageFile(path("image.dat").string(), &stamp));
    const Bytes after = fileBuffer();
    for (size_t i = 0; i < kImageSize; ++i)
        ASSERT_EQ(after[i], i < length ? contents[i] : 0xFF)
            << "byte " << i << " of a " << length << "-byte file";
    EXPECT_EQ(stamp.size, static_cast<long long>(length));
}

TEST_P(LoadLength, OnlyAWholeImageLoadsForProgramming) {
    const size_t length = GetParam();
    writeAll(path("image.dat"), pattern(length, 0x03));
    const Bytes before = fileBuffer();
    const bool whole = length == kImageSize;
    // Exact refuses longer files as well as shorter ones: 2049 bytes are not cut down to an image.
    EXPECT_EQ(FL_LoadImageFile(path("image.dat").string(), nullptr, ImageSize::Exact), whole);
    if (!whole) {
        EXPECT_EQ(fileBuffer(), before);
    }
}

// An empty file, short ones, the image size with its neighbours on both sides, and one well beyond
// it.
INSTANTIATE_TEST_SUITE_P(FileOps, LoadLength, ::testing::Values(0, 1, 1000, 2047, 2048, 2049, 5000));

TEST_F(FileOps, LoadFailsWithoutTouchingTheBufferWhenNothingCanBeRead) {
    const Bytes before = fileBuffer();
    EXPECT_FALSE(FL_LoadImageFile(path("missing.dat").string()));
    EXPECT_EQ(fileBuffer(), before);
}

TEST_F(FileOps, LoadRefusesWhatIsNotARegularFileWithoutBlocking) {
    Watchdog watchdog;
    const Bytes before = fileBuffer();
    for (const SpecialCase& c : kSpecialFiles) {
        SCOPED_TRACE(c.name);
        // Only the socket case returns a descriptor. It is held until the checks are over, so that
        // the socket stays bound meanwhile.
        const int keep = makeSpecial(path(c.name), c.kind);
        EXPECT_FALSE(FL_LoadImageFile(path(c.name).string()));
        // Exact is tried too, so that the refusal of these files does not depend on the size rule.
        EXPECT_FALSE(FL_LoadImageFile(path(c.name).string(), nullptr, ImageSize::Exact));
        EXPECT_EQ(fileBuffer(), before);
        if (keep >= 0) close(keep);
    }
}

TEST_F(FileOps, WholeFileReadTakesAFileUpToItsLimitAndNothingElse) {
    Watchdog watchdog;
    const Bytes plan = pattern(300, 4);
    writeAll(path("plan.csv"), plan);
    // Some text that a successful read must replace entirely.
    std::string bytes = "kept";
    // The limit is inclusive: 300 bytes pass with a limit of 300.
    const FileRead read = FL_ReadWholeFile(path("plan.csv").string(), bytes, 300);
    EXPECT_EQ(read.status, FileRead::Read);
    EXPECT_EQ(read.size, 300);
    EXPECT_EQ(Bytes(bytes.begin(), bytes.end()), plan);

    bytes = "kept";
    // One byte over the limit. The status tells the refusal, the size still gives the real length,
    // and the string must keep its old value.
    const FileRead large = FL_ReadWholeFile(path("plan.csv").string(), bytes, 299);
    EXPECT_EQ(large.status, FileRead::TooLarge);
    EXPECT_EQ(large.size, 300);
    EXPECT_EQ(FL_ReadWholeFile(path("missing.csv").string(), bytes, 300).status, FileRead::OpenFailed);
    for (const SpecialCase& c : kSpecialFiles) {
        SCOPED_TRACE(c.name);
        const int keep = makeSpecial(path(c.name), c.kind);
        EXPECT_EQ(FL_ReadWholeFile(path(c.name).string(), bytes, 300).status, FileRead::OpenFailed);
        if (keep >= 0) close(keep);
    }
    // Covers all the failed reads since the string was last set, the too large file as well as the
    // ones that could not be opened.
    EXPECT_EQ(bytes, "kept");
}

// The command line words its message from errno: the open's own error, or "not a regular file".
TEST_F(FileOps, WholeFileReadLeavesTheReasonInErrno) {
    std::string bytes;
    fs::create_directory(path("folder.dat"));
    EXPECT_EQ(FL_ReadWholeFile(path("missing.csv").string(), bytes, 300).status, FileRead::OpenFailed);
    // Checked directly after the status; another library call placed in between could overwrite
    // errno.
    EXPECT_EQ(errno, ENOENT);
    EXPECT_EQ(FL_ReadWholeFile(path("folder.dat").string(), bytes, 300).status, FileRead::OpenFailed);
    // Opening a folder for reading succeeds in itself, so this value has to come from the check of
    // the file's type.
    EXPECT_EQ(errno, EINVAL);
}

TEST_F(FileOps, SafeSaveOfAnyBytesWritesThemWhole) {
    // 32 characters and more of plain text, far from the size of an image: this save takes any
    // length and does not look at the content.
    const std::string plan = "Location,Frequency\n0,146.520000\n";
    EXPECT_EQ(FL_SaveFile(path("plan.csv").string(), plan.data(), plan.size()), SaveResult::Saved);
    EXPECT_EQ(readAll(path("plan.csv")), Bytes(plan.begin(), plan.end()));
    EXPECT_EQ(entries(), std::set<std::string>{"plan.csv"});
    EXPECT_EQ(FL_SaveFile(path("no-folder/plan.csv").string(), plan.data(), plan.size()),
              SaveResult::OpenFailed);
}

TEST_F(FileOps, SaveDataWritesTheBufferAsItStands) {
    FILE* file = std::fopen(path("raw.dat").c_str(), "wb");
    ASSERT_NE(file, nullptr);
    EXPECT_TRUE(FL_SaveData(file));
    // The caller closes the file, and must do so before reading it back, since bytes may wait in
    // the stream's buffer until then.
    std::fclose(file);
    EXPECT_EQ(readAll(path("raw.dat")), fileBuffer());
}

TEST_F(FileOps, SaveDataReportsAWriteThatFails) {
    // Each write to /dev/full fails for lack of space. An image may fit in the stream's buffer, so
    // the error can stay hidden until a flush; the function has to report it before the fclose
    // below.
    FILE* file = std::fopen("/dev/full", "wb");
    ASSERT_NE(file, nullptr);
    EXPECT_FALSE(FL_SaveData(file));
    std::fclose(file);
}

TEST_F(FileOps, SaveFileDataEncodesFirstAndWritesNothingWithoutABandRow) {
    currentEprom = RT85;  // band 0 has no RT 85 row
    const Bytes before = fileBuffer();
    FILE* file = std::fopen(path("model.dat").c_str(), "wb");
    // Opening with "wb" already creates the file, so writing nothing leaves an empty file, not a
    // missing one.
    ASSERT_NE(file, nullptr);
    EXPECT_FALSE(FL_saveFileData(file));
    std::fclose(file);
    EXPECT_TRUE(readAll(path("model.dat")).empty());
    // The failed encoding must not leave a partial image in the buffer either.
    EXPECT_EQ(fileBuffer(), before);

    currentEprom = Z273;
    encodableModel();
    file = std::fopen(path("model.dat").c_str(), "wb");
    EXPECT_TRUE(FL_saveFileData(file));
    std::fclose(file);
    EXPECT_EQ(readAll(path("model.dat")), encodedModel());
    // After success the buffer and the file hold the same encoded image.
    EXPECT_EQ(fileBuffer(), encodedModel());
}

TEST_F(FileOps, SafeSaveCreatesOrReplacesTheFileAndLeavesNoTemporary) {
    const Bytes first = pattern(kImageSize, 1), second = pattern(kImageSize, 2);
    EXPECT_EQ(FL_SaveImageFile(path("new.dat").string(), first.data()), SaveResult::Saved);
    EXPECT_EQ(readAll(path("new.dat")), first);
    // The second save goes over the file the first one made, so both creating and replacing are
    // covered.
    EXPECT_EQ(FL_SaveImageFile(path("new.dat").string(), second.data()), SaveResult::Saved);
    EXPECT_EQ(readAll(path("new.dat")), second);
    EXPECT_EQ(entries(), std::set<std::string>{"new.dat"});
}

TEST_F(FileOps, SafeSaveWorksWithAPlainFileName) {
    const fs::path here = fs::current_path();
    // The name has no folder part, so the save has to work in the current folder.
    fs::current_path(dir_);
    const Bytes image = pattern(kImageSize, 9);
    EXPECT_EQ(FL_SaveImageFile("plain.dat", image.data()), SaveResult::Saved);
    // The check above is an EXPECT, so the working folder is restored even when the save fails.
    // dir_ is absolute and stays valid either way.
    fs::current_path(here);
    EXPECT_EQ(readAll(path("plain.dat")), image);
}

// Under umask 022 a new file gets 0644; a replaced one keeps its own mode, also the bits the
// umask would clear.
TEST_F(FileOps, SafeSaveKeepsThePermissionsOfTheFileItReplaces) {
    // The umask belongs to the whole process, so the old one is kept and put back below.
    const mode_t mask = umask(022);
    const Bytes image = pattern(kImageSize, 4);
    // 0664 and 0666 hold write bits that umask 022 would clear (0664 would become 0644); 0640 and
    // 0600 show that no bits are added.
    for (const mode_t kept : {0640, 0664, 0666, 0600}) {
        SCOPED_TRACE(kept);
        writeAll(path("kept.dat"), pattern(10, 0));
        fs::permissions(path("kept.dat"), static_cast<fs::perms>(kept));
        ASSERT_EQ(FL_SaveImageFile(path("kept.dat").string(), image.data()), SaveResult::Saved);
        EXPECT_EQ(fs::status(path("kept.dat")).permissions(), static_cast<fs::perms>(kept));
    }
    ASSERT_EQ(FL_SaveImageFile(path("fresh.dat").string(), image.data()), SaveResult::Saved);
    umask(mask);
    // 0666 & ~022 = 0644.
    EXPECT_EQ(fs::status(path("fresh.dat")).permissions(), static_cast<fs::perms>(0644));
}

TEST_F(FileOps, SafeSaveFailuresLeaveTheOldFileWhole) {
    struct Case {
        const char* what;
        // Provokes one failure. The limit objects live inside the lambda, so the limits are lifted
        // again before the checks open files of their own.
        std::function<SaveResult(const std::string&)> save;
        SaveResult result;
    };
    const Bytes image = pattern(kImageSize, 7);
    const Case cases[] = {
        {"no band row to encode with",
         [](const std::string& target) {
             currentEprom = RT85;
             return FL_SaveModelFile(target);
         },
         SaveResult::EncodeFailed},
        {"no file can be created",
         [&](const std::string& target) {
             NoFreeDescriptor exhausted;
             return FL_SaveImageFile(target, image.data());
         },
         SaveResult::OpenFailed},
        {"a short write",
         [&](const std::string& target) {
             ShortWrites limited;
             return FL_SaveImageFile(target, image.data());
         },
         SaveResult::WriteFailed},
        {"a model save with a short write",
         [](const std::string& target) {
             // The model must encode, otherwise the save would stop with EncodeFailed and never
             // reach the write.
             encodableModel();
             ShortWrites limited;
             return FL_SaveModelFile(target);
         },
         SaveResult::WriteFailed},
    };
    const Bytes old = pattern(kImageSize, 0x42);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The cases change globals: the first leaves RT85 selected. Each round therefore starts
        // from the fixture's model and a newly written old file.
        currentEprom = Z273;
        DT_InitAllData();
        writeAll(path("old.dat"), old);
        const Bytes before = fileBuffer();
        EXPECT_EQ(c.save(path("old.dat").string()), c.result);
        EXPECT_EQ(readAll(path("old.dat")), old);
        EXPECT_EQ(fileBuffer(), before) << "FileBuffer changes only with a saved image";
        // Only the old name may remain: a temporary file begun before the failure has to be gone
        // too.
        EXPECT_EQ(entries(), std::set<std::string>{"old.dat"});
    }
}

TEST_F(FileOps, SafeSaveRefusesWhatIsNotARegularFileAndKeepsIt) {
    Watchdog watchdog;
    const Bytes image = pattern(kImageSize, 5);
    for (const SpecialCase& c : kSpecialFiles) {
        SCOPED_TRACE(c.name);
        const int keep = makeSpecial(path(c.name), c.kind);
        const fs::file_type before = typeOf(path(c.name));
        EXPECT_EQ(FL_SaveImageFile(path(c.name).string(), image.data()), SaveResult::OpenFailed);
        // A save that renamed a new file over the name would turn the FIFO, socket or link into a
        // regular file.
        EXPECT_EQ(typeOf(path(c.name)), before);
        if (keep >= 0) close(keep);
    }
    // Matters most under root, where following the link and replacing its target would destroy the
    // device itself.
    EXPECT_EQ(fs::symlink_status("/dev/null").type(), fs::file_type::character);
    EXPECT_EQ(entries().size(), std::size(kSpecialFiles)) << "no temporary file left";
}

TEST_F(FileOps, SafeSaveThroughALinkWritesTheFileItNames) {
    fs::create_directory(path("store"));
    writeAll(path("store") / "real.dat", pattern(kImageSize, 1));
    fs::create_symlink(path("store") / "real.dat", path("link.dat"));
    const Bytes image = pattern(kImageSize, 6);
    ASSERT_EQ(FL_SaveImageFile(path("link.dat").string(), image.data()), SaveResult::Saved);
    // Had the save replaced the name it was given, the link would now be a regular file and
    // real.dat would still hold the old image.
    EXPECT_TRUE(fs::is_symlink(path("link.dat")));
    EXPECT_EQ(readAll(path("store") / "real.dat"), image);
}

// Changes the working folder for the life of the object.
class InFolder {
public:
    // The old folder is recorded before the change, since previous_ is initialised before the
    // constructor's body runs.
    explicit InFolder(const fs::path& folder) : previous_(fs::current_path()) { fs::current_path(folder); }
    ~InFolder() { fs::current_path(previous_); }
    // A copy would change the working folder back a second time, at the end of its own life.
    InFolder(const InFolder&) = delete;
    InFolder& operator=(const InFolder&) = delete;

private:
    fs::path previous_;
};

// A relative link names a file from the link's own folder, whatever the working folder is:
// link.dat -> sub/b.dat -> c.dat is sub/c.dat. The working folder holds a sub/b.dat of its own
// that a save must not touch.
TEST_F(FileOps, SafeSaveThroughRelativeLinksFollowsThemFromTheirOwnFolder) {
    fs::create_directories(path("store") / "sub");
    writeAll(path("store") / "sub" / "c.dat", pattern(kImageSize, 1));
    // The link stores the text "c.dat" as given; it is resolved only when the link is followed.
    fs::create_symlink("c.dat", path("store") / "sub" / "b.dat");
    fs::create_symlink("sub/b.dat", path("store") / "link.dat");
    fs::create_directories(path("work") / "sub");
    const Bytes decoy = pattern(kImageSize, 2);
    // The two decoys stand where a wrong resolution would end: "sub/b.dat" and "c.dat" taken from
    // the working folder instead of from the folder of the link.
    writeAll(path("work") / "sub" / "b.dat", decoy);
    writeAll(path("work") / "c.dat", decoy);

    const Bytes image = pattern(kImageSize, 6);
    {
        InFolder working(path("work"));
        // The question and the save have to follow the same chain of links.
        EXPECT_TRUE(FL_MaySaveTo((path("store") / "link.dat").string()));
        ASSERT_EQ(FL_SaveImageFile((path("store") / "link.dat").string(), image.data()), SaveResult::Saved);
    }
    EXPECT_EQ(readAll(path("store") / "sub" / "c.dat"), image);
    EXPECT_TRUE(fs::is_symlink(path("store") / "link.dat"));
    EXPECT_TRUE(fs::is_symlink(path("store") / "sub" / "b.dat"));
    EXPECT_EQ(readAll(path("work") / "sub" / "b.dat"), decoy);
    EXPECT_EQ(readAll(path("work") / "c.dat"), decoy);
}

TEST_F(FileOps, SafeSaveRefusesAFileTheUserMayNotWrite) {
    if (geteuid() == 0) GTEST_SKIP() << "root may write any file";
    const Bytes old = pattern(kImageSize, 3);
    writeAll(path("locked.dat"), old);
    fs::permissions(path("locked.dat"), fs::perms::owner_read);
    const Bytes image = pattern(kImageSize, 8);
    // The user owns the folder and could rename a new file over this one, so the file's own
    // permission has to be checked for the save to be refused.
    EXPECT_EQ(FL_SaveImageFile(path("locked.dat").string(), image.data()), SaveResult::OpenFailed);
    EXPECT_EQ(readAll(path("locked.dat")), old);
}

TEST_F(FileOps, SafeSaveIntoAFolderThatTakesNoNewFile) {
    // The folder may not be written; of its two files only one may be.
    const Bytes old = pattern(kImageSize, 3), image = pattern(kImageSize, 8);
    // mkdtemp makes the folder for its owner alone; the ordinary user has to be able to pass
    // through it.
    fs::permissions(dir_, static_cast<fs::perms>(0755));
    fs::create_directory(path("ro"));
    // 100 bytes longer than an image, so a rewrite in place must also cut off the old end.
    writeAll(path("ro") / "open.dat", pattern(kImageSize + 100, 1));
    writeAll(path("ro") / "locked.dat", old);
    fs::permissions(path("ro") / "open.dat", static_cast<fs::perms>(0666));
    fs::permissions(path("ro") / "locked.dat", static_cast<fs::perms>(0444));
    // Done last, because under an ordinary user no file could be made in the folder afterwards.
    fs::permissions(path("ro"), static_cast<fs::perms>(0555));
    // The result travels as an exit status, hence the conversion to int here and in the
    // comparisons below.
    const auto save = [&](const char* name) {
        return asOrdinaryUser(
            [&] { return static_cast<int>(FL_SaveImageFile((path("ro") / name).string(), image.data())); });
    };
    const auto may = [&](const char* name) {
        return asOrdinaryUser([&] { return static_cast<int>(FL_MaySaveTo((path("ro") / name).string())); });
    };
    EXPECT_EQ(may("open.dat"), 1);
    EXPECT_EQ(may("locked.dat"), 0);
    // The name is free, but the folder takes no new entry.
    EXPECT_EQ(may("new.dat"), 0);
    EXPECT_EQ(save("open.dat"), static_cast<int>(SaveResult::Saved)) << "the file is rewritten in place";
    EXPECT_EQ(readAll(path("ro") / "open.dat"), image);
    EXPECT_EQ(save("locked.dat"), static_cast<int>(SaveResult::OpenFailed));
    EXPECT_EQ(readAll(path("ro") / "locked.dat"), old);
    EXPECT_EQ(save("new.dat"), static_cast<int>(SaveResult::OpenFailed));
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(path("ro")))
        names.insert(entry.path().filename().string());
    EXPECT_EQ(names, (std::set<std::string>{"locked.dat", "open.dat"}));
    // Gives back the write permission that an ordinary user needs in TearDown to remove the files
    // inside.
    fs::permissions(path("ro"), static_cast<fs::perms>(0755));
}

// Saves in a loop until stopped by a signal, alternating two images.
[[noreturn]] void saveForever(const std::string& target, const Bytes& first, const Bytes& second) {
    // Round 0 saves first, odd rounds save second. Both are whole images, so after any number of
    // rounds one of the two must be found.
    for (unsigned round = 0;; ++round) FL_SaveImageFile(target, (round % 2 ? second : first).data());
}

TEST_F(FileOps, AStoppedSaveLeavesTheOldOrTheNewImageAndNothingElse) {
    const Bytes first = pattern(kImageSize, 1), second = pattern(kImageSize, 2);
    const std::string target = path("target.dat").string();
    writeAll(target, first);
    for (int round = 0; round < 30; ++round) {
        SCOPED_TRACE(round);
        const pid_t child = fork();
        // The child never returns from here, so it cannot run on into the checks or into other
        // tests.
        if (child == 0) saveForever(target, first, second);
        // The delay grows from 200 to 3013 microseconds (200 + 29 * 97), so that the signal meets
        // the save at different points.
        usleep(static_cast<useconds_t>(200 + round * 97));
        kill(child, SIGTERM);
        // Waits until the child is really gone; only then does the folder stand still.
        waitpid(child, nullptr, 0);
        const Bytes now = readAll(target);
        EXPECT_TRUE(now == first || now == second) << "a whole image";
        // No other save has run since the child was stopped, so a temporary name it left behind
        // would be seen here.
        ASSERT_EQ(entries(), std::set<std::string>{"target.dat"});
    }
}

// A process id that no process holds: a child that has ended and been reaped.
pid_t goneProcess() {
    const pid_t child = fork();
    if (child == 0) _exit(0);
    // Until it is reaped, an ended child remains as a zombie and its id still counts as a process.
    waitpid(child, nullptr, 0);
    return child;
}

// Another process that lives as long as the object.
class LivingProcess {
public:
    // fork runs in the initialiser, so both processes enter this body; pid is 0 only in the child,
    // which waits here and never gets to the test.
    LivingProcess() : pid(fork()) {
        if (pid == 0) {
            pause();
            _exit(0);
        }
    }
    ~LivingProcess() {
        kill(pid, SIGKILL);
        // Reaps the child, so that no zombie is left for later tests.
        waitpid(pid, nullptr, 0);
    }
    const pid_t pid;
};

// Process 4711 with attempt "12" gives ".tarvo-save-4711-12". The attempt is text, so that
// malformed names can be built as well.
std::string spareOf(pid_t pid, const std::string& attempt) {
    return ".tarvo-save-" + std::to_string(pid) + "-" + attempt;
}

TEST_F(FileOps, SaveRemovesSpareNamesOfGoneProcessesOnly) {
    const LivingProcess living;
    const pid_t gone = goneProcess();
    const std::string target = path("target.dat").string();
    writeAll(target, pattern(kImageSize, 1));
    const fs::path outside = path("outside") / "kept.dat";
    fs::create_directory(path("outside"));
    writeAll(outside, pattern(kImageSize, 2));
    // The only two names the save must remove: well formed, regular files, and of a process that
    // has ended.
    for (const char* attempt : {"0", "12"}) writeAll(path(spareOf(gone, attempt)), pattern(10, 3));
    // Names of a living process, names of other forms, and what is not a regular file.
    const std::vector<std::string> others = {spareOf(living.pid, "0"),
                                             spareOf(getpid(), "1"),
                                             spareOf(gone, "1x"),
                                             spareOf(gone, "01"),
                                             spareOf(gone, "-2"),
                                             spareOf(gone, ""),
                                             "x" + spareOf(gone, "3"),
                                             ".tarvo-save-0" + std::to_string(gone) + "-4",
                                             ".tarvo-save-" + std::to_string(gone),
                                             ".tarvo-save-XXXXXX"};
    for (const std::string& name : others) writeAll(path(name), pattern(10, 4));
    // Well-formed names of the gone process, kept only because a folder and a link are not regular
    // files.
    fs::create_directory(path(spareOf(gone, "5")));
    fs::create_symlink(outside, path(spareOf(gone, "6")));
    // The exact set expected afterwards: the two removed names are missing from it, and so would
    // be any new temporary name.
    std::set<std::string> kept(others.begin(), others.end());
    kept.insert({"target.dat", "outside", spareOf(gone, "5"), spareOf(gone, "6")});

    // The unnamed pattern lives until the whole expression ends, so its data stays valid during
    // the save.
    EXPECT_EQ(FL_SaveImageFile(target, pattern(kImageSize, 9).data()), SaveResult::Saved);
    EXPECT_EQ(entries(), kept);
    // The link with a spare name pointed here; neither the file nor its content may suffer from
    // the clearing.
    EXPECT_EQ(readAll(outside), pattern(kImageSize, 2));
    EXPECT_EQ(readAll(target), pattern(kImageSize, 9));
}

TEST_F(FileOps, StampChangesWithTheFileOnDisk) {
    EXPECT_FALSE(FL_StampOf(path("a.dat").string()).exists);
    writeAll(path("a.dat"), pattern(kImageSize, 1));
    const FileStamp saved = FL_StampOf(path("a.dat").string());
    EXPECT_TRUE(saved.exists);
    EXPECT_EQ(FL_StampOf(path("a.dat").string()), saved);
    // Access and modification time, both 1000 seconds after the epoch. Setting them avoids waiting
    // for the clock, since two quick writes could get the same time.
    const timespec earlier[2] = {{1000, 0}, {1000, 0}};
    ASSERT_EQ(utimensat(AT_FDCWD, path("a.dat").c_str(), earlier, 0), 0);
    const FileStamp touched = FL_StampOf(path("a.dat").string());
    EXPECT_NE(touched, saved) << "another time";
    writeAll(path("a.dat"), pattern(kImageSize - 1, 1));
    // The same time again after the rewrite, so that only the size, 2047 against 2048, can make
    // the stamps differ.
    ASSERT_EQ(utimensat(AT_FDCWD, path("a.dat").c_str(), earlier, 0), 0);
    EXPECT_NE(FL_StampOf(path("a.dat").string()), touched) << "another size";
}

TEST_F(FileOps, SafeSaveIntoAMissingFolderCannotCreateTheFile) {
    const Bytes image = pattern(kImageSize, 5);
    EXPECT_EQ(FL_SaveImageFile(path("absent").string() + "/x.dat", image.data()), SaveResult::OpenFailed);
    // The missing folder is not created on the way.
    EXPECT_TRUE(entries().empty());
}

// Asked before a long operation, the answer must be what the save at its end will do.
TEST_F(FileOps, MaySaveToAnswersAsTheSaveThenDoes) {
    Watchdog watchdog;
    std::vector<int> keep;
    // One entry for each case, -1 where there is nothing to close; the sockets stay bound until
    // the end.
    for (const SpecialCase& c : kSpecialFiles) keep.push_back(makeSpecial(path(c.name), c.kind));
    writeAll(path("old.dat"), pattern(kImageSize, 1));
    fs::create_symlink(path("old.dat"), path("link-old.dat"));
    // Dangling, but its target lies in an existing folder, so a save can create new.dat through
    // it. The next link points into a missing folder and cannot be saved to.
    fs::create_symlink(path("new.dat"), path("link-new.dat"));
    fs::create_symlink(path("absent") / "x.dat", path("link-absent.dat"));
    const struct {
        std::string target;
        bool may;
    } cases[] = {
        {"fifo.dat", false},      {"socket.dat", false},  {"folder.dat", false},
        {"null.dat", false},      {"zero.dat", false},    {"absent/x.dat", false},
        {"old.dat/x.dat", false}, {"folder.dat/", false}, {"link-absent.dat", false},
        {"old.dat", true},        {"fresh.dat", true},    {"folder.dat/x.dat", true},
        {"link-old.dat", true},   {"link-new.dat", true},
    };
    const Bytes image = pattern(kImageSize, 7);
    for (const auto& c : cases) {
        const std::string target = path(c.target).string();
        // Asked before the save, because the save itself may create the file and so change what
        // the question is about.
        EXPECT_EQ(FL_MaySaveTo(target), c.may) << c.target;
        EXPECT_EQ(FL_SaveImageFile(target, image.data()) == SaveResult::Saved, c.may) << c.target;
    }
    for (int fd : keep)
        if (fd >= 0) close(fd);
}

// What a file's text starts with in each format: the raw bytes, a HEX data record at 0, an S1.
std::string startOf(ImageFormat format, const Bytes& image) {
    // Both text forms begin with a record of 16 data bytes at address 0. In the S-record the count
    // is 0x13 = 19: two address bytes, 16 data bytes and the checksum.
    switch (format) {
    case ImageFormat::IntelHex: return ":10000000";
    case ImageFormat::SRecord: return "S1130000";
    case ImageFormat::Raw: break;
    }
    // Returns the entire image, so for raw files the comparison of the start covers the whole
    // content.
    return std::string(image.begin(), image.end());
}

TEST_F(FileOps, ImagesAreSavedAndLoadedInTheFormatTheirNameGives) {
    const Bytes image = pattern(kImageSize, 8);
    const struct {
        // "b.IHX" shows that upper case in the ending makes no difference.
        const char* name;
        ImageFormat format;
    } files[] = {{"a.hex", ImageFormat::IntelHex}, {"b.IHX", ImageFormat::IntelHex},
                 {"c.s19", ImageFormat::SRecord},  {"d.srec", ImageFormat::SRecord},
                 {"e.mot", ImageFormat::SRecord},  {"f.bin", ImageFormat::Raw},
                 {"g.dat", ImageFormat::Raw}};
    for (const auto& f : files) {
        SCOPED_TRACE(f.name);
        ASSERT_EQ(FL_SaveImageFile(path(f.name).string(), image.data()), SaveResult::Saved);
        const Bytes written = readAll(path(f.name));
        const std::string start = startOf(f.format, image);
        // The minimum keeps the range inside a file shorter than the expected start; the
        // comparison then fails instead of reading past the end.
        EXPECT_EQ(std::string(written.begin(), written.begin() + std::min(written.size(), start.size())),
                  start);
        // The buffer gets other bytes first, so that the image found below can only come from the
        // load.
        setFileBuffer(pattern(kImageSize, 0));
        FileStamp stamp;
        // A text file is a whole image whatever its length, so programming takes it too.
        ASSERT_TRUE(FL_LoadImageFile(path(f.name).string(), &stamp, ImageSize::Exact));
        EXPECT_EQ(fileBuffer(), image);
        // The stamp gives the length of the file on disk, which for a text file is not that of the
        // image.
        EXPECT_EQ(stamp.size, static_cast<long long>(written.size()));
    }
}

TEST_F(FileOps, ModelSaveToAHexNameWritesHex) {
    encodableModel();
    ASSERT_EQ(FL_SaveModelFile(path("model.s19").string()), SaveResult::Saved);
    EXPECT_EQ(readAll(path("model.s19"))[0], 'S');
    // The model save has put the encoded image into the buffer already; without this line a load
    // that did nothing would pass.
    setFileBuffer(pattern(kImageSize, 0));
    ASSERT_TRUE(FL_LoadImageFile(path("model.s19").string()));
    EXPECT_EQ(fileBuffer(), encodedModel());
}

TEST_F(FileOps, ARefusedHexFileTellsWhyAndLeavesTheBuffer) {
    Watchdog watchdog;
    const std::string bad = path("bad.hex").string();
    // An end record, then a stray character that would be an error if it were parsed.
    writeAll(path("bad.hex"), {':', '0', '0', '0', '0', '0', '0', '0', '1', 'F', 'F', '\n', 'x'});
    // Both records sum to 03, and 0xFF - 0x03 = 0xFC. The first line is therefore right, and the
    // second, with FD, is the one reported.
    std::ofstream(path("bad.s19")) << "S1030000FC\nS9030000FD\n";
    // One byte over the limit, and nothing but line ends, so the size is the only thing to object
    // to.
    writeAll(path("long.mot"), Bytes(kMaxImageTextBytes + 1, '\n'));
    ASSERT_EQ(mkfifo(path("fifo.hex").c_str(), 0666), 0);
    const Bytes before = fileBuffer();
    const struct {
        const char* name;
        std::string problem;
    } cases[] = {
        {"bad.s19", path("bad.s19").string() + ":2: bad checksum 0xFD (the record's bytes give 0xFC)"},
        {"long.mot",
         path("long.mot").string() + ": 1048577 bytes; a HEX or S-record file has at most 1048576"},
        {"missing.hex", ""},
        {"fifo.hex", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A previous text must not survive the call: where the file cannot be opened at all, the
        // problem comes back empty.
        std::string problem = "stale";
        EXPECT_FALSE(FL_LoadImageFile(path(c.name).string(), nullptr, ImageSize::Any, &problem));
        EXPECT_EQ(problem, c.problem);
        EXPECT_EQ(fileBuffer(), before);
    }
    // The end record ends the file: what follows it is not read.
    std::string problem = "stale";
    EXPECT_TRUE(FL_LoadImageFile(bad, nullptr, ImageSize::Any, &problem));
    EXPECT_EQ(problem, "");
    // The file has no data records, so the whole image reads as an erased chip.
    EXPECT_EQ(fileBuffer(), Bytes(kImageSize, 0xFF));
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
    // Each folder name has 40 characters. With the 25 of the test folder and 41 for each level,
    // the path is 271 long before the file name is added.
    for (int i = 0; i < 6; ++i) deep /= std::string(40, static_cast<char>('a' + i));
    fs::create_directories(deep);
    const std::string target = (deep / "a-file-name-well-beyond-thirty-characters.dat").string();
    ASSERT_GT(target.size(), 250u);
    const Bytes image = pattern(kImageSize, 6);
    ASSERT_EQ(FL_SaveImageFile(target, image.data()), SaveResult::Saved);
    setFileBuffer(pattern(kImageSize, 0));
    ASSERT_TRUE(FL_LoadImageFile(target));
    EXPECT_EQ(fileBuffer(), image);
}

// exists tells whether the file is written at all, which separates a missing file from an empty
// one; port is the value expected in currentPort.
struct ConfigCase {
    const char* what;
    bool exists;
    Bytes contents;
    uint8_t port;
};

// Printed by its name: CTest names each case by its printed value, which as raw bytes would
// hold addresses and change from run to run.
void PrintTo(const ConfigCase& c, std::ostream* out) { *out << c.what; }

class ConfigRead : public FileOps, public ::testing::WithParamInterface<ConfigCase> {};

TEST_P(ConfigRead, OnlyAFirstByteOfOneOrTwoNamesAPort) {
    const ConfigCase& c = GetParam();
    if (c.exists) writeAll(path("tarvo.opt"), c.contents);
    // 0 is not a result the read gives, so a read that leaves the variable alone fails the check.
    currentPort = 0;
    FL_ReadConfigFile(path("tarvo.opt").c_str());
    EXPECT_EQ(currentPort, c.port) << c.what;
    EXPECT_EQ(fs::exists(path("tarvo.opt")), c.exists) << "reading never creates the file";
}

// Only the raw values 1 and 2 count. The digit '1' is the byte 0x31, so those cases get port 1 as
// the fallback, and {0, 2} shows that the second byte is not consulted.
INSTANTIATE_TEST_SUITE_P(FileOps, ConfigRead,
                         ::testing::Values(ConfigCase{"missing", false, {}, 1},
                                           ConfigCase{"COM2", true, {2}, 2}, ConfigCase{"COM1", true, {1}, 1},
                                           ConfigCase{"several", true, {2, 1, 1}, 2},
                                           ConfigCase{"empty", true, {}, 1}, ConfigCase{"0x00", true, {0}, 1},
                                           ConfigCase{"0x07", true, {7}, 1},
                                           ConfigCase{"0xFF", true, {0xFF}, 1},
                                           ConfigCase{"digit1", true, {'1'}, 1},
                                           ConfigCase{"textCOM1", true, {'C', 'O', 'M', '1'}, 1},
                                           ConfigCase{"zeroThen2", true, {0, 2}, 1}));

TEST_F(FileOps, ConfigThatIsNotARegularFileGivesCom1WithoutBlocking) {
    Watchdog watchdog;
    for (const SpecialCase& c : kSpecialFiles) {
        SCOPED_TRACE(c.name);
        const int keep = makeSpecial(path(c.name), c.kind);
        currentPort = 0;
        FL_ReadConfigFile(path(c.name).c_str());
        EXPECT_EQ(currentPort, 1);
        const fs::file_type before = typeOf(path(c.name));
        // The same entry is then tried for writing, which must be refused and must leave its type
        // as it was.
        currentPort = 2;
        EXPECT_FALSE(FL_WriteConfigFile(path(c.name).c_str()));
        EXPECT_EQ(typeOf(path(c.name)), before);
        if (keep >= 0) close(keep);
    }
}

TEST_F(FileOps, UnreadableConfigGivesCom1) {
    fs::permissions(dir_, static_cast<fs::perms>(0755));
    // The file names port 2, so the answer 1 shows that the fallback was used and not the content.
    writeAll(path("tarvo.opt"), {2});
    fs::permissions(path("tarvo.opt"), fs::perms::none);
    EXPECT_EQ(asOrdinaryUser([&] {
                  currentPort = 0;
                  FL_ReadConfigFile(path("tarvo.opt").c_str());
                  // Under root this runs in a child whose currentPort the test cannot see, so the
                  // value is handed back as the result.
                  return int(currentPort);
              }),
              1);
}

TEST_F(FileOps, ConfigWriteLeavesOneByte) {
    // Longer than what is written next: bytes left over from the old content would show.
    writeAll(path("tarvo.opt"), {1, 1, 1});
    currentPort = 2;
    EXPECT_TRUE(FL_WriteConfigFile(path("tarvo.opt").c_str()));
    EXPECT_EQ(readAll(path("tarvo.opt")), Bytes{2});
    // Cleared so that the 2 below must come from the file.
    currentPort = 0;
    FL_ReadConfigFile(path("tarvo.opt").c_str());
    EXPECT_EQ(currentPort, 2);
}

TEST_F(FileOps, ConfigWriteReportsAFailure) {
    currentPort = 2;
    EXPECT_FALSE(FL_WriteConfigFile((path("absent") / "tarvo.opt").c_str()));
    EXPECT_EQ(currentPort, 2);
    EXPECT_TRUE(entries().empty());
}

}  // namespace
