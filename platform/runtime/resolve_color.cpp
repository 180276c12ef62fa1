/*
 * Turns an automation colour into a plain RGB value, and raises an error when the translation
 * fails.
 */
#include "platform/runtime/resolve_color.h"

#include "platform/base/automation_error.h"
#include "platform/ole/ole_color.h"

namespace sf::runtime {

Rgb ResolveColor(OleColor color) {
  COLORREF rgb{};
  if (FAILED(OleTranslateColor(color, HPALETTE{}, &rgb))) throw AutomationError(kErrInvalidPropertyValue);
  return rgb;
}

}  // namespace sf::runtime
