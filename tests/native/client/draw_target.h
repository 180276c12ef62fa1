// What a Gradient draws into: an automation object with hWnd and hDc, as
// a form or picture box of a host's is, over a window of ours. The window
// is either shown, its DC the window's own, or hidden, its DC a memory DC
// holding a 32-bit DIB of the window's client size.
#pragma once

#include <cstdint>
#include <vector>

#include "com_support.h"

namespace native {

class DrawTarget final : public IDispatch {
 public:
  enum class Surface { Window, Dib };
  DrawTarget(int width, int height, Surface surface);
  ~DrawTarget();
  DrawTarget(const DrawTarget&) = delete;
  DrawTarget& operator=(const DrawTarget&) = delete;

  HWND Window() const { return window_; }
  HDC Dc() const { return dc_; }
  // The target's pixels as 0x00RRGGBB, top row first.
  std::vector<uint32_t> Pixels() const;
  // The DC's pixel at (x, y) as a COLORREF.
  COLORREF PixelAt(int x, int y) const { return GetPixel(dc_, x, y); }

  STDMETHODIMP QueryInterface(REFIID riid, void** ppv) override;
  STDMETHODIMP_(ULONG) AddRef() override { return ++refs_; }
  STDMETHODIMP_(ULONG) Release() override { return --refs_; }  // lives on the test's stack
  STDMETHODIMP GetTypeInfoCount(UINT* count) override;
  STDMETHODIMP GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
  STDMETHODIMP GetIDsOfNames(REFIID riid, LPOLESTR* names, UINT count, LCID lcid, DISPID* ids) override;
  STDMETHODIMP Invoke(DISPID id, REFIID riid, LCID lcid, WORD flags, DISPPARAMS* params, VARIANT* result,
                      EXCEPINFO* exception, UINT* argErr) override;

  // How many times Draw asked for hWnd and hDc.
  int Reads() const { return reads_; }

 private:
  int width_;
  int height_;
  Surface surface_;
  HWND window_ = nullptr;
  HDC dc_ = nullptr;
  HBITMAP dib_ = nullptr;
  HGDIOBJ previous_ = nullptr;
  ULONG refs_ = 1;
  int reads_ = 0;
};

}  // namespace native
