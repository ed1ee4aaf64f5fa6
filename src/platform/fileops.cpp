// Image files and the configuration file.
#include "platform/fileops.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>

#include "data/data.h"
#include "data/imageformat.h"

uint8_t currentPort;

void FL_WriteByte(unsigned char value, FILE* file) { std::fputc(value, file); }

void FL_ReadByte(unsigned char* destination, FILE* file) {
    const int byte = std::fgetc(file);
    if (byte != EOF) *destination = static_cast<unsigned char>(byte);
}

bool FL_LoadFileData(FILE* file) {
    // The fill comes first because FL_ReadByte leaves its destination alone at end of file: after
    // a 100-byte file, bytes 100 to 2047 stay 0xFF.
    std::memset(FileBuffer, 0xFF, sizeof FileBuffer);
    for (unsigned char& byte : FileBuffer) FL_ReadByte(&byte, file);
    return !std::ferror(file);
}

static bool writeImage(const uint8_t* image, FILE* file) {
    for (int i = 0; i < kImageSize; ++i) FL_WriteByte(image[i], file);
    // Bytes may still sit in the stream's buffer, so a full disk may show only at the flush.
    return std::fflush(file) == 0 && !std::ferror(file);
}

bool FL_SaveData(FILE* file) { return writeImage(FileBuffer, file); }

// The && keeps the order: the file is touched only after the model has been encoded into
// FileBuffer.
bool FL_saveFileData(FILE* file) { return DT_ConvertFile() && FL_SaveData(file); }

std::string FL_FolderOf(const std::string& path) {
    const size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    // "img/a.bin" gives "img"; for "/a.bin" the cut would leave an empty text, hence the "/".
    return slash == 0 ? "/" : path.substr(0, slash);
}

bool FileStamp::operator==(const FileStamp& other) const {
    return exists == other.exists && size == other.size && mtimeSeconds == other.mtimeSeconds &&
           mtimeNanoseconds == other.mtimeNanoseconds;
}

static FileStamp stampOf(const struct stat& info) {
    FileStamp stamp;
    stamp.exists = true;
    stamp.regular = S_ISREG(info.st_mode);
    stamp.size = info.st_size;
    stamp.mtimeSeconds = info.st_mtim.tv_sec;
    stamp.mtimeNanoseconds = info.st_mtim.tv_nsec;
    return stamp;
}

FileStamp FL_StampOf(const std::string& path) {
    struct stat info;
    return stat(path.c_str(), &info) == 0 ? stampOf(info) : FileStamp{};
}

int FL_OpenRegularFile(const std::string& path, int flags, mode_t mode) {
    const int fd = open(path.c_str(), flags | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, mode);
    if (fd < 0) return -1;
    struct stat info;
    // The check is made on the open descriptor, not the path, so it holds for the very file that
    // will be read or written.
    if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        close(fd);
        // Set after close, which may change errno itself.
        errno = EINVAL;
        return -1;
    }
    return fd;
}

static bool readWhole(int fd, char* into, std::size_t size) {
    for (std::size_t done = 0; done < size;) {
        const ssize_t got = read(fd, into + done, size - done);
        if (got < 0 && errno == EINTR) continue;
        // A result of 0 means the file ended before size bytes, as when it was shortened after
        // fstat.
        if (got <= 0) return false;
        done += static_cast<std::size_t>(got);
    }
    return true;
}

// Reads the whole of an open file of the given status; bytes is left alone unless it was read.
static FileRead readOpenFile(int fd, const struct stat& info, std::string& bytes, std::size_t maxBytes) {
    const long long size = info.st_size;
    if (static_cast<unsigned long long>(size) > maxBytes) return {FileRead::TooLarge, size};
    std::string read(static_cast<std::size_t>(size), '\0');
    if (!readWhole(fd, read.data(), read.size())) return {FileRead::ReadFailed, size};
    bytes.swap(read);
    return {FileRead::Read, size};
}

static bool loadRawImage(int fd, const struct stat& info, ImageSize rule) {
    FILE* file = rule == ImageSize::Any || info.st_size == kImageSize ? fdopen(fd, "rb") : nullptr;
    if (!file) {
        close(fd);
        return false;
    }
    uint8_t before[kImageSize];
    std::memcpy(before, FileBuffer, sizeof before);
    const bool loaded = FL_LoadFileData(file);
    std::fclose(file);
    if (!loaded) std::memcpy(FileBuffer, before, sizeof before);
    return loaded;
}

