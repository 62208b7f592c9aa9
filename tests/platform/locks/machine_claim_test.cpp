/*
 * Checks that a claim on a name shuts out a second taker until it is released, and that a name in
 * use by another kind of object gives a different error.
 */
#include "platform/locks/machine_claim.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <optional>

#include "base/io/io.h"

namespace velqor::locks {
namespace {

TEST(MachineClaim, OneHolderAtATimeUntilItsHandleGoes) {
  const std::string name = fmt::format("velqor-test-{}", GetCurrentProcessId());
  std::optional<MachineClaim> held = MachineClaim::Take(name).value();
  EXPECT_TRUE(MachineClaim::Take(name).Is(io::ErrInUse));
  EXPECT_TRUE(MachineClaim::Take(name + "-other").has_value());
  held.reset();
  EXPECT_TRUE(MachineClaim::Take(name).has_value());
}

// Another kind of object with that name is no holder: it is a cause of its own.
TEST(MachineClaim, ANameThatSomethingElseHasIsNoClaim) {
  const std::string name = fmt::format("velqor-test-event-{}", GetCurrentProcessId());
  // The event stays open until the claim has been tried, since Windows drops a named object
  // together with its last handle.
  const HANDLE event =
      CreateEventW(nullptr, TRUE, FALSE, std::wstring(L"Global\\").append(name.begin(), name.end()).c_str());
  ASSERT_NE(event, nullptr);
  const auto taken = MachineClaim::Take(name);
  EXPECT_FALSE(taken.has_value());
  EXPECT_FALSE(taken.Is(io::ErrInUse));
  CloseHandle(event);
}

}  // namespace
}  // namespace velqor::locks
