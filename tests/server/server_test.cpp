// The in-process server through its exports, loaded with dlopen as a host
// loads it: class objects, object and lock counting, and a Gradient made by
// the server drawing into a window and a device context of the host.
#include <gtest/gtest.h>

#include <string>

#include "platform/base/text_compare.h"
#include "platform/ole/dispatch_table.h"
#include "platform/ole/late_bound.h"
#include "platform/runtime/drawing_target.h"
#include "platform/user/user_owners.h"
#include "tests/server/server_library.h"
#include "tests/support/pixel_assert.h"
#include "typelib/type_library.h"

namespace sf {
namespace {

using test::PixelIs;
using test::ServerLibrary;

// The server's answer for a lookup, with what it left in *ppv.
struct Lookup {
  // The tests check both parts, because a refusal must return the right code and also clear the
  // pointer.
  HRESULT hr;
  void* object;
};

Lookup GetClassObject(const char* clsid, const char* iid) {
  void* object = reinterpret_cast<void*>(1);  // must be cleared on failure
  const HRESULT hr = ServerLibrary::Get().DllGetClassObject(clsid, iid, &object);
  return {hr, object};
}

// The library stays loaded across tests, so its object and lock counts carry over. Checking at
// both ends pins a leak on the test that caused it. Objects made in a test must be released before
// its body ends, because TearDown runs while the fixture still exists but after the body's local
// variables are gone.
class ServerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_NE(lib.DllGetClassObject, nullptr);
    ASSERT_EQ(lib.DllCanUnloadNow(), S_OK) << "an earlier test left an object or lock behind";
  }
  void TearDown() override { EXPECT_EQ(lib.DllCanUnloadNow(), S_OK) << "the test left an object or lock behind"; }

  const ServerLibrary& lib = ServerLibrary::Get();
  const std::string gradientClsid{typelib::GradientClass().clsid};
};

TEST_F(ServerTest, GetClassObjectRefusesWhatItDoesNotServe) {
  // This id has the same form as the server's own, so it is refused for being unknown and not for
  // being malformed.
  const std::string unknownClass = "{5E3F1A3F-7C41-4B8E-9A51-3D2C6B7E0A01}";
  const std::string libid{typelib::Library().libid};
  static const struct {
    const char* what;
    std::string clsid;
    const char* iid;
    HRESULT hr;
  } cases[] = {
      {"unknown class", unknownClass, IID_IClassFactory, CLASS_E_CLASSNOTAVAILABLE},
      {"library id for a class", libid, IID_IClassFactory, CLASS_E_CLASSNOTAVAILABLE},
      {"empty class id", "", IID_IClassFactory, CLASS_E_CLASSNOTAVAILABLE},
      {"half a class id", gradientClsid.substr(0, 20), IID_IClassFactory, CLASS_E_CLASSNOTAVAILABLE},
      {"class object as IDispatch", gradientClsid, IID_IDispatch, E_NOINTERFACE},
      {"class object as _Gradient", gradientClsid, "{5E3F1A20-7C41-4B8E-9A51-3D2C6B7E0A01}", E_NOINTERFACE},
  };
  for (const auto& c : cases) {
    const Lookup r = GetClassObject(c.clsid.c_str(), c.iid);
    EXPECT_EQ(r.hr, c.hr) << c.what;
    EXPECT_EQ(r.object, nullptr) << c.what;
  }
  // Called directly, because GetClassObject passes the address of its own variable and could not
  // send a null result pointer.
  EXPECT_EQ(lib.DllGetClassObject(gradientClsid.c_str(), IID_IClassFactory, nullptr), E_POINTER);
  EXPECT_EQ(GetClassObject(nullptr, IID_IClassFactory).hr, E_INVALIDARG);
  EXPECT_EQ(GetClassObject(gradientClsid.c_str(), nullptr).hr, E_INVALIDARG);
}

