// Writes what the program prints for an image file: the report or the hex dump, to stdout.
// Usage: print-ref report|hex IMAGE-FILE
// The image is decoded as the print commands load it, and its path is the current file name.
#include <cstdio>
#include <cstring>
#include <string>

#include "data/data.h"

namespace {

bool loadImage(const char* path) {
    FILE* file = std::fopen(path, "rb");
    if (file == nullptr) return false;
    const size_t got = std::fread(FileBuffer, 1, sizeof FileBuffer, file);
    std::fclose(file);
    return got == sizeof FileBuffer;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3 || (std::strcmp(argv[1], "report") != 0 && std::strcmp(argv[1], "hex") != 0)) {
        std::fprintf(stderr, "usage: print-ref report|hex IMAGE-FILE\n");
        return 2;
    }
    DT_InitAllData();
    if (!loadImage(argv[2]) || DT_ReadFile() != 1) {
        std::fprintf(stderr, "print-ref: %s is not a decodable 2048-byte image\n", argv[2]);
        return 1;
    }
    currentFileName = argv[2];
    if (std::strcmp(argv[1], "report") == 0) {
        DT_PrintData(stdout);
    } else {
        DT_PrintHexData(stdout);
    }
    return std::fflush(stdout) == 0 ? 0 : 1;
}
