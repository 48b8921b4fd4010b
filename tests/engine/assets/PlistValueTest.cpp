/*
 * Checks a property-list value in memory, with no file or parser involved: how one kind reads as
 * another, how reals become text, what lookups and edits do on the wrong kind, and how copies and
 * equality behave. The first two tests run tables of cases, passing each getter a fallback so that
 * a refused conversion can be told from a converted zero. The other two build small dicts and
 * arrays step by step, and there the order of edits matters, since later checks rely on earlier
 * ones. The tests share no state, so they can run in any order.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/assets/PlistValue.h"

namespace engine {
namespace {

TEST(PlistValueTest, GettersConvertNumbersKeptAsText) {
    using V = PlistValue;
    // One row gives a value and what each getter must return for it. Fractions are cut toward
    // zero, so "-12.5" gives -12, and a number too large for int is clamped: 2^40 gives the int
    // maximum.
    struct Case {
        V value;
        int asInt;
        float asFloat;
        // Text comes back untouched, so " 42 " keeps its spaces even though it also reads as 42.
        std::string asString;
        // The fallback is false, so a false here does not tell a parsed "no" from unusable text
        // such as "12abc".
        bool asBool;
    } cases[] = {
        {V::string("768"), 768, 768.f, "768", true},
        {V::string("12.5"), 12, 12.5f, "12.5", true},
        {V::string("-12.5"), -12, -12.5f, "-12.5", true},
        {V::string(" 42 "), 42, 42.f, " 42 ", true},
        {V::string("+7"), 7, 7.f, "+7", true},
        {V::string("1e3"), 1000, 1000.f, "1e3", true},
        {V::string("0"), 0, 0.f, "0", false},
        {V::string("99999999999"), std::numeric_limits<int>::max(), 99999999999.f, "99999999999",
         true},
        // Not wholly a number: the defaults (-1, -1, false here).
        {V::string("12abc"), -1, -1.f, "12abc", false},
        {V::string(""), -1, -1.f, "", false},
        {V::string("nan"), -1, -1.f, "nan", false},
        {V::string("0x10"), -1, -1.f, "0x10", false},
        {V::string("YES"), -1, -1.f, "YES", true},
        {V::string("true"), -1, -1.f, "true", true},
        {V::string("no"), -1, -1.f, "no", false},
        {V::integer(-3), -3, -3.f, "-3", true},
        {V::integer(int64_t{1} << 40), std::numeric_limits<int>::max(), 1099511627776.f,
         "1099511627776", true},
        {V::real(2.99), 2, 2.99f, "2.99", true},
        {V::real(-2.99), -2, -2.99f, "-2.99", true},
        {V::real(0.0), 0, 0.f, "0", false},
        {V::real(std::nan("")), -1, std::nanf(""), "nan", true},
        {V::boolean(true), 1, 1.f, "true", true},
        {V::boolean(false), 0, 0.f, "false", false},
        {V(), -1, -1.f, "def", false},
        {V::dict(), -1, -1.f, "def", false},
        {V::array(), -1, -1.f, "def", false},
        {V::data("12"), -1, -1.f, "def", false},
        {V::date(5), -1, -1.f, "def", false},
    };
    for (const Case& c : cases) {
        std::string label = c.value.asString("<non-scalar>");
        EXPECT_EQ(c.value.asInt(-1), c.asInt) << label;
        // NaN never equals itself, so the float comparison below would fail even on a correct
        // result.
        if (std::isnan(c.asFloat))
            EXPECT_TRUE(std::isnan(c.value.asFloat(-1))) << label;
        else
            EXPECT_FLOAT_EQ(c.value.asFloat(-1), c.asFloat) << label;
        EXPECT_EQ(c.value.asString("def"), c.asString) << label;
        EXPECT_EQ(c.value.asBool(false), c.asBool) << label;
    }
    EXPECT_EQ(V::string("-9223372036854775808").asInt64(), std::numeric_limits<int64_t>::min());
    // A number out of range saturates; it does not fall back to the default.
    EXPECT_EQ(V::string("1e30").asInt64(), std::numeric_limits<int64_t>::max());
    // Underflow still counts as a number: the result is 0, not the fallback -1.
    EXPECT_DOUBLE_EQ(V::string("1e-400").asDouble(-1), 0.0);
}

TEST(PlistValueTest, RealsReadAsTextAreTheShortestThatReadsBack) {
    using V = PlistValue;
    struct Case {
        double value;
        const char* text;
    } cases[] = {
        {0.1, "0.1"},
        {1.0 / 3, "0.3333333333333333"},
        {2.0 / 3, "0.6666666666666666"},
        {1e20, "1e+20"},
        {123456.0, "123456"},
        {-0.0, "-0"},
        {0.1 + 0.2, "0.30000000000000004"},
        {std::numeric_limits<double>::max(), "1.7976931348623157e+308"},
        {std::numeric_limits<double>::denorm_min(), "5e-324"},
        {std::numeric_limits<double>::infinity(), "inf"},
    };
    for (const Case& c : cases) {
        const std::string text = V::real(c.value).asString();
        EXPECT_EQ(text, c.text);
        // Infinity is checked for its text only; reading back is required of finite values.
        if (std::isfinite(c.value)) {
            // The comparison is exact on purpose: "0.3" would be close to 0.1 + 0.2 but is a
            // different double.
            EXPECT_EQ(V::string(text).asDouble(-1), c.value) << text;
        }
    }
    // Text beyond the range reads as an infinity of its sign.
    EXPECT_EQ(V::string("-1e400").asDouble(0), -std::numeric_limits<double>::infinity());
    EXPECT_EQ(V::string("1e400").asDouble(0), std::numeric_limits<double>::infinity());
}

TEST(PlistValueTest, LookupsOfWrongKindsGiveNull) {
    PlistValue d = PlistValue::dict();
    // Added in reverse order, so that keys() below shows sorting and not insertion order.
    d.set("b", PlistValue::integer(2));
    d.set("a", PlistValue::integer(1));
    PlistValue list;
    EXPECT_TRUE(list.push(PlistValue::string("x")));  // null becomes an array
    EXPECT_TRUE(list.isArray());

    EXPECT_TRUE(d["missing"].isNull());
    EXPECT_TRUE(d[0].isNull());
    EXPECT_TRUE(list["a"].isNull());
    EXPECT_TRUE(list[1].isNull());
    EXPECT_TRUE(list[-1].isNull());
    // "a" holds an integer, so the next lookup gives null and indexing that null gives null again;
    // a chain needs no check at each step.
    EXPECT_TRUE(d["a"]["deeper"][3].isNull());
    EXPECT_EQ(list[0].asString(), "x");
    EXPECT_EQ(&list[0].text(), &list[0].text());  // a reference into the value, not a copy
    EXPECT_EQ(list[0].text(), "x");
    EXPECT_EQ(PlistValue::integer(5).text(), "");  // no conversion
    EXPECT_EQ(d.keys(), (std::vector<std::string>{"a", "b"}));
    EXPECT_TRUE(d.has("a"));
    EXPECT_FALSE(list.has("a"));
    EXPECT_EQ(list.size(), 1u);
    EXPECT_EQ(PlistValue::integer(3).size(), 0u);
    // Only null turns into a container on its first push; a value that already has another kind
    // refuses the edit and returns false.
    EXPECT_FALSE(list.set("k", PlistValue()));
    EXPECT_FALSE(d.push(PlistValue()));
    EXPECT_FALSE(PlistValue::string("s").push(PlistValue()));
    EXPECT_TRUE(d.erase("b"));
    EXPECT_FALSE(d.erase("b"));
    EXPECT_EQ(d.size(), 1u);
}

TEST(PlistValueTest, CopiesAreIndependentAndCompareDeeply) {
    PlistValue inner = PlistValue::array();
    inner.push(PlistValue::integer(1));
    PlistValue a = PlistValue::dict();
    a.set("list", inner);
    PlistValue b = a;
    EXPECT_EQ(a, b);
    b.set("extra", PlistValue::boolean(true));
    inner.push(PlistValue::integer(2));
    EXPECT_FALSE(a.has("extra"));
    EXPECT_EQ(a["list"].size(), 1u);  // the copy held by a did not follow inner
    EXPECT_NE(a, b);

    // Built separately from a, so equality must come from the contents and not from shared
    // storage.
    PlistValue c = PlistValue::dict();
    PlistValue one = PlistValue::array();
    one.push(PlistValue::integer(1));
    c.set("list", one);
    EXPECT_EQ(a, c);
    // Kind is part of equality, even where the getters would convert both sides to the same number
    // or text.
    EXPECT_NE(PlistValue::integer(1), PlistValue::real(1.0));
    EXPECT_NE(PlistValue::string("1"), PlistValue::integer(1));
    EXPECT_NE(PlistValue::data("x"), PlistValue::string("x"));
    EXPECT_EQ(PlistValue(), PlistValue());
    // 978307200 is 2001-01-01T00:00:00Z in Unix seconds, the zero point of property-list dates.
    EXPECT_EQ(PlistValue::date(PlistValue::unixToPlistDate(978307200)).asDate(), 0.0);
}

}  // namespace
}  // namespace engine
