/*
 * Builds JSON text by appending to one string, so nothing written can be taken back. Each value
 * and each key first passes beforeValue, which places the commas from two pieces of state: a stack
 * with one flag per open object or array, and a mark that a key awaits its value. Text goes
 * through jsonQuoted, which walks it sequence by sequence and escapes or replaces what JSON cannot
 * hold.
 */
#include "cli/json.h"

#include <cstdio>

#include "data/data.h"

namespace {

const char* const kReplacement = "\xEF\xBF\xBD";

// The length of the valid UTF-8 sequence at text[i], 0 when the byte there starts none: no
// overlong forms, no surrogates, nothing above U+10FFFF.
std::size_t utf8Length(const std::string& text, std::size_t i) {
    const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
    const unsigned char lead = byte(i);
    std::size_t length;
    // E0 followed by 80 to 9F would be overlong and ED followed by A0 to BF a surrogate, so some
    // leads narrow this range; later bytes take 80 to BF.
    unsigned char low = 0x80, high = 0xBF;  // the range of the second byte
    if (lead < 0x80) return 1;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        if (lead == 0xE0) low = 0xA0;
        if (lead == 0xED) high = 0x9F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        if (lead == 0xF0) low = 0x90;
        if (lead == 0xF4) high = 0x8F;
    } else {
        return 0;
    }
    // The size test comes first, so a sequence cut off by the end of the text is refused before
    // its missing bytes are read.
    if (i + length > text.size() || byte(i + 1) < low || byte(i + 1) > high) return 0;
    for (std::size_t k = 2; k < length; ++k)
        if (byte(i + k) < 0x80 || byte(i + k) > 0xBF) return 0;
    return length;
}

void appendEscaped(std::string& out, char c) {
    switch (c) {
    case '"': out += "\\\""; return;
    case '\\': out += "\\\\"; return;
    case '\b': out += "\\b"; return;
    case '\f': out += "\\f"; return;
    case '\n': out += "\\n"; return;
    case '\r': out += "\\r"; return;
    case '\t': out += "\\t"; return;
    }
    if (static_cast<unsigned char>(c) < 0x20) {
        out += "\\u" + hexText(static_cast<unsigned char>(c), 4);
    } else {
        out += c;
    }
}

}  // namespace

std::string jsonQuoted(const std::string& text) {
    std::string out = "\"";
    for (std::size_t i = 0; i < text.size();) {
        const std::size_t length = utf8Length(text, i);
        if (length == 0) {
            out += kReplacement;
            // Only one byte is skipped, so the next is judged afresh: ED A0 80 gives three
            // replacement characters.
            ++i;
        } else if (length == 1) {
            appendEscaped(out, text[i++]);
        } else {
            out.append(text, i, length);
            i += length;
        }
    }
    return out + '"';
}

// After a key the value follows its colon with no comma; the key itself came through here, so the
// comma stands before the name. At the top level the stack is empty and nothing is added.
void JsonWriter::beforeValue() {
    if (afterKey) {
        afterKey = false;
        return;
    }
    if (!hasMembers.empty()) {
        if (hasMembers.back()) out += ',';
        hasMembers.back() = true;
    }
}

void JsonWriter::open(char bracket) {
    beforeValue();
    out += bracket;
    hasMembers.push_back(false);
}

void JsonWriter::close(char bracket) {
    out += bracket;
    if (!hasMembers.empty()) hasMembers.pop_back();
}

JsonWriter& JsonWriter::beginObject() { return open('{'), *this; }
JsonWriter& JsonWriter::endObject() { return close('}'), *this; }
JsonWriter& JsonWriter::beginArray() { return open('['), *this; }
JsonWriter& JsonWriter::endArray() { return close(']'), *this; }

JsonWriter& JsonWriter::key(const std::string& name) {
    beforeValue();
    out += jsonQuoted(name);
    out += ':';
    afterKey = true;
    return *this;
}

JsonWriter& JsonWriter::string(const std::string& text) {
    beforeValue();
    out += jsonQuoted(text);
    return *this;
}

// Integers print the same in every locale: no grouping, no other digits.
JsonWriter& JsonWriter::number(long long value) {
    beforeValue();
    out += std::to_string(value);
    return *this;
}

JsonWriter& JsonWriter::boolean(bool value) {
    beforeValue();
    out += value ? "true" : "false";
    return *this;
}

JsonWriter& JsonWriter::null() {
    beforeValue();
    out += "null";
    return *this;
}
