#include "draw_target.h"

namespace native {

namespace {

constexpr DISPID kHwnd = 1;
constexpr DISPID kHdc = 2;
constexpr wchar_t kClass[] = L"SheenframeNativeTestTarget";

void RegisterTargetClass() {
  WNDCLASSW wc{};
  wc.lpfnWndProc = DefWindowProcW;
  wc.hInstance = GetModuleHandleW(nullptr);
  wc.lpszClassName = kClass;
  wc.hbrBackground = static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
  RegisterClassW(&wc);  // a second registration fails harmlessly
}

}  // namespace

DrawTarget::DrawTarget(int width, int height, Surface surface) : width_(width), height_(height), surface_(surface) {
  RegisterTargetClass();
  const bool shown = surface == Surface::Window;
  window_ = CreateWindowExW(WS_EX_TOPMOST, kClass, L"", WS_POPUP | (shown ? WS_VISIBLE : 0), 0, 0, width, height,
                            nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
  if (shown) {
    UpdateWindow(window_);
    dc_ = GetDC(window_);
    return;
  }
  BITMAPINFO info = native::TopDownDibInfo(width, height);
  void* bits = nullptr;
  dib_ = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  dc_ = CreateCompatibleDC(nullptr);
  previous_ = SelectObject(dc_, dib_);
}

DrawTarget::~DrawTarget() {
  if (surface_ == Surface::Window) {
    ReleaseDC(window_, dc_);
  } else {
    SelectObject(dc_, previous_);
    DeleteDC(dc_);
    DeleteObject(dib_);
  }
  DestroyWindow(window_);
}

std::vector<uint32_t> DrawTarget::Pixels() const {
  // Copied through a DIB of our own, so that a shown window reads as the
  // screen shows it.
  BITMAPINFO info = native::TopDownDibInfo(width_, height_);
  void* bits = nullptr;
  HBITMAP copy = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  HDC dc = CreateCompatibleDC(nullptr);
  HGDIOBJ old = SelectObject(dc, copy);
  BitBlt(dc, 0, 0, width_, height_, dc_, 0, 0, SRCCOPY);
  GdiFlush();
  std::vector<uint32_t> pixels(static_cast<const uint32_t*>(bits),
                               static_cast<const uint32_t*>(bits) + static_cast<size_t>(width_) * height_);
  for (uint32_t& p : pixels) p &= 0x00FFFFFF;
  SelectObject(dc, old);
  DeleteDC(dc);
  DeleteObject(copy);
  return pixels;
}

STDMETHODIMP DrawTarget::QueryInterface(REFIID riid, void** ppv) {
  if (!ppv) return E_POINTER;
  if (IsEqualIID(riid, IID_IUnknown) || IsEqualIID(riid, IID_IDispatch)) {
    *ppv = static_cast<IDispatch*>(this);
    AddRef();
    return S_OK;
  }
  *ppv = nullptr;
  return E_NOINTERFACE;
}

STDMETHODIMP DrawTarget::GetTypeInfoCount(UINT* count) {
  if (!count) return E_POINTER;
  *count = 0;
  return S_OK;
}

STDMETHODIMP DrawTarget::GetIDsOfNames(REFIID, LPOLESTR* names, UINT count, LCID, DISPID* ids) {
  if (count != 1) return DISP_E_UNKNOWNNAME;
  if (_wcsicmp(names[0], L"hWnd") == 0) {
    ids[0] = kHwnd;
  } else if (_wcsicmp(names[0], L"hDc") == 0) {
    ids[0] = kHdc;
  } else {
    ids[0] = DISPID_UNKNOWN;
    return DISP_E_UNKNOWNNAME;
  }
  return S_OK;
}

STDMETHODIMP DrawTarget::Invoke(DISPID id, REFIID, LCID, WORD flags, DISPPARAMS*, VARIANT* result, EXCEPINFO*, UINT*) {
  if (!(flags & DISPATCH_PROPERTYGET) || !result) return DISP_E_MEMBERNOTFOUND;
  if (id != kHwnd && id != kHdc) return DISP_E_MEMBERNOTFOUND;
  ++reads_;
  // Handles travel as Longs: 32 bits on both platforms.
  result->vt = VT_I4;
  result->lVal = static_cast<LONG>(reinterpret_cast<INT_PTR>(id == kHwnd ? static_cast<void*>(window_) : dc_));
  return S_OK;
}

}  // namespace native
