// Image files and the configuration file.
#include "shell/fileops.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "data/data.h"

uint8_t currentPort;

void FL_WriteByte(unsigned char value, FILE* file) { std::fputc(value, file); }

void FL_ReadByte(unsigned char* destination, FILE* file) {
    // fgetc returns an int so that a 0xFF byte, 255, stays distinct from EOF.
    const int byte = std::fgetc(file);
    if (byte != EOF) *destination = static_cast<unsigned char>(byte);
}

bool FL_LoadFileData(FILE* file) {
    for (unsigned char& byte : FileBuffer) FL_ReadByte(&byte, file);
    // Reaching the end of the file sets no error flag, so a 100-byte file gives true with just the
    // first 100 bytes replaced.
    return !std::ferror(file);
}

static bool writeImage(const uint8_t* image, FILE* file) {
    for (int i = 0; i < IMAGE_SIZE; ++i) FL_WriteByte(image[i], file);
    // Bytes may sit in the stream's buffer until the flush, so a full disk can show up only there;
    // ferror catches a byte refused earlier.
    return std::fflush(file) == 0 && !std::ferror(file);
}

bool FL_SaveData(FILE* file) { return writeImage(FileBuffer, file); }

bool FL_saveFileData(FILE* file) { return DT_ConvertFile() && FL_SaveData(file); }

bool FL_LoadImageFile(const std::string& path) {
    FILE* file = std::fopen(path.c_str(), "rb");
    if (!file) return false;
    const bool loaded = FL_LoadFileData(file);
    std::fclose(file);
    return loaded;
}

namespace {

std::string directoryOf(const std::string& path) {
    const size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    // "/a.dat" needs its own case, since cutting at 0 would leave an empty name; "img/a.dat" gives
    // "img".
    return slash == 0 ? "/" : path.substr(0, slash);
}

// The replacement keeps the permissions of the file it replaces, or gets those "wb" would give.
mode_t modeFor(const std::string& path) {
    struct stat existing;
    // The mask drops the file type from st_mode and keeps the permission and special bits.
    if (stat(path.c_str(), &existing) == 0) return existing.st_mode & 07777;
    // The mask can be read only by setting it, so it is put back at once. With 022 a new file gets
    // 0666 & ~022 = 0644.
    const mode_t mask = umask(0);
    umask(mask);
    return 0666 & ~mask;
}

bool writeAndClose(FILE* file, const uint8_t* image) {
    // fsync comes before the close, and so before the rename, so that the new name never stands
    // for data still on its way to disk.
    const bool written = writeImage(image, file) && fsync(fileno(file)) == 0;
    // fclose stands first so that the stream is closed even when writing failed.
    return std::fclose(file) == 0 && written;
}

// A link is saved through to the file it names, as writing it in place would, and a file the
// user may not write is refused rather than replaced.
bool resolveTarget(const std::string& path, std::string& target) {
    target = path;
    struct stat link;
    if (lstat(path.c_str(), &link) != 0) return true;
    if (S_ISLNK(link.st_mode)) {
        char* resolved = realpath(path.c_str(), nullptr);
        if (resolved) {
            target = resolved;
            std::free(resolved);
        }
    }
    // A rename asks for write permission on the directory, not on the file, so a read-only target
    // has to be caught here. ENOENT passes: a new file is fine.
    return access(target.c_str(), W_OK) == 0 || errno == ENOENT;
}

}  // namespace

SaveResult FL_SaveImageFile(const std::string& path, const uint8_t* image) {
    std::string target;
    if (!resolveTarget(path, target)) return SaveResult::OpenFailed;
    std::string temporary = directoryOf(target) + "/.tarvo-save-XXXXXX";
    // mkstemp puts the real name into the string, which the later rename and unlink rely on.
    const int fd = mkstemp(temporary.data());
    if (fd < 0) return SaveResult::OpenFailed;
    FILE* file = fchmod(fd, modeFor(target)) == 0 ? fdopen(fd, "wb") : nullptr;
    if (!file) {
        // Without a stream the descriptor still belongs to this function; once fdopen succeeds,
        // fclose closes it.
        close(fd);
        unlink(temporary.c_str());
        return SaveResult::OpenFailed;
    }
    if (!writeAndClose(file, image) || std::rename(temporary.c_str(), target.c_str()) != 0) {
        unlink(temporary.c_str());
        return SaveResult::WriteFailed;
    }
    return SaveResult::Saved;
}

SaveResult FL_SaveModelFile(const std::string& path) {
    uint8_t image[IMAGE_SIZE];
    if (!DT_EncodeImage(image)) return SaveResult::EncodeFailed;
    const SaveResult result = FL_SaveImageFile(path, image);
    // FileBuffer follows only after the save, so it keeps the old image when writing fails.
    if (result == SaveResult::Saved) std::memcpy(FileBuffer, image, sizeof image);
    return result;
}

void FL_ReadConfigFile(const char* path) {
    FILE* file = std::fopen(path, "rb");
    if (!file) {
        currentPort = 1;
        return;
    }
    FL_ReadByte(&currentPort, file);
    std::fclose(file);
}

void FL_WriteConfigFile(const char* path) {
    FILE* file = std::fopen(path, "wb");
    if (!file) return;
    FL_WriteByte(currentPort, file);
    std::fclose(file);
}
