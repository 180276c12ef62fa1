// The panel in a container of our own, as a form designer or program holds
// a control: a client site with ambient properties, in-place activation in
// the container's window, the extent, events from the window's input, the
// container told of property changes, events held back while frozen, and
// the platform's answers to a container that gets things wrong.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "test_container.h"

namespace native {
namespace {

void Pump() {
  MSG message;
  while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
    TranslateMessage(&message);
    DispatchMessageW(&message);
  }
}

// A hidden window of the container's and a panel placed in it, as a
// container that sets the site first (OLEMISC_SETCLIENTSITEFIRST) does.
class ContainerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    window_ = CreateWindowExW(0, L"Static", L"", WS_POPUP | WS_CLIPCHILDREN, 0, 0, 200, 150, nullptr, nullptr,
                              GetModuleHandleW(nullptr), nullptr);
    site_ = std::make_unique<TestSite>(window_);
    ASSERT_EQ(CreateByProgId(L"Sheenframe.Sheenframe", __uuidof(_Sheenframe), panel_.PutVoid()), S_OK);
    object_ = panel_.As<IOleObject>(IID_IOleObject);
    ASSERT_TRUE(object_);
    ASSERT_EQ(object_->SetClientSite(site_.get()), S_OK);
    ASSERT_EQ(panel_.As<IPersistStreamInit>(IID_IPersistStreamInit)->InitNew(), S_OK);
  }
  void TearDown() override {
    if (object_) object_->Close(OLECLOSE_NOSAVE);
    object_.Reset();
    panel_.Reset();
    DestroyWindow(window_);
  }
  HWND Activate() {
    EXPECT_EQ(object_->DoVerb(OLEIVERB_INPLACEACTIVATE, nullptr, site_.get(), 0, window_, &site_->place), S_OK);
    HWND control = nullptr;
    EXPECT_EQ(object_.As<IOleInPlaceObject>(IID_IOleInPlaceObject)->GetWindow(&control), S_OK);
    return control;
  }
  // The connection point of the panel's events or of its property changes.
  Com<IConnectionPoint> PointOf(REFIID iid) {
    Com<IConnectionPoint> point;
    EXPECT_EQ(
        panel_.As<IConnectionPointContainer>(IID_IConnectionPointContainer)->FindConnectionPoint(iid, point.Put()),
        S_OK);
    return point;
  }
  // A press and release of the left button at (x, y) of the control.
  static void Press(HWND control, int x, int y) {
    SendMessageW(control, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(x, y));
    SendMessageW(control, WM_LBUTTONUP, 0, MAKELPARAM(x, y));
  }

  HWND window_ = nullptr;
  std::unique_ptr<TestSite> site_;
  Com<_Sheenframe> panel_;
  Com<IOleObject> object_;
};

TEST_F(ContainerTest, InPlaceTheSurfaceIsAChildOfTheContainersWindowWhereItSays) {
  Bstr caption;
  ASSERT_EQ(panel_->get_Caption(caption.Put()), S_OK);
  EXPECT_EQ(caption.Text(), L"Panel7") << "a new panel is captioned with the container's name for it";
  HWND control = Activate();
  ASSERT_NE(control, nullptr);
  EXPECT_EQ(GetParent(control), window_);
  EXPECT_EQ(site_->activations, 1);
  RECT rect{};
  GetWindowRect(control, &rect);
  MapWindowPoints(nullptr, window_, reinterpret_cast<POINT*>(&rect), 2);
  EXPECT_EQ(rect.left, 10);
  EXPECT_EQ(rect.top, 20);
  EXPECT_EQ(rect.right - rect.left, 100);
  EXPECT_EQ(rect.bottom - rect.top, 50);
  SIZEL extent{};
  ASSERT_EQ(object_->GetExtent(DVASPECT_CONTENT, &extent), S_OK);
  EXPECT_EQ(extent.cx, MulDiv(100, 2540, 96));
  // A second activation changes nothing; deactivation gives the window back.
  EXPECT_EQ(object_->DoVerb(OLEIVERB_SHOW, nullptr, site_.get(), 0, window_, &site_->place), S_OK);
  EXPECT_EQ(site_->activations, 1);
  ASSERT_EQ(object_.As<IOleInPlaceObject>(IID_IOleInPlaceObject)->InPlaceDeactivate(), S_OK);
  EXPECT_EQ(site_->deactivations, 1);
  EXPECT_NE(GetParent(control), window_);
}

