// A panel's persistence through the platform's interfaces: InitNew runs
// InitProperties, IPersistPropertyBag writes and reads a container's bag,
// IPersistStreamInit a stream, and what one panel saves another loads.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "com_support.h"

namespace native {
namespace {

// A container's property bag: the values by name, and the order of the
// writes.
class MemoryBag final : public IPropertyBag {
 public:
  ~MemoryBag() {
    for (auto& [name, value] : values_) VariantClear(&value);
  }
  STDMETHODIMP QueryInterface(REFIID riid, void** ppv) override {
    if (!ppv) return E_POINTER;
    if (IsEqualIID(riid, IID_IUnknown) || IsEqualIID(riid, IID_IPropertyBag)) {
      *ppv = static_cast<IPropertyBag*>(this);
      return S_OK;
    }
    *ppv = nullptr;
    return E_NOINTERFACE;
  }
  STDMETHODIMP_(ULONG) AddRef() override { return 2; }
  STDMETHODIMP_(ULONG) Release() override { return 1; }
  STDMETHODIMP Read(LPCOLESTR name, VARIANT* value, IErrorLog*) override {
    const auto it = values_.find(name);
    if (it == values_.end()) return E_INVALIDARG;
    return VariantCopy(value, &it->second);
  }
  STDMETHODIMP Write(LPCOLESTR name, VARIANT* value) override {
    VARIANT& slot = values_[name];
    VariantClear(&slot);
    order_.push_back(name);
    return VariantCopy(&slot, value);
  }

  const VARIANT* Find(const wchar_t* name) const {
    const auto it = values_.find(name);
    return it == values_.end() ? nullptr : &it->second;
  }
  const std::vector<std::wstring>& Order() const { return order_; }

