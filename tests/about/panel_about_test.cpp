// The panel's About method, called by name as a script host calls it: the
// dialog it shows, what it shows as the logo, and that the panel does
// nothing else around the call.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "about/about_box.h"
#include "panel/sheenframe.h"
#include "platform/ole/late_bound.h"
#include "platform/runtime/container_form.h"
#include "tests/about/about_test_support.h"

namespace sf {
namespace {

using runtime::ScopedIdleHook;
using test::InspectThen;
using test::PressOK;

class PanelAboutTest : public ::testing::Test {
 protected:
  PanelAboutTest() { form->PlaceNew(Ref<DispatchObject>(panel), "Sheenframe1", Point{0, 0}); }
  ~PanelAboutTest() override { form->Unload(); }

  Ref<runtime::ContainerForm> form = runtime::ContainerForm::Create(120, 60);
  Ref<Sheenframe> panel = MakeRef<Sheenframe>();
};

TEST_F(PanelAboutTest, ShowsTheDialogWithTheDrawAreasLogoUntilItCloses) {
  bool returned = false;
  std::optional<std::string> caption;
  Ref<Picture> logo;
  const ScopedIdleHook hook(InspectThen(
      [&](runtime::Form& dialog) {
        EXPECT_FALSE(returned);
        EXPECT_TRUE(dialog.IsModal());
        caption = dialog.get_Caption();
        logo = dialog.Get<runtime::FormPictureBox>("picIcon").get_Picture();
      },
      PressOK));
  CallMethod(panel.get(), "About");
  returned = true;
  EXPECT_EQ(caption, "About: Sheenframe");
  // The draw area's MouseIcon: the 32 x 32 logo icon, not the panel's own
  // MouseIcon property.
  ASSERT_TRUE(logo);
  EXPECT_EQ(logo, panel->PanelDrawArea().get_MouseIcon());
  EXPECT_EQ(logo->get_Type(), PICTYPE_ICON);
  EXPECT_EQ(logo->PixelWidth(), 32);
  EXPECT_EQ(logo->PixelHeight(), 32);
  EXPECT_EQ(SharedAboutDialog(), nullptr);
}

TEST_F(PanelAboutTest, ThePanelRepaintsNothingAroundTheCall) {
  const PanelStatistics before = panel->Statistics();
  const int presents = panel->GetUserControl().PresentCount();
  const ScopedIdleHook hook(InspectThen(nullptr, PressOK));
  CallMethod(panel.get(), "About");
  const PanelStatistics& after = panel->Statistics();
  EXPECT_EQ(after.RedrawAll, before.RedrawAll);
  EXPECT_EQ(after.RedrawFrame, before.RedrawFrame);
  EXPECT_EQ(after.PresentDrawArea, before.PresentDrawArea);
  EXPECT_EQ(panel->GetUserControl().PresentCount(), presents);
}

TEST_F(PanelAboutTest, ADialogNobodyClosesIsTheCallersError) {
  // Through dispatch, as any error of a method: the forms run time's 5.
  int32_t number = 0;
  try {
    CallMethod(panel.get(), "About");
  } catch (const AutomationError& e) {
    number = e.Number();
  }
  EXPECT_EQ(number, kErrInvalidProcedureCall);
  EXPECT_EQ(SharedAboutDialog(), nullptr);
}

}  // namespace
}  // namespace sf
