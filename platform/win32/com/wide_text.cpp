#include "platform/win32/com/wide_text.h"

#include <climits>

namespace sf::win32 {

std::wstring Widened(std::string_view utf8) {
  if (utf8.empty() || utf8.size() > INT_MAX) return {};
  const int n = ::MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), nullptr, 0);
  std::wstring out(static_cast<size_t>(n), L'\0');
  ::MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), out.data(), n);
  return out;
}

std::string Narrowed(const wchar_t* utf16, size_t length) {
  if (!utf16 || length == 0 || length > INT_MAX) return {};
  const int size = static_cast<int>(length);
  const int n = ::WideCharToMultiByte(CP_UTF8, 0, utf16, size, nullptr, 0, nullptr, nullptr);
  std::string out(static_cast<size_t>(n), '\0');
  ::WideCharToMultiByte(CP_UTF8, 0, utf16, size, out.data(), n, nullptr, nullptr);
  return out;
}

std::string FromBstr(BSTR bstr) { return bstr ? Narrowed(bstr, ::SysStringLen(bstr)) : std::string(); }

BSTR ToBstr(std::string_view utf8) {
  const std::wstring wide = Widened(utf8);
  return ::SysAllocStringLen(wide.data(), static_cast<UINT>(wide.size()));
}

bool ParseGuid(std::string_view text, GUID* guid) {
  std::wstring braced = Widened(text);
  if (!braced.empty() && braced.front() != L'{') braced = L"{" + braced + L"}";
  return SUCCEEDED(::IIDFromString(braced.c_str(), guid));
}

std::string GuidText(const GUID& guid) {
  wchar_t text[40] = {};
  const int n = ::StringFromGUID2(guid, text, 40);
  return n > 1 ? Narrowed(text, static_cast<size_t>(n - 1)) : std::string();
}

}  // namespace sf::win32
