// The session's history inside the form's budget: one picture object per
// file for every step, the history's own pictures counted against the
// budget with its oldest steps let go when it is full, and a picture
// beyond what is left refused before it is decoded.
#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>
#include <string>
#include <vector>

#include "app/designer/design_error.h"
#include "app/designer/design_session.h"
#include "app/forms/form_json_values.h"
#include "platform/ole/picture.h"
#include "tests/app/bmp_file.h"
#include "tests/app/designer/designer_test_support.h"

namespace sf::app::designer {
namespace {

// A 1-bit BMP of 8192 x 4096 pixels, every byte of its rows fill: 4 MiB
// of file for 2^25 pixels, an eighth of the budget. A panel that carries
// it is charged as if sized to it, so the form holds half its budget.
std::vector<uint8_t> MonochromeBmp(uint8_t fill) {
  constexpr int32_t width = 8192;
  constexpr int32_t height = 4096;
  const uint32_t stride = (static_cast<uint32_t>(width) + 31) / 32 * 4;
  std::vector<uint8_t> b = {'B', 'M'};
  PutLe(b, 62 + stride * static_cast<uint32_t>(height), 4);
  PutLe(b, 0, 4);
  PutLe(b, 62, 4);
  for (const uint32_t v : {40u, static_cast<uint32_t>(width), static_cast<uint32_t>(height)}) PutLe(b, v, 4);
  PutLe(b, 1, 2);
  PutLe(b, 1, 2);
  for (int i = 0; i < 6; ++i) PutLe(b, 0, 4);
  PutLe(b, 0x000000, 4);
  PutLe(b, 0xFFFFFF, 4);
  b.resize(b.size() + static_cast<size_t>(stride) * static_cast<size_t>(height), fill);
  return b;
}

Json PictureJson(const std::vector<uint8_t>& file) { return Json{{"data", form_json::EncodeBase64(file)}}; }

const Picture* PictureOf(const DesignSession& session, size_t control) {
  for (const auto& e : session.Document().controls.at(control).properties.Entries())
    if (e.name == "Picture" && e.value.Deref().Type() == VarType::Object)
      return RefCast<Picture>(e.value.Deref().ToObject()).get();
  return nullptr;
}

// The most memory the process has held since the last call, in bytes
// (VmHWM, whose count writing 5 to clear_refs starts anew).
int64_t PeakSinceLastCall() {
  int64_t peak = 0;
  std::ifstream status("/proc/self/status");
  for (std::string line; std::getline(status, line);)
    if (line.starts_with("VmHWM:")) peak = std::stoll(line.substr(6)) * 1024;
  std::ofstream("/proc/self/clear_refs") << "5";
  return peak;
}

int64_t Resident() {
  std::ifstream status("/proc/self/status");
  for (std::string line; std::getline(status, line);)
    if (line.starts_with("VmRSS:")) return std::stoll(line.substr(6)) * 1024;
  return 0;
}

class SessionBudgetTest : public ::testing::Test {
 protected:
  SessionBudgetTest() {
    session_.AddControl({"Sheenframe", "", Rect{0, 0, 40, 20}, "A"});
    session_.AddControl({"Sheenframe", "", Rect{0, 30, 40, 50}, "B"});
  }
  DesignSession session_{(UseBuiltServer(), EmptyForm(240, 160)), "a new form"};
};

TEST_F(SessionBudgetTest, StepsShareOnePictureObjectPerFile) {
  const std::vector<uint8_t> small = Bmp24(16, 16, [](int32_t x, int32_t) { return x < 8 ? 0xFF0000u : 0x0000FFu; });
  const std::vector<uint8_t> other = Bmp24(16, 16, [](int32_t, int32_t) { return 0x00FF00u; });
  session_.PatchControl("A", Properties({{"Picture", PictureJson(small)}}));
  const Picture* first = PictureOf(session_, 0);
  ASSERT_NE(first, nullptr);
  session_.PatchControl("A", Properties({{"Picture", PictureJson(other)}}));
  session_.PatchControl("B", Properties({{"Picture", PictureJson(small)}}));
  EXPECT_EQ(PictureOf(session_, 1), first) << "the same file is the same picture, whichever step brought it";
  ASSERT_TRUE(session_.Undo());
  ASSERT_TRUE(session_.Undo());
  EXPECT_EQ(PictureOf(session_, 0), first);
}

TEST_F(SessionBudgetTest, TheHistoryLetsItsOldestStepsGoWhenItsPicturesFillTheBudget) {
  // The form holds half the budget with one picture, so the history holds
  // at most three more pictures of its own.
  for (const uint8_t fill : {0x00, 0x11, 0x22, 0x33, 0x44, 0x55})
    session_.PatchControl("A", Properties({{"Picture", PictureJson(MonochromeBmp(fill))}}));
  EXPECT_GT(session_.HistoryDropped(), 0u);
  EXPECT_NE(session_.HistoryNote().find("the history let go of its"), std::string::npos) << session_.HistoryNote();
  // Whatever steps are left undo to forms within the budget.
  while (session_.CanUndo()) ASSERT_TRUE(session_.Undo());
}

TEST_F(SessionBudgetTest, APictureBeyondWhatIsLeftIsRefusedBeforeItIsDecoded) {
  session_.PatchControl("A", Properties({{"Picture", PictureJson(MonochromeBmp(0x00))}}));
  const std::string before = FormToJson(session_.Document());
  const Json patch = PictureJson(MonochromeBmp(0x55));
  (void)PeakSinceLastCall();
  const int64_t resident = Resident();
  try {
    session_.PatchControl("B", Properties({{"Picture", patch}}));
    ADD_FAILURE() << "the picture was taken";
  } catch (const DesignError& e) {
    EXPECT_EQ(e.Kind(), Refusal::BadRequest);
    EXPECT_NE(std::string(e.what()).find("takes the form beyond its budget"), std::string::npos) << e.what();
  }
  // Decoded, its pixels alone would have been 128 MiB.
  EXPECT_LT(PeakSinceLastCall() - resident, int64_t{64} << 20);
  EXPECT_EQ(FormToJson(session_.Document()), before);
}

}  // namespace
}  // namespace sf::app::designer
