// Text between the system's code (UTF-8) and the platform's automation
// strings (UTF-16 BSTRs).
#pragma once

#include <cwchar>
#include <string>
#include <string_view>

#include "platform/win32/windows_api.h"

namespace sf::win32 {

std::wstring Widened(std::string_view utf8);
std::string Narrowed(const wchar_t* utf16, size_t length);
inline std::string Narrowed(const std::wstring& utf16) { return Narrowed(utf16.data(), utf16.size()); }
// A zero-terminated string's text (null is the empty string).
inline std::string Narrowed(const wchar_t* utf16) { return utf16 ? Narrowed(utf16, wcslen(utf16)) : std::string(); }
// A BSTR's text (a null BSTR is the empty string).
std::string FromBstr(BSTR bstr);
// A new BSTR the caller frees; null when memory runs out.
BSTR ToBstr(std::string_view utf8);

// "{5E3F...}" as a GUID; false for text that names none.
bool ParseGuid(std::string_view text, GUID* guid);
// A GUID as "{5E3F1A30-...}", in capitals.
std::string GuidText(const GUID& guid);

}  // namespace sf::win32
