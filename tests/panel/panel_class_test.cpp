// The panel through the in-process server, as a host has it: made by its
// class object, placed on a container form, driven by name, its events
// heard through its connection point, and its registration as a control.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/ole/connection_point.h"
#include "platform/ole/late_bound.h"
#include "platform/ole/registry.h"
#include "platform/runtime/container_form.h"
#include "tests/server/server_library.h"
#include "typelib/type_library.h"

namespace sf::test {
namespace {

class PanelClassTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_EQ(lib.DllCanUnloadNow(), S_OK) << "an earlier test left an object behind"; }
  void TearDown() override {
    RegClear();
    EXPECT_EQ(lib.DllCanUnloadNow(), S_OK) << "the test left an object or lock behind";
  }

  const ServerLibrary& lib = ServerLibrary::Get();
};

TEST_F(PanelClassTest, ClassObjectMakesAPanelThatAContainerPlaces) {
  Ref<DispatchObject> panel = lib.Create(typelib::SheenframeClass());
  ASSERT_TRUE(panel);
  Ref<runtime::ContainerForm> form = runtime::ContainerForm::Create(200, 100);
  runtime::ControlSite& site = form->PlaceNew(panel, "Sheenframe1", Point{5, 5});
  EXPECT_FALSE(site.LastError().has_value());
  EXPECT_EQ(GetProperty(panel.get(), "Caption").ToString(), "Sheenframe1");
  EXPECT_EQ(site.Surface()->PixelWidth(), 82);
  EXPECT_EQ(site.Surface()->PixelHeight(), 34);
  PutProperty(panel.get(), "Style", int32_t{1});
  PutProperty(panel.get(), "GradientColor1", int32_t{0x0000FF});
  EXPECT_EQ(GetProperty(panel.get(), "GradientColor1").ToLong(), 0x0000FF);
  EXPECT_EQ(site.ChangedProperties(), (std::vector<std::string>{"Style", "GradientColor1"}));
  form->Unload();
  form = nullptr;
  panel = nullptr;
}

TEST_F(PanelClassTest, HostHearsTheEventsThroughTheConnectionPoint) {
  Ref<DispatchObject> panel = lib.Create(typelib::SheenframeClass());
  auto* container = dynamic_cast<ConnectionPointContainer*>(panel.get());
  ASSERT_NE(container, nullptr);
  ConnectionPoint* point = container->FindConnectionPoint(typelib::SheenframeEvents().iid);
  ASSERT_NE(point, nullptr);
  int resizes = 0;
  const uint32_t cookie =
      point->Advise(MakeRef<FunctionSink>([&](DISPID id, std::span<Variant>) { resizes += id == 9; }));
  Ref<runtime::ContainerForm> form = runtime::ContainerForm::Create(200, 100);
  form->PlaceNew(panel, "Sheenframe1", Point{0, 0});
  // The height and width a new instance gives itself, then the container's
  // extent.
  EXPECT_EQ(resizes, 3);
  point->Unadvise(cookie);
  form->Unload();
  form = nullptr;
  panel = nullptr;
}

TEST_F(PanelClassTest, RegistersAsAControlWithItsToolboxBitmapAndStatus) {
  ASSERT_EQ(lib.DllRegisterServer(), S_OK);
  const std::string key = "CLSID\\" + std::string(typelib::SheenframeClass().clsid);
  const std::string server = std::filesystem::canonical(ServerLibrary::Path()).string();
  std::string value;
  EXPECT_TRUE(RegKeyExists(key + "\\Control"));
  ASSERT_EQ(RegQueryString(key + "\\ToolboxBitmap32", "", &value), ERROR_SUCCESS);
  EXPECT_EQ(value, server + ", 1");
  ASSERT_EQ(RegQueryString(key + "\\MiscStatus", "", &value), ERROR_SUCCESS);
  EXPECT_EQ(value, "0");
  // Resize recomposes, no links inside, inside-out, active when visible, a
  // frame for other controls, site before initialisation.
  ASSERT_EQ(RegQueryString(key + "\\MiscStatus\\1", "", &value), ERROR_SUCCESS);
  EXPECT_EQ(value, std::to_string(0x1 | 0x10 | 0x80 | 0x100 | 0x10000 | 0x20000));
  ASSERT_EQ(RegQueryString("Sheenframe.Sheenframe\\CLSID", "", &value), ERROR_SUCCESS);
  EXPECT_EQ(value, typelib::SheenframeClass().clsid);

  ASSERT_EQ(lib.DllUnregisterServer(), S_OK);
  EXPECT_FALSE(RegKeyExists(key));
  EXPECT_FALSE(RegKeyExists("Sheenframe.Sheenframe"));
}

}  // namespace
}  // namespace sf::test