// A HEX or S-record file holds the whole image, its holes erased, so the size rule has no part.
static bool loadImageText(int fd, const struct stat& info, const std::string& path, std::string& problem) {
    std::string text;
    const FileRead read = readOpenFile(fd, info, text, kMaxImageTextBytes);
    close(fd);
    if (read.status == FileRead::TooLarge) problem = DT_ImageTextTooLong(path, read.size);
    if (read.status != FileRead::Read) return false;
    problem = DT_ReadImageFile(DT_ImageFormatOfName(path), text, path, FileBuffer);
    return problem.empty();
}

bool FL_LoadImageFile(const std::string& path, FileStamp* stamp, ImageSize rule, std::string* problem) {
    if (problem) problem->clear();
    const int fd = FL_OpenRegularFile(path, O_RDONLY);
    if (fd < 0) return false;
    struct stat info;
    if (fstat(fd, &info) != 0) {
        close(fd);
        return false;
    }
    std::string textProblem;
    const bool loaded = DT_ImageFormatOfName(path) == ImageFormat::Raw
                            ? loadRawImage(fd, info, rule)
                            : loadImageText(fd, info, path, textProblem);
    if (problem) problem->swap(textProblem);
    if (loaded && stamp) *stamp = stampOf(info);
    return loaded;
}

