// The panel's automation interface against the type library: the dispatch
// binding, the enumerations, the ids, and the draw area's designer settings.
#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <utility>

#include "panel/host/logo_icon.h"
#include "platform/runtime/forms.h"
#include "tests/panel/panel_fixture.h"
#include "tests/support/pixel_assert.h"
#include "typelib/type_library.h"

namespace sf::test {
namespace {

// DispatchMembers() has to succeed before its size means anything, so the throw check comes first.
// The size counts interface entries rather than properties: a get and a put are separate members,
// so a property with both adds two to each side.
TEST(PanelInterfaceTest, BindingAgreesWithTheTypeLibrary) {
  EXPECT_NO_THROW(Sheenframe::DispatchMembers());
  EXPECT_EQ(Sheenframe::DispatchMembers().Members().size(), typelib::SheenframeInterface().members.size());
}

TEST(PanelInterfaceTest, EnumerationsHaveTheirPublishedMembers) {
  static const struct {
    const char* enumeration;
    const char* member;
    int32_t value;
  } cases[] = {
      {"sfAppearance", "sfaNone", 0},
      {"sfAppearance", "sfaFlatRaised", 1},
      {"sfAppearance", "sfaFlatInset", 2},
      {"sfAppearance", "sfa3DRaised", 3},
      {"sfAppearance", "sfa3DInset", 4},
      {"sfAppearance", "sfaEtched", 5},
      {"sfAppearance", "sfaBevelRaised", 6},
      {"sfAppearance", "sfaBevelInset", 7},
      {"sfStyle", "sfsStandard", 0},
      {"sfStyle", "sfsGradient", 1},
      {"sfStyle", "sfsPicture", 2},
      {"sfStyle", "sfsTransparent", 3},
      {"sfAlignment", "sfaLeftTop", 0},
      {"sfAlignment", "sfaLeftMiddle", 1},
      {"sfAlignment", "sfaLeftBottom", 2},
      {"sfAlignment", "sfaRightTop", 3},
      {"sfAlignment", "sfaRightMiddle", 4},
      {"sfAlignment", "sfaRightBottom", 5},
      {"sfAlignment", "sfaCenterTop", 6},
      {"sfAlignment", "sfaCenterMiddle", 7},
      {"sfAlignment", "sfaCenterBottom", 8},
      {"sfAutoSize", "sfasNone", 0},
      {"sfAutoSize", "sfasPictureToControl", 1},
      {"sfAutoSize", "sfasControlToPicture", 2},
      {"sfCaptionStyle", "sfcStandard", 0},
      {"sfCaptionStyle", "sfcInsetLight", 1},
      {"sfCaptionStyle", "sfcInsetHeavy", 2},
      {"sfCaptionStyle", "sfcRaisedLight", 3},
      {"sfCaptionStyle", "sfcRaisedHeavy", 4},
      {"sfCaptionStyle", "sfcDropShadow", 5},
  };
  static const struct {
    const char* enumeration;
    size_t count;
  } counts[] = {{"sfAppearance", 8}, {"sfStyle", 4}, {"sfAlignment", 9}, {"sfAutoSize", 3}, {"sfCaptionStyle", 6}};
  for (const auto& c : counts) {
    const typelib::EnumInfo* info = typelib::FindEnum(c.enumeration);
    ASSERT_NE(info, nullptr) << c.enumeration;
    EXPECT_EQ(info->members.size(), c.count) << c.enumeration;
  }
  for (const auto& c : cases) {
    const typelib::EnumInfo* info = typelib::FindEnum(c.enumeration);
    ASSERT_NE(info, nullptr);
    bool found = false;
    for (const typelib::EnumMember& m : info->members)
      if (m.name == c.member) {
        found = true;
        EXPECT_EQ(m.value, c.value) << c.member;
      }
    EXPECT_TRUE(found) << c.member;
  }
}

// Adds nothing to the fixture; the tests get a suite name of their own and keep the form, the
// event recording and the teardown of PanelTest.
class PanelDispatchTest : public PanelTest {};

TEST_F(PanelDispatchTest, StandardDispatchIdsReachTheirMembers) {
  // The negative ids are the stock ones of OLE controls, which a host may call without asking for
  // a name first, so they must not be renumbered. hDC has a positive id of the interface's own.
  static const struct {
    const char* name;
    DISPID id;
  } cases[] = {{"About", -552},       {"Refresh", -550}, {"Appearance", -520}, {"BackColor", -501},
               {"BorderColor", -503}, {"Caption", -518}, {"Enabled", -514},    {"Font", -512},
               {"ForeColor", -513},   {"hWnd", -515},    {"hDC", 19}};
  PlaceNew();
  for (const auto& c : cases) {
    // Reset for each row, so a lookup that writes nothing is compared as 0, which no row expects,
    // and not as the id of the row before.
    DISPID id = 0;
    EXPECT_EQ(panel->GetIDsOfNames(c.name, &id), S_OK) << c.name;
    EXPECT_EQ(id, c.id) << c.name;
  }
}

TEST_F(PanelDispatchTest, EveryInterfaceMemberAnswers) {
  PlaceNew();
  for (const typelib::MemberInfo& m : typelib::SheenframeInterface().members) {
    // Only gets can be called without an argument or a side effect to choose, so puts are passed
    // over and the two methods are called by name below.
    if (m.kind != typelib::MemberKind::PropertyGet) continue;
    EXPECT_NO_THROW(Get(m.name)) << m.name;
  }
  // The About dialog waits for a person; the test presses OK as one.
  runtime::Form::IdleHook previous =
      runtime::Form::SetApplicationIdleHook([](runtime::Form& dialog) { dialog.Input().PressEnter(); });
  EXPECT_NO_THROW(Call("About"));
  // The hook belongs to the application and outlives the fixture. Left in place, it would press
  // Enter in the dialogs of later tests. EXPECT_NO_THROW swallows an exception from About, so this
  // line is reached in that case too.
  runtime::Form::SetApplicationIdleHook(std::move(previous));
  EXPECT_NO_THROW(Call("Refresh"));
}

TEST_F(PanelDispatchTest, ContainerReachesTheSurfaceThroughTheDispatchObject) {
  PlaceNew();
  const Ref<DispatchObject> object(panel);
  // The cast starts from the dispatch interface, which is all that a container holds, and so also
  // shows that the panel derives publicly from HostedControl.
  auto* hosted = dynamic_cast<runtime::HostedControl*>(object.get());
  ASSERT_NE(hosted, nullptr);
  EXPECT_EQ(&hosted->GetUserControl(), site->Surface());
}

TEST_F(PanelDispatchTest, HostsFindTheEventConnectionPointByTheEventInterface) {
  PlaceNew();
  const Ref<DispatchObject> object(panel);
  auto* container = dynamic_cast<ConnectionPointContainer*>(object.get());
  ASSERT_NE(container, nullptr);
  const std::string iid(typelib::SheenframeEvents().iid);
  // Cuts off the first and last character, the braces: an id of 38 characters leaves 36. With the
  // lower case from the next line this shows that neither braces nor case matter in the lookup.
  std::string bare = iid.substr(1, iid.size() - 2);
  // tolower is undefined for negative values other than EOF, hence the step through unsigned char.
  for (char& c : bare) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  EXPECT_EQ(container->FindConnectionPoint(iid), &panel->EventConnection());
  EXPECT_EQ(container->FindConnectionPoint(bare), &panel->EventConnection());
  // The panel's own interface is one that hosts call, not one that it raises events on, so its id
  // finds no connection point; nor does an empty one.
  EXPECT_EQ(container->FindConnectionPoint(typelib::SheenframeInterface().iid), nullptr);
  EXPECT_EQ(container->FindConnectionPoint(""), nullptr);
  // A sink advised there hears Resize.
  int resizes = 0;
  // Advised after PlaceNew, so the Resize events of the placing are not counted and the put below
  // accounts for the single one expected.
  const uint32_t cookie = container->FindConnectionPoint(iid)->Advise(MakeRef<FunctionSink>(
      [&](DISPID id, std::span<Variant>) { resizes += id == events::DispIdOf(events::HostEvent::Resize); }));
  Put("AutoSize", int32_t{0});
  EXPECT_EQ(resizes, 1);
  // The sink writes to a local variable by reference, and TearDown releases only the sinks that
  // RecordEvents added. This one must go before the test returns, since unloading the form comes
  // later.
  container->FindConnectionPoint(iid)->Unadvise(cookie);
}

// ---------------------------------------------------------------------------
// The container's scale
// ---------------------------------------------------------------------------

TEST_F(PanelDispatchTest, ParentScaleFollowsTheContainersScaleMode) {
  // All rows share one form. The row that removes the ScaleMode member stands last, so no row
  // after it depends on the member being there.
  static const struct {
    const char* name;
    int scaleMode;  // -1: the container has no ScaleMode member
    bool parentScale;
  } cases[] = {{"twips", 1, true}, {"pixels", 3, true}, {"inches", 5, true}, {"user", 0, false}, {"none", -1, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.scaleMode < 0) {
      form->RemoveScaleModeMember();
    } else {
      form->SetScaleMode(static_cast<int16_t>(c.scaleMode));
    }
    PlaceNew();
    // The user row reads false because the panel is new and nothing has set its flag; the next
    // test shows that mode 0 does not clear a flag already set.
    EXPECT_EQ(panel->ParentScale(), c.parentScale);
    form->Remove(*site);
  }
}

TEST_F(PanelDispatchTest, UserScaleLeavesTheFlagAsItWas) {
  form->SetScaleMode(3);
  PlaceNew();
  ASSERT_TRUE(panel->ParentScale());
  form->SetScaleMode(0);
  runtime::PropertyBag bag;
  // An empty bag is enough: delivering it runs the panel's load again, and that is when the
  // container's scale is looked at. The flag, true from mode 3, must survive the change to mode 0.
  site->DeliverReadProperties(bag);
  EXPECT_TRUE(panel->ParentScale());
  // A container without a ScaleMode clears it.
  form->RemoveScaleModeMember();
  site->DeliverReadProperties(bag);
  EXPECT_FALSE(panel->ParentScale());
}

TEST(PanelParentTest, NoContainerMeansNoParentScale) {
  const Ref<Sheenframe> unplaced = MakeRef<Sheenframe>();
  // With no site to do it, the test makes the container's calls itself and in its order:
  // Initialize, InitProperties, and Terminate at the end. Initializing() being false shows that
  // the start-up phase was closed without a container.
  unplaced->Initialize();
  unplaced->InitProperties();
  EXPECT_FALSE(unplaced->ParentScale());
  EXPECT_FALSE(unplaced->Initializing());
  unplaced->Terminate();
}

// ---------------------------------------------------------------------------
// The draw area's designer settings and the logo
// ---------------------------------------------------------------------------

TEST(DrawAreaTest, StartsWithTheDesignerSettings) {
  // Neither Initialize nor InitProperties is called, so whatever is read below was set by
  // construction alone.
  const Ref<Sheenframe> unplaced = MakeRef<Sheenframe>();
  const host::DrawArea& drawArea = unplaced->PanelDrawArea();
  // Sizes in twips, as ScaleMode 1 says: at 15 twips a pixel, 885 x 795 is 59 x 53 pixels.
  EXPECT_EQ(drawArea.ScaleWidth(), 885);
  EXPECT_EQ(drawArea.ScaleHeight(), 795);
  EXPECT_EQ(drawArea.ScaleMode(), 1);
  // Both colours are compared as stored system colours, with the high bit set and the index in the
  // low byte, so the result does not depend on the current system palette.
  EXPECT_EQ(drawArea.get_BackColor(), OleColor{0x8000000F});
  EXPECT_EQ(drawArea.get_ForeColor(), OleColor{0x80000012});
  EXPECT_FALSE(IsWindowVisible(drawArea.hWnd()));
  EXPECT_EQ(GetParent(drawArea.hWnd()), unplaced->PanelSurface().hWnd());
  RECT rc;
  ASSERT_TRUE(GetWindowRect(drawArea.hWnd(), &rc));
  EXPECT_EQ(rc.left, 0);
  EXPECT_EQ(rc.top, 0);
  const Ref<Picture> icon = drawArea.get_MouseIcon();
  ASSERT_TRUE(icon);
  EXPECT_EQ(icon->Type(), PICTYPE_ICON);
  EXPECT_EQ(icon->PixelWidth(), 32);
  EXPECT_EQ(icon->PixelHeight(), 32);
}

TEST(LogoIconTest, DrawsItsPixelsThroughItsMask) {
  const Ref<Picture> icon = host::LoadLogoIcon();
  const HDC dc = CreateCompatibleDC(HDC{});
  const HBITMAP canvas = CreateBitmap(32, 32, 1, 32, nullptr);
  const HGDIOBJ previous = SelectObject(dc, canvas);
  // A background that shows through: where the mask leaves a pixel out, magenta must remain, so a
  // mask that is ignored or inverted is seen as well as a wrong colour.
  const HBRUSH magenta = CreateSolidBrush(Rgb{0xFF00FF});
  const RECT all{0, 0, 32, 32};
  FillRect(dc, &all, magenta);
  DrawIcon(dc, 0, 0, icon->Icon());
  for (int y = 0; y < 32; ++y)
    for (int x = 0; x < 32; ++x) {
      // Logo pixels are 0x00RRGGBB while Rgb holds 0x00BBGGRR, so the channels are taken apart and
      // not copied as one word. A pixel 0x123456 gives red 0x12, green 0x34 and blue 0x56, which
      // is 0x563412 as a COLORREF.
      const uint32_t p = host::LogoPixel(x, y);
      const Rgb expected = host::LogoCovers(x, y) ? Rgb::FromChannels(p >> 16, p >> 8, p) : Rgb{0xFF00FF};
      ASSERT_TRUE(PixelIs(dc, x, y, expected));
    }
  // The canvas must leave the device context before it is deleted, as GDI does not delete a bitmap
  // that is still selected.
  SelectObject(dc, previous);
  DeleteObject(magenta);
  DeleteObject(canvas);
  DeleteDC(dc);
}

}  // namespace
}  // namespace sf::test
