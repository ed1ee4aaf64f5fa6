// A JSON document for scripts, written in one pass: values go out in order, objects and arrays
// nest, and the commas come by themselves.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

class JsonWriter {
public:
    JsonWriter& beginObject();
    JsonWriter& endObject();
    JsonWriter& beginArray();
    JsonWriter& endArray();
    // The name of the next member of the open object.
    JsonWriter& key(const std::string& name);
    JsonWriter& string(const std::string& text);
    JsonWriter& number(long long value);
    JsonWriter& boolean(bool value);
    JsonWriter& null();
    // The document so far; whole once every object and array is ended.
    const std::string& text() const { return out; }

private:
    void beforeValue();
    void open(char bracket);
    void close(char bracket);

    std::string out;
    std::vector<bool> hasMembers;  // per open object or array: a comma goes before the next value
    bool afterKey = false;
};

// The text as a JSON string: quotes, backslashes and control characters escaped; a byte that
// is no part of valid UTF-8 becomes U+FFFD, so the document stays valid whatever a file holds.
std::string jsonQuoted(const std::string& text);
