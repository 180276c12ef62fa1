// LockWindowUpdate: one locked window in the whole system.
#include <gtest/gtest.h>

#include "tests/platform/user/user_fixtures.h"

namespace sf::test {
namespace {

// The return value is 1 for a lock taken or released and 0 for a refusal. A null handle is the
// release call, and it succeeds even when nothing is locked. The steps build on one another: b can
// be locked at the end because the null calls before it freed the lock that a held.
TEST(LockWindowUpdate, OneWindowAtATime) {
  ScopedLockRelease release;
  ScopedWindow a(2, 2);
  ScopedWindow b(2, 2);
  EXPECT_FALSE(GetLockedWindow());
  EXPECT_EQ(LockWindowUpdate(a.get()), 1);
  EXPECT_EQ(GetLockedWindow(), a.get());
  EXPECT_EQ(LockWindowUpdate(b.get()), 0) << "another window holds the lock";
  EXPECT_EQ(GetLockedWindow(), a.get());
  EXPECT_EQ(LockWindowUpdate(a.get()), 1) << "locking the locked window again";
  EXPECT_EQ(LockWindowUpdate(HWND{}), 1);
  EXPECT_FALSE(GetLockedWindow());
  EXPECT_EQ(LockWindowUpdate(HWND{}), 1) << "releasing with nothing locked";
  EXPECT_EQ(LockWindowUpdate(b.get()), 1);
  EXPECT_EQ(GetLockedWindow(), b.get());
}

TEST(LockWindowUpdate, ABadHandleNeitherLocksNorReleases) {
  ScopedLockRelease release;
  ScopedWindow a(2, 2);
  // Creating and destroying a window at once yields a non-null handle that names no window. Taken
  // for null, it would release the lock that a holds.
  const HWND stale = CreateWindowEx(HWND{}, 0, 0, 1, 1);
  DestroyWindow(stale);
  ASSERT_EQ(LockWindowUpdate(a.get()), 1);
  EXPECT_EQ(LockWindowUpdate(stale), 0);
  EXPECT_EQ(GetLockedWindow(), a.get());
}

TEST(LockWindowUpdate, DestroyingTheLockedWindowReleasesTheLock) {
  ScopedLockRelease release;
  static const struct {
    const char* name;
    bool lockChild;  // lock the child, destroy the parent
  } cases[] = {{"the_window_itself", false}, {"through_its_parent", true}};
  for (const auto& c : cases) {
    // These are raw handles because the test destroys the parent itself, and the child goes with
    // it.
    const HWND parent = CreateWindowEx(HWND{}, 0, 0, 4, 4);
    const HWND child = CreateWindowEx(parent, 0, 0, 2, 2);
    ASSERT_EQ(LockWindowUpdate(c.lockChild ? child : parent), 1) << c.name;
    DestroyWindow(parent);
    EXPECT_FALSE(GetLockedWindow()) << c.name;
    ScopedWindow other(1, 1);
    EXPECT_EQ(LockWindowUpdate(other.get()), 1) << c.name << ": the lock is free again";
    // Unlocks before the next case, whose first lock would be refused if another window still held
    // it.
    LockWindowUpdate(HWND{});
  }
}

TEST(LockWindowUpdate, DestroyingAnotherWindowKeepsTheLock) {
  ScopedLockRelease release;
  ScopedWindow locked(2, 2);
  ASSERT_EQ(LockWindowUpdate(locked.get()), 1);
  // The window destroyed here never held the lock, so destruction has to compare it with the
  // locked window before releasing anything.
  DestroyWindow(CreateWindowEx(HWND{}, 0, 0, 1, 1));
  EXPECT_EQ(GetLockedWindow(), locked.get());
}

}  // namespace
}  // namespace sf::test
