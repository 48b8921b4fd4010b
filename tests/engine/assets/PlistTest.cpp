#include <gtest/gtest.h>
#include <libxml/parser.h>
#include <plist/plist.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/assets/FileUtils.h"
#include "engine/assets/Plist.h"
#include "engine/base/Log.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

const char* kHeader =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
    "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" "
    "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n";

std::string xmlDoc(const std::string& body) {
    return std::string(kHeader) + "<plist version=\"1.0\">\n" + body + "\n</plist>\n";
}

class PlistTest : public ::testing::Test {
  protected:
    void SetUp() override {
        Log::setEcho(false);
        Log::clear();
        // The process id and the test name together keep tests that run at the same time in
        // separate processes out of each other's folders.
        dir_ = fs::temp_directory_path() /
               ("wheelora-plist-" + std::to_string(::getpid()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        FileUtils::shared().reset();
        FileUtils::shared().setAssetRoot(dir_.string());
    }
    void TearDown() override {
        FileUtils::shared().reset();
        fs::remove_all(dir_);
        Log::setEcho(true);
    }
    void writeAsset(const std::string& name, const std::string& bytes) {
        std::ofstream(dir_ / name, std::ios::binary) << bytes;
    }
    fs::path dir_;
};

// Builds one nested value for the round trip, with contents easily damaged on the way: text that
// needs XML escapes, an empty string, both ends of the 64-bit range, and data bytes that are not
// text.
PlistValue everyKind() {
    PlistValue inner = PlistValue::array();
    // The smallest 64-bit integer is written as a subtraction because 9223372036854775808 alone
    // does not fit a long long literal.
    inner.push(PlistValue::integer(-9223372036854775807LL - 1));
    inner.push(PlistValue::integer(9223372036854775807LL));
    // 0.1 has no exact binary form, so it compares equal after the trip only if enough digits are
    // written.
    inner.push(PlistValue::real(0.1));
    inner.push(PlistValue::real(-1e300));
    inner.push(PlistValue::dict());
    inner.push(PlistValue::array());
    PlistValue root = PlistValue::dict();
    root.set("string", PlistValue::string("Loading... & <b> \"q\" 自行车"));
    root.set("empty", PlistValue::string(""));
    root.set("int", PlistValue::integer(-42));
    root.set("real", PlistValue::real(12.5));
    root.set("yes", PlistValue::boolean(true));
    root.set("no", PlistValue::boolean(false));
    root.set("data", PlistValue::data(std::string("\0\x01\xff\x80zz", 6)));
    root.set("date", PlistValue::date(PlistValue::unixToPlistDate(1700000000)));
    root.set("nested", inner);
    return root;
}

TEST_F(PlistTest, EveryKindRoundTripsThroughXmlAndFile) {
    PlistValue root = everyKind();
    std::string xml = Plist::toXml(root);
    EXPECT_EQ(Plist::parse(xml, "mem"), root);
    // Byte-stable: the same value always gives the same text, keys sorted, tab-indented.
    EXPECT_EQ(Plist::toXml(Plist::parse(xml, "mem")), xml);
    EXPECT_LT(xml.find("<key>data</key>"), xml.find("<key>date</key>"));
    EXPECT_NE(xml.find("\n\t<key>"), std::string::npos);

    ASSERT_TRUE(Plist::writeXmlFile(root, (dir_ / "out.plist").string()));
    EXPECT_EQ(Plist::readAsset("out.plist"), root);
    EXPECT_EQ(Plist::readFile((dir_ / "out.plist").string()), root);
    // Only the file itself is left in the folder.
    int files = 0;
    for (const auto& e : fs::directory_iterator(dir_)) files += (void(e), 1);
    EXPECT_EQ(files, 1);
    EXPECT_TRUE(Log::lines().empty());
}

TEST_F(PlistTest, ReadsBothDoctypesAndBinary) {
    std::string body = "<dict><key>tag</key><integer>101</integer></dict>";
    std::string older =
        "<?xml version=\"1.0\"?>\n<!DOCTYPE plist PUBLIC "
        "\"-//Apple Computer//DTD PLIST 1.0//EN\" "
        "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
        "<plist version=\"1.0\">" +
        body + "</plist>";
    EXPECT_EQ(Plist::parse(xmlDoc(body), "new")["tag"].asInt(), 101);
    EXPECT_EQ(Plist::parse(older, "old")["tag"].asInt(), 101);

    // A binary list with a dict {"a": [1, "x"]}.
    const unsigned char bin[] = {'b',  'p',  'l',  'i', 's', 't', '0', '0',
                                 0xD1, 0x01, 0x02,           // 8: dict, key obj 1, value obj 2
                                 0x51, 'a',                  // 11: "a"
                                 0xA2, 0x03, 0x04,           // 13: array [3, 4]
                                 0x10, 0x01,                 // 16: int 1
                                 0x51, 'x',                  // 18: "x"
                                 8,    11,   13,   16,  18,  // 20: offset table
                                 0,    0,    0,    0,   0,   0,   1,   1,    // trailer: sizes
                                 0,    0,    0,    0,   0,   0,   0,   5,    // objects
                                 0,    0,    0,    0,   0,   0,   0,   0,    // top
                                 0,    0,    0,    0,   0,   0,   0,   20};  // table offset
    // The explicit size is needed because the array contains zero bytes. The trailer names object
    // 0 as top and the table puts it at 8. Its value reference 2 leads to offset 13, an array
    // whose references 3 and 4 lead to the integer at 16 and the string at 18.
    PlistValue v = Plist::parse(std::string(reinterpret_cast<const char*>(bin), sizeof bin), "b");
    ASSERT_TRUE(v.isDict());
    EXPECT_EQ(v["a"][0].asInt(), 1);
    EXPECT_EQ(v["a"][1].asString(), "x");
}

TEST_F(PlistTest, RefusesBadInputWithOneLineNamingIt) {
    // 100000 levels could exhaust the stack of a reader that recursed without a limit, so the
    // depth has to be bounded.
    std::string deep;
    for (int i = 0; i < 100000; ++i) deep += "<array>";
    for (int i = 0; i < 100000; ++i) deep += "</array>";
    // The array at offset 8 has one element, reference 0, which is the array itself. Following it
    // would never end.
    std::string selfRef = std::string("bplist00") + std::string("\xA1\x00\x08", 3) +
                          std::string("\0\0\0\0\0\0\x01\x01", 8) +
                          std::string("\0\0\0\0\0\0\0\x01", 8) + std::string(8, '\0') +
                          std::string("\0\0\0\0\0\0\0\x0A", 8);
    // Each array holds the next one twice: 40 levels describe 2^40 values.
    std::string fanOut = "bplist00";
    std::string table;
    // Object k starts at 8 + 3k and refers twice to object k + 1. Its offset is noted before its
    // bytes are appended, while the size of fanOut is still its start.
    for (int k = 0; k < 40; ++k) {
        table += static_cast<char>(fanOut.size());
        fanOut += "\xA2";
        fanOut += static_cast<char>(k + 1);
        fanOut += static_cast<char>(k + 1);
    }
    table += static_cast<char>(fanOut.size());
    fanOut += "\x08";  // false
    // The magic and objects take 8 + 40 * 3 + 1 = 129 bytes, so each offset still fits the
    // one-byte entries declared in the trailer. The count 0x29 is 41: 40 arrays and the false.
    std::size_t tableAt = fanOut.size();
    fanOut += table + std::string("\0\0\0\0\0\0\x01\x01", 8) +
              std::string("\0\0\0\0\0\0\0\x29", 8) + std::string(8, '\0') + std::string(7, '\0') +
              static_cast<char>(tableAt);

    // A dict whose UTF-16 key holds a NUL character (libplist asserts on such keys).
    std::string nulKey =
        std::string("bplist00\xD1\x01\x02\x62\x00\x61\x00\x00\x10\x01\x08\x0B\x10", 21) +
        std::string("\0\0\0\0\0\0\x01\x01", 8) + std::string("\0\0\0\0\0\0\0\x03", 8) +
        std::string(8, '\0') + std::string("\0\0\0\0\0\0\0\x12", 8);

    // The name is passed to the parser as the source and must appear in the log line, along with
    // the fragment in reason. The truncated case keeps 150 bytes, of which the header takes 142,
    // so it ends inside the opening plist tag.
    struct Case {
        const char* name;
        std::string bytes;
        const char* reason;
    } cases[] = {
        {"empty", "", "empty"},
        {"text", "just some words", "not a property list"},
        {"truncated", xmlDoc("<dict><key>a</key><integer>1</integer>").substr(0, 150), "malformed"},
        {"unclosed", xmlDoc("<dict><key>a</key><string>x</dict>"), "malformed"},
        {"deep", xmlDoc(deep), "nested deeper"},
        {"binaryShort", "bplist00\x01\x02", "too short"},
        {"binaryGarbage", "bplist00" + std::string(64, '\xEE'), "bad"},
        {"binarySelfRef", selfRef, "refers to itself"},
        {"binaryFanOut", fanOut, "too many"},
        {"binaryNulKey", nulKey, "not plain text"},
        {"xmlNul", xmlDoc(std::string("<string>a\0b</string>", 20)), "NUL"},
    };
    for (const Case& c : cases) {
        Log::clear();
        EXPECT_TRUE(Plist::parse(c.bytes, c.name).isNull()) << c.name;
        auto lines = Log::lines();
        ASSERT_EQ(lines.size(), 1u) << c.name;
        EXPECT_NE(lines[0].find(c.name), std::string::npos) << lines[0];
        EXPECT_NE(lines[0].find(c.reason), std::string::npos) << c.name << ": " << lines[0];
    }

    Log::clear();
    EXPECT_TRUE(Plist::readAsset("missing.plist").isNull());
    EXPECT_EQ(Log::count("missing.plist"), 1);
    EXPECT_EQ(Log::lines().size(), 1u);
}

TEST_F(PlistTest, WriteFailureLeavesNoTemporaryFile) {
    std::string target = (dir_ / "nofolder" / "x.plist").string();
    EXPECT_FALSE(Plist::writeXmlFile(PlistValue::dict(), target));
    EXPECT_EQ(Log::count("x.plist"), 1);
    // A directory in the way of the rename.
    fs::create_directories(dir_ / "busy.plist" / "inside");
    // The folder in the way holds another one, so no file can be renamed over it. The write has to
    // fail and still remove what it put beside the target.
    EXPECT_FALSE(Plist::writeXmlFile(PlistValue::dict(), (dir_ / "busy.plist").string()));
    for (const auto& e : fs::directory_iterator(dir_))
        EXPECT_EQ(e.path().filename().string().find(".tmp"), std::string::npos) << e.path();
}

// A binary list whose top object is a dict {"k": <value>}, the value given as its bytes.
std::string binaryWithValue(const std::string& value) {
    // The offsets and the table position are written as single bytes, so this works only while 13
    // plus the length of value stays below 256.
    std::string b = "bplist00";
    b += "\xD1\x01\x02";  // 8: dict, key obj 1, value obj 2
    b += "\x51k";         // 11: "k"
    b += value;           // 13: the value
    const std::size_t tableAt = b.size();
    b += std::string("\x08\x0B\x0D", 3);
    b += std::string("\0\0\0\0\0\0\x01\x01", 8) + std::string("\0\0\0\0\0\0\0\x03", 8) +
         std::string(8, '\0') + std::string(7, '\0') + static_cast<char>(tableAt);
    return b;
}

TEST_F(PlistTest, ValuesReadExactlyAsTheFileHoldsThem) {
    // 1800-01-01T00:00:00Z, far below the 32-bit seconds range.
    const double y1800 = PlistValue::unixToPlistDate(-5364662400.0);
    std::string bigDate = "\x33";
    std::uint64_t raw;
    // Copies the bits of the double into an integer, so the shifts below emit them from the
    // highest byte down, the order the binary form uses, whatever the byte order of the host.
    std::memcpy(&raw, &y1800, 8);
    for (int k = 7; k >= 0; --k) bigDate += static_cast<char>(raw >> (8 * k));
    EXPECT_EQ(Plist::parse(binaryWithValue(bigDate), "b")["k"].asDate(), y1800);
    EXPECT_EQ(
        Plist::parse(xmlDoc("<dict><key>k</key><date>1800-01-01T00:00:00Z</date></dict>"), "x")["k"]
            .asDate(),
        y1800);
    // Plist dates count seconds from 2001-01-01, which is 978307200 in Unix time. This one is
    // 3124137600 and y1800 is -6342969600, both outside the signed 32-bit range.
    const double y2100 = PlistValue::unixToPlistDate(4102444800.0);
    EXPECT_EQ(
        Plist::parse(xmlDoc("<dict><key>k</key><date>2100-01-01T00:00:00Z</date></dict>"), "x")["k"]
            .asDate(),
        y2100);

    // Strings keep an embedded NUL, ASCII and UTF-16 alike.
    EXPECT_EQ(Plist::parse(binaryWithValue(std::string("\x53"
                                                       "a\0b",
                                                       4)),
                           "b")["k"]
                  .asString(),
              std::string("a\0b", 3));
    // 0x63 announces three UTF-16 units: 0061, 0000 and 00E9. They become one, one and two UTF-8
    // bytes, so four in all.
    EXPECT_EQ(Plist::parse(binaryWithValue(std::string("\x63\x00\x61\x00\x00", 5) +
                                           std::string("\x00\xE9", 2)),
                           "b")["k"]
                  .asString(),
              std::string("a\0\xC3\xA9", 4));

    // Integers keep their sign; 2^63 and above have no exact form and refuse the file.
    EXPECT_EQ(Plist::parse(binaryWithValue("\x13" + std::string(8, '\xFF')), "b")["k"].asInt64(),
              -1);
    EXPECT_EQ(
        Plist::parse(xmlDoc("<dict><key>k</key><integer>-1</integer></dict>"), "x")["k"].asInt64(),
        -1);
    EXPECT_EQ(Plist::parse(xmlDoc("<dict><key>k</key><integer>9223372036854775807</integer>"
                                  "</dict>"),
                           "x")["k"]
                  .asInt64(),
              INT64_MAX);
    // Marker 0x14 announces sixteen bytes: eight zeros, then 0x80 and seven zeros make 2^63, one
    // more than the largest int64. The second case is 2^64 - 1, and the third puts 2^63 inside an
    // array, where the log line must still name the key above it.
    const std::string refused[] = {
        binaryWithValue("\x14" + std::string(8, '\0') + "\x80" + std::string(7, '\0')),
        xmlDoc("<dict><key>k</key><integer>18446744073709551615</integer></dict>"),
        xmlDoc("<dict><key>k</key><array><integer>9223372036854775808</integer></array></dict>"),
    };
    for (const std::string& bytes : refused) {
        Log::clear();
        EXPECT_TRUE(Plist::parse(bytes, "big.plist").isNull());
        ASSERT_EQ(Log::lines().size(), 1u);
        EXPECT_NE(Log::lines()[0].find("big.plist"), std::string::npos) << Log::lines()[0];
        EXPECT_NE(Log::lines()[0].find("'k'"), std::string::npos) << Log::lines()[0];
    }
}

TEST_F(PlistTest, EveryByteValueRoundTripsThroughTheFile) {
    std::string every;
    for (int c = 0; c < 256; ++c) every += static_cast<char>(c);
    PlistValue root = PlistValue::dict();
    root.set("every", PlistValue::string(every));
    root.set(every, PlistValue::integer(1));  // as a key too
    // The private-use character that stands in for NUL while reading, in the text itself.
    root.set("mark", PlistValue::string(std::string("\xEE\x80\x80\0\xEE\x80\x81", 7)));
    for (int c = 0; c < 256; ++c)
        root.set("one" + std::to_string(c), PlistValue::string(std::string(1, char(c))));
    // A private-use character of the escapes' own range, in the text itself.
    root.set("escapeRange", PlistValue::string("\xEF\x9C\x81\xEF\x9F\xBF"));
    const std::string path = (dir_ / "settings.plist").string();
    ASSERT_TRUE(Plist::writeXmlFile(root, path));
    EXPECT_EQ(Plist::readFile(path), root);
    EXPECT_TRUE(Log::lines().empty());
}

// What the settings store writes stays a property list that other tools read: well-formed
// XML 1.0 for a key (and a value) with every byte value, accepted by libxml2 (which refuses a
// reference to a control character) and by libplist, both reading the file as it is; and our own
// reader gets back the same bytes.
TEST_F(PlistTest, AFileWithEveryByteValueIsWellFormedXmlThatOtherReadersAccept) {
    std::string every;
    for (int c = 0; c < 256; ++c) every += static_cast<char>(c);
    PlistValue root = PlistValue::dict();
    root.set(every, PlistValue::string(every));
    for (int c = 0; c < 256; ++c)
        root.set("one" + std::to_string(c), PlistValue::string(std::string(1, char(c))));
    root.set("currentFocusIndex", PlistValue::integer(3));
    const std::string path = (dir_ / "settings.plist").string();
    ASSERT_TRUE(Plist::writeXmlFile(root, path));
    std::string bytes;
    ASSERT_TRUE(FileUtils::readWholeFile(path, bytes));

    // libxml2: no error at all, not even a recoverable one; no network for the DTD.
    struct Errors {
        static void count(void* n, const char*, ...) { ++*static_cast<int*>(n); }
    };
    int errors = 0;
    xmlSetGenericErrorFunc(&errors, &Errors::count);
    xmlDocPtr doc =
        xmlReadMemory(bytes.data(), int(bytes.size()), "settings.plist", nullptr, XML_PARSE_NONET);
    xmlSetGenericErrorFunc(nullptr, nullptr);
    EXPECT_NE(doc, nullptr);
    EXPECT_EQ(errors, 0);
    if (doc) xmlFreeDoc(doc);

    // libplist: the whole dict, each value where it was (a byte XML cannot carry as its escape).
    plist_t tree = nullptr;
    plist_from_xml(bytes.data(), uint32_t(bytes.size()), &tree);
    ASSERT_NE(tree, nullptr);
    ASSERT_EQ(plist_get_node_type(tree), PLIST_DICT);
    EXPECT_EQ(plist_dict_get_size(tree), 258u);
    uint64_t focus = 0;
    plist_get_uint_val(plist_dict_get_item(tree, "currentFocusIndex"), &focus);
    EXPECT_EQ(focus, 3u);
    char* one = nullptr;
    plist_get_string_val(plist_dict_get_item(tree, "one65"), &one);
    EXPECT_STREQ(one, "A");
    std::free(one);
    plist_get_string_val(plist_dict_get_item(tree, "one1"), &one);
    EXPECT_STREQ(one, "\xEF\x9C\x81");  // U+F701
    std::free(one);
    plist_free(tree);

    EXPECT_EQ(Plist::readFile(path), root);
    EXPECT_TRUE(Log::lines().empty());

    // A file that needs no escape is written as before, without the mark, and a character of
    // the escapes' range in it is read as itself.
    PlistValue plain = PlistValue::dict();
    plain.set("k", PlistValue::string("caf\xC3\xA9 \xEF\x9C\x81 <&> \r\t\n"));
    const std::string xml = Plist::toXml(plain);
    EXPECT_EQ(xml.find("<!--"), std::string::npos);
    EXPECT_EQ(Plist::parse(xml, "plain.plist"), plain);

    // A store an older writer left, with a reference to a control character, is still read.
    EXPECT_EQ(Plist::parse(xmlDoc("<dict><key>a&#x1;</key><integer>1</integer></dict>"), "old")
                  .dictItems()
                  .begin()
                  ->first,
              "a\x01");
}

}  // namespace
}  // namespace engine