TEST_F(ContainerTest, TheContainerSetsTheExtentAndMovesTheWindow) {
  HWND control = Activate();
  SIZEL size{MulDiv(96, 2540, 96), MulDiv(48, 2540, 96)};
  ASSERT_EQ(object_->SetExtent(DVASPECT_CONTENT, &size), S_OK);
  RECT client{};
  GetClientRect(control, &client);
  EXPECT_EQ(client.right, 96);
  EXPECT_EQ(client.bottom, 48);
  const RECT moved{30, 40, 70, 60};
  ASSERT_EQ(object_.As<IOleInPlaceObject>(IID_IOleInPlaceObject)->SetObjectRects(&moved, &moved), S_OK);
  GetClientRect(control, &client);
  EXPECT_EQ(client.right, 40);
  EXPECT_EQ(client.bottom, 20);
  EXPECT_EQ(object_->SetExtent(DVASPECT_ICON, &size), DV_E_DVASPECT);
  EXPECT_EQ(object_->SetExtent(DVASPECT_CONTENT, nullptr), E_POINTER);
}

TEST_F(ContainerTest, InputOfTheWindowReachesAdvisedSinksAsEvents) {
  HWND control = Activate();
  Com<IConnectionPoint> point = PointOf(DIID___Sheenframe);
  ASSERT_TRUE(point);
  EventSink sink;
  DWORD cookie = 0;
  ASSERT_EQ(point->Advise(&sink, &cookie), S_OK);
  Press(control, 10, 4);
  Pump();
  // At 15 twips a pixel, in the container's scale (twips without one).
  const std::vector<std::wstring> expected = {L"-605 1 0 150 60", L"2 1 0 150 60", L"-600"};
  EXPECT_EQ(sink.events, expected);
  sink.events.clear();
  // Held back while the container freezes them.
  ASSERT_EQ(panel_.As<IOleControl>(IID_IOleControl)->FreezeEvents(TRUE), S_OK);
  Press(control, 1, 1);
  EXPECT_TRUE(sink.events.empty());
  ASSERT_EQ(panel_.As<IOleControl>(IID_IOleControl)->FreezeEvents(FALSE), S_OK);
  SendMessageW(control, WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(2, 3));
  EXPECT_EQ(sink.events, std::vector<std::wstring>{L"-601"});
  ASSERT_EQ(point->Unadvise(cookie), S_OK);
  EXPECT_EQ(point->Unadvise(cookie), CONNECT_E_NOCONNECTION);
  sink.events.clear();
  Press(control, 1, 1);
  EXPECT_TRUE(sink.events.empty()) << "an unadvised sink hears nothing";
}

// The window shows the cursor that MousePointer names.
TEST_F(ContainerTest, TheMousePointerIsTheWindowsCursor) {
  HWND control = Activate();
  static const struct {
    LONG pointer;
    LPCWSTR cursor;
  } cases[] = {{0, IDC_ARROW}, {2, IDC_CROSS}, {3, IDC_IBEAM}, {11, IDC_WAIT}, {14, IDC_HELP}, {15, IDC_SIZEALL}};
  for (const auto& c : cases) {
    VARIANT pointer{};
    pointer.vt = VT_I4;
    pointer.lVal = c.pointer;
    ASSERT_EQ(PutByName(panel_.As<IDispatch>(IID_IDispatch).get(), L"MousePointer", pointer), S_OK);
    SendMessageW(control, WM_SETCURSOR, reinterpret_cast<WPARAM>(control), MAKELPARAM(HTCLIENT, WM_MOUSEMOVE));
    EXPECT_EQ(GetCursor(), LoadCursorW(nullptr, c.cursor)) << "MousePointer " << c.pointer;
  }
}

TEST_F(ContainerTest, TheContainerHearsOfEveryPropertyChange) {
  Com<IConnectionPoint> point = PointOf(IID_IPropertyNotifySink);
  ASSERT_TRUE(point);
  PropertySink sink;
  DWORD cookie = 0;
  ASSERT_EQ(point->Advise(&sink, &cookie), S_OK);
  Bstr caption(L"Changed");
  ASSERT_EQ(panel_->put_Caption(caption.get()), S_OK);
  ASSERT_EQ(panel_->put_GradientAngle(20), S_OK);
  EXPECT_EQ(sink.changed, (std::vector<DISPID>{DISPID_CAPTION, 13}));
  EXPECT_EQ(panel_.As<IPersistStreamInit>(IID_IPersistStreamInit)->IsDirty(), S_OK);
  ASSERT_EQ(point->Unadvise(cookie), S_OK);
}

