#include "platform/win32/com/data_transfer.h"

#include <shlobj.h>

#include <algorithm>
#include <cstring>
#include <new>
#include <string>
#include <vector>

#include "platform/base/automation_error.h"
#include "platform/ole/picture.h"
#include "platform/win32/com/wide_text.h"
#include "platform/win32/ole/platform_picture.h"

namespace sf::win32 {

namespace {

using runtime::DataObject;

// Answers to a query for the interface that marks our own data objects:
// the drag comes from a control of ours and carries its run-time object.
const IID kTransferDataIid = {0x6d3f0b51, 0x2c7e, 0x4a8e, {0x9b, 0x41, 0x7e, 0x15, 0xc2, 0x93, 0x0a, 0x6f}};

CLIPFORMAT RichTextFormat() {
  static const auto format = static_cast<CLIPFORMAT>(::RegisterClipboardFormatW(L"Rich Text Format"));
  return format;
}

// The storage medium the platform passes each format in.
DWORD MediumOf(CLIPFORMAT format) {
  switch (format) {
    case CF_BITMAP:
    case CF_PALETTE: return TYMED_GDI;
    case CF_METAFILEPICT: return TYMED_MFPICT;
    case CF_ENHMETAFILE: return TYMED_ENHMF;
    default: return TYMED_HGLOBAL;
  }
}

FORMATETC FormatEtc(CLIPFORMAT format) { return FORMATETC{format, nullptr, DVASPECT_CONTENT, -1, MediumOf(format)}; }

// The platform's formats that carry a run-time format, the preferred first.
std::vector<CLIPFORMAT> PlatformFormatsOf(int16_t format) {
  if (format == runtime::vbCFText) return {CLIPFORMAT{CF_UNICODETEXT}, CLIPFORMAT{CF_TEXT}};
  return {PlatformFormatOf(format)};
}

// ---- Memory blocks ----

// A movable block holding bytes, or null when memory runs out.
HGLOBAL BlockOf(const void* bytes, size_t size) {
  HGLOBAL block = ::GlobalAlloc(GMEM_MOVEABLE, size);
  if (!block) return nullptr;
  void* at = ::GlobalLock(block);
  if (!at) {
    ::GlobalFree(block);
    return nullptr;
  }
  std::memcpy(at, bytes, size);
  ::GlobalUnlock(block);
  return block;
}

// The bytes of a block.
std::vector<uint8_t> BytesOf(HGLOBAL block) {
  std::vector<uint8_t> bytes;
  const void* at = block ? ::GlobalLock(block) : nullptr;
  if (!at) return bytes;
  const auto* first = static_cast<const uint8_t*>(at);
  bytes.assign(first, first + ::GlobalSize(block));
  ::GlobalUnlock(block);
  return bytes;
}

std::string Utf8OfCodePage(const char* text, size_t length, UINT codePage) {
  const int wide = ::MultiByteToWideChar(codePage, 0, text, static_cast<int>(length), nullptr, 0);
  std::wstring utf16(static_cast<size_t>(std::max(wide, 0)), L'\0');
  if (wide > 0) ::MultiByteToWideChar(codePage, 0, text, static_cast<int>(length), utf16.data(), wide);
  return Narrowed(utf16);
}

std::string CodePageOf(const std::string& utf8, UINT codePage) {
  const std::wstring utf16 = Widened(utf8);
  const int size =
      ::WideCharToMultiByte(codePage, 0, utf16.data(), static_cast<int>(utf16.size()), nullptr, 0, nullptr, nullptr);
  std::string text(static_cast<size_t>(std::max(size, 0)), '\0');
  if (size > 0)
    ::WideCharToMultiByte(codePage, 0, utf16.data(), static_cast<int>(utf16.size()), text.data(), size, nullptr,
                          nullptr);
  return text;
}

// Text up to its terminator or the block's end.
std::string TextOfBlock(HGLOBAL block, bool unicode) {
  const std::vector<uint8_t> bytes = BytesOf(block);
  if (unicode) {
    std::wstring text(bytes.size() / sizeof(wchar_t), L'\0');
    std::memcpy(text.data(), bytes.data(), text.size() * sizeof(wchar_t));
    text.resize(std::min(text.find(L'\0'), text.size()));
    return Narrowed(text);
  }
  const auto* first = reinterpret_cast<const char*>(bytes.data());
  const auto length = static_cast<size_t>(std::find(bytes.begin(), bytes.end(), uint8_t{0}) - bytes.begin());
  return Utf8OfCodePage(first, length, CP_ACP);
}

// The file names of a DROPFILES block, wide or not.
std::vector<std::string> FilesOfBlock(HGLOBAL block) {
  const std::vector<uint8_t> bytes = BytesOf(block);
  std::vector<std::string> names;
  if (bytes.size() < sizeof(DROPFILES)) return names;
  DROPFILES head;
  std::memcpy(&head, bytes.data(), sizeof head);
  for (size_t at = head.pFiles; at < bytes.size();) {
    std::string name;
    if (head.fWide) {
      std::wstring wide;
      for (; at + 1 < bytes.size(); at += 2) {
        const auto c = static_cast<wchar_t>(bytes[at] | (bytes[at + 1] << 8));
        if (c == L'\0') break;
        wide.push_back(c);
      }
      at += 2;
      name = Narrowed(wide);
    } else {
      const auto end = static_cast<size_t>(
          std::find(bytes.begin() + static_cast<std::ptrdiff_t>(at), bytes.end(), uint8_t{0}) - bytes.begin());
      name = Utf8OfCodePage(reinterpret_cast<const char*>(bytes.data() + at), end - at, CP_ACP);
      at = end + 1;
    }
    if (name.empty()) break;
    names.push_back(name);
  }
  return names;
}

// A DROPFILES block of wide names, each ended, the list ended once more.
HGLOBAL BlockOfFiles(const std::vector<std::string>& names) {
  std::wstring list;
  for (const std::string& name : names) list += Widened(name) + L'\0';
  list += L'\0';
  std::vector<uint8_t> bytes(sizeof(DROPFILES) + list.size() * sizeof(wchar_t));
  DROPFILES head{};
  head.pFiles = sizeof head;
  head.fWide = TRUE;
  std::memcpy(bytes.data(), &head, sizeof head);
  std::memcpy(bytes.data() + sizeof head, list.data(), list.size() * sizeof(wchar_t));
  return BlockOf(bytes.data(), bytes.size());
}

// ---- Pictures ----

// A picture of the system's that owns the handle; null when the handle is
// none (the handle is then freed).
Ref<Picture> PictureOwning(PICTDESC desc) {
  desc.cbSizeofstruct = sizeof desc;
  IPicture* picture = nullptr;
  if (FAILED(::OleCreatePictureIndirect(&desc, IID_IPicture, TRUE, reinterpret_cast<void**>(&picture)))) return nullptr;
  Ref<Picture> result;
  Guarded([&] { result = PictureOfPlatform(picture); });
  picture->Release();
  return result;
}

Ref<Picture> PictureOfBitmap(::HBITMAP bitmap) {
  if (!bitmap) return nullptr;
  PICTDESC desc{};
  desc.picType = PICTYPE_BITMAP;
  desc.bmp.hbitmap = bitmap;
  return PictureOwning(desc);
}

// A bitmap of a packed device-independent bitmap (header, colours, bits).
::HBITMAP BitmapOfDib(HGLOBAL block) {
  const std::vector<uint8_t> bytes = BytesOf(block);
  if (bytes.size() < sizeof(BITMAPINFOHEADER)) return nullptr;
  BITMAPINFOHEADER head;
  std::memcpy(&head, bytes.data(), sizeof head);
  if (head.biSize < sizeof head || head.biSize > bytes.size()) return nullptr;
  size_t colours = head.biClrUsed;
  if (colours == 0 && head.biBitCount <= 8) colours = size_t{1} << head.biBitCount;
  size_t offset = head.biSize + colours * sizeof(RGBQUAD);
  if (head.biCompression == BI_BITFIELDS && head.biSize == sizeof head) offset += 3 * sizeof(DWORD);
  if (offset >= bytes.size()) return nullptr;
  ::HDC screen = ::GetDC(nullptr);
  ::HBITMAP bitmap = ::CreateDIBitmap(screen, &head, CBM_INIT, bytes.data() + offset,
                                      reinterpret_cast<const BITMAPINFO*>(bytes.data()), DIB_RGB_COLORS);
  ::ReleaseDC(nullptr, screen);
  return bitmap;
}

// A packed 32-bit device-independent bitmap of a bitmap.
HGLOBAL DibOf(::HBITMAP bitmap) {
  BITMAP info{};
  if (!::GetObjectW(bitmap, sizeof info, &info) || info.bmWidth <= 0 || info.bmHeight <= 0) return nullptr;
  BITMAPINFOHEADER head{};
  head.biSize = sizeof head;
  head.biWidth = info.bmWidth;
  head.biHeight = info.bmHeight;
  head.biPlanes = 1;
  head.biBitCount = 32;
  head.biCompression = BI_RGB;
  const size_t bits = static_cast<size_t>(info.bmWidth) * static_cast<size_t>(info.bmHeight) * 4;
  std::vector<uint8_t> bytes(sizeof head + bits);
  std::memcpy(bytes.data(), &head, sizeof head);
  ::HDC screen = ::GetDC(nullptr);
  const int rows = ::GetDIBits(screen, bitmap, 0, static_cast<UINT>(info.bmHeight), bytes.data() + sizeof head,
                               reinterpret_cast<BITMAPINFO*>(bytes.data()), DIB_RGB_COLORS);
  ::ReleaseDC(nullptr, screen);
  if (rows != info.bmHeight) return nullptr;
  return BlockOf(bytes.data(), bytes.size());
}

// The picture a value holds, of the type, or null.
Ref<Picture> PictureIn(const Variant& value, int16_t type) {
  if (!value.IsObject()) return nullptr;
  Ref<Picture> picture = RefCast<Picture>(value.ToObject());
  return picture && picture->Type() == type && picture->get_Handle() != 0 ? picture : nullptr;
}

// ---- From the platform's object into the run time's ----

// One format of the platform's object in its usual medium, released when
// it goes; not held when the object has it in no such medium.
struct Medium {
  STGMEDIUM medium{};
  bool held = false;
  Medium(IDataObject* source, CLIPFORMAT format) {
    FORMATETC wanted = FormatEtc(format);
    if (FAILED(source->GetData(&wanted, &medium))) return;
    held = medium.tymed == wanted.tymed;
    if (!held) ::ReleaseStgMedium(&medium);
  }
  ~Medium() {
    if (held) ::ReleaseStgMedium(&medium);
  }
  Medium(const Medium&) = delete;
  Medium& operator=(const Medium&) = delete;
};

// Stores the value of one run-time format read from the platform's
// object; leaves the format unrendered when the object has it in no form
// the run time holds.
void Render(IDataObject* source, DataObject& data, int16_t format) {
  switch (format) {
    case runtime::vbCFText:
      for (const CLIPFORMAT platform : {CLIPFORMAT{CF_UNICODETEXT}, CLIPFORMAT{CF_TEXT}})
        if (Medium m(source, platform); m.held) {
          data.SetData(TextOfBlock(m.medium.hGlobal, platform == CF_UNICODETEXT), format);
          return;
        }
      return;
    case runtime::vbCFRTF:
      if (Medium m(source, RichTextFormat()); m.held) data.SetData(TextOfBlock(m.medium.hGlobal, false), format);
      return;
    case runtime::vbCFFiles:
      if (Medium m(source, CF_HDROP); m.held)
        for (const std::string& name : FilesOfBlock(m.medium.hGlobal)) data.Files()->Add(name);
      return;
    case runtime::vbCFBitmap:
      if (Medium m(source, CF_BITMAP); m.held)
        if (Ref<Picture> picture = PictureOfBitmap(
                static_cast<::HBITMAP>(::CopyImage(m.medium.hBitmap, IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION))))
          data.SetData(Variant(picture), format);
      return;
    case runtime::vbCFDIB:
      if (Medium m(source, CF_DIB); m.held)
        if (Ref<Picture> picture = PictureOfBitmap(BitmapOfDib(m.medium.hGlobal)))
          data.SetData(Variant(picture), format);
      return;
    case runtime::vbCFEMetafile:
      if (Medium m(source, CF_ENHMETAFILE); m.held) {
        PICTDESC desc{};
        desc.picType = PICTYPE_ENHMETAFILE;
        desc.emf.hemf = ::CopyEnhMetaFileW(m.medium.hEnhMetaFile, nullptr);
        if (desc.emf.hemf)
          if (Ref<Picture> picture = PictureOwning(desc)) data.SetData(Variant(picture), format);
      }
      return;
    case runtime::vbCFMetafile:
      if (Medium m(source, CF_METAFILEPICT); m.held) {
        const std::vector<uint8_t> bytes = BytesOf(m.medium.hMetaFilePict);
        if (bytes.size() < sizeof(METAFILEPICT)) return;
        METAFILEPICT metafile;
        std::memcpy(&metafile, bytes.data(), sizeof metafile);
        PICTDESC desc{};
        desc.picType = PICTYPE_METAFILE;
        desc.wmf.hmeta = ::CopyMetaFileW(metafile.hMF, nullptr);
        desc.wmf.xExt = metafile.xExt;
        desc.wmf.yExt = metafile.yExt;
        if (desc.wmf.hmeta)
          if (Ref<Picture> picture = PictureOwning(desc)) data.SetData(Variant(picture), format);
      }
      return;
    default: return;  // a palette or a format of another program
  }
}

// ---- From the run time's object into the platform's ----

// A new medium holding the value of the run-time format as the platform's
// format; DV_E_FORMATETC when the value has no such form.
HRESULT MediumOfValue(const Variant& value, CLIPFORMAT format, STGMEDIUM* medium) {
  medium->pUnkForRelease = nullptr;
  medium->tymed = MediumOf(format);
  medium->hGlobal = nullptr;
  const int16_t runtimeFormat = RuntimeFormatOf(format);
  switch (runtimeFormat) {
    case runtime::vbCFText:
    case runtime::vbCFRTF: {
      if (value.IsObject()) return DV_E_FORMATETC;
      const std::string text = value.ToString();
      if (format == CF_UNICODETEXT) {
        const std::wstring wide = Widened(text);
        medium->hGlobal = BlockOf(wide.c_str(), (wide.size() + 1) * sizeof(wchar_t));
      } else {
        const std::string ansi = CodePageOf(text, CP_ACP);
        medium->hGlobal = BlockOf(ansi.c_str(), ansi.size() + 1);
      }
      break;
    }
    case runtime::vbCFFiles: {
      const Ref<runtime::DataObjectFiles> files = value.ToObjectOf<runtime::DataObjectFiles>();
      if (!files) return DV_E_FORMATETC;
      medium->hGlobal = BlockOfFiles(files->Names());
      break;
    }
    case runtime::vbCFBitmap:
    case runtime::vbCFDIB: {
      const Ref<Picture> picture = PictureIn(value, PICTYPE_BITMAP);
      if (!picture) return DV_E_FORMATETC;
      const auto bitmap = static_cast<::HBITMAP>(Widen(picture->Bitmap().value));
      if (format == CF_BITMAP) {
        medium->hBitmap = static_cast<::HBITMAP>(::CopyImage(bitmap, IMAGE_BITMAP, 0, 0, 0));
      } else {
        medium->hGlobal = DibOf(bitmap);
      }
      break;
    }
    case runtime::vbCFEMetafile: {
      const Ref<Picture> picture = PictureIn(value, PICTYPE_ENHMETAFILE);
      if (!picture) return DV_E_FORMATETC;
      medium->hEnhMetaFile =
          ::CopyEnhMetaFileW(static_cast<HENHMETAFILE>(Widen(static_cast<uint32_t>(picture->get_Handle()))), nullptr);
      break;
    }
    case runtime::vbCFMetafile: {
      const Ref<Picture> picture = PictureIn(value, PICTYPE_METAFILE);
      if (!picture) return DV_E_FORMATETC;
      METAFILEPICT metafile{
          MM_ANISOTROPIC, picture->get_Width(), picture->get_Height(),
          ::CopyMetaFileW(static_cast<HMETAFILE>(Widen(static_cast<uint32_t>(picture->get_Handle()))), nullptr)};
      if (!metafile.hMF) return E_OUTOFMEMORY;
      medium->hMetaFilePict = BlockOf(&metafile, sizeof metafile);
      if (!medium->hMetaFilePict) ::DeleteMetaFile(metafile.hMF);
      break;
    }
    default: return DV_E_FORMATETC;
  }
  return medium->hGlobal ? S_OK : E_OUTOFMEMORY;
}

// The platform's data object over a run-time one.
class TransferData final : public IDataObject {
 public:
  explicit TransferData(Ref<DataObject> data) : data_(std::move(data)) {}

