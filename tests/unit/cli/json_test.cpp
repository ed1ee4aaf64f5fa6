/*
 * Compares the JSON text from jsonQuoted and JsonWriter byte for byte. jsonQuoted takes any bytes
 * and returns a complete literal with its quotes; JsonWriter builds a document from chained calls
 * and places the commas itself.
 */
#include "cli/json.h"

#include <gtest/gtest.h>

#include <clocale>
#include <climits>

namespace {

struct QuoteCase {
    const char* what;
    std::string text;
    std::string quoted;
};

TEST(JsonQuoted, EscapesWhatJsonForbidsAndKeepsValidUtf8) {
    // Each byte that is not part of valid UTF-8 becomes one U+FFFD, the bytes EF BF BD, so the
    // three-byte surrogate gives three of them. A quote after a cut-off sequence is still escaped,
    // not swallowed. Strings with a NUL need their length, or they would end there.
    const QuoteCase cases[] = {
        {"plain", "RT 85", "\"RT 85\""},
        {"empty", "", "\"\""},
        {"quote and backslash", "a\"b\\c", "\"a\\\"b\\\\c\""},
        {"named controls", "\b\f\n\r\t", "\"\\b\\f\\n\\r\\t\""},
        {"other controls", std::string("\x01\x1F", 2), "\"\\u0001\\u001F\""},
        {"NUL inside", std::string("a\0b", 3), "\"a\\u0000b\""},
        {"DEL is allowed", "\x7F", "\"\x7F\""},
        {"slash stays", "/dev/ttyS0", "\"/dev/ttyS0\""},
        {"two-byte", "\xC3\xA9", "\"\xC3\xA9\""},
        {"three-byte", "\xE2\x82\xAC", "\"\xE2\x82\xAC\""},
        {"four-byte", "\xF0\x9F\x93\xBB", "\"\xF0\x9F\x93\xBB\""},
        {"Latin-1 byte", "caf\xE9", "\"caf\xEF\xBF\xBD\""},
        {"lone continuation", "\x80x", "\"\xEF\xBF\xBDx\""},
        {"overlong slash", "\xC0\xAF", "\"\xEF\xBF\xBD\xEF\xBF\xBD\""},
        {"overlong three-byte", "\xE0\x80\xAF", "\"\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\""},
        {"surrogate", "\xED\xA0\x80", "\"\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\""},
        {"above U+10FFFF", "\xF4\x90\x80\x80", "\"\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\""},
        {"cut short at the end", "ok\xE2\x82", "\"ok\xEF\xBF\xBD\xEF\xBF\xBD\""},
        {"cut short by a quote", "\xE2\"", "\"\xEF\xBF\xBD\\\"\""},
    };
    for (const QuoteCase& c : cases) EXPECT_EQ(jsonQuoted(c.text), c.quoted) << c.what;
}

TEST(JsonWriter, NestsObjectsAndArraysWithCommasBetweenMembers) {
    JsonWriter json;
    json.beginObject();
    json.key("schema").number(1);
    json.key("file").string("a\tb.dat");
    json.key("ok").boolean(true);
    json.key("heading").null();
    // Numbers, an object and the array's end follow in one chain, and the empty object must still
    // get a comma before it.
    json.key("channels").beginArray().number(0).number(-7).beginObject().endObject().endArray();
    json.key("empty").beginArray().endArray();
    json.key("inner").beginObject().key("no").boolean(false).endObject();
    json.endObject();
    EXPECT_EQ(json.text(),
              "{\"schema\":1,\"file\":\"a\\tb.dat\",\"ok\":true,\"heading\":null,"
              "\"channels\":[0,-7,{}],\"empty\":[],\"inner\":{\"no\":false}}");
}

TEST(JsonWriter, NumbersIgnoreTheLocale) {
    const char* before = std::setlocale(LC_ALL, nullptr);
    // setlocale may reuse its buffer on the next call, so the name is copied before the locale
    // changes.
    const std::string saved = before ? before : "C";
    std::setlocale(LC_ALL, "de_DE.UTF-8");  // grouping and a decimal comma where installed
    JsonWriter json;
    // LLONG_MIN has no positive counterpart to negate, 4294967295 does not fit a signed 32-bit
    // number, and 1234567 would show grouping.
    json.beginArray().number(LLONG_MIN).number(4294967295LL).number(1234567).endArray();
    // The locale is process-wide, so it is put back before the check.
    std::setlocale(LC_ALL, saved.c_str());
    EXPECT_EQ(json.text(), "[-9223372036854775808,4294967295,1234567]");
}

}  // namespace
