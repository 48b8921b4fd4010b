/*
 * Checks the conversion between standard UTF-8 and the VM's modified UTF-8 against tables of byte
 * strings. Well-formed pairs run through both directions from one table. Ill-formed input has a
 * table for each direction, where the expected text carries U+FFFD and the valid flag must come
 * back false.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/host/ModifiedUtf8.h"

namespace engine {
namespace {

using namespace std::string_literals;

// In the ill-formed tables just one string is the input, utf8 for fromUtf8 and modified for
// toUtf8; the other is the expected result.
struct Case {
    const char* what;
    // A std::string keeps the bytes after a NUL, which a C string would lose.
    std::string utf8;
    std::string modified;
};

// Well-formed text and its modified form; both directions must agree.
const Case kRoundTrips[] = {
    {"ASCII", "playVideo", "playVideo"},
    {"empty", "", ""},
    {"NUL inside", "a\0b"s,
     "a\xC0\x80"
     "b"},
    {"NUL alone", "\0"s, "\xC0\x80"},
    {"two-byte", "\xC3\xA9", "\xC3\xA9"},
    {"CJK (three bytes)", "jni:\xE6\xAD\xA4\xE5\x87\xBD\xE6\x95\xB0",
     "jni:\xE6\xAD\xA4\xE5\x87\xBD\xE6\x95\xB0"},
    {"U+1F600 as a surrogate pair", "\xF0\x9F\x98\x80", "\xED\xA0\xBD\xED\xB8\x80"},
    {"U+10000", "\xF0\x90\x80\x80", "\xED\xA0\x80\xED\xB0\x80"},
    {"U+10FFFF", "\xF4\x8F\xBF\xBF", "\xED\xAF\xBF\xED\xBF\xBF"},
    {"U+FFFF stays three bytes", "\xEF\xBF\xBF", "\xEF\xBF\xBF"},
    {"mixed", "x\0\xF0\x9F\x9A\x8C y"s, "x\xC0\x80\xED\xA0\xBD\xED\xBA\x8C y"},
};

TEST(ModifiedUtf8Test, ConvertsBothWays) {
    for (const Case& c : kRoundTrips) {
        bool valid = false;
        EXPECT_EQ(ModifiedUtf8::fromUtf8(c.utf8, &valid), c.modified) << c.what;
        EXPECT_TRUE(valid) << c.what;
        EXPECT_EQ(ModifiedUtf8::toUtf8(c.modified, &valid), c.utf8) << c.what;
        EXPECT_TRUE(valid) << c.what;
    }
}

// A cut-off but so far valid sequence such as E6 AD becomes a single U+FFFD. Bytes that cannot
// belong together are replaced one by one: E0 80 AF gives three, because 80 may not follow E0.
TEST(ModifiedUtf8Test, ReplacesEachIllFormedPartOfUtf8Once) {
    const std::string r = "\xEF\xBF\xBD";  // U+FFFD
    const Case cases[] = {
        {"stray continuation",
         "a\x80"
         "b",
         "a" + r + "b"},
        {"truncated three-byte at the end", "a\xE6\xAD", "a" + r},
        {"truncated three-byte before ASCII",
         "\xE6\xAD"
         "z",
         r + "z"},
        {"overlong NUL", "\xC0\x80", r + r},
        {"overlong three-byte", "\xE0\x80\xAF", r + r + r},
        {"encoded surrogate", "\xED\xA0\x80", r + r + r},
        {"beyond U+10FFFF", "\xF4\x90\x80\x80", r + r + r + r},
        {"invalid lead", "\xFF", r},
    };
    for (const Case& c : cases) {
        // Starts at the opposite of the expected value, so the call has to write it.
        bool valid = true;
        EXPECT_EQ(ModifiedUtf8::fromUtf8(c.utf8, &valid), c.modified) << c.what;
        EXPECT_FALSE(valid) << c.what;
    }
}

// An unpaired surrogate counts as one unit here, so its three bytes give one U+FFFD. With two
// highs, the first is replaced and the second still pairs with the low one into U+1F600.
TEST(ModifiedUtf8Test, ReplacesUnpairedSurrogatesFromTheVm) {
    const std::string r = "\xEF\xBF\xBD";
    const Case cases[] = {
        {"lone high at the end", "a" + r, "a\xED\xA0\xBD"},
        {"lone high before ASCII", r + "b",
         "\xED\xA0\xBD"
         "b"},
        {"lone low", r, "\xED\xB8\x80"},
        {"two highs", r + "\xF0\x9F\x98\x80", "\xED\xA0\xBD\xED\xA0\xBD\xED\xB8\x80"},
        {"stray byte", "a" + r, "a\x80"},
    };
    for (const Case& c : cases) {
        bool valid = true;
        EXPECT_EQ(ModifiedUtf8::toUtf8(c.modified, &valid), c.utf8) << c.what;
        EXPECT_FALSE(valid) << c.what;
    }
    // A standard four-byte form is not what the VM writes, but it is read as it is.
    bool valid = false;
    EXPECT_EQ(ModifiedUtf8::toUtf8("\xF0\x9F\x98\x80", &valid), "\xF0\x9F\x98\x80");
    EXPECT_TRUE(valid);
}

}  // namespace
}  // namespace engine
