#include "tests/app/designer/designer_test_support.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <sstream>

#include "app/cli/command.h"

namespace sf::app::designer {

// The last argument replaces a value already set in the environment. Call this before a session
// loads the server.
void UseBuiltServer() { setenv("SHEENFRAME_SERVER", SHEEN_SERVER_PATH, 1); }

FormFile ExampleForm(std::string_view name) {
  std::ostringstream warnings;
  FormFile form = LoadForm((std::filesystem::path(SHEEN_EXAMPLES_DIR) / name).string(), warnings);
  // An example form has to load without a single warning.
  EXPECT_EQ(warnings.str(), "");
  return form;
}

FormFile EmptyForm(int32_t width, int32_t height) {
  FormFile form;
  form.width = width;
  form.height = height;
  return form;
}

std::vector<uint8_t> RenderCommandPng(const FormFile& form, const std::filesystem::path& folder, bool design) {
  const std::filesystem::path file = folder / "form.json";
  const std::filesystem::path picture = folder / (design ? "design.png" : "run.png");
  // The command reads its form from a file, so the form is saved before it runs.
  SaveForm(file.string(), form);
  std::vector<std::string> args{"render", file.string(), "-o", picture.string()};
  if (design) args.emplace_back("--design");
  const HostResult r = RunHostCommand(args);
  EXPECT_EQ(r.status, kExitOk) << r.err;
  return ReadBytes(picture);
}

PngPixels Pixels(DesignSession& session, Mode mode) {
  std::optional<PngPixels> pixels = DecodePng(session.RenderPng(mode));
  EXPECT_TRUE(pixels.has_value());
  // After a failed decode the caller gets an empty picture.
  return pixels.value_or(PngPixels{});
}

ControlPatch Properties(std::vector<std::pair<std::string, Json>> properties) {
  ControlPatch patch;
  patch.properties = std::move(properties);
  return patch;
}

}  // namespace sf::app::designer
