// What every tarvo-cli command writes: its messages on standard error, its data on standard
// output, and the JSON document for scripts.
#pragma once

#include <string>

#include "cli/json.h"

// "tarvo-cli: TEXT" on standard error.
void message(const std::string& text);

// The exit code once standard output is flushed: a full disk or a closed pipe is an error.
int finishOutput(int code);

// The version of the JSON documents' layout; it changes when a field changes its meaning.
constexpr int kJsonSchema = 1;

// An object opened with its schema field, for the command's own fields.
JsonWriter jsonDocument();
// The document, ended, as one line of standard output.
void printJson(JsonWriter& json);
