/*
 * Sends messages to standard error and keeps standard output for data, so scripts can parse it.
 */
#include "cli/output.h"

#include <cstdio>

#include "cli/commands.h"

void message(const std::string& text) { std::fprintf(stderr, "tarvo-cli: %s\n", text.c_str()); }

int finishOutput(int code) {
    // Buffered text may fail only at the flush; ferror catches earlier failures.
    if (std::fflush(stdout) != 0 || std::ferror(stdout)) {
        message("cannot write standard output");
        return exitcode::kTrouble;
    }
    return code;
}

JsonWriter jsonDocument() {
    JsonWriter json;
    json.beginObject().key("schema").number(kJsonSchema);
    return json;
}

void printJson(JsonWriter& json) {
    json.endObject();
    std::printf("%s\n", json.text().c_str());
}
