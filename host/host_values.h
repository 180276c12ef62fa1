// What the hosts' API (include/sheenframe/sheenframe.h) shares inside the
// library: its values turned into the platform's and back through the value
// codec, pictures read out of bitmaps, and every failure turned into
// sheenframe::Error at the API's edge.
#pragma once

#include <stdexcept>
#include <string_view>

#include "app/forms/form_file.h"
#include "app/forms/value_codec.h"
#include "platform/base/automation_error.h"
#include "platform/gdi/gdi.h"
#include "platform/ole/variant.h"
#include "sheenframe/sheenframe.h"

namespace sheenframe::host {

// The value as the property of that spelling takes it: text read by its
// type, a colour as its OLE_COLOR, a font as a new font object.
sf::Variant ToVariant(const sf::app::ValueSpelling& spelling, const Value& value);
// The value a get gave, typed as the API gives values.
Value FromVariant(const sf::app::ValueSpelling& spelling, const sf::Variant& value);

// The bitmap's pixels, with the alpha bytes (one a pixel) when given, else
// opaque.
Image ImageOf(sf::HBITMAP bitmap, const uint8_t* alpha = nullptr);

// Runs the step and gives back what it gives; what it throws leaves as
// sheenframe::Error, with the automation error's number where there is one.
template <class Step>
auto Guarded(Step&& step) -> decltype(step()) {
  try {
    return step();
  } catch (const Error&) {
    throw;
  } catch (const sf::AutomationError& e) {
    throw Error(e.Number(), e.Description());
  } catch (const sf::app::FormFileError& e) {
    throw Error(0, e.Report());
  } catch (const std::exception& e) {
    throw Error(0, e.what());
  }
}

}  // namespace sheenframe::host