  const Ref<DataObject>& Data() const { return data_; }

  STDMETHODIMP QueryInterface(REFIID riid, void** ppv) override {
    if (!ppv) return E_POINTER;
    *ppv = nullptr;
    if (!IsEqualIID(riid, IID_IUnknown) && !IsEqualIID(riid, IID_IDataObject) && !IsEqualIID(riid, kTransferDataIid))
      return E_NOINTERFACE;
    *ppv = static_cast<IDataObject*>(this);
    AddRef();
    return S_OK;
  }
  STDMETHODIMP_(ULONG) AddRef() override { return static_cast<ULONG>(++refs_); }
  STDMETHODIMP_(ULONG) Release() override {
    const LONG left = --refs_;
    if (left == 0) delete this;
    return static_cast<ULONG>(left);
  }

  STDMETHODIMP GetData(FORMATETC* format, STGMEDIUM* medium) override {
    if (!format || !medium) return E_INVALIDARG;
    if (const HRESULT hr = Offers(*format); hr != S_OK) return hr;
    try {
      // A promised format is rendered now, by the source's OLESetData.
      const Variant value = data_->GetData(RuntimeFormatOf(format->cfFormat));
      return MediumOfValue(value, format->cfFormat, medium);
    } catch (const AutomationError&) {
      return DV_E_FORMATETC;
    } catch (...) {
      return E_OUTOFMEMORY;
    }
  }
  STDMETHODIMP GetDataHere(FORMATETC* format, STGMEDIUM* medium) override {
    if (!format || !medium) return E_INVALIDARG;
    return E_NOTIMPL;
  }
  STDMETHODIMP QueryGetData(FORMATETC* format) override {
    if (!format) return E_INVALIDARG;
    return Offers(*format);
  }
  STDMETHODIMP GetCanonicalFormatEtc(FORMATETC* in, FORMATETC* out) override {
    if (!in || !out) return E_INVALIDARG;
    *out = *in;
    out->ptd = nullptr;
    return DATA_S_SAMEFORMATETC;
  }
  STDMETHODIMP SetData(FORMATETC* format, STGMEDIUM* medium, BOOL) override {
    if (!format || !medium) return E_INVALIDARG;
    return E_NOTIMPL;
  }
  STDMETHODIMP EnumFormatEtc(DWORD direction, IEnumFORMATETC** formats) override {
    if (!formats) return E_INVALIDARG;
    *formats = nullptr;
    if (direction != DATADIR_GET) return E_NOTIMPL;
    try {
      std::vector<FORMATETC> list;
      for (const int16_t format : data_->Formats())
        for (const CLIPFORMAT platform : PlatformFormatsOf(format)) list.push_back(FormatEtc(platform));
      return ::SHCreateStdEnumFmtEtc(static_cast<UINT>(list.size()), list.data(), formats);
    } catch (...) {
      return E_OUTOFMEMORY;
    }
  }
  STDMETHODIMP DAdvise(FORMATETC*, DWORD, IAdviseSink*, DWORD*) override { return OLE_E_ADVISENOTSUPPORTED; }
  STDMETHODIMP DUnadvise(DWORD) override { return OLE_E_ADVISENOTSUPPORTED; }
  STDMETHODIMP EnumDAdvise(IEnumSTATDATA**) override { return OLE_E_ADVISENOTSUPPORTED; }

