// The size of a picture that a command line asks for: --size WxH.
#pragma once

#include <cstdint>
#include <string_view>

namespace sf::app {

struct PictureSize {
  int32_t width = 0;
  int32_t height = 0;
};

// "WxH" within the limits of a picture the host makes (kMaxSide,
// kMaxSurfacePixels of form_limits.h), the value of the option named.
// Throws UsageError for any other text.
PictureSize ParsePictureSize(std::string_view option, std::string_view text);

}  // namespace sf::app