TEST_F(ServerTest, ClassIdsMatchWithoutCaseOrBraces) {
  const std::string lower = LowerCased(gradientClsid);
  // Drops the first and last characters, which are the braces.
  const std::string bare = gradientClsid.substr(1, gradientClsid.size() - 2);
  for (const std::string& clsid : {gradientClsid, lower, bare}) {
    for (const char* iid : {IID_IClassFactory, IID_IUnknown}) {
      const Lookup r = GetClassObject(clsid.c_str(), iid);
      ASSERT_EQ(r.hr, S_OK) << clsid;
      // A successful lookup hands out a reference that the caller must release, or TearDown would
      // find the server still in use.
      static_cast<IClassFactory*>(r.object)->Release();
    }
  }
}

// Takes four holds on the server, namely a class object, two instances and a lock, and drops them
// one by one. DllCanUnloadNow must answer S_FALSE until the last is gone, because unloading
// earlier would remove code that live objects still run.
TEST_F(ServerTest, CanUnloadOnlyWithoutLiveObjectsOrLocks) {
  IClassFactory* factory = lib.ClassObject(typelib::GradientClass());
  ASSERT_NE(factory, nullptr);
  EXPECT_EQ(lib.DllCanUnloadNow(), S_FALSE) << "a class object holds the server's code";
  void* a = nullptr;
  void* b = nullptr;
  ASSERT_EQ(factory->CreateInstance(nullptr, IID_IUnknown, &a), S_OK);
  ASSERT_EQ(factory->CreateInstance(nullptr, typelib::GradientInterface().iid.data(), &b), S_OK);
  EXPECT_EQ(factory->LockServer(1), S_OK);
  factory->Release();
  static_cast<DispatchObject*>(a)->Release();
  EXPECT_EQ(lib.DllCanUnloadNow(), S_FALSE) << "one object lives";
  static_cast<DispatchObject*>(b)->Release();
  EXPECT_EQ(lib.DllCanUnloadNow(), S_FALSE) << "a lock is held";

  // The lock was taken through a factory that has since been released. Undoing it through a new
  // one shows that the lock count belongs to the server, not to the class object.
  factory = lib.ClassObject(typelib::GradientClass());
  EXPECT_EQ(factory->LockServer(0), S_OK);
  // A count that fell below zero here would cancel a later lock and let the server unload while it
  // was held.
  EXPECT_EQ(factory->LockServer(0), S_OK) << "an unlock without a lock changes nothing";
  factory->Release();
  EXPECT_EQ(lib.DllCanUnloadNow(), S_OK);
}

TEST_F(ServerTest, CreateInstanceRefusesAggregationAndOtherInterfaces) {
  IClassFactory* factory = lib.ClassObject(typelib::GradientClass());
  ASSERT_NE(factory, nullptr);
  void* object = reinterpret_cast<void*>(1);
  // Gives CreateInstance a non-null outer pointer, which is enough to ask for aggregation. The
  // refusal must come before the pointer is used, since it does not point to an object.
  int outer = 0;
  EXPECT_EQ(factory->CreateInstance(&outer, IID_IDispatch, &object), CLASS_E_NOAGGREGATION);
  EXPECT_EQ(object, nullptr);
  EXPECT_EQ(factory->CreateInstance(nullptr, IID_IClassFactory, &object), E_NOINTERFACE);
  EXPECT_EQ(factory->CreateInstance(nullptr, IID_IDispatch, nullptr), E_POINTER);
  void* again = nullptr;
  EXPECT_EQ(factory->QueryInterface(IID_IDispatch, &again), E_NOINTERFACE);
  ASSERT_EQ(factory->QueryInterface(IID_IUnknown, &again), S_OK);
  // COM identifies an object by its IUnknown pointer, and here that is the factory's own address.
  EXPECT_EQ(again, static_cast<void*>(factory));
  static_cast<IClassFactory*>(again)->Release();
  // The successful QueryInterface was matched by the Release above, so the first reference is the
  // last one left. A result above 0 would mean that one of the refused calls had kept a reference.
  EXPECT_EQ(factory->Release(), 0u);
}

