// Both dual interfaces called through their function tables, as a client
// compiled against the IDL's declarations binds to them: every member
// reaches its own slot, arguments and results convert both ways, in/out
// parameters come back, and errors arrive as control errors with the
// description in the thread's error object.
#include <gtest/gtest.h>

#include <cmath>

#include "com_support.h"
#include "draw_target.h"

namespace native {
namespace {

constexpr HRESULT kOverflow = MAKE_HRESULT(SEVERITY_ERROR, FACILITY_CONTROL, 6);
constexpr HRESULT kObjectNotSet = MAKE_HRESULT(SEVERITY_ERROR, FACILITY_CONTROL, 91);

TEST(GradientVtable, PutsNormaliseAndGetsReadBack) {
  Com<_Gradient> g = NewGradient();
  ASSERT_TRUE(g);
  LONG color = 0;
  ASSERT_EQ(g->put_Color1(0x00336699), S_OK);
  ASSERT_EQ(g->get_Color1(&color), S_OK);
  EXPECT_EQ(color, 0x00336699);
  // A system colour is resolved when it is put.
  ASSERT_EQ(g->put_Color2(static_cast<LONG>(0x80000000u | COLOR_BTNFACE)), S_OK);
  ASSERT_EQ(g->get_Color2(&color), S_OK);
  EXPECT_EQ(static_cast<DWORD>(color), GetSysColor(COLOR_BTNFACE));
  static const struct { double put, angle; } angles[] = {{45, 45}, {405, 45}, {-370, -10}, {42.5, 42}, {43.5, 44}};
  for (const auto& a : angles) {
    double angle = 0;
    ASSERT_EQ(g->put_Angle(a.put), S_OK);
    ASSERT_EQ(g->get_Angle(&angle), S_OK);
    EXPECT_EQ(angle, a.angle) << a.put;
  }
  static const struct { double put, repetitions; } counts[] = {{3, 3}, {-2.5, 2.5}, {0, 1}};
  for (const auto& r : counts) {
    double repetitions = 0;
    ASSERT_EQ(g->put_Repetitions(r.put), S_OK);
    ASSERT_EQ(g->get_Repetitions(&repetitions), S_OK);
    EXPECT_EQ(repetitions, r.repetitions) << r.put;
  }
  GradType type = gtNormal;
  ASSERT_EQ(g->put_GradientType(gtElliptical), S_OK);
  ASSERT_EQ(g->get_GradientType(&type), S_OK);
  EXPECT_EQ(type, gtElliptical);
  GradBlendMode blend = gbmRGB;
  ASSERT_EQ(g->put_BlendMode(gbmHSL), S_OK);
  ASSERT_EQ(g->get_BlendMode(&blend), S_OK);
  EXPECT_EQ(blend, gbmHSL);
}

TEST(GradientVtable, HueToRgbTakesItsChannelsByReferenceAndLeavesThem) {
  Com<_Gradient> g = NewGradient();
  ASSERT_TRUE(g);
  static const struct {
    double h;
    LONG result;
  } cases[] = {{42.4, 254}, {42.5, 255}, {169.9, 1}, {170, 0}, {-85, 0}};
  for (const auto& c : cases) {
    double fa = 255;
    double fb = 0;
    LONG result = -1;
    ASSERT_EQ(g->HUEtoRGB(&fa, &fb, c.h, &result), S_OK);
    EXPECT_EQ(result, c.result) << c.h;
    EXPECT_EQ(fa, 255);
    EXPECT_EQ(fb, 0);
  }
}

TEST(GradientVtable, ErrorsAreControlErrorsWithTheirDescription) {
  Com<_Gradient> g = NewGradient();
  ASSERT_TRUE(g);
  ASSERT_EQ(g->put_Angle(12), S_OK);
  EXPECT_EQ(g->put_Angle(1e300), kOverflow);
  EXPECT_EQ(ErrorDescription(), L"Overflow");
  double angle = 0;
  ASSERT_EQ(g->get_Angle(&angle), S_OK);
  EXPECT_EQ(angle, 12) << "a failed put stores nothing";
  IDispatch* nothing = nullptr;
  VARIANT_BOOL drawn = VARIANT_TRUE;
  EXPECT_EQ(g->Draw(&nothing, &drawn), kObjectNotSet);
  Com<ISupportErrorInfo> support = g.As<ISupportErrorInfo>(IID_ISupportErrorInfo);
  ASSERT_TRUE(support);
  EXPECT_EQ(support->InterfaceSupportsErrorInfo(__uuidof(_Gradient)), S_OK);
  EXPECT_EQ(g->get_Angle(nullptr), E_POINTER);
}

// Draw fills the target's client area, on a shown window and on a DIB
// alike, and holds the window-update lock only while it draws.
std::vector<uint32_t> DrawnPixels(DrawTarget::Surface surface) {
  DrawTarget target(40, 30, surface);
  Com<_Gradient> g = NewGradient();
  EXPECT_EQ(g->put_Color1(0x000000FF), S_OK);
  EXPECT_EQ(g->put_Color2(0x00FF0000), S_OK);
  EXPECT_EQ(g->put_Angle(30), S_OK);
  IDispatch* picObj = &target;
  VARIANT_BOOL drawn = VARIANT_FALSE;
  EXPECT_EQ(g->Draw(&picObj, &drawn), S_OK);
  EXPECT_EQ(drawn, VARIANT_TRUE);
  EXPECT_EQ(picObj, &target) << "the in/out object comes back as itself";
  EXPECT_GE(target.Reads(), 3) << "hWnd twice, hDc once";
  EXPECT_TRUE(LockWindowUpdate(target.Window())) << "nothing stays locked";
  LockWindowUpdate(nullptr);
  return target.Pixels();
}

TEST(GradientVtable, DrawFillsTheClientAreaOfWindowsAndDibsAlike) {
  const std::vector<uint32_t> window = DrawnPixels(DrawTarget::Surface::Window);
  const std::vector<uint32_t> dib = DrawnPixels(DrawTarget::Surface::Dib);
  ASSERT_EQ(window.size(), 40u * 30u);
  EXPECT_EQ(window, dib);
  // What it draws pixel by pixel is compared with our own platform's
  // picture elsewhere; here it is enough that it drew a sweep.
  EXPECT_NE(window[0], window[29 * 40 + 39]);
}

TEST(PanelVtable, ANewPanelHoldsItsDefaults) {
  Com<_Sheenframe> p = NewPanel();
  ASSERT_TRUE(p);
  sfStyle style = sfsGradient;
  ASSERT_EQ(p->get_Style(&style), S_OK);
  EXPECT_EQ(style, sfsStandard);
  sfAppearance appearance = sfaNone;
  ASSERT_EQ(p->get_Appearance(&appearance), S_OK);
  EXPECT_EQ(appearance, sfaEtched);
  OLE_COLOR back = 0;
  ASSERT_EQ(p->get_BackColor(&back), S_OK);
  EXPECT_EQ(back, 0x8000000Fu);
  double repetitions = 0;
  ASSERT_EQ(p->get_GradientRepetitions(&repetitions), S_OK);
  EXPECT_EQ(repetitions, 1);
  LONG cushion = -1;
  ASSERT_EQ(p->get_AlignmentCushion(&cushion), S_OK);
  VARIANT_BOOL enabled = VARIANT_FALSE;
  ASSERT_EQ(p->get_Enabled(&enabled), S_OK);
  EXPECT_EQ(enabled, VARIANT_TRUE);
  Com<IFontDisp> font;
  ASSERT_EQ(p->get_Font(font.Put()), S_OK);
  ASSERT_TRUE(font);
  Var name;
  ASSERT_EQ(GetByName(font.get(), L"Name", &name), S_OK);
  ASSERT_EQ(name.get().vt, VT_BSTR);
  EXPECT_STREQ(name.get().bstrVal, L"MS Sans Serif");
  LONG hwnd = 0;
  ASSERT_EQ(p->get_hWnd(&hwnd), S_OK);
  EXPECT_TRUE(IsWindow(reinterpret_cast<HWND>(static_cast<INT_PTR>(hwnd))));
}

// A font of the client's, put by reference, is the panel's font: the
// panel hands back the same object, a change to it reaches the panel, and
// the panel lets it go when it goes (the client's reference is the last).
TEST(PanelVtable, AClientsFontIsHeldByReferenceAndLetGo) {
  FONTDESC desc{};
  desc.cbSizeofstruct = sizeof desc;
  desc.lpstrName = const_cast<LPOLESTR>(L"Arial");
  desc.cySize.int64 = 12 * 10000;
  desc.sWeight = FW_NORMAL;
  Com<IFontDisp> font;
  ASSERT_EQ(OleCreateFontIndirect(&desc, IID_IFontDisp, font.PutVoid()), S_OK);
  {
    Com<_Sheenframe> p = NewPanel();
    ASSERT_TRUE(p);
    ASSERT_EQ(p->putref_Font(font.get()), S_OK);
    Com<IFontDisp> back;
    ASSERT_EQ(p->get_Font(back.Put()), S_OK);
    EXPECT_EQ(back.get(), font.get()) << "the same object";
    ASSERT_EQ(font.As<IFont>(IID_IFont)->put_Bold(TRUE), S_OK);
    VARIANT_BOOL bold = VARIANT_FALSE;
    ASSERT_EQ(p->get_FontBold(&bold), S_OK);
    EXPECT_EQ(bold, VARIANT_TRUE) << "the client's change reached the panel";
    // A second panel given the same font shares it.
    Com<_Sheenframe> q = NewPanel();
    ASSERT_EQ(q->putref_Font(font.get()), S_OK);
    q.Reset();
    ASSERT_EQ(p->get_FontBold(&bold), S_OK);
    EXPECT_EQ(bold, VARIANT_TRUE);
  }
  font->AddRef();
  EXPECT_EQ(font->Release(), 1u) << "the panels let the font go";
}

TEST(PanelVtable, PutsCheckStoreAndRefuseSilently) {
  Com<_Sheenframe> p = NewPanel();
  ASSERT_TRUE(p);
  Bstr caption(L"Héllo, wörld");
  ASSERT_EQ(p->put_Caption(caption.get()), S_OK);
  Bstr back;
  ASSERT_EQ(p->get_Caption(back.Put()), S_OK);
  EXPECT_EQ(back.Text(), L"Héllo, wörld");
  // A value outside the enumeration is refused without an error.
  ASSERT_EQ(p->put_CaptionStyle(sfcRaisedHeavy), S_OK);
  ASSERT_EQ(p->put_CaptionStyle(static_cast<sfCaptionStyle>(99)), S_OK);
  sfCaptionStyle captionStyle = sfcStandard;
  ASSERT_EQ(p->get_CaptionStyle(&captionStyle), S_OK);
  EXPECT_EQ(captionStyle, sfcRaisedHeavy);
  ASSERT_EQ(p->put_GradientRepetitions(45), S_OK);
  ASSERT_EQ(p->put_GradientRepetitions(46), S_OK);
  double repetitions = 0;
  ASSERT_EQ(p->get_GradientRepetitions(&repetitions), S_OK);
  EXPECT_EQ(repetitions, 45);
  ASSERT_EQ(p->put_Style(sfsGradient), S_OK);
  EXPECT_EQ(p->put_GradientAngle(1e300), kOverflow);
  EXPECT_EQ(ErrorDescription(), L"Overflow");
  Com<IPictureDisp> picture;
  ASSERT_EQ(p->get_Picture(picture.Put()), S_OK);
  EXPECT_FALSE(picture) << "no picture until one is set";
}

}  // namespace
}  // namespace native
