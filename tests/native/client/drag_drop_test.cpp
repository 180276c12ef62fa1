// Experiment: what drives the platform's DoDragDrop loop.
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "test_container.h"

namespace native {
namespace {

std::vector<std::string> g_log;

void Log(const char* format, ...) {
  char text[256];
  va_list args;
  va_start(args, format);
  vsnprintf(text, sizeof text, format, args);
  va_end(args);
  g_log.push_back(text);
}

class TestSource final : public IDropSource {
 public:
  STDMETHODIMP QueryInterface(REFIID riid, void** ppv) override {
    *ppv = IsEqualIID(riid, IID_IUnknown) || IsEqualIID(riid, IID_IDropSource) ? this : nullptr;
    return *ppv ? S_OK : E_NOINTERFACE;
  }
  STDMETHODIMP_(ULONG) AddRef() override { return 2; }
  STDMETHODIMP_(ULONG) Release() override { return 1; }
  STDMETHODIMP QueryContinueDrag(BOOL escape, DWORD keys) override {
    POINT p;
    GetCursorPos(&p);
    Log("QCD %d esc %d keys %lx at %ld,%ld", calls, escape, keys, p.x, p.y);
    ++calls;
    if (calls > 40) return DRAGDROP_S_CANCEL;
    if (step) return step(calls);
    return S_OK;
  }
  STDMETHODIMP GiveFeedback(DWORD effect) override {
    Log("GF %lx", effect);
    return DRAGDROP_S_USEDEFAULTCURSORS;
  }
  int calls = 0;
  std::function<HRESULT(int)> step;
};

class TestData final : public IDataObject {
 public:
  STDMETHODIMP QueryInterface(REFIID riid, void** ppv) override {
    *ppv = IsEqualIID(riid, IID_IUnknown) || IsEqualIID(riid, IID_IDataObject) ? this : nullptr;
    return *ppv ? S_OK : E_NOINTERFACE;
  }
  STDMETHODIMP_(ULONG) AddRef() override { return 2; }
  STDMETHODIMP_(ULONG) Release() override { return 1; }
  STDMETHODIMP GetData(FORMATETC* f, STGMEDIUM* m) override {
    Log("GetData %d", f->cfFormat);
    if (f->cfFormat != CF_UNICODETEXT) return DV_E_FORMATETC;
    const wchar_t text[] = L"dragged";
    HGLOBAL h = GlobalAlloc(GMEM_MOVEABLE, sizeof text);
    memcpy(GlobalLock(h), text, sizeof text);
    GlobalUnlock(h);
    m->tymed = TYMED_HGLOBAL;
    m->hGlobal = h;
    m->pUnkForRelease = nullptr;
    return S_OK;
  }
  STDMETHODIMP GetDataHere(FORMATETC*, STGMEDIUM*) override { return E_NOTIMPL; }
  STDMETHODIMP QueryGetData(FORMATETC* f) override { return f->cfFormat == CF_UNICODETEXT ? S_OK : DV_E_FORMATETC; }
  STDMETHODIMP GetCanonicalFormatEtc(FORMATETC*, FORMATETC*) override { return E_NOTIMPL; }
  STDMETHODIMP SetData(FORMATETC*, STGMEDIUM*, BOOL) override { return E_NOTIMPL; }
  STDMETHODIMP EnumFormatEtc(DWORD, IEnumFORMATETC**) override { return E_NOTIMPL; }
  STDMETHODIMP DAdvise(FORMATETC*, DWORD, IAdviseSink*, DWORD*) override { return OLE_E_ADVISENOTSUPPORTED; }
  STDMETHODIMP DUnadvise(DWORD) override { return OLE_E_ADVISENOTSUPPORTED; }
  STDMETHODIMP EnumDAdvise(IEnumSTATDATA**) override { return OLE_E_ADVISENOTSUPPORTED; }
};

TEST(DragExperiment, WhatDrivesTheLoop) {
  HWND window = CreateWindowExW(0, L"Static", L"", WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN, 0, 0, 300, 200, nullptr,
                                nullptr, GetModuleHandleW(nullptr), nullptr);
  TestSite site(window);
  Com<_Sheenframe> panel;
  ASSERT_EQ(CreateByProgId(L"Sheenframe.Sheenframe", __uuidof(_Sheenframe), panel.PutVoid()), S_OK);
  Com<IOleObject> object = panel.As<IOleObject>(IID_IOleObject);
  ASSERT_EQ(object->SetClientSite(&site), S_OK);
  ASSERT_EQ(panel.As<IPersistStreamInit>(IID_IPersistStreamInit)->InitNew(), S_OK);
  ASSERT_EQ(object->DoVerb(OLEIVERB_INPLACEACTIVATE, nullptr, &site, 0, window, &site.place), S_OK);
  ASSERT_EQ(panel->put_OLEDropMode(static_cast<OLEDropConstants>(1)), S_OK);
  Com<IConnectionPoint> point;
  ASSERT_EQ(panel.As<IConnectionPointContainer>(IID_IConnectionPointContainer)
                ->FindConnectionPoint(DIID___Sheenframe, point.Put()),
            S_OK);
  EventSink sink;
  DWORD cookie = 0;
  ASSERT_EQ(point->Advise(&sink, &cookie), S_OK);
  MSG message;
  while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&message);

  TestSource source;
  TestData data;
  source.step = [&](int call) -> HRESULT {
    if (call == 1) SetCursorPos(30, 40);
    if (call == 5) SetCursorPos(40, 45);
    if (call == 10) return DRAGDROP_S_DROP;
    return S_OK;
  };
  SetCursorPos(250, 150);
  DWORD effect = 0;
  const HRESULT hr = DoDragDrop(&data, &source, DROPEFFECT_COPY | DROPEFFECT_MOVE, &effect);
  Log("DoDragDrop %lx effect %lx", hr, effect);
  for (const std::string& line : g_log) fprintf(stderr, "%s\n", line.c_str());
  for (const std::wstring& e : sink.events) fprintf(stderr, "event %ls\n", e.c_str());
  point->Unadvise(cookie);
  object->Close(OLECLOSE_NOSAVE);
  object.Reset();
  panel.Reset();
  DestroyWindow(window);
}

}  // namespace
}  // namespace native
