/*
 * Places recording controls, labels and boxes on a form and checks what the form does for them:
 * the notifications of a control's life, places and sizes in the form's scale, ambient properties,
 * and input. The usual path is to place the control, which yields its site, then act on the form,
 * on the site or by name through the late-bound helpers, and read the control's log or the site's
 * state. The log grows from the first notification on, so tests of later events clear it after
 * placing. Pixels and twips convert at 15 to 1 throughout.
 */
#include "platform/runtime/container_form.h"

#include <gtest/gtest.h>

#include "platform/ole/late_bound.h"
#include "tests/platform/runtime/runtime_fixtures.h"

namespace sf::runtime {
namespace {

using test::ErrorOf;
using test::Joined;
using test::RecordingControl;

class ContainerFormTest : public ::testing::Test {
 protected:
  // A fresh form and an unplaced control for each test. The fixture's own reference to the control
  // keeps its log and surface readable after the form has let go of it.
  Ref<ContainerForm> form_ = ContainerForm::Create(200, 150);
  Ref<RecordingControl> control_ = MakeRef<RecordingControl>(40, 30);
};

TEST_F(ContainerFormTest, ScaleModeByNameInItsThreeConfigurations) {
  ControlSite& site = form_->PlaceNew(control_, "Panel1", Point{0, 0});
  const Ref<DispatchObject> parent = control_->surface.Parent();
  ASSERT_EQ(parent.get(), form_.get());

  form_->SetScaleMode(vbPixels);
  // Variants of different types are not equal, so this also fixes the property's type as Integer.
  EXPECT_EQ(GetProperty(parent.get(), "ScaleMode"), Variant(int16_t{3}));
  form_->SetScaleMode(vbUser);
  EXPECT_EQ(GetProperty(parent.get(), "scalemode"), Variant(int16_t{0}));
  // From here on the form acts like a container that has no such property: reading and writing it
  // by name both fail as an unknown member.
  form_->RemoveScaleModeMember();
  EXPECT_EQ(ErrorOf([&] { GetProperty(parent.get(), "ScaleMode"); }), kErrMemberNotFound);
  EXPECT_EQ(ErrorOf([&] { PutProperty(parent.get(), "ScaleMode", int16_t{1}); }), kErrMemberNotFound);
  // Without a ScaleMode the form speaks twips.
  EXPECT_EQ(GetProperty(parent.get(), "ScaleWidth"), Variant(3000.0f));
  EXPECT_EQ(site.ContainerScaleMode(), vbTwips);

  // Setting a mode from code brings the removed member back, as the write by name just below needs
  // it.
  form_->SetScaleMode(vbInches);
  PutProperty(parent.get(), "ScaleMode", int16_t{vbPixels});
  EXPECT_EQ(form_->get_ScaleMode(), vbPixels);
  EXPECT_EQ(ErrorOf([&] { PutProperty(parent.get(), "ScaleMode", int16_t{8}); }), kErrInvalidPropertyValue);
}

TEST_F(ContainerFormTest, NewInstanceNotificationOrder) {
  control_->onInitProperties = [&] {
    // As the panel does: its own size while it initialises.
    control_->surface.put_Height(510);
    control_->surface.put_Width(1230);
  };
  ControlSite& site = form_->PlaceNew(control_, "Panel1", Point{5, 6});
  // Each size the control sets while it initialises raises a Resize, and placing it raises one
  // more; a control that sets nothing gets just one. All of them come before Show.
  EXPECT_EQ(Joined(control_->log), "Initialize, InitProperties, Resize, Resize, Resize, Show");
  // 1230 twips are 82 pixels and 510 are 34, so the right edge is 5 + 82 = 87 and the bottom 6 +
  // 34 = 40.
  EXPECT_EQ(site.Bounds(), (Rect{5, 6, 87, 40}));
  PropertyBag bag;
  // Saving is a step of its own: Remove only hides and terminates, so state that is to be kept
  // must be written before it.
  form_->Save(site, bag);
  form_->Remove(site);
  EXPECT_EQ(Joined(control_->log),
            "Initialize, InitProperties, Resize, Resize, Resize, Show, WriteProperties, Hide, Terminate");
  // The control is still alive through the fixture's reference, yet it must no longer lead to a
  // site or a form.
  EXPECT_FALSE(control_->surface.Site());
  EXPECT_FALSE(control_->surface.Parent());
}

TEST_F(ContainerFormTest, LoadedInstanceReadsItsBagAndTakesItsSavedSize) {
  PropertyBag bag;
  bag.WriteProperty("Caption", "Saved");
  std::string read;
  control_->onReadProperties = [&](PropertyBag& b) { read = b.ReadProperty("Caption", "").ToString(); };
  // A loaded control gets ReadProperties in place of InitProperties. Its size comes from the saved
  // rectangle, 60 x 40, and not from the 40 x 30 it was made with.
  form_->PlaceLoaded(control_, "Panel1", Rect{10, 10, 70, 50}, bag);
  EXPECT_EQ(Joined(control_->log), "Initialize, ReadProperties, Resize, Show");
  EXPECT_EQ(read, "Saved");
  EXPECT_EQ(control_->surface.PixelWidth(), 60);
  EXPECT_EQ(control_->surface.PixelHeight(), 40);
}

TEST_F(ContainerFormTest, ControlsGoWhenTheFormGoes) {
  // Starts as true, so the check at the end passes only if Terminate ran and found the parent
  // already gone.
  bool parentDuringTerminate = true;
  control_->onTerminate = [&] { parentDuringTerminate = static_cast<bool>(control_->surface.Parent()); };
  ControlSite& panel = form_->PlaceNew(control_, "Panel1", Point{0, 0});
  const Ref<RecordingControl> inner = MakeRef<RecordingControl>();
  form_->PlaceNew(inner, "Inner", Point{1, 1}, &panel);
  // Lets go of the form without calling Unload; the controls must still get their closing
  // notifications, the contained one included.
  form_.reset();
  EXPECT_EQ(Joined(inner->log), "Initialize, InitProperties, Resize, Show, Hide, Terminate");
  EXPECT_EQ(control_->log.back(), "Terminate");
  EXPECT_FALSE(parentDuringTerminate);
}

TEST_F(ContainerFormTest, UnloadTerminatesContainedControlsFirst) {
  std::vector<std::string> order;
  control_->onTerminate = [&] { order.push_back("outer"); };
  ControlSite& panel = form_->PlaceNew(control_, "Panel1", Point{0, 0});
  const Ref<RecordingControl> inner = MakeRef<RecordingControl>();
  inner->onTerminate = [&] { order.push_back("inner"); };
  form_->PlaceNew(inner, "Inner", Point{1, 1}, &panel);
  form_->Unload();
  // A container's Terminate comes after those of its contents, so it never outlasts them the wrong
  // way round.
  EXPECT_EQ(Joined(order), "inner, outer");
  EXPECT_TRUE(form_->Sites().empty());
}

TEST_F(ContainerFormTest, AmbientPropertiesPerSite) {
  form_->SetUserMode(false);
  ControlSite& site = form_->PlaceNew(control_, "Sheenframe1", Point{0, 0});
  const Ref<AmbientProperties> ambient = control_->surface.Ambient();
  EXPECT_EQ(ambient->get_DisplayName(), "Sheenframe1");
  EXPECT_FALSE(ambient->UserMode());
  EXPECT_EQ(GetProperty(ambient.get(), "UserMode"), Variant(false));
  EXPECT_EQ(GetProperty(ambient.get(), "DisplayName"), Variant("Sheenframe1"));
  const Ref<FontObject> font = ambient->get_Font();
  EXPECT_EQ(font->get_Name(), "MS Sans Serif");
  // Currency counts ten-thousandths, so this is 8.25 points.
  EXPECT_EQ(font->get_Size(), Currency{82500});
  // Each read is the control's own copy.
  font->put_Bold(VARIANT_TRUE);
  EXPECT_FALSE(IsTrue(ambient->get_Font()->get_Bold()));
  form_->SetUserMode(true);
  // The ambient object follows the form: a mode changed after placement is seen without placing
  // the control again.
  EXPECT_TRUE(site.AmbientObject()->UserMode());
}

TEST_F(ContainerFormTest, PropertyChangedIsObservedBySite) {
  ControlSite& site = form_->PlaceNew(control_, "Panel1", Point{0, 0});
  control_->surface.PropertyChanged("Caption");
  control_->surface.PropertyChanged("FontBold");
  EXPECT_EQ(Joined(site.ChangedProperties()), "Caption, FontBold");
}

TEST_F(ContainerFormTest, InputArrivesInTwips) {
  ControlSite& site = form_->PlaceNew(control_, "Panel1", Point{20, 20});
  control_->log.clear();
  // Positions are pixels within the control, so the site's own offset of 20 plays no part: 10
  // becomes 150 and 4 becomes 60. Button and shift state pass through unchanged.
  site.MouseDown(1, 2, 10, 4);
  site.MouseMove(0, 0, 11, 5);
  site.MouseUp(1, 0, 10, 4);
  site.Click();
  site.DblClick();
  EXPECT_EQ(Joined(control_->log), "MouseDown 1 2 150 60, MouseMove 0 0 165 75, MouseUp 1 0 150 60, Click, DblClick");
  // A disabled control gets no input.
  control_->surface.put_Enabled(false);
  site.Click();
  site.MouseDown(1, 0, 0, 0);
  // Still the five entries from before, so disabling the control adds no entry either.
  EXPECT_EQ(control_->log.size(), 5u);
}

TEST_F(ContainerFormTest, ErrorsOfTheControlStayWithTheSite) {
  // The exception is thrown during placement, yet PlaceNew returns normally and the site holds the
  // error for the caller to look at.
  control_->onShow = [] { throw AutomationError(kErrInvalidPicture); };
  ControlSite& site = form_->PlaceNew(control_, "Panel1", Point{0, 0});
  ASSERT_TRUE(site.LastError());
  EXPECT_EQ(site.LastError()->Number(), kErrInvalidPicture);
}

TEST_F(ContainerFormTest, AControlCannotBeRemovedFromItsOwnNotification) {
  ControlSite& panel = form_->PlaceNew(control_, "Panel1", Point{0, 0});
  const Ref<RecordingControl> inner = MakeRef<RecordingControl>();
  ControlSite& innerSite = form_->PlaceNew(inner, "Inner", Point{1, 1}, &panel);
  int32_t selfError = 0;
  int32_t containerError = 0;
  // Set only after placement, so the first Show has passed. Hiding and showing the control then
  // runs it. It tries to remove the control itself and also its container, which would take the
  // control along in the middle of its own notification.
  inner->onShow = [&] {
    selfError = ErrorOf([&] { form_->Remove(innerSite); });
    containerError = ErrorOf([&] { form_->Remove(panel); });
  };
  innerSite.SetVisible(false);
  innerSite.SetVisible(true);
  EXPECT_EQ(selfError, 365);
  EXPECT_EQ(containerError, 365);
  // Sites lists the panel alone, as the inner control hangs under it; both must still be in place
  // after the refused removals.
  ASSERT_EQ(form_->Sites().size(), 1u);
  EXPECT_EQ(panel.Children().size(), 1u);
}

TEST_F(ContainerFormTest, ContainedControlsReportTheirPlaceInTwips) {
  ControlSite& panel = form_->PlaceNew(control_, "Panel1", Point{30, 40});
  LabelStyle style;
  style.caption = "Label1";
  ControlSite& label = form_->AddLabel("Label1", style, Rect{10, 5, 30, 15}, &panel);
  form_->AddNoVisibleArea("Timer1", &panel);
  form_->AddBox("Shape1", OleColor{0x0000FF}, Rect{0, 0, 4, 4}, &panel).SetVisible(false);

  // The collection takes in everything placed in the panel, also what has no area or is hidden.
  // Its items count from 0 in order of placement.
  const Ref<ControlCollection> contained = control_->surface.ContainedControls();
  ASSERT_EQ(contained->get_Count(), 3);
  DispatchObject* first = contained->Item(0).get();
  EXPECT_EQ(GetProperty(first, "Name"), Variant("Label1"));
  // Ten pixels from the panel's edge, not from the form's: the panel's own place of (30, 40) is
  // not added.
  EXPECT_EQ(GetProperty(first, "Left"), Variant(150.0f));
  EXPECT_EQ(GetProperty(first, "Top"), Variant(75.0f));
  EXPECT_EQ(GetProperty(first, "Width"), Variant(300.0f));
  EXPECT_EQ(GetProperty(first, "Height"), Variant(150.0f));
  // A control without a visible area has no Left.
  EXPECT_EQ(ErrorOf([&] { GetProperty(contained->Item(1).get(), "Left"); }), kErrMemberNotFound);
  // A hidden control is still contained, and still has its place.
  EXPECT_EQ(GetProperty(contained->Item(2).get(), "Visible"), Variant(false));
  EXPECT_EQ(GetProperty(contained->Item(2).get(), "Width"), Variant(60.0f));
  // With three items the last valid index is 2.
  EXPECT_EQ(ErrorOf([&] { contained->Item(3); }), kErrSubscriptOutOfRange);
  // Asking again by name must give the same object and not a new wrapper for the same control.
  EXPECT_EQ(CallMethod(contained.get(), "Item", int32_t{0}).ToObject().get(), first);

  // Moving through the extender moves the site.
  PutProperty(first, "Left", 300.0f);
  // 300 twips are 20 pixels. The label moves and keeps its width of 20, so its right edge goes to
  // 40.
  EXPECT_EQ(label.Bounds(), (Rect{20, 5, 40, 15}));
  form_->Remove(label);
  // The extender remains but has lost its control, so reading a property fails as an object that
  // is not set.
  EXPECT_EQ(ErrorOf([&] { GetProperty(first, "Left"); }), kErrObjectNotSet);
}

TEST_F(ContainerFormTest, ControlsOnTheFormSpeakTheFormsScale) {
  form_->SetScaleMode(vbPixels);
  form_->PlaceNew(control_, "Panel1", Point{30, 40});
  const Ref<ControlCollection> controls = GetProperty(form_.get(), "Controls").ToObjectOf<ControlCollection>();
  ASSERT_EQ(controls->get_Count(), 1);
  // In pixel mode the place comes back unconverted.
  EXPECT_EQ(GetProperty(controls->Item(0).get(), "Left"), Variant(30.0f));
  EXPECT_EQ(GetProperty(controls->Item(0).get(), "Width"), Variant(40.0f));
  // The collection hands out extenders; this property leads to the control behind one.
  EXPECT_EQ(GetProperty(controls->Item(0).get(), "Object").ToObject().get(), control_.get());
  // Sizing through the extender is the container setting the extent.
  control_->log.clear();
  PutProperty(controls->Item(0).get(), "Width", 50.0f);
  EXPECT_EQ(control_->surface.PixelWidth(), 50);
  EXPECT_EQ(Joined(control_->log), "Resize");
  form_->SetScaleMode(vbUser);
  // The user-defined mode falls back to twips, so 30 pixels read as 450.
  EXPECT_EQ(GetProperty(controls->Item(0).get(), "Left"), Variant(450.0f));
}

TEST_F(ContainerFormTest, HidingAndShowingAfterPlacement) {
  ControlSite& site = form_->PlaceNew(control_, "Panel1", Point{0, 0});
  control_->log.clear();
  site.SetVisible(false);
  // Hiding what is already hidden sends no second notification.
  site.SetVisible(false);
  site.SetVisible(true);
  EXPECT_EQ(Joined(control_->log), "Hide, Show");
}

TEST_F(ContainerFormTest, PlacingRefusesWhatIsNotAControlOfTheRunTime) {
  // Three refusals, each with its own error: no object, an object that is not a control, and a
  // control that already has a site. The count at the end shows that none of them left a site
  // behind.
  EXPECT_EQ(ErrorOf([&] { form_->PlaceNew(nullptr, "X", Point{}); }), kErrObjectNotSet);
  EXPECT_EQ(ErrorOf([&] { form_->PlaceNew(MakeRef<DataObject>(), "X", Point{}); }), kErrTypeMismatch);
  form_->PlaceNew(control_, "Panel1", Point{});
  EXPECT_EQ(ErrorOf([&] { form_->PlaceNew(control_, "Again", Point{}); }), kErrInvalidProcedureCall);
  EXPECT_EQ(form_->Sites().size(), 1u);
}

TEST_F(ContainerFormTest, SitesAreFoundByNameAndPosition) {
  ControlSite& panel = form_->PlaceNew(control_, "Panel1", Point{10, 10});
  ControlSite& label = form_->AddLabel("Label1", LabelStyle{}, Rect{5, 5, 15, 15}, &panel);
  ControlSite& box = form_->AddBox("Shape1", OleColor{0}, Rect{0, 0, 12, 12});
  // The search goes into containers, as the label lies in the panel, and ignores case.
  EXPECT_EQ(form_->FindSite("label1"), &label);
  EXPECT_EQ(form_->FindSite("nothing"), nullptr);
  // The label's place in the form is (15, 15)-(25, 25), and the innermost site wins over the panel
  // around it.
  EXPECT_EQ(form_->SiteAt(16, 16), &label);
  EXPECT_EQ(form_->SiteAt(11, 11), &box);  // the box was placed last, on top
  form_->ZOrder(box, 1);
  EXPECT_EQ(form_->SiteAt(11, 11), &panel);
  EXPECT_EQ(form_->SiteAt(5, 5), &box);
  EXPECT_EQ(form_->SiteAt(100, 100), nullptr);
  // The container's offset plus the label's own: 10 + 5 in both directions.
  EXPECT_EQ(form_->FormPosition(label), (Point{15, 15}));
}

}  // namespace
}  // namespace sf::runtime