namespace {

constexpr int kMaxLinkHops = 40;
constexpr int kMaxNameTries = 100;

// The file a chain of links finally names, relative links taken from their own folder, so
// that a save replaces that file and keeps the links.
std::string followLinks(const std::string& path) {
    std::string target = path;
    // A loop of links ends here with a link still as target; stat in saveBytes then fails and the
    // save is refused.
    for (int hop = 0; hop < kMaxLinkHops; ++hop) {
        char named[PATH_MAX];
        const ssize_t length = readlink(target.c_str(), named, sizeof named);
        // readlink fails on a name that is no link or does not exist, which ends the chain; a link
        // to a missing file thus yields the name to create.
        if (length <= 0) break;
        const std::string next(named, static_cast<size_t>(length));
        target = next[0] == '/' ? next : FL_FolderOf(target) + "/" + next;
    }
    return target;
}

// The replacement keeps the permissions of the file it replaces, or gets those "wb" would give.
mode_t modeFor(const struct stat* existing) {
    if (existing) return existing->st_mode & 07777;
    // umask returns the mask only while setting another, so the old one is put back at once. With
    // 022, 0666 becomes 0644.
    const mode_t mask = umask(0);
    umask(mask);
    return 0666 & ~mask;
}

bool writeWhole(int fd, const uint8_t* data, size_t size) {
    while (size > 0) {
        const ssize_t written = write(fd, data, size);
        if (written < 0 && errno == EINTR) continue;
        // write may take fewer bytes than asked, and the loop goes on with the rest; a result of 0
        // counts as failure, so it cannot spin.
        if (written <= 0) return false;
        data += written;
        size -= static_cast<size_t>(written);
    }
    return fsync(fd) == 0;
}

// close stands first so that the descriptor is closed even when succeeded is false.
bool closeAfter(int fd, bool succeeded) { return close(fd) == 0 && succeeded; }

// The user asked for this very file: where its folder takes no new file, it is rewritten in
// place, the new bytes first so that a failure never leaves it empty.
SaveResult writeInPlace(const std::string& target, const uint8_t* data, size_t size) {
    const int fd = FL_OpenRegularFile(target, O_WRONLY);
    if (fd < 0) return SaveResult::OpenFailed;
    // The cut comes after the new bytes: 2048 over an old 3000 drops the last 952. writeWhole
    // synced before the cut, hence the second fsync.
    const bool written =
        writeWhole(fd, data, size) && ftruncate(fd, static_cast<off_t>(size)) == 0 && fsync(fd) == 0;
    return closeAfter(fd, written) ? SaveResult::Saved : SaveResult::WriteFailed;
}

// The name a save of process pid gives the finished file, for the moment between linking and
// renaming.
std::string spareFileName(long pid, long attempt) {
    return ".tarvo-save-" + std::to_string(pid) + "-" + std::to_string(attempt);
}

// A name in folder that nothing holds yet.
std::string spareName(const std::string& folder, int attempt) {
    return folder + "/" + spareFileName(getpid(), attempt);
}

// The process whose save left a spare name; 0 for any other name.
pid_t spareOwner(const std::string& name) {
    const std::size_t digits = name.find_first_of("0123456789");
    const std::size_t dash = name.find('-', digits);
    if (digits == std::string::npos || dash == std::string::npos) return 0;
    const long pid = std::strtol(name.c_str() + digits, nullptr, 10);
    const long attempt = std::strtol(name.c_str() + dash + 1, nullptr, 10);
    // Only the exact form a save writes: no signs, blanks, leading zeros or overflow.
    if (pid <= 0 || pid > INT_MAX || attempt < 0 || name != spareFileName(pid, attempt)) return 0;
    return static_cast<pid_t>(pid);
}

bool processIsGone(pid_t pid) { return kill(pid, 0) == -1 && errno == ESRCH; }

bool isRegularEntry(int folder, const char* name) {
    struct stat info;
    return fstatat(folder, name, &info, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(info.st_mode);
}

bool linkUnnamed(int fd, const std::string& name) {
    // Linking by descriptor alone can need a privilege on Linux; the /proc path below does the
    // same without it.
    if (linkat(fd, "", AT_FDCWD, name.c_str(), AT_EMPTY_PATH) == 0) return true;
    // The name is taken, which the second way would not change; errno stays EEXIST for
    // linkIntoPlace to test.
    if (errno == EEXIST) return false;
    const std::string self = "/proc/self/fd/" + std::to_string(fd);
    return linkat(AT_FDCWD, self.c_str(), AT_FDCWD, name.c_str(), AT_SYMLINK_FOLLOW) == 0;
}

// Gives the unnamed file the target's name. A new target is linked straight in; an existing
// one is replaced by a rename, which link cannot do. No catchable signal comes between the
// two steps, so a signal never leaves the spare name behind.
bool linkIntoPlace(int fd, const std::string& target, bool targetExists) {
    // Linking never overwrites, so a target that appeared since saveBytes looked makes this fail,
    // and the rename below replaces it.
    if (!targetExists && linkUnnamed(fd, target)) return true;
    sigset_t all, previous;
    sigfillset(&all);
    sigprocmask(SIG_BLOCK, &all, &previous);
    bool placed = false;
    for (int attempt = 0; attempt < kMaxNameTries && !placed; ++attempt) {
        const std::string spare = spareName(FL_FolderOf(target), attempt);
        if (!linkUnnamed(fd, spare)) {
            if (errno == EEXIST) continue;
            break;
        }
        placed = std::rename(spare.c_str(), target.c_str()) == 0;
        if (!placed) unlink(spare.c_str());
        break;
    }
    sigprocmask(SIG_SETMASK, &previous, nullptr);
    return placed;
}

// Only where the file system has no unnamed files: a named one, removed on every failure.
SaveResult saveThroughNamedFile(const std::string& target, const uint8_t* data, size_t size, mode_t mode) {
    std::string temporary = FL_FolderOf(target) + "/.tarvo-save-XXXXXX";
    // mkostemp puts the real name into temporary and creates the file for its owner only, so
    // fchmod has to set the wanted mode.
    const int fd = mkostemp(temporary.data(), O_CLOEXEC);
    if (fd < 0) return SaveResult::OpenFailed;
    const bool written = fchmod(fd, mode) == 0 && writeWhole(fd, data, size);
    if (!closeAfter(fd, written) || std::rename(temporary.c_str(), target.c_str()) != 0) {
        unlink(temporary.c_str());
        return SaveResult::WriteFailed;
    }
    return SaveResult::Saved;
}

// EOPNOTSUPP comes from a file system without O_TMPFILE, EISDIR from a kernel that does not know
// the flag.
bool lacksUnnamedFiles(int error) { return error == EOPNOTSUPP || error == EISDIR; }
bool folderRefusesNewFiles(int error) { return error == EACCES || error == EPERM; }

// A rename is on disk only once its folder is; a folder that cannot be synced changes nothing.
void syncFolder(const std::string& folder) {
    const int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    fsync(fd);
    close(fd);
}

enum class SaveTarget { New, Existing, Refused };

// What a save finds at target (links already followed): nothing yet, in a folder that takes
// new files, a regular file it may write, or something it must not replace; existing gets the
// file's status.
SaveTarget saveTargetOf(const std::string& target, struct stat& existing) {
    if (stat(target.c_str(), &existing) == 0)
        return S_ISREG(existing.st_mode) && access(target.c_str(), W_OK) == 0 ? SaveTarget::Existing
                                                                              : SaveTarget::Refused;
    const std::string folder = FL_FolderOf(target);
    struct stat info;
    const bool inFolder = errno == ENOENT && stat(folder.c_str(), &info) == 0 && S_ISDIR(info.st_mode) &&
                          access(folder.c_str(), W_OK | X_OK) == 0;
    return inFolder ? SaveTarget::New : SaveTarget::Refused;
}

SaveResult saveBytes(const std::string& path, const uint8_t* data, size_t size) {
    const std::string target = followLinks(path);
    FL_RemoveDeadSpares(FL_FolderOf(target));
    struct stat existing;
    const SaveTarget found = saveTargetOf(target, existing);
    if (found == SaveTarget::Refused) return SaveResult::OpenFailed;
    const bool exists = found == SaveTarget::Existing;
    const mode_t mode = modeFor(exists ? &existing : nullptr);
    const std::string folder = FL_FolderOf(target);
    const int fd = open(folder.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, mode);
    if (fd < 0 && lacksUnnamedFiles(errno)) return saveThroughNamedFile(target, data, size, mode);
    if (fd < 0 && exists && folderRefusesNewFiles(errno)) return writeInPlace(target, data, size);
    if (fd < 0) return SaveResult::OpenFailed;
    const bool written =
        fchmod(fd, mode) == 0 && writeWhole(fd, data, size) && linkIntoPlace(fd, target, exists);
    if (!closeAfter(fd, written)) return SaveResult::WriteFailed;
    syncFolder(folder);
    return SaveResult::Saved;
}

}  // namespace

bool FL_MaySaveTo(const std::string& path) {
    struct stat existing;
    return saveTargetOf(followLinks(path), existing) != SaveTarget::Refused;
}

void FL_RemoveDeadSpares(const std::string& folder) {
    DIR* listing = opendir(folder.c_str());
    if (!listing) return;
    const int fd = dirfd(listing);
    while (const dirent* entry = readdir(listing)) {
        const pid_t owner = spareOwner(entry->d_name);
        if (owner > 0 && processIsGone(owner) && isRegularEntry(fd, entry->d_name))
            unlinkat(fd, entry->d_name, 0);
    }
    closedir(listing);
}

SaveResult FL_SaveImageFile(const std::string& path, const uint8_t* image) {
    return FL_SaveImageFile(path, image, DT_ImageFormatOfName(path));
}

SaveResult FL_SaveImageFile(const std::string& path, const uint8_t* image, ImageFormat format) {
    const std::string file = DT_WriteImageFile(format, image);
    return FL_SaveFile(path, file.data(), file.size());
}

SaveResult FL_SaveFile(const std::string& path, const void* data, std::size_t size) {
    return saveBytes(path, static_cast<const uint8_t*>(data), size);
}

SaveResult FL_SaveModelFile(const std::string& path) {
    uint8_t image[kImageSize];
    if (!DT_EncodeImage(image)) return SaveResult::EncodeFailed;
    const SaveResult result = FL_SaveImageFile(path, image);
    if (result == SaveResult::Saved) std::memcpy(FileBuffer, image, sizeof image);
    return result;
}

FileRead FL_ReadWholeFile(const std::string& path, std::string& bytes, std::size_t maxBytes) {
    const int fd = FL_OpenRegularFile(path, O_RDONLY);
    if (fd < 0) return {FileRead::OpenFailed, 0};
    struct stat info;
    const FileRead read =
        fstat(fd, &info) == 0 ? readOpenFile(fd, info, bytes, maxBytes) : FileRead{FileRead::ReadFailed, 0};
    close(fd);
    return read;
}

void FL_ReadConfigFile(const char* path) {
    currentPort = 1;
    const int fd = FL_OpenRegularFile(path, O_RDONLY);
    if (fd < 0) return;
    FILE* file = fdopen(fd, "rb");
    if (!file) {
        close(fd);
        return;
    }
    unsigned char port = 0;
    FL_ReadByte(&port, file);
    std::fclose(file);
    // Anything else would be a port that never opens, and every operation would fail.
    if (port == 1 || port == 2) currentPort = port;
}

bool FL_WriteConfigFile(const char* path) { return saveBytes(path, &currentPort, 1) == SaveResult::Saved; }
