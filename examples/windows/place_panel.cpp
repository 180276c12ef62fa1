// Places a Sheenframe panel on a window of this program through the
// platform's own control container, atl.dll's AtlAxWin window class, sets
// a few of its properties through its dual interface and shows it until
// the window is closed (with /close it closes itself once shown).
//
// The declarations of _Sheenframe and its enumerations come from the type
// library: `widl -h` of its IDL with mingw-w64 (sheenframe_idl.h), or
// `#import "sheenframe.dll"` with Microsoft's compiler.
#include <ole2.h>
#include <windows.h>

#include <cwchar>

#include "sheenframe_idl.h"

namespace {

using AtlAxWinInitFn = BOOL(WINAPI*)();
using AtlAxGetControlFn = HRESULT(WINAPI*)(HWND, IUnknown**);

LRESULT CALLBACK FrameProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_DESTROY) PostQuitMessage(0);
  return DefWindowProcW(window, message, wParam, lParam);
}

// Sets the panel's look: a caption on a gradient.
HRESULT Decorate(IUnknown* control) {
  _Sheenframe* panel = nullptr;
  HRESULT hr = control->QueryInterface(__uuidof(_Sheenframe), reinterpret_cast<void**>(&panel));
  if (FAILED(hr)) return hr;
  BSTR caption = SysAllocString(L"Hello from Sheenframe");
  hr = panel->put_Caption(caption);
  SysFreeString(caption);
  if (SUCCEEDED(hr)) hr = panel->put_GradientColor1(RGB(255, 255, 255));
  if (SUCCEEDED(hr)) hr = panel->put_GradientColor2(RGB(0, 64, 160));
  if (SUCCEEDED(hr)) hr = panel->put_Style(sfsGradient);
  panel->Release();
  return hr;
}

}  // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR commandLine, int show) {
  if (FAILED(OleInitialize(nullptr))) return 1;
  HMODULE atl = LoadLibraryW(L"atl.dll");
  const auto init = reinterpret_cast<AtlAxWinInitFn>(reinterpret_cast<void*>(GetProcAddress(atl, "AtlAxWinInit")));
  const auto getControl =
      reinterpret_cast<AtlAxGetControlFn>(reinterpret_cast<void*>(GetProcAddress(atl, "AtlAxGetControl")));
  if (!init || !getControl || !init()) return 1;

  WNDCLASSW frameClass{};
  frameClass.lpfnWndProc = &FrameProc;
  frameClass.hInstance = instance;
  frameClass.hCursor = LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_ARROW));
  frameClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
  frameClass.lpszClassName = L"PlacePanelFrame";
  RegisterClassW(&frameClass);
  HWND frame = CreateWindowExW(0, L"PlacePanelFrame", L"A Sheenframe panel", WS_OVERLAPPEDWINDOW, CW_USEDEFAULT,
                               CW_USEDEFAULT, 400, 240, nullptr, nullptr, instance, nullptr);
  // The window's text is the ProgID of the control it holds.
  HWND host = CreateWindowExW(0, L"AtlAxWin", L"Sheenframe.Sheenframe", WS_CHILD | WS_VISIBLE, 20, 20, 340, 150, frame,
                              nullptr, instance, nullptr);
  IUnknown* control = nullptr;
  if (!host || FAILED(getControl(host, &control)) || !control || FAILED(Decorate(control))) {
    if (control) control->Release();
    DestroyWindow(frame);
    OleUninitialize();
    return 1;
  }
  control->Release();  // the container holds the panel

  ShowWindow(frame, show);
  UpdateWindow(frame);
  if (wcsstr(commandLine, L"/close")) PostMessageW(frame, WM_CLOSE, 0, 0);
  MSG message;
  while (GetMessageW(&message, nullptr, 0, 0) > 0) {
    TranslateMessage(&message);
    DispatchMessageW(&message);
  }
  OleUninitialize();
  return 0;
}
