/*
 * Reads JSON text into a record that already holds values and checks what changed, what stayed and
 * what was reported. A wrong-typed value leaves its field alone and adds a warning while the read
 * still succeeds; text that is not a valid JSON object fails the read and leaves the whole record
 * untouched. The first kind runs from a table of cases, each compared with an edited copy of the
 * starting record, and the second from a list of bad texts that Json::IsValidObject must refuse as
 * well.
 */
#include <gtest/gtest.h>

#include <chrono>

#include "JsonTestRecords.h"
#include "platform/Json.h"

namespace paso::test {
namespace {

// A profile whose every field differs from the defaults, so a test sees which ones a read changed.
Profile Existing() {
    // Cases lean on these values: coins is 55 here and 100 by default, so a result of 55 shows the
    // field was kept and 100 that it was reset.
    Profile p;
    p.name = "Old";
    p.coins = 55;
    p.steps = 9;
    p.sleepRating = 0.5;
    p.notifications = false;
    p.mood = Mood::Happy;
    p.avatar = {"Kid", 3, 2.5f};
    p.inventory = {{1, 1}};
    p.rewards = {"old"};
    p.medals = {4};
    return p;
}

// Each case reads `json` into Existing() and applies `expect` to a copy of Existing() to get the
// record it must end as; `warnings` are the field paths reported as wrong-typed.
struct ReadCase {
    const char* name;
    const char* json;
    // A plain function pointer, so the lambdas in the table cannot capture; an empty body means
    // the record must not change.
    void (*expect)(Profile&);
    // Nested fields are joined with dots and list elements carry a zero-based index, as in
    // "inventory[1].itemID". The order matters, because the vectors are compared whole.
    std::vector<std::string> warnings;
};

// For a new case, edit only the fields that should change in the lambda; all others are then
// checked to have kept their Existing() values.
const ReadCase kReadCases[] = {
    {"empty object changes nothing", "{}", [](Profile&) {}, {}},
    {"only present keys change",
     R"({"coins":7,"avatar":{"rank":5}})",
     [](Profile& p) {
         p.coins = 7;
         p.avatar.rank = 5;
     },
     {}},
    {"unknown keys are ignored",
     R"({"colour":"red","avatar":{"hat":1},"coins":8})",
     [](Profile& p) { p.coins = 8; },
     {}},
    {"every scalar kind",
     R"({"name":"Ana","coins":-3,"steps":4294970000,"sleepRating":1,"notifications":true,"mood":7})",
     [](Profile& p) {
         p.name = "Ana";
         p.coins = -3;
         // Too large for 32 bits, so this also shows that steps is read at full 64-bit width.
         p.steps = 4294970000;
         p.sleepRating = 1.0;
         p.notifications = true;
         p.mood = Mood::Sleepy;
     },
     {}},
    {"int64 extremes are exact",
     R"({"steps":9223372036854775807})",
     [](Profile& p) { p.steps = 9223372036854775807; },
     {}},
    {"integral fraction counts as an integer",
     R"({"coins":12.0,"steps":1e3})",
     [](Profile& p) {
         // What counts is the value and not the spelling: 12.0 gives 12 and 1e3 gives 1000, while
         // 1.5 in a later case is refused.
         p.coins = 12;
         p.steps = 1000;
     },
     {}},
    {"float field takes an integer",
     R"({"avatar":{"currentEnergy":3}})",
     [](Profile& p) { p.avatar.currentEnergy = 3.0f; },
     {}},
    {"lists are replaced whole",
     R"({"inventory":[{"itemID":5},{"itemID":6,"quantity":2}],"rewards":[],"medals":[1,2]})",
     [](Profile& p) {
         p.inventory = {{5, 0}, {6, 2}};  // a missing key in a new element takes the default
         p.rewards = {};
         p.medals = {1, 2};
     },
     {}},
    {"null string keeps its value", R"({"name":null,"avatar":{"nickName":null}})", [](Profile&) {}, {}},
    {"null record and list keep their value", R"({"avatar":null,"rewards":null})", [](Profile&) {}, {}},
    {"date-time key is not read", R"({"lastSeen":12345})", [](Profile&) {}, {}},
    {"string where an int is expected", R"({"coins":"12","gems":1})", [](Profile&) {}, {"coins"}},
    {"fraction for an int", R"({"coins":1.5})", [](Profile&) {}, {"coins"}},
    {"int32 overflow", R"({"coins":2147483648})", [](Profile&) {}, {"coins"}},
    {"int32 underflow", R"({"coins":-2147483649})", [](Profile&) {}, {"coins"}},
    {"int64 overflow", R"({"steps":9223372036854775808})", [](Profile&) {}, {"steps"}},
    {"float overflow", R"({"avatar":{"currentEnergy":1e39}})", [](Profile&) {}, {"avatar.currentEnergy"}},
    {"null for a number",
     R"({"coins":null,"notifications":null})",
     [](Profile&) {},
     {"coins", "notifications"}},
    {"number for a bool", R"({"notifications":1})", [](Profile&) {}, {"notifications"}},
    {"number for a string", R"({"name":5})", [](Profile&) {}, {"name"}},
    {"wrong field inside a nested record leaves its siblings read",
     R"({"avatar":{"nickName":"New","rank":"high","currentEnergy":1.5},"coins":2})",
     [](Profile& p) {
         // The bad rank stands between these two keys in the text, so both the field before it and
         // the one after it must still be read.
         p.avatar.nickName = "New";
         p.avatar.currentEnergy = 1.5f;
         p.coins = 2;
     },
     {"avatar.rank"}},
    {"array for a record", R"({"avatar":[1]})", [](Profile&) {}, {"avatar"}},
    {"object for a list", R"({"medals":{"a":1}})", [](Profile&) {}, {"medals"}},
    {"one bad element keeps the whole list",
     R"({"medals":[1,"two",3],"rewards":["a",null]})",
     [](Profile&) {},
     {"rewards[1]", "medals[1]"}},  // in declaration order
    {"bad field in a list element keeps the whole list",
     R"({"inventory":[{"itemID":2},{"itemID":true}]})",
     [](Profile&) {},
     {"inventory[1].itemID"}},
    {"duplicate key: the last one wins", R"({"coins":1,"coins":2})", [](Profile& p) { p.coins = 2; }, {}},
    {"escapes and UTF-8 in strings",
     R"({"name":"Ni\u00f1o \"\ud83c\udfc3\"\n"})",
     [](Profile& p) { p.name = "Niño \"\xF0\x9F\x8F\x83\"\n"; },
     {}},
};

