#include "base/json/json.h"

#include "base/text/text.h"
#include "support/matchers.h"

namespace velqor::json {
namespace {

using namespace support;

struct Lap {
  std::string Driver;
  int32_t Number = 0;
};

struct Race {
  std::string Name;
  bool Wet = false;
  calendar::Time Start;
  std::vector<Lap> Laps;
  std::vector<std::string> Flags;
  std::map<std::string, int64_t> Points;
  std::optional<Lap> Fastest;
};

constexpr auto JSONMembers(For<Lap>) {
  return std::tuple{Always("driver", &Lap::Driver), OmitEmpty("number", &Lap::Number)};
}

constexpr auto JSONMembers(For<Race>) {
  return std::tuple{Always("name", &Race::Name),          OmitEmpty("wet", &Race::Wet),
                    Always("start", &Race::Start),        Always("laps", &Race::Laps),
                    NullWhenEmpty("flags", &Race::Flags), Always("points", &Race::Points),
                    OmitEmpty("fastest", &Race::Fastest)};
}

TEST(JSON, WritesToTheByte) {
  const Race race{.Name = "<a&b>\"\n\x01ü\u2028\xFF", .Laps = {{"x", 1}, {"y", 0}}};
  EXPECT_EQ(Marshal(race, Layout::Indented), R"({
  "name": "\u003ca\u0026b\u003e\"\n\u0001ü\u2028\ufffd",
  "start": "0001-01-01T00:00:00Z",
  "laps": [
    {
      "driver": "x",
      "number": 1
    },
    {
      "driver": "y"
    }
  ],
  "flags": null,
  "points": {}
})");
  EXPECT_EQ(Marshal(std::map<std::string, std::vector<int64_t>>{{"b", {1, -2}}, {"a", {}}}), R"({"a":[],"b":[1,-2]})");
}

TEST(JSON, ReadsOnTopOfDefaults) {
  const Race race = Must(Unmarshal(
      R"({"name": null, "WET": false, "wet": true, "other": [1], "laps": [{"number": 7}, {}], "Fastest": {"driver": "z"}})",
      Race{.Name = "kept", .Laps = {{"first", 1}}}));
  EXPECT_EQ(Marshal(race),
            R"({"name":"kept","wet":true,"start":"0001-01-01T00:00:00Z","laps":[{"driver":"first","number":7},)"
            R"({"driver":""}],"flags":null,"points":{},"fastest":{"driver":"z"}})");
}

TEST(JSON, RefusesBadDocuments) {
  const std::pair<std::string, std::string> cases[] = {
      {"", "invalid JSON"},
      {"{} x", "invalid JSON"},
      {std::string("{}\0x", 4), "invalid JSON"},
      {"{\"name\": \"\xFF\"}", "invalid JSON"},
      {std::string(100'000, '['), "JSON is nested too deeply"},
      {'[' + text::Join(std::vector<std::string_view>(MaxValues, "0"), ",") + ']', "JSON has too many values"},
      {"[]", "expected object, found array"},
      {R"({"laps": [{"number": 1.5}]})", "laps: number: expected integer"},
      {R"({"laps": [{"number": 2147483648}]})", "laps: number: number 2147483648 is out of range"},
      {R"({"points": {"a": 9223372036854775808}})", "points: a: expected integer"},
      {R"({"start": "noon"})", "start: invalid RFC 3339 time"},
  };
  for (const auto& [document, problem] : cases)
    EXPECT_THAT(Unmarshal<Race>(document), FailsWith(testing::StartsWith(problem)));
}

}  // namespace
}  // namespace velqor::json
