// OleTranslateColor of the sf:: API is the system's.
#include "platform/ole/ole_color.h"

#include "platform/win32/windows_api.h"

namespace sf {

HRESULT OleTranslateColor(OLE_COLOR color, HPALETTE palette, COLORREF* result) {
  ::COLORREF rgb = 0;
  const HRESULT hr = ::OleTranslateColor(color.value, win32::Native<::HPALETTE>(palette), &rgb);
  if (SUCCEEDED(hr) && result) *result = Rgb{static_cast<uint32_t>(rgb)};
  return hr;
}

}  // namespace sf
