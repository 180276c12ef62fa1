// What the designer's tests share: sessions on example forms with the
// server the build made, and the pictures `sheenframe render` draws of a
// session's document, for comparing byte for byte.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "app/designer/design_session.h"
#include "app/forms/form_file.h"
#include "tests/app/host_test_support.h"

namespace sf::app::designer {

// Points the server loader at the build's server.
void UseBuiltServer();

FormFile ExampleForm(std::string_view name);
// A form of the size with nothing on it.
FormFile EmptyForm(int32_t width, int32_t height);

// The PNG that `sheenframe render` (with --design for design) writes for
// the form, saved into folder first.
std::vector<uint8_t> RenderCommandPng(const FormFile& form, const std::filesystem::path& folder, bool design);

// The session's picture of the mode, decoded; a failure fails the test.
PngPixels Pixels(DesignSession& session, Mode mode);

// A patch of properties alone.
ControlPatch Properties(std::vector<std::pair<std::string, Json>> properties);

}  // namespace sf::app::designer
