/*
 * Checks the parser for JNI method signatures and the test of whether a list of arguments fits
 * one. parse splits a text such as "(I)V" into parameter types and a result, or gives back
 * nothing; accepts then compares arguments with those types and can explain a refusal.
 */
#include <gtest/gtest.h>

#include "engine/host/HostSignature.h"

namespace engine {
namespace {

TEST(HostSignatureTest, ParsesTheHostMethodsAndRejectsMalformedOnes) {
    auto video = HostSignature::parse("(I)V");
    ASSERT_TRUE(video);
    EXPECT_EQ(video->parameters(), std::vector<std::string>{"I"});
    EXPECT_EQ(video->result(), "V");

    auto analytics = HostSignature::parse("(Ljava/lang/String;I)V");
    ASSERT_TRUE(analytics);
    EXPECT_EQ(analytics->parameters(), (std::vector<std::string>{"Ljava/lang/String;", "I"}));

    // Array brackets stay with their element type, so this splits into four parameters.
    auto mixed = HostSignature::parse("([IZ[[Ljava/lang/Object;J)Ljava/lang/String;");
    ASSERT_TRUE(mixed);
    EXPECT_EQ(mixed->parameters(),
              (std::vector<std::string>{"[I", "Z", "[[Ljava/lang/Object;", "J"}));
    EXPECT_EQ(mixed->result(), "Ljava/lang/String;");
    EXPECT_TRUE(HostSignature::parse("()V"));

    // Among these are void as a parameter, an empty class name, a missing semicolon, an array of
    // void and a trailing space.
    for (const char* bad : {"", "I)V", "(I", "(I)", "(V)V", "(Q)V", "(L;)V", "(Ljava/lang/String)V",
                            "(I)VV", "(I)[V", "([)V", "(I)V "})
        EXPECT_FALSE(HostSignature::parse(bad)) << bad;
}

TEST(HostSignatureTest, AcceptsOnlyArgumentsThatFit) {
    auto sig = *HostSignature::parse("(Ljava/lang/String;I)V");
    // No bridge made this handle: accepts looks at the kind of argument, not at whether the string
    // is live.
    HostString s(7);
    std::string reason;
    EXPECT_TRUE(sig.accepts({s, 1}, &reason));
    EXPECT_FALSE(sig.accepts({1, s}, &reason));
    // Arguments are counted from 1, and the first mismatch is the one reported.
    EXPECT_EQ(reason, "argument 1 is an int, a string expected");
    EXPECT_FALSE(sig.accepts({s}, &reason));
    EXPECT_EQ(reason, "takes 2 arguments, got 1");

    // The small integer types all take a plain int, and the reason may be left out.
    EXPECT_TRUE(HostSignature::parse("(ZBCS)V")->accepts({1, 2, 3, 4}));
    // A long parses as a valid type but is refused when arguments are matched.
    EXPECT_FALSE(HostSignature::parse("(J)V")->accepts({1}, &reason));
    EXPECT_EQ(reason, "argument 1 has type J, which the bridge cannot pass");
}

}  // namespace
}  // namespace engine
