/*
 * Shows which exceptions the two guard wrappers turn into a false return and which they let
 * through to the caller, by passing each a small lambda that returns or throws.
 */
#include "platform/base/automation_error.h"

#include <gtest/gtest.h>

#include <new>
#include <stdexcept>

namespace sf {
namespace {

TEST(Guarded, PassesOverAutomationErrorsOnly) {
  int ran = 0;
  EXPECT_TRUE(Guarded([&] { ++ran; }));
  EXPECT_FALSE(Guarded([&] {
    ++ran;
    throw AutomationError(kErrInvalidPropertyValue);
  }));
  // The count proves that the failing callable was entered too, so its false result comes from the
  // throw.
  EXPECT_EQ(ran, 2);
  EXPECT_THROW(Guarded([] { throw std::bad_alloc(); }), std::bad_alloc);
  EXPECT_THROW(Guarded([] { throw std::logic_error("table mismatch"); }), std::logic_error);
}

TEST(Guarded, OrOutOfMemoryAlsoPassesOverAFailedAllocation) {
  EXPECT_TRUE(GuardedOrOutOfMemory([] {}));
  EXPECT_FALSE(GuardedOrOutOfMemory([] { throw AutomationError(kErrOverflow); }));
  EXPECT_FALSE(GuardedOrOutOfMemory([] { throw std::bad_alloc(); }));
  EXPECT_THROW(GuardedOrOutOfMemory([] { throw std::logic_error("table mismatch"); }), std::logic_error);
}

}  // namespace
}  // namespace sf
