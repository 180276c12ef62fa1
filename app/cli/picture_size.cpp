#include "app/cli/picture_size.h"

#include <string>

#include "app/cli/command.h"
#include "app/forms/form_limits.h"
#include "app/forms/message_text.h"
#include "app/forms/value_text.h"

namespace sf::app {

PictureSize ParsePictureSize(std::string_view option, std::string_view text) {
  const size_t x = text.find('x');
  PictureSize size;
  const bool ok = x != std::string_view::npos && ParseWhole(text.substr(0, x), &size.width) &&
                  ParseWhole(text.substr(x + 1), &size.height) && size.width >= 1 && size.height >= 1 &&
                  size.width <= kMaxSide && size.height <= kMaxSide &&
                  int64_t{size.width} * size.height <= kMaxSurfacePixels;
  if (!ok)
    throw UsageError(std::string(option) + " takes WxH, each side 1 to " + std::to_string(kMaxSide) +
                     " pixels and at most 2^26 pixels in all, not " + Quoted(text));
  return size;
}

}  // namespace sf::app