TEST_F(ServerTest, GradientPropertiesByNameThroughTheClassObject) {
  const Ref<DispatchObject> g = lib.Create(typelib::GradientClass());
  ASSERT_TRUE(g);
  EXPECT_EQ(GetProperty(g.get(), "Color1"), Variant(0xFFFFFF));
  // The high bit marks a system colour, and the cast makes the value a negative int32_t. It must
  // come back unchanged, not resolved to the colour it names.
  PutProperty(g.get(), "Color2", static_cast<int32_t>(0x80000019));
  // Values are normalised when stored: -450 loses one full turn and becomes -90, and 0 repetitions
  // becomes 1. Both read back as doubles although integers were put in.
  PutProperty(g.get(), "Angle", -450);
  PutProperty(g.get(), "Repetitions", 0);
  PutProperty(g.get(), "BlendMode", 1);
  EXPECT_EQ(GetProperty(g.get(), "Color2"), Variant(static_cast<int32_t>(0x80000019)));
  EXPECT_EQ(GetProperty(g.get(), "Angle"), Variant(-90.0));
  EXPECT_EQ(GetProperty(g.get(), "Repetitions"), Variant(1.0));
  EXPECT_EQ(GetProperty(g.get(), "BlendMode"), Variant(1));
  // An unknown name must raise an automation error, so reaching the line after the call is itself
  // a failure.
  try {
    GetProperty(g.get(), "Colour1");
    ADD_FAILURE() << "an unknown member was found";
  } catch (const AutomationError& e) {
    EXPECT_EQ(e.Number(), kErrMemberNotFound);
  }
}

// The server draws with the host's handles: both sides share one GDI
// handle table and one window manager. The target's DC is a memory DC of
// the host, so only a shared table can find it.
TEST_F(ServerTest, ServerGradientDrawsIntoTheHostsDeviceContext) {
  // The order of these declarations matters, since locals are destroyed in reverse: the selections
  // end before the bitmap and the DC they refer to are gone.
  const OwnedWindow window(CreateWindowEx(HWND{}, 0, 0, 100, 50));
  const OwnedDC memory(CreateCompatibleDC(HDC{}));
  const OwnedBitmap bitmap(CreateBitmap(100, 50, 1, 32, nullptr));  // black
  const ScopedSelect selectBitmap(memory.get(), bitmap.get());
  const ScopedSelect hollow(memory.get(), GetStockObject(NULL_BRUSH));
  const HWND hwnd = window.get();
  const HDC dc = memory.get();
  {
    // The inner block releases the gradient before the pixels are read, so the picture must
    // already be in the host's bitmap.
    const Ref<DispatchObject> g = lib.Create(typelib::GradientClass());
    ASSERT_TRUE(g);
    PutProperty(g.get(), "Color1", 0x0000FF);
    PutProperty(g.get(), "Color2", 0xFF0000);
    EXPECT_EQ(CallMethod(g.get(), "Draw", Ref<DispatchObject>(MakeRef<runtime::DrawingTarget>(hwnd, dc))),
              Variant(VARIANT_TRUE));
    // Draw must not leave a window locked, because the lock is shared by the whole system and
    // would block later ones.
    EXPECT_EQ(GetLockedWindow(), HWND{});
  }
  // Samples the top, middle and bottom rows to show that the colour depends on the column alone.
  // At column 50, blue is 255 * 50 / 102 = 125, or 0x7D, and red is the remaining 130, or 0x82.
  // Blue is the high byte in these colour values.
  for (const int y : {0, 25, 49}) {
    EXPECT_TRUE(PixelIs(dc, 0, y, Rgb{0x0000FF}));
    EXPECT_TRUE(PixelIs(dc, 50, y, Rgb{0x7D0082})) << "50 of 102 steps from red to blue";
  }
}

}  // namespace
}  // namespace sf
