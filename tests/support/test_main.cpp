// The main of every test executable. Around each test it compares the GDI
// handle table's live object counts, so that every test also proves that it
// leaked no GDI object.
#include <gtest/gtest.h>

#include <string>

#include "tests/support/leak_check.h"

namespace sf::test {

std::string DescribeCounts(const GdiObjectCounts& counts) {
  static constexpr const char* kNames[] = {"DC",   "Bitmap", "Pen",    "Brush", "Palette",
                                           "Font", "Icon",   "Window", "Region"};
  static_assert(std::size(kNames) == kObjectKindCount);
  std::string s;
  for (size_t i = 0; i < counts.size(); ++i) {
    if (!s.empty()) s += ", ";
    s += std::string(kNames[i]) + " " + std::to_string(counts[i]);
  }
  return s;
}

namespace {

class LeakListener : public ::testing::EmptyTestEventListener {
 public:
  void OnTestStart(const ::testing::TestInfo&) override { before_ = GdiLiveObjectCounts(); }
  void OnTestEnd(const ::testing::TestInfo& info) override {
    const GdiObjectCounts after = GdiLiveObjectCounts();
    if (after != before_ && !info.result()->Skipped())
      ADD_FAILURE() << "GDI objects leaked by " << info.test_suite_name() << "." << info.name() << ": before {"
                    << DescribeCounts(before_) << "}, after {" << DescribeCounts(after) << "}";
  }

 private:
  GdiObjectCounts before_{};
};

}  // namespace
}  // namespace sf::test

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  ::testing::UnitTest::GetInstance()->listeners().Append(new sf::test::LeakListener);
  return RUN_ALL_TESTS();
}