 private:
  std::map<std::wstring, VARIANT> values_;
  std::vector<std::wstring> order_;
};

void SetTestProperties(_Sheenframe* p) {
  Bstr caption(L"Saved caption");
  ASSERT_EQ(p->put_Caption(caption.get()), S_OK);
  ASSERT_EQ(p->put_Style(sfsGradient), S_OK);
  ASSERT_EQ(p->put_GradientAngle(30), S_OK);
  ASSERT_EQ(p->put_GradientColor1(0x00102030), S_OK);
  ASSERT_EQ(p->put_BevelWidth(7), S_OK);
  ASSERT_EQ(p->put_FontBold(VARIANT_TRUE), S_OK);
  ASSERT_EQ(p->put_Alignment(sfaRightBottom), S_OK);
}

void ExpectTestProperties(_Sheenframe* p) {
  Bstr caption;
  ASSERT_EQ(p->get_Caption(caption.Put()), S_OK);
  EXPECT_EQ(caption.Text(), L"Saved caption");
  sfStyle style = sfsStandard;
  ASSERT_EQ(p->get_Style(&style), S_OK);
  EXPECT_EQ(style, sfsGradient);
  double angle = 0;
  ASSERT_EQ(p->get_GradientAngle(&angle), S_OK);
  EXPECT_EQ(angle, 30);
  OLE_COLOR color = 0;
  ASSERT_EQ(p->get_GradientColor1(&color), S_OK);
  EXPECT_EQ(color, 0x00102030u);
  LONG bevel = 0;
  ASSERT_EQ(p->get_BevelWidth(&bevel), S_OK);
  EXPECT_EQ(bevel, 7);
  VARIANT_BOOL bold = VARIANT_FALSE;
  ASSERT_EQ(p->get_FontBold(&bold), S_OK);
  EXPECT_EQ(bold, VARIANT_TRUE);
  sfAlignment alignment = sfaLeftTop;
  ASSERT_EQ(p->get_Alignment(&alignment), S_OK);
  EXPECT_EQ(alignment, sfaRightBottom);
}

Com<_Sheenframe> NewUninitialisedPanel() {
  Com<_Sheenframe> panel;
  EXPECT_EQ(CreateByProgId(L"Sheenframe.Sheenframe", __uuidof(_Sheenframe), panel.PutVoid()), S_OK);
  return panel;
}

TEST(Persistence, ABagGetsTheChangedValuesWithTheirTypesAndLoadsThemBack) {
  MemoryBag bag;
  {
    Com<_Sheenframe> p = NewPanel();
    ASSERT_TRUE(p);
    SetTestProperties(p.get());
    Com<IPersistPropertyBag> persist = p.As<IPersistPropertyBag>(IID_IPersistPropertyBag);
    ASSERT_TRUE(persist);
    ASSERT_EQ(persist->Save(&bag, TRUE, FALSE), S_OK);
  }
  const VARIANT* caption = bag.Find(L"Caption");
  ASSERT_NE(caption, nullptr);
  EXPECT_EQ(caption->vt, VT_BSTR);
  const VARIANT* angle = bag.Find(L"GradientAngle");
  ASSERT_NE(angle, nullptr);
  EXPECT_EQ(angle->vt, VT_R8);
  const VARIANT* style = bag.Find(L"Style");
  ASSERT_NE(style, nullptr);
  EXPECT_EQ(style->vt, VT_I4);
  EXPECT_EQ(bag.Find(L"BackColor"), nullptr) << "a value equal to its default is left out";
  // The font goes as one of the system's own font objects, which a
  // container can persist.
  const VARIANT* font = bag.Find(L"Font");
  ASSERT_NE(font, nullptr);
  ASSERT_EQ(font->vt, VT_DISPATCH);
  Com<IFont> platformFont;
  ASSERT_EQ(font->pdispVal->QueryInterface(IID_IFont, platformFont.PutVoid()), S_OK);
  BOOL bold = FALSE;
  ASSERT_EQ(platformFont->get_Bold(&bold), S_OK);
  EXPECT_TRUE(bold);

  Com<_Sheenframe> loaded = NewUninitialisedPanel();
  ASSERT_TRUE(loaded);
  Com<IPersistPropertyBag> persist = loaded.As<IPersistPropertyBag>(IID_IPersistPropertyBag);
  ASSERT_EQ(persist->Load(&bag, nullptr), S_OK);
  ExpectTestProperties(loaded.get());
  EXPECT_EQ(persist->Load(&bag, nullptr), E_UNEXPECTED) << "an instance loads once";
}

TEST(Persistence, AStreamReadsBackWhatItWrote) {
  Com<IStream> stream;
  ASSERT_EQ(CreateStreamOnHGlobal(nullptr, TRUE, stream.Put()), S_OK);
  {
    Com<_Sheenframe> p = NewPanel();
    ASSERT_TRUE(p);
    SetTestProperties(p.get());
    Com<IPersistStreamInit> persist = p.As<IPersistStreamInit>(IID_IPersistStreamInit);
    EXPECT_EQ(persist->IsDirty(), S_OK);
    ULARGE_INTEGER size{};
    ASSERT_EQ(persist->GetSizeMax(&size), S_OK);
    ASSERT_EQ(persist->Save(stream.get(), TRUE), S_OK);
    EXPECT_EQ(persist->IsDirty(), S_FALSE);
    ULARGE_INTEGER written{};
    const LARGE_INTEGER here{};
    stream->Seek(here, STREAM_SEEK_CUR, &written);
    EXPECT_EQ(written.QuadPart, size.QuadPart);
  }
  const LARGE_INTEGER start{};
  stream->Seek(start, STREAM_SEEK_SET, nullptr);
  Com<_Sheenframe> loaded = NewUninitialisedPanel();
  Com<IPersistStreamInit> persist = loaded.As<IPersistStreamInit>(IID_IPersistStreamInit);
  ASSERT_EQ(persist->Load(stream.get()), S_OK);
  ExpectTestProperties(loaded.get());
}

// A container that saves objects as the platform's helpers do: the class
// first, then what the object writes; loading makes the object again.
// Saving what was loaded gives the same bytes.
TEST(Persistence, TheSystemsStreamHelpersRoundTripByteForByte) {
  Com<IStream> first;
  ASSERT_EQ(CreateStreamOnHGlobal(nullptr, TRUE, first.Put()), S_OK);
  {
    Com<_Sheenframe> p = NewPanel();
    SetTestProperties(p.get());
    Com<IPersistStream> persist = p.As<IPersistStream>(IID_IPersistStream);
    ASSERT_TRUE(persist);
    ASSERT_EQ(OleSaveToStream(persist.get(), first.get()), S_OK);
  }
  const LARGE_INTEGER start{};
  first->Seek(start, STREAM_SEEK_SET, nullptr);
  Com<_Sheenframe> loaded;
  ASSERT_EQ(OleLoadFromStream(first.get(), __uuidof(_Sheenframe), loaded.PutVoid()), S_OK);
  ExpectTestProperties(loaded.get());
  Com<IStream> second;
  ASSERT_EQ(CreateStreamOnHGlobal(nullptr, TRUE, second.Put()), S_OK);
  ASSERT_EQ(OleSaveToStream(loaded.As<IPersistStream>(IID_IPersistStream).get(), second.get()), S_OK);
  HGLOBAL a = nullptr;
  HGLOBAL b = nullptr;
  GetHGlobalFromStream(first.get(), &a);
  GetHGlobalFromStream(second.get(), &b);
  ULARGE_INTEGER sizeA{};
  ULARGE_INTEGER sizeB{};
  const LARGE_INTEGER none{};
  first->Seek(none, STREAM_SEEK_END, &sizeA);
  second->Seek(none, STREAM_SEEK_END, &sizeB);
  ASSERT_EQ(sizeA.QuadPart, sizeB.QuadPart);
  const void* bytesA = GlobalLock(a);
  const void* bytesB = GlobalLock(b);
  EXPECT_EQ(memcmp(bytesA, bytesB, static_cast<size_t>(sizeA.QuadPart)), 0);
  GlobalUnlock(a);
  GlobalUnlock(b);
}

TEST(Persistence, ACompoundFileHoldsThePropertiesInItsContentsStream) {
  Com<ILockBytes> bytes;
  ASSERT_EQ(CreateILockBytesOnHGlobal(nullptr, TRUE, bytes.Put()), S_OK);
  Com<IStorage> storage;
  ASSERT_EQ(
      StgCreateDocfileOnILockBytes(bytes.get(), STGM_CREATE | STGM_READWRITE | STGM_SHARE_EXCLUSIVE, 0, storage.Put()),
      S_OK);
  {
    Com<_Sheenframe> p = NewPanel();
    SetTestProperties(p.get());
    Com<IPersistStorage> persist = p.As<IPersistStorage>(IID_IPersistStorage);
    ASSERT_TRUE(persist);
    ASSERT_EQ(persist->Save(storage.get(), FALSE), S_OK);
    ASSERT_EQ(persist->SaveCompleted(nullptr), S_OK);
  }
  ASSERT_EQ(storage->Commit(STGC_DEFAULT), S_OK);
  Com<IStream> contents;
  EXPECT_EQ(storage->OpenStream(L"Contents", nullptr, STGM_READ | STGM_SHARE_EXCLUSIVE, 0, contents.Put()), S_OK);
  contents.Reset();
  Com<_Sheenframe> loaded = NewUninitialisedPanel();
  Com<IPersistStorage> persist = loaded.As<IPersistStorage>(IID_IPersistStorage);
  ASSERT_EQ(persist->Load(storage.get()), S_OK);
  ExpectTestProperties(loaded.get());
  EXPECT_EQ(persist->Load(nullptr), E_POINTER);
}

TEST(Persistence, AStreamOfAnotherKindIsRefusedAndLeavesThePanelNew) {
  static const struct {
    std::vector<BYTE> bytes;
    HRESULT result;
  } cases[] = {
      {{}, STG_E_INVALIDHEADER},
      {{'N', 'O', 'P', 'E', 1, 0, 0, 0, 0, 0}, STG_E_INVALIDHEADER},
      // A count far beyond any control's properties.
      {{'S', 'F', 'P', 'B', 1, 0, 0xFF, 0xFF, 0xFF, 0xFF}, STG_E_READFAULT},
      // One entry whose name claims more bytes than there are.
      {{'S', 'F', 'P', 'B', 1, 0, 1, 0, 0, 0, 0xFF, 0xFF, 0, 0, 'x'}, STG_E_READFAULT},
  };
  for (const auto& c : cases) {
    Com<IStream> stream;
    ASSERT_EQ(CreateStreamOnHGlobal(nullptr, TRUE, stream.Put()), S_OK);
    if (!c.bytes.empty()) stream->Write(c.bytes.data(), static_cast<ULONG>(c.bytes.size()), nullptr);
    const LARGE_INTEGER start{};
    stream->Seek(start, STREAM_SEEK_SET, nullptr);
    Com<_Sheenframe> p = NewUninitialisedPanel();
    Com<IPersistStreamInit> persist = p.As<IPersistStreamInit>(IID_IPersistStreamInit);
    EXPECT_EQ(persist->Load(stream.get()), c.result) << c.bytes.size() << " bytes";
    EXPECT_EQ(persist->InitNew(), S_OK) << "a refused stream initialises nothing";
  }
}

TEST(Persistence, APictureTravelsThroughTheBagAsTheSystemsPicture) {
  // A 2 x 2 24-bit BMP, bottom row first: blue, green; red, white.
  const std::vector<BYTE> bmp = {'B', 'M', 70, 0, 0,   0, 0, 0, 0, 0, 54,  0,   0,   0,   40, 0, 0,  0,
                                 2,   0,   0,  0, 2,   0, 0, 0, 1, 0, 24,  0,   0,   0,   0,  0, 16, 0,
                                 0,   0,   0,  0, 0,   0, 0, 0, 0, 0, 0,   0,   0,   0,   0,  0, 0,  0,
                                 255, 0,   0,  0, 255, 0, 0, 0, 0, 0, 255, 255, 255, 255, 0,  0};
  Com<IStream> stream;
  ASSERT_EQ(CreateStreamOnHGlobal(nullptr, TRUE, stream.Put()), S_OK);
  stream->Write(bmp.data(), static_cast<ULONG>(bmp.size()), nullptr);
  const LARGE_INTEGER start{};
  stream->Seek(start, STREAM_SEEK_SET, nullptr);
  Com<IPictureDisp> picture;
  ASSERT_EQ(OleLoadPicture(stream.get(), static_cast<LONG>(bmp.size()), FALSE, IID_IPictureDisp, picture.PutVoid()),
            S_OK);
  MemoryBag bag;
  {
    Com<_Sheenframe> p = NewPanel();
    ASSERT_EQ(p->putref_Picture(picture.get()), S_OK);
    Com<IPictureDisp> back;
    ASSERT_EQ(p->get_Picture(back.Put()), S_OK);
    EXPECT_EQ(back.get(), picture.get()) << "the panel keeps the very picture it was given";
    Com<IPersistPropertyBag> persist = p.As<IPersistPropertyBag>(IID_IPersistPropertyBag);
    ASSERT_EQ(persist->Save(&bag, TRUE, FALSE), S_OK);
  }
  const VARIANT* saved = bag.Find(L"Picture");
  ASSERT_NE(saved, nullptr);
  ASSERT_EQ(saved->vt, VT_DISPATCH);
  Com<_Sheenframe> loaded = NewUninitialisedPanel();
  Com<IPersistPropertyBag> persist = loaded.As<IPersistPropertyBag>(IID_IPersistPropertyBag);
  ASSERT_EQ(persist->Load(&bag, nullptr), S_OK);
  Com<IPictureDisp> back;
  ASSERT_EQ(loaded->get_Picture(back.Put()), S_OK);
  Com<IPicture> native = back.As<IPicture>(IID_IPicture);
  ASSERT_TRUE(native);
  SHORT type = 0;
  native->get_Type(&type);
  EXPECT_EQ(type, PICTYPE_BITMAP);
  OLE_XSIZE_HIMETRIC width = 0;
  native->get_Width(&width);
  EXPECT_EQ(width, 53) << "2 pixels at 96 per inch";
}

}  // namespace
}  // namespace native
