// The loading of the server: found where the code that loads it lies (or
// where SHEENFRAME_SERVER says), its classes made by name, and a control it
// makes placed and drawn by the platform's run time.
#include "host/server_library.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/ole/late_bound.h"
#include "platform/runtime/container_form.h"
#include "platform/runtime/control_site.h"

namespace sf {
namespace {

namespace fs = std::filesystem;

// Linked into this program, the loader finds the server in the library
// folder beside the program's, as the program finds it; the variable alone
// is looked at when it is set.
TEST(ServerLibrary, LooksBesideTheCodeAndAtTheVariableAlone) {
  unsetenv("SHEENFRAME_SERVER");
  std::vector<std::string> found;
  for (const std::string& candidate : ServerCandidates())
    if (fs::exists(candidate)) found.push_back(fs::canonical(candidate).string());
  ASSERT_FALSE(found.empty());
  EXPECT_EQ(found.front(), fs::canonical(SHEEN_SERVER_PATH).string());
  setenv("SHEENFRAME_SERVER", "/elsewhere/libsheenframe.so", 1);
  EXPECT_EQ(ServerCandidates(), std::vector<std::string>{"/elsewhere/libsheenframe.so"});
  EXPECT_THROW(ServerLibrary(), std::runtime_error);
  unsetenv("SHEENFRAME_SERVER");
}

TEST(ServerLibrary, MakesTheLibrarysClassesByName) {
  unsetenv("SHEENFRAME_SERVER");
  const ServerLibrary server;
  const Ref<DispatchObject> gradient = server.CreateInstance("Gradient");
  EXPECT_EQ(GetProperty(gradient.get(), "Angle"), Variant(0.0));
  EXPECT_THROW(server.CreateInstance("Nope"), std::invalid_argument);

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
