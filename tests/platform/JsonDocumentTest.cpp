/*
 * Parses JSON text and reads it back through typed getters, which give an empty optional for a
 * missing key or a value of another type. The first test walks from a reply into nested objects,
 * and the second covers array roots, element access through Root() and text that must be refused.
 */
#include "platform/JsonDocument.h"

#include <gtest/gtest.h>

namespace paso {
namespace {

TEST(JsonDocument, ReadsValuesOutOfAReply) {
    auto doc = JsonDocument::Parse(
        R"({"auth":"tok\"en","refresh":"r","status":200,"steps":4294970000,"rate":0.25,"n":3.0,)"
        R"("user":{"email":"a@b.c","avatar":{"rank":2}},"list":[1],"none":null})");
    ASSERT_TRUE(doc);
    EXPECT_TRUE(doc->Has("auth"));
    EXPECT_TRUE(doc->Has("none"));
    EXPECT_FALSE(doc->Has("missing"));
    EXPECT_EQ(doc->GetString("auth"), "tok\"en");
    EXPECT_EQ(doc->GetInt("status"), 200);
    // Above the 32-bit unsigned maximum of 4294967295, so a getter that narrowed to 32 bits would
    // fail here.
    EXPECT_EQ(doc->GetInt("steps"), 4294970000);
    EXPECT_EQ(doc->GetInt("n"), 3);
    EXPECT_EQ(doc->GetNumber("rate"), 0.25);
    EXPECT_EQ(doc->GetNumber("status"), 200.0);

    // A value of another type is absent, never a crash or an exception.
    EXPECT_EQ(doc->GetString("status"), std::nullopt);
    EXPECT_EQ(doc->GetInt("auth"), std::nullopt);
    // 0.25 has a fraction and is refused, whereas 3.0 above is accepted as 3.
    EXPECT_EQ(doc->GetInt("rate"), std::nullopt);
    EXPECT_EQ(doc->GetString("none"), std::nullopt);
    // Get hands out nested objects only, so an array is as absent as a string.
    EXPECT_EQ(doc->Get("list"), std::nullopt);
    EXPECT_EQ(doc->Get("auth"), std::nullopt);

    auto user = doc->Get("user");
    ASSERT_TRUE(user);
    EXPECT_EQ(user->GetString("email"), "a@b.c");
    auto avatar = user->Get("avatar");
    ASSERT_TRUE(avatar);
    EXPECT_EQ(avatar->GetInt("rank"), 2);
    EXPECT_EQ(avatar->Dump(), R"({"rank":2})");

    // The nested copy lives on its own.
    doc.reset();
    EXPECT_EQ(user->GetString("email"), "a@b.c");
}

TEST(JsonDocument, NonObjectsAndBadText) {
    auto array = JsonDocument::Parse("[1,2]");
    ASSERT_TRUE(array);
    EXPECT_FALSE(array->Has("0"));
    EXPECT_EQ(array->Get("a"), std::nullopt);
    EXPECT_EQ(array->Root().Size(), 2u);
    EXPECT_EQ(array->Root().At(1).AsInt64(), 2);
    // An index past the end, or indexing into a number as on the next line, gives a null value, so
    // chained lookups need no checks in between.
    EXPECT_TRUE(array->Root().At(2).IsNull());
    EXPECT_TRUE(array->Root().At(0).At(0).IsNull());
    EXPECT_EQ(array->Dump(), "[1,2]");

    std::string error;
    EXPECT_FALSE(JsonDocument::Parse("{\"a\":", error));
    EXPECT_FALSE(error.empty());
    EXPECT_FALSE(JsonDocument::Parse("<html>502 Bad Gateway</html>"));
    // 0xC3 opens a two-byte UTF-8 sequence, but the closing quote follows it, so the string is
    // invalid.
    EXPECT_FALSE(JsonDocument::Parse("\"\xC3\""));
}

}  // namespace
}  // namespace paso
