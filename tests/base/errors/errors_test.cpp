#include "base/errors/result.h"
#include "support/matchers.h"

namespace velqor {
namespace {

using namespace support;

constexpr NamedError ErrJammed{"jammed"};
constexpr NamedError ErrAlsoJammed{"jammed"};
constexpr NamedError ErrEmpty{"empty"};

Result<int> doubled(Result<int> number) { return 2 * TRY(std::move(number), "double {}", "it"); }

TEST(Errors, TryPassesValuesOnAndPutsContextInFrontOfFailures) {
  EXPECT_THAT(doubled(doubled(3)), Gives(12));
  const auto failed = doubled(doubled(ErrJammed));
  EXPECT_THAT(failed, FailsWith("double it: double it: jammed"));
  EXPECT_TRUE(failed.Is(ErrJammed));
  EXPECT_FALSE(failed.Is(ErrAlsoJammed));
}

TEST(Errors, OnlyErrorArgumentsStayTestable) {
  const Error error = Errorf("{} (undo failed: {})", Error(ErrJammed), ErrEmpty.Text());
  EXPECT_EQ(error.Text(), "jammed (undo failed: empty)");
  EXPECT_TRUE(error.Is(ErrJammed));
  EXPECT_FALSE(error.Is(ErrEmpty));
  EXPECT_TRUE(error.Marked(ErrEmpty).Is(ErrEmpty));
  EXPECT_EQ(error.Marked(ErrEmpty).Text(), error.Text());
}

TEST(Errors, JoinKeepsEveryTextAndName) {
  const Error joined = Join({Errorf("a: {}", ErrJammed), Error("{not a format}"), ErrEmpty}).Wrapped("all");
  EXPECT_EQ(joined.Text(), "all: a: jammed\n{not a format}\nempty");
  EXPECT_TRUE(joined.Is(ErrJammed) && joined.Is(ErrEmpty));
}

}  // namespace
}  // namespace velqor
