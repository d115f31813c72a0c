#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstring>
#include <limits>

#include "JsonTestRecords.h"
#include "platform/Json.h"

namespace paso::test {
namespace {

struct Configurations {
    bool notifications = true;
    float musicVolume = 1.0f;
    float soundVolume = 1.0f;
    PASO_JSON_FIELDS(notifications, musicVolume, soundVolume)
};

struct FloatBox {
    float f = 0.f;
    PASO_JSON_FIELDS(f)
};

struct DoubleBox {
    double d = 0.0;
    PASO_JSON_FIELDS(d)
};

struct TextBox {
    std::string s;
    PASO_JSON_FIELDS(s)
};

struct Empty {
    PASO_JSON_FIELDS()
};

struct Scalars {
    std::int64_t big = 0;
    std::int32_t small = 0;
    std::uint32_t unsignedValue = 0;
    std::vector<bool> flags;
    PASO_JSON_FIELDS(big, small, unsignedValue, flags)
};

TEST(JsonWrite, ConfigurationsExample) {
    EXPECT_EQ(Json::Write(Configurations{}), R"({"notifications":true,"musicVolume":1.0,"soundVolume":1.0})");
}

// Every field kind in declaration order, the date-time left out, nested records and lists.
TEST(JsonWrite, ProfileWithEveryFieldKind) {
    Profile p;
    p.name = "Ana";
    p.steps = 4294970000;
    p.sleepRating = 0.75;
    p.mood = Mood::Sleepy;
    p.lastSeen.value = std::chrono::system_clock::now();
    p.inventory = {{5, 2}, {7, 1}};
    p.rewards = {"r1", ""};
    p.medals = {3, -1};
    EXPECT_EQ(
        Json::Write(p),
        R"({"name":"Ana","coins":100,"steps":4294970000,"sleepRating":0.75,"notifications":true,"mood":7,)"
        R"("avatar":{"nickName":"Avatar","rank":1,"currentEnergy":4.0},)"
        R"("inventory":[{"itemID":5,"quantity":2},{"itemID":7,"quantity":1}],"rewards":["r1",""],)"
        R"("medals":[3,-1]})");
}

TEST(JsonWrite, EmptyValues) {
    EXPECT_EQ(Json::Write(Profile{}),
              R"({"name":"","coins":100,"steps":0,"sleepRating":0.0,"notifications":true,"mood":0,)"
              R"("avatar":{"nickName":"Avatar","rank":1,"currentEnergy":4.0},"inventory":[],"rewards":[],)"
              R"("medals":[]})");
    EXPECT_EQ(Json::Write(Empty{}), "{}");
}

// Floats must not show their double widening (1.1f is 1.100000023841858 as a double), and integral
// values keep a fraction so a reader sees a float.
TEST(JsonWrite, FloatsUseTheirShortestForm) {
    struct Case {
        float value;
        const char* expected;
    } cases[] = {
        {0.1f, "0.1"},
        {1.1f, "1.1"},
        {4.0f, "4.0"},
        {0.0f, "0.0"},
        {-0.0f, "-0.0"},
        {-2.5f, "-2.5"},
        {1e-7f, "1e-07"},
        {3.4028235e38f, "3.4028235e+38"},
        {16777216.f, "16777216.0"},
        {0.3f, "0.3"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Json::Write(FloatBox{c.value}), std::string(R"({"f":)") + c.expected + "}") << c.expected;
    }
}

TEST(JsonWrite, DoublesUseTheirShortestForm) {
    struct Case {
        double value;
        const char* expected;
    } cases[] = {
        {0.1, "0.1"}, {1.1, "1.1"}, {4.0, "4.0"}, {1e300, "1e+300"}, {0.1 + 0.2, "0.30000000000000004"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Json::Write(DoubleBox{c.value}), std::string(R"({"d":)") + c.expected + "}") << c.expected;
    }
}

// JSON has no NaN or infinity; writing them raw would make the whole file unreadable.
TEST(JsonWrite, NonFiniteNumbersBecomeNull) {
    EXPECT_EQ(Json::Write(FloatBox{std::numeric_limits<float>::quiet_NaN()}), R"({"f":null})");
    EXPECT_EQ(Json::Write(DoubleBox{-std::numeric_limits<double>::infinity()}), R"({"d":null})");
}

TEST(JsonWrite, IntegersAreExact) {
    Scalars s{std::numeric_limits<std::int64_t>::min(),
              std::numeric_limits<std::int32_t>::max(),
              4294967295u,
              {true, false}};
    EXPECT_EQ(
        Json::Write(s),
        R"({"big":-9223372036854775808,"small":2147483647,"unsignedValue":4294967295,"flags":[true,false]})");
}

TEST(JsonWrite, StringEscaping) {
    struct Case {
        std::string value;
        const char* expected;
    } cases[] = {
        {"say \"hi\"", R"("say \"hi\"")"},
        {"back\\slash", R"("back\\slash")"},
        {"line\nbreak\ttab\r", R"("line\nbreak\ttab\r")"},
        {std::string("nul\0bell\a", 9), R"("nul\u0000bell\u0007")"},
        {"\x1f\b\f", R"("\u001f\b\f")"},
        {"Niño ñandú €", R"("Niño ñandú €")"},         // UTF-8 passes through unescaped
        {"\xF0\x9F\x8F\x83", "\"\xF0\x9F\x8F\x83\""},  // four-byte sequence (an emoji)
        {"/<>", R"("/<>")"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Json::Write(TextBox{c.value}), std::string(R"({"s":)") + c.expected + "}") << c.expected;
    }
}

// A name typed on a device with a broken keyboard must not make the profile file unreadable.
TEST(JsonWrite, InvalidUtf8IsReplacedSoTheTextStillParses) {
    struct Case {
        std::string value;
        std::string expected;
    } cases[] = {
        {"a\xFFz", "a\xEF\xBF\xBDz"},                              // byte that never starts a sequence
        {"\xC3", "\xEF\xBF\xBD"},                                  // truncated sequence at the end
        {"\xC0\xAF", "\xEF\xBF\xBD\xEF\xBF\xBD"},                  // overlong "/"
        {"\xED\xA0\x80", "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"},  // UTF-16 surrogate
        {"\xC3\xB1", "\xC3\xB1"},                                  // valid "ñ" untouched
    };
    for (const Case& c : cases) {
        const std::string text = Json::Write(TextBox{c.value});
        EXPECT_EQ(text, R"({"s":")" + c.expected + "\"}");
        TextBox back;
        EXPECT_TRUE(Json::Read(text, back).ok) << text;
    }
}

TEST(JsonWrite, WrittenProfileReadsBackEqual) {
    Profile p;
    p.name = "Zoë \"Z\"\n";
    p.coins = -10;
    p.steps = (std::int64_t{1} << 53) + 1;  // not representable as a double
    p.sleepRating = 1.0 / 3.0;
    p.notifications = false;
    p.mood = Mood::Happy;
    p.avatar = {"Kid", 4, 1.1f};
    p.inventory = {{5, 2}};
    p.rewards = {"a", "b"};
    p.medals = {1, 2, 3};
    Profile back;
    back.coins = 0;
    JsonReadResult r = Json::Read(Json::Write(p), back);
    ASSERT_TRUE(r.ok) << r.error;
    EXPECT_TRUE(r.warnings.empty());
    EXPECT_EQ(back, p);
}

// A float written shortest and read back through a double must be the same float, for every
// magnitude; a sweep of bit patterns catches a writer that rounds to too few digits.
TEST(JsonWrite, FloatsRoundTripExactly) {
    std::uint32_t bits = 1;
    for (int i = 0; i < 50000; ++i) {
        bits = bits * 1664525u + 1013904223u;
        float value;
        std::memcpy(&value, &bits, sizeof value);
        if (!std::isfinite(value)) continue;
        FloatBox back;
        ASSERT_TRUE(Json::Read(Json::Write(FloatBox{value}), back).ok);
        ASSERT_EQ(std::memcmp(&back.f, &value, sizeof value), 0) << Json::Write(FloatBox{value});
    }
}

}  // namespace
}  // namespace paso::test
