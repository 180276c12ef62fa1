// The real platform's API for the native layer's own files, and the
// conversions between its handles and the sf:: platform API's.
//
// <windows.h> defines macros (SRCCOPY, ERROR, TRANSPARENT, S_OK,
// PICTYPE_ICON, GetObject, ...) that would rewrite the sf:: declarations
// of the same names, so the sf:: headers that declare such names come
// first, those that the including target can see: once declared, their
// names are safe, and every later include of them is empty. The
// function-like macros that name sf:: functions are taken back below, so
// that the layer's files can define those functions; they call the real
// ones by their A or W names.
#pragma once

#if __has_include("platform/gdi/gdi.h")
#include "platform/gdi/font.h"
#include "platform/gdi/gdi.h"
#endif
#if __has_include("platform/user/user.h")
#include "platform/user/user.h"
#endif
#if __has_include("platform/ole/variant.h")
#include "platform/ole/font_object.h"
#include "platform/ole/hresult.h"
#include "platform/ole/ole_color.h"
#include "platform/ole/picture.h"
#include "platform/ole/registry.h"
#include "platform/ole/variant.h"
#endif

#ifndef NOMINMAX
#define NOMINMAX
#endif
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>
// The OLE headers need <windows.h> first.
#include <dispex.h>
#include <ole2.h>
#include <olectl.h>

#include <cstdint>

#undef CreateWindowEx
#undef GetObject
#undef RegCreateKey
#undef RegDeleteValue
#undef RegDeleteTree
#undef DrawText

namespace sf::win32 {

// In the layer's own namespace the platform's types take the names that
// the sf:: API gives its own types too; code implementing an sf::
// interface names sf::HRESULT and sf::DISPID.
using ::BOOL;
using ::COLORREF;
using ::DISPID;
using ::DWORD;
using ::HDC;
using ::HRESULT;
using ::HRGN;
using ::HWND;
using ::LONG;
using ::OLE_COLOR;
using ::POINT;
using ::RECT;
using ::VARIANT_BOOL;

// The header of a top-down 32-bit device-independent bitmap of the size:
// rows from the top, a DWORD a pixel, as pixels are read and written here.
inline ::BITMAPINFO TopDownDibInfo(int width, int height) {
  ::BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof info.bmiHeader;
  info.bmiHeader.biWidth = width;
  info.bmiHeader.biHeight = -height;
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  return info;
}

// Handles of GDI and USER objects are 32-bit values on every Windows, also
// in 64-bit processes (the upper half is the sign extension of the lower),
// which is what lets the sf:: API keep them in 32 bits, as automation's
// Long properties hDC and hWnd do.
inline void* Widen(uint32_t value) {
  return reinterpret_cast<void*>(static_cast<intptr_t>(static_cast<int32_t>(value)));
}
inline uint32_t Narrow(const void* handle) { return static_cast<uint32_t>(reinterpret_cast<uintptr_t>(handle)); }

// An sf:: handle as the real handle type, and back.
template <class NativeHandle, class Handle>
NativeHandle Native(Handle handle) {
  return static_cast<NativeHandle>(Widen(handle.value));
}
template <class Handle>
Handle FromNative(const void* native) {
  return Handle(Narrow(native));
}

// The module (DLL or program) that holds the code or data at an address;
// the module's handle stays valid while the module is loaded.
inline HMODULE ModuleOf(const void* address) {
  HMODULE module = nullptr;
  ::GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                       static_cast<LPCWSTR>(address), &module);
  return module;
}

}  // namespace sf::win32