TEST(JsonRead, IntoAnExistingRecord) {
    for (const ReadCase& c : kReadCases) {
        Profile actual = Existing();
        // Existing() does not set lastSeen, so it gets a value other than the default here;
        // otherwise a read that reset it would go unnoticed.
        actual.lastSeen.value = std::chrono::system_clock::time_point(std::chrono::seconds(42));
        // Copied after lastSeen is set, so both records start out equal and differ only by what
        // the case expects.
        Profile expected = actual;
        c.expect(expected);
        JsonReadResult r = Json::Read(c.json, actual);
        // A wrong-typed field is no failure: ok stays true and the problem appears in warnings
        // alone.
        EXPECT_TRUE(r.ok) << c.name << ": " << r.error;
        EXPECT_EQ(r.warnings, c.warnings) << c.name;
        EXPECT_EQ(actual, expected) << c.name;
    }
}

// Whatever is wrong with the text, the record must come out exactly as it went in: a half-applied
// read would leave a profile mixing two versions.
TEST(JsonRead, InvalidTextChangesNothing) {
    // In most of these texts a valid "coins":7 comes before the error, so a reader that stored
    // keys as it met them would leave 7 in place of 55.
    struct Case {
        const char* name;
        std::string json;
    } cases[] = {
        {"empty text", ""},
        {"garbage", "not json"},
        {"truncated after a good key", R"({"coins":7,"name":"A)"},
        {"trailing garbage", R"({"coins":7} x)"},
        {"top-level array", R"([{"coins":7}])"},
        {"top-level string", R"("coins")"},
        {"top-level null", "null"},
        {"invalid UTF-8 in a string", "{\"coins\":7,\"name\":\"\xFF\"}"},
        {"lone surrogate escape", R"({"coins":7,"name":"\ud800"})"},
        {"unescaped control character", "{\"coins\":7,\"name\":\"a\nb\"}"},
        {"NaN literal", R"({"coins":7,"sleepRating":NaN})"},
        {"comment", R"({"coins":7 /* more */})"},
        {"nested too deeply",
         R"({"coins":7,"x":)" + std::string(100000, '[') + std::string(100000, ']') + "}"},
    };
    for (const Case& c : cases) {
        Profile actual = Existing();
        const Profile before = actual;
        JsonReadResult r = Json::Read(c.json, actual);
        EXPECT_FALSE(r.ok) << c.name;
        EXPECT_FALSE(r.error.empty()) << c.name;
        EXPECT_EQ(actual, before) << c.name;
        // The check without a record must refuse the same texts as Read, so callers can rely on
        // either.
        EXPECT_FALSE(Json::IsValidObject(c.json)) << c.name;
    }
}

TEST(JsonRead, IsValidObject) {
    EXPECT_TRUE(Json::IsValidObject("{}"));
    // Whitespace around the object is allowed, and null is fine as a nested value although it is
    // refused at the top level.
    EXPECT_TRUE(Json::IsValidObject(R"( {"a":[1,{"b":null}]} )"));
    EXPECT_FALSE(Json::IsValidObject("[]"));
    EXPECT_FALSE(Json::IsValidObject("{"));
}

}  // namespace
}  // namespace paso::test