TEST_F(ContainerTest, TheViewDrawsThePersistentImageIntoAnyDc) {
  Activate();
  ASSERT_EQ(panel_->put_Style(sfsGradient), S_OK);
  ASSERT_EQ(panel_->put_GradientColor1(0x000000FF), S_OK);
  Com<IViewObject2> view = panel_.As<IViewObject2>(IID_IViewObject2);
  ASSERT_TRUE(view);
  SIZEL extent{};
  ASSERT_EQ(view->GetExtent(DVASPECT_CONTENT, -1, nullptr, &extent), S_OK);
  EXPECT_EQ(extent.cx, MulDiv(100, 2540, 96));
  HDC screen = GetDC(nullptr);
  HDC dc = CreateCompatibleDC(screen);
  HBITMAP bitmap = CreateCompatibleBitmap(screen, 100, 50);
  ReleaseDC(nullptr, screen);
  HGDIOBJ previous = SelectObject(dc, bitmap);
  RECTL bounds{0, 0, 100, 50};
  ASSERT_EQ(view->Draw(DVASPECT_CONTENT, -1, nullptr, nullptr, nullptr, dc, &bounds, nullptr, nullptr, 0), S_OK);
  // The etched border's corner and the gradient's first colour inside it.
  EXPECT_NE(GetPixel(dc, 5, 25), GetPixel(dc, 95, 25)) << "a sweep";
  EXPECT_EQ(view->Draw(DVASPECT_ICON, -1, nullptr, nullptr, nullptr, dc, &bounds, nullptr, nullptr, 0), DV_E_DVASPECT);
  EXPECT_EQ(view->Draw(DVASPECT_CONTENT, -1, nullptr, nullptr, nullptr, nullptr, &bounds, nullptr, nullptr, 0),
            E_INVALIDARG);
  SelectObject(dc, previous);
  DeleteObject(bitmap);
  DeleteDC(dc);
}

TEST_F(ContainerTest, AContainerThatGetsThingsWrongGetsThePlatformsAnswers) {
  Com<IOleInPlaceObject> inPlace = object_.As<IOleInPlaceObject>(IID_IOleInPlaceObject);
  HWND none = nullptr;
  EXPECT_EQ(inPlace->GetWindow(&none), E_FAIL) << "no window before activation";
  EXPECT_EQ(inPlace->GetWindow(nullptr), E_POINTER);
  Com<IConnectionPointContainer> points = panel_.As<IConnectionPointContainer>(IID_IConnectionPointContainer);
  Com<IConnectionPoint> point;
  EXPECT_EQ(points->FindConnectionPoint(IID_IDispatch, point.Put()), CONNECT_E_NOCONNECTION);
  EXPECT_EQ(points->FindConnectionPoint(DIID___Sheenframe, nullptr), E_POINTER);
  ASSERT_EQ(points->FindConnectionPoint(DIID___Sheenframe, point.Put()), S_OK);
  DWORD cookie = 0;
  EXPECT_EQ(point->Advise(nullptr, &cookie), E_POINTER);
  PropertySink notDispatch;
  EXPECT_EQ(point->Advise(&notDispatch, &cookie), CONNECT_E_CANNOTCONNECT);
  EXPECT_EQ(point->Unadvise(12345), CONNECT_E_NOCONNECTION);
  EXPECT_EQ(object_->SetClientSite(nullptr), S_OK);
  EXPECT_EQ(object_->DoVerb(OLEIVERB_INPLACEACTIVATE, nullptr, nullptr, 0, window_, &site_->place), E_UNEXPECTED)
      << "no site to activate in";
  EXPECT_EQ(object_->DoVerb(12345, nullptr, site_.get(), 0, window_, &site_->place), OLEOBJ_S_INVALIDVERB);
  DWORD status = 0;
  EXPECT_EQ(object_->GetMiscStatus(DVASPECT_CONTENT, &status), S_OK);
  EXPECT_NE(status & OLEMISC_SETCLIENTSITEFIRST, 0u) << "as registered";
  EXPECT_EQ(object_->GetMiscStatus(DVASPECT_CONTENT, nullptr), E_POINTER);
}