 private:
  ~TransferData() = default;

  // S_OK when the object holds or promises the format in that medium.
  HRESULT Offers(const FORMATETC& format) const {
    if (format.dwAspect != DVASPECT_CONTENT) return DV_E_DVASPECT;
    if (format.lindex != -1) return DV_E_LINDEX;
    if (!data_->GetFormat(RuntimeFormatOf(format.cfFormat))) return DV_E_FORMATETC;
    const std::vector<CLIPFORMAT> carriers = PlatformFormatsOf(RuntimeFormatOf(format.cfFormat));
    if (std::find(carriers.begin(), carriers.end(), format.cfFormat) == carriers.end()) return DV_E_FORMATETC;
    if (!(format.tymed & MediumOf(format.cfFormat))) return DV_E_TYMED;
    return S_OK;
  }

  Ref<DataObject> data_;
  LONG refs_ = 1;
};

}  // namespace

CLIPFORMAT PlatformFormatOf(int16_t format) {
  switch (format) {
    case runtime::vbCFText: return CF_UNICODETEXT;
    case runtime::vbCFBitmap: return CF_BITMAP;
    case runtime::vbCFMetafile: return CF_METAFILEPICT;
    case runtime::vbCFDIB: return CF_DIB;
    case runtime::vbCFPalette: return CF_PALETTE;
    case runtime::vbCFEMetafile: return CF_ENHMETAFILE;
    case runtime::vbCFFiles: return CF_HDROP;
    case runtime::vbCFRTF: return RichTextFormat();
    default: return static_cast<CLIPFORMAT>(static_cast<uint16_t>(format));
  }
}

int16_t RuntimeFormatOf(CLIPFORMAT format) {
  switch (format) {
    case CF_TEXT:
    case CF_OEMTEXT:
    case CF_UNICODETEXT: return runtime::vbCFText;
    case CF_BITMAP: return runtime::vbCFBitmap;
    case CF_METAFILEPICT: return runtime::vbCFMetafile;
    case CF_DIB: return runtime::vbCFDIB;
    case CF_PALETTE: return runtime::vbCFPalette;
    case CF_ENHMETAFILE: return runtime::vbCFEMetafile;
    case CF_HDROP: return runtime::vbCFFiles;
    default: return format == RichTextFormat() ? runtime::vbCFRTF : static_cast<int16_t>(format);
  }
}

IDataObject* NewTransferData(Ref<runtime::DataObject> data) { return new (std::nothrow) TransferData(std::move(data)); }

// The platform's object, for as long as the drag lasts.
struct IncomingData::Link {
  IDataObject* source = nullptr;
};

IncomingData::IncomingData(IDataObject* source) : link_(std::make_shared<Link>()) {
  TransferData* ours = nullptr;
  if (SUCCEEDED(source->QueryInterface(kTransferDataIid, reinterpret_cast<void**>(&ours)))) {
    data_ = ours->Data();
    ours->Release();
    return;
  }
  data_ = MakeRef<DataObject>();
  source->AddRef();
  link_->source = source;
  // Every format the source lists, or, where it lists none, each one the
  // run time knows that it answers for.
  std::vector<int16_t> offered;
  IEnumFORMATETC* formats = nullptr;
  if (SUCCEEDED(source->EnumFormatEtc(DATADIR_GET, &formats)) && formats) {
    FORMATETC format{};
    ULONG got = 0;
    while (formats->Next(1, &format, &got) == S_OK && got == 1) {
      if (format.ptd) ::CoTaskMemFree(format.ptd);
      offered.push_back(RuntimeFormatOf(format.cfFormat));
    }
    formats->Release();
  } else {
    const CLIPFORMAT known[] = {CF_UNICODETEXT, CF_TEXT,        CF_BITMAP, CF_METAFILEPICT, CF_DIB,
                                CF_PALETTE,     CF_ENHMETAFILE, CF_HDROP,  RichTextFormat()};
    for (const CLIPFORMAT format : known)
      if (FORMATETC wanted = FormatEtc(format); source->QueryGetData(&wanted) == S_OK)
        offered.push_back(RuntimeFormatOf(format));
  }
  for (const int16_t format : offered)
    if (!data_->GetFormat(format)) data_->SetData(Variant(), format);
  const std::shared_ptr<Link> link = link_;
  data_->SetRenderRequest([link](DataObject& data, int16_t format) {
    if (link->source) Render(link->source, data, format);
  });
}

IncomingData::~IncomingData() { Detach(); }

void IncomingData::Detach() {
  if (!link_->source) return;
  data_->SetRenderRequest(nullptr);
  link_->source->Release();
  link_->source = nullptr;
}

}  // namespace sf::win32
