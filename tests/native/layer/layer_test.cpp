// The native layer with the system's code linked in, as in the DLL, driven
// through the same class objects and COM faces: every call leaves the GDI
// and USER objects that the layer counts as it found them (the platform
// itself keeps no such count under every implementation), and the layer's
// own arithmetic holds on both architectures.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

// The layer's headers come before the system's: they declare names that
// <windows.h> defines as macros.
#include "platform/base/numerics.h"
#include "platform/gdi/gdi.h"
#include "platform/win32/com/class_factory.h"
#include "server/server_classes.h"
#include "typelib/type_library.h"
//
#include "client/com_support.h"
#include "client/draw_target.h"

namespace native {

const std::wstring& ServerPath() {
  static const std::wstring none;
  return none;
}

namespace {

Com<IDispatch> Make(const sf::typelib::CoClassInfo& info) {
  const sf::server::ServerClass* served = sf::server::FindServerClass(info.clsid);
  EXPECT_NE(served, nullptr);
  Com<IDispatch> object;
  if (!served) return object;
  Com<IClassFactory> factory(new sf::win32::ClassFactory(*served));
  EXPECT_EQ(factory->CreateInstance(nullptr, IID_IDispatch, object.PutVoid()), S_OK);
  return object;
}

VARIANT Long(LONG v) {
  VARIANT value{};
  value.vt = VT_I4;
  value.lVal = v;
  return value;
}

VARIANT Double(double v) {
  VARIANT value{};
  value.vt = VT_R8;
  value.dblVal = v;
  return value;
}

VARIANT Bool(bool v) {
  VARIANT value{};
  value.vt = VT_BOOL;
  value.boolVal = v ? VARIANT_TRUE : VARIANT_FALSE;
  return value;
}

struct Put {
  const wchar_t* name;
  VARIANT value;
};

// A picture of the system's: a 3 x 2 24-bit BMP.
Com<IDispatch> SmallPicture() {
  const std::vector<BYTE> bmp = {'B', 'M', 78,  0, 0, 0, 0, 0, 0,  0,   54,  0,   0,   0,   40,  0, 0, 0, 3,   0,
                                 0,   0,   2,   0, 0, 0, 1, 0, 24, 0,   0,   0,   0,   0,   24,  0, 0, 0, 0,   0,
                                 0,   0,   0,   0, 0, 0, 0, 0, 0,  0,   0,   0,   0,   0,   255, 0, 0, 0, 255, 0,
                                 0,   0,   255, 0, 0, 0, 9, 9, 9,  200, 200, 200, 255, 255, 255, 0, 0, 0};
  Com<IStream> stream;
  CreateStreamOnHGlobal(nullptr, TRUE, stream.Put());
  stream->Write(bmp.data(), static_cast<ULONG>(bmp.size()), nullptr);
  const LARGE_INTEGER start{};
  stream->Seek(start, STREAM_SEEK_SET, nullptr);
  Com<IDispatch> picture;
  EXPECT_EQ(OleLoadPicture(stream.get(), static_cast<LONG>(bmp.size()), FALSE, IID_IDispatch, picture.PutVoid()), S_OK);
  return picture;
}

TEST(Layer, EveryPutAndRepaintOfThePanelReleasesWhatItMakes) {
  Com<IDispatch> panel = Make(sf::typelib::SheenframeClass());
  ASSERT_TRUE(panel);
  Com<IPersistStreamInit> persist = panel.As<IPersistStreamInit>(IID_IPersistStreamInit);
  ASSERT_EQ(persist->InitNew(), S_OK);
  const sf::GdiObjectCounts before = sf::GdiLiveObjectCounts();
  EXPECT_EQ(before[static_cast<size_t>(sf::ObjectKind::Window)], 2) << "the surface and the draw area";
  std::vector<Put> puts = {
      {L"Caption", {}},
      {L"Style", Long(1)},
      {L"GradientType", Long(1)},
      {L"GradientAngle", Double(30)},
      {L"GradientType", Long(2)},
      {L"GradientBlendMode", Long(1)},
      {L"GradientRepetitions", Double(3)},
      {L"UseClassicBorders", Bool(true)},
      {L"FontBold", Bool(true)},
      {L"Style", Long(0)},
      {L"Style", Long(3)},
      {L"BackColor", Long(0x00FF00FF)},
  };
  puts[0].value.vt = VT_BSTR;
  puts[0].value.bstrVal = SysAllocString(L"Layer test");
  for (LONG appearance = 0; appearance < 8; ++appearance) puts.push_back({L"Appearance", Long(appearance)});
  for (LONG style = 0; style < 6; ++style) puts.push_back({L"CaptionStyle", Long(style)});
  for (const Put& put : puts) {
    ASSERT_EQ(PutByName(panel.get(), put.name, put.value), S_OK) << put.name;
    EXPECT_EQ(sf::GdiLiveObjectCounts(), before) << "after putting " << put.name;
  }
  SysFreeString(puts[0].value.bstrVal);
  // A picture, in each of its sizings.
  Com<IDispatch> picture = SmallPicture();
  VARIANT object{};
  object.vt = VT_DISPATCH;
  object.pdispVal = picture.get();
  ASSERT_EQ(PutByName(panel.get(), L"Picture", object, DISPATCH_PROPERTYPUTREF), S_OK);
  ASSERT_EQ(PutByName(panel.get(), L"Style", Long(2)), S_OK);
  for (LONG autoSize : {1, 2, 0}) {
    ASSERT_EQ(PutByName(panel.get(), L"AutoSize", Long(autoSize)), S_OK);
    EXPECT_EQ(sf::GdiLiveObjectCounts(), before) << "AutoSize " << autoSize;
  }
  DISPPARAMS none{};
  ASSERT_EQ(panel->Invoke(-550, IID_NULL, 0, DISPATCH_METHOD, &none, nullptr, nullptr, nullptr), S_OK);  // Refresh
  EXPECT_EQ(sf::GdiLiveObjectCounts(), before) << "after Refresh";
  panel.Reset();
  persist.Reset();
  picture.Reset();
  EXPECT_EQ(sf::GdiLiveObjectCount(sf::ObjectKind::Window), 0) << "the panel's windows go with it";
}

TEST(Layer, GradientsDrawWithoutKeepingAnything) {
  Com<IDispatch> gradient = Make(sf::typelib::GradientClass());
  ASSERT_TRUE(gradient);
  DrawTarget target(120, 90, DrawTarget::Surface::Dib);
  const sf::GdiObjectCounts before = sf::GdiLiveObjectCounts();
  for (LONG type : {0, 1, 2}) {
    ASSERT_EQ(PutByName(gradient.get(), L"GradientType", Long(type)), S_OK);
    VARIANT picObj{};
    picObj.vt = VT_DISPATCH;
    picObj.pdispVal = &target;
    DISPPARAMS params{&picObj, nullptr, 1, 0};
    Var drawn;
    ASSERT_EQ(gradient->Invoke(1, IID_NULL, 0, DISPATCH_METHOD, &params, &drawn, nullptr, nullptr), S_OK);
    EXPECT_EQ(drawn.get().boolVal, VARIANT_TRUE);
    EXPECT_EQ(sf::GdiLiveObjectCounts(), before) << "type " << type;
  }
}

// The 32-bit build has no 128-bit integers: its exact product-and-divide
// is done in halves, and must agree with the wide one's results.
TEST(Layer, MulAddDivIsExactBeyondSixtyFourBits) {
  static const struct {
    uint64_t a, b, c, d, quotient;
  } cases[] = {
      {0, 5, 0, 7, 0},
      {6, 7, 1, 8, 5},
      {1ull << 40, 1ull << 40, 0, 1ull << 30, 1ull << 50},
      {0xFFFFFFFFFFFFFFFFull, 2, 1, 4, 0x7FFFFFFFFFFFFFFFull},
      {8589934591ull, 8589934590ull, 8589934590ull, 17179869182ull, 4294967295ull},
      {123456789012345ull, 98765432109ull, 42, 1000000007ull, 12193263028241056ull},
  };
  for (const auto& c : cases) EXPECT_EQ(sf::MulAddDiv(c.a, c.b, c.c, c.d), c.quotient) << c.a << " * " << c.b;
}

}  // namespace
}  // namespace native

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  if (FAILED(OleInitialize(nullptr))) return 1;
  const int result = RUN_ALL_TESTS();
  OleUninitialize();
  return result;
}
