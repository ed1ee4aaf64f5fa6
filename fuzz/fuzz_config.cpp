// Any configuration file, a folder or no file in its place: reading it never fails, only the
// first byte counts, a port byte is taken as it is, and anything else ends on COM1 or the
// port number that was there before.
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/fileops.h"

namespace {

void require(bool condition) {
    if (!condition) std::abort();
}

const std::string& scratchPath() {
    static const std::string path = "/tmp/tarvo-fuzz-config-" + std::to_string(getpid()) + ".opt";
    return path;
}

void writeFile(const uint8_t* data, size_t size) {
    FILE* file = std::fopen(scratchPath().c_str(), "wb");
    require(file && std::fwrite(data, 1, size, file) == size && std::fclose(file) == 0);
}

// The port after reading the configuration file from the start-up value 0.
uint8_t portRead() {
    currentPort = 0;
    FL_ReadConfigFile(scratchPath().c_str());
    return currentPort;
}

void removeScratch() {
    std::remove(scratchPath().c_str());
    rmdir(scratchPath().c_str());
}

enum class Kind { file, folder, missing };

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    const Kind kind = data[0] % 8 == 0 ? Kind::folder : data[0] % 8 == 1 ? Kind::missing : Kind::file;
    const uint8_t* contents = data + 1;
    const size_t length = size - 1;
    removeScratch();
    if (kind == Kind::folder) require(mkdir(scratchPath().c_str(), 0700) == 0);
    if (kind == Kind::file) writeFile(contents, length);

    const uint8_t port = portRead();
    const bool hasByte = kind == Kind::file && length > 0;
    if (hasByte && (contents[0] == 1 || contents[0] == 2))
        require(port == contents[0]);
    else if (hasByte)
        require(port == contents[0] || port == 1);
    else if (kind == Kind::missing)
        require(port == 1);
    else
        require(port == 0 || port == 1);

    if (hasByte && length > 1) {
        writeFile(contents, 1);
        require(portRead() == port);
    }
    removeScratch();
    return 0;
}
