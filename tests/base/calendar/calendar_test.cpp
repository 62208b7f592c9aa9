#include "base/calendar/calendar.h"

#include "support/matchers.h"

namespace velqor::calendar {
namespace {

using namespace support;

TEST(Calendar, StampsSurviveTheRoundTrip) {
  for (const auto stamp : {"0001-01-01T00:00:00Z", "1969-12-31T23:59:59.000000001Z", "2040-02-29T00:30:00.25+05:45",
                           "9999-12-31T23:59:59-08:00"}) {
    EXPECT_EQ(FormatRFC3339(Must(ParseRFC3339(stamp))), stamp);
  }
  EXPECT_TRUE(Must(ParseRFC3339("0001-01-01T00:00:00Z")).IsZero());
  EXPECT_EQ(Must(ParseRFC3339("2038-01-19T04:14:08.1234567899+01:00")), (Time{int64_t{1} << 31, 123456789}));
}

TEST(Calendar, RefusesWhatIsNoStamp) {
  for (const auto bad :
       {"", "2026-01-01", "2026-01-01T00:00:00", "2026-01-01 00:00:00Z", "2100-02-29T00:00:00Z", "2026-01-01T24:00:00Z",
        "2026-01-01T00:00:00.Z", "2026-01-01T00:00:00+0100", "2026-01-01T00:00:00Zx"}) {
    EXPECT_FALSE(ParseRFC3339(bad)) << bad;
  }
}

}  // namespace
}  // namespace velqor::calendar
