// The library for hosts: the server found beside the library itself, its
// classes made by name, and the public headers enough to place and draw a
// control.
#include <gtest/gtest.h>

#include <sheenframe/sheenframe.h>

#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

namespace sf {
namespace {

namespace fs = std::filesystem;

// The server beside this library comes first, so a host that links it
// needs no variable to find the server.
TEST(ServerLibrary, LooksBesideTheLibraryFirstAndAtTheVariableAlone) {
  unsetenv("SHEENFRAME_SERVER");
  const std::vector<std::string> candidates = ServerCandidates();
  ASSERT_FALSE(candidates.empty());
  EXPECT_EQ(fs::path(candidates.front()), fs::canonical(SHEEN_SERVER_PATH));
  setenv("SHEENFRAME_SERVER", "/elsewhere/libsheenframe.so", 1);
  EXPECT_EQ(ServerCandidates(), std::vector<std::string>{"/elsewhere/libsheenframe.so"});
  unsetenv("SHEENFRAME_SERVER");
}

TEST(ServerLibrary, MakesTheLibrarysClassesByName) {
  unsetenv("SHEENFRAME_SERVER");
  const ServerLibrary server;
  const Ref<DispatchObject> gradient = server.CreateInstance("Gradient");
  EXPECT_EQ(GetProperty(gradient.get(), "Angle"), Variant(0.0));
  EXPECT_THROW(server.CreateInstance("Nope"), std::invalid_argument);

  // A panel placed on a form and drawn, through the public headers alone.
  const Ref<runtime::ContainerForm> form = runtime::ContainerForm::Create(40, 20);
  const Ref<DispatchObject> panel = server.CreateInstance(typelib::SheenframeClass());
  runtime::ControlSite& site = form->PlaceNew(panel, "Sheenframe1", {0, 0});
  PutProperty(site.Extender().get(), "Width", 40 * 15.0f);
  PutProperty(panel.get(), "BackColor", OleColor(0x0000FF));
  PutProperty(panel.get(), "Caption", "");
  PutProperty(panel.get(), "Appearance", 0);
  form->Compose();
  EXPECT_EQ(GetPixel(form->hDC(), 20, 10).value, 0x0000FFu);  // red, 0x00BBGGRR
  form->Unload();
}

}  // namespace
}  // namespace sf