// A container that holds controls inside the panel (a simple frame) makes
// their windows children of the panel's; where the panel is see-through,
// they stay shown, each pixel of their rectangles and no other.
TEST_F(ContainerTest, ControlsPlacedInsideATransparentPanelStayShown) {
  TestContainer container;
  site_->container = &container;
  HWND outer = Activate();
  container.objects.push_back(panel_.get());
  ASSERT_EQ(panel_->put_Caption(Bstr(L"").get()), S_OK);
  ASSERT_EQ(panel_->put_Style(sfsTransparent), S_OK);
  const auto shown = [&](int x, int y) {
    HRGN region = CreateRectRgn(0, 0, 0, 0);
    const bool inside = GetWindowRgn(outer, region) != ERROR && PtInRegion(region, x, y);
    DeleteObject(region);
    return inside;
  };
  EXPECT_FALSE(shown(30, 20)) << "the background is see-through";

  TestSite innerSite(outer);
  innerSite.container = &container;
  innerSite.place = RECT{20, 10, 60, 30};
  Com<_Sheenframe> inner;
  ASSERT_EQ(CreateByProgId(L"Sheenframe.Sheenframe", __uuidof(_Sheenframe), inner.PutVoid()), S_OK);
  Com<IOleObject> innerObject = inner.As<IOleObject>(IID_IOleObject);
  ASSERT_EQ(innerObject->SetClientSite(&innerSite), S_OK);
  ASSERT_EQ(inner.As<IPersistStreamInit>(IID_IPersistStreamInit)->InitNew(), S_OK);
  ASSERT_EQ(innerObject->DoVerb(OLEIVERB_INPLACEACTIVATE, nullptr, &innerSite, 0, outer, &innerSite.place), S_OK);
  container.objects.push_back(inner.get());
  ASSERT_EQ(panel_->Refresh(), S_OK);
  // Columns 20 to 59 and rows 10 to 29 of the panel.
  static const struct {
    int x, y;
    bool shown;
  } points[] = {{20, 10, true}, {59, 29, true},  {40, 20, true},  {19, 10, false},
                {20, 9, false}, {60, 29, false}, {59, 30, false}, {70, 40, false}};
  for (const auto& p : points) EXPECT_EQ(shown(p.x, p.y), p.shown) << "at (" << p.x << ", " << p.y << ")";
  innerObject->Close(OLECLOSE_NOSAVE);
}

// The site of a simple frame sees the window's messages before the panel
// does, and after; a message it keeps never reaches the panel.
TEST_F(ContainerTest, ASimpleFramesSiteSeesTheMessagesFirst) {
  site_->simpleFrame = true;
  site_->kept = WM_LBUTTONDOWN;
  ASSERT_EQ(object_->SetClientSite(site_.get()), S_OK);
  HWND control = Activate();
  Com<IConnectionPoint> point = PointOf(DIID___Sheenframe);
  ASSERT_TRUE(point);
  EventSink sink;
  DWORD cookie = 0;
  ASSERT_EQ(point->Advise(&sink, &cookie), S_OK);
  const int before = site_->filtered;
  Press(control, 10, 4);
  EXPECT_EQ(site_->filtered - before, 2);
  EXPECT_EQ(sink.events, std::vector<std::wstring>{L"2 1 0 150 60"}) << "MouseUp alone: the press was kept";
  EXPECT_GE(site_->postFiltered, 1);
  ASSERT_EQ(point->Unadvise(cookie), S_OK);
}

// A container may let the control go from inside one of its events (here
// MouseUp): the message that raised it still ends, and the control goes
// afterwards.
TEST_F(ContainerTest, AContainerMayReleaseThePanelInsideAnEvent) {
  HWND control = Activate();
  Com<IConnectionPoint> point = PointOf(DIID___Sheenframe);
  ASSERT_TRUE(point);
  EventSink sink;
  sink.onEvent = [&] {
    if (sink.events.size() != 2) return;
    point.Reset();
    object_->Close(OLECLOSE_NOSAVE);
    object_.Reset();
    panel_.Reset();
  };
  DWORD cookie = 0;
  ASSERT_EQ(point->Advise(&sink, &cookie), S_OK);
  Press(control, 10, 4);
  Pump();
  EXPECT_EQ(sink.events.size(), 3u) << "MouseDown, then MouseUp and the Click of the same message";
  EXPECT_FALSE(IsWindow(control)) << "the control went with its last reference";
}

TEST_F(ContainerTest, ClosingSavesWhenAskedAndLeavesTheContainer) {
  HWND control = Activate();
  Bstr caption(L"Dirty");
  ASSERT_EQ(panel_->put_Caption(caption.get()), S_OK);
  ASSERT_EQ(object_->Close(OLECLOSE_SAVEIFDIRTY), S_OK);
  EXPECT_EQ(site_->saves, 1);
  EXPECT_EQ(site_->deactivations, 1);
  EXPECT_NE(GetParent(control), window_);
  Com<IOleClientSite> site;
  ASSERT_EQ(object_->GetClientSite(site.Put()), S_OK);
  EXPECT_FALSE(site) << "the site is let go";
}

}  // namespace
}  // namespace native
