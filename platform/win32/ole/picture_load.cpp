// Pictures on the real platform are the system's own picture objects
// (OleLoadPicture, OleCreatePictureIndirect): the system's code gets a
// Picture that stands for one and keeps it alive, so that a picture it
// hands out is one every client of the platform can draw, persist and
// pass on.
#include "platform/base/automation_error.h"
#include "platform/ole/picture.h"
#include "platform/win32/com/foreign_object.h"
#include "platform/win32/gdi/object_counts.h"
#include "platform/win32/ole/platform_picture.h"

namespace sf {

namespace {

// The pixel size of a bitmap or icon handle; false for a handle that is
// neither.
bool PixelSize(int16_t type, OLE_HANDLE handle, int32_t* width, int32_t* height) {
  const ::HGDIOBJ object = static_cast<::HGDIOBJ>(win32::Widen(handle));
  if (type == PICTYPE_BITMAP) {
    ::BITMAP info{};
    if (::GetObjectType(object) != OBJ_BITMAP || !::GetObjectW(object, sizeof info, &info)) return false;
    *width = info.bmWidth;
    *height = info.bmHeight;
    return true;
  }
  ::ICONINFO info{};
  if (!::GetIconInfo(static_cast<::HICON>(win32::Widen(handle)), &info)) return false;
  ::BITMAP mask{};
  const bool ok = ::GetObjectW(info.hbmMask, sizeof mask, &mask) != 0;
  // An icon without colour bitmap keeps its image under its mask, which is
  // then twice its height.
  *width = mask.bmWidth;
  *height = info.hbmColor ? mask.bmHeight : mask.bmHeight / 2;
  if (info.hbmColor) ::DeleteObject(info.hbmColor);
  ::DeleteObject(info.hbmMask);
  return ok;
}

// Releases a COM reference on every way out.
template <class Interface>
class Held {
 public:
  explicit Held(Interface* p = nullptr) : p_(p) {}
  ~Held() {
    if (p_) p_->Release();
  }
  Held(const Held&) = delete;
  Held& operator=(const Held&) = delete;
  Interface* get() const { return p_; }
  Interface** out() { return &p_; }

 private:
  Interface* p_;
};

Ref<Picture> FromDescription(PICTDESC desc, bool takeOwnership) {
  Held<IPicture> picture;
  if (FAILED(::OleCreatePictureIndirect(&desc, IID_IPicture, takeOwnership, reinterpret_cast<void**>(picture.out()))))
    throw AutomationError(kErrInvalidPicture);
  Ref<Picture> result = win32::PictureOfPlatform(picture.get());
  // A handle the system's picture took over leaves the layer's count: the
  // picture frees it.
  if (takeOwnership) win32::CountReleased(desc.picType == PICTYPE_ICON ? ObjectKind::Icon : ObjectKind::Bitmap);
  return result;
}

}  // namespace

namespace win32 {

Ref<Picture> PictureOfPlatform(IPicture* picture, std::vector<uint8_t> fileData) {
  SHORT type = PICTYPE_NONE;
  OLE_HANDLE handle = 0;
  if (FAILED(picture->get_Type(&type)) || FAILED(picture->get_Handle(&handle)))
    throw AutomationError(kErrInvalidPicture);
  Picture::Contents c;
  c.type = type;
  c.handle = handle;
  // A picture of another kind (a metafile, one not made yet) is kept as it
  // is, with its size as it gives it; whoever draws it refuses it then.
  if ((type == PICTYPE_BITMAP || type == PICTYPE_ICON) && !PixelSize(type, handle, &c.pixelWidth, &c.pixelHeight))
    throw AutomationError(kErrInvalidPicture);
  if (type != PICTYPE_NONE && type != PICTYPE_BITMAP && type != PICTYPE_ICON) {
    OLE_XSIZE_HIMETRIC width = 0;
    OLE_YSIZE_HIMETRIC height = 0;
    picture->get_Width(&width);
    picture->get_Height(&height);
    c.pixelWidth = ::MulDiv(width, 96, 2540);
    c.pixelHeight = ::MulDiv(height, 96, 2540);
  }
  Held<IDispatch> dispatch;
  if (FAILED(picture->QueryInterface(IID_IDispatch, reinterpret_cast<void**>(dispatch.out()))))
    throw AutomationError(kErrInvalidPicture);
  c.fileData = std::move(fileData);
  c.platformObject = MakeRef<ForeignObject>(dispatch.get());
  return MakeRef<Picture>(std::move(c));
}

std::vector<uint8_t> PictureFileBytes(const Picture& picture) {
  if (!picture.FileData().empty()) return {picture.FileData().begin(), picture.FileData().end()};
  const auto* foreign = dynamic_cast<const ForeignObject*>(picture.PlatformObject().get());
  if (!foreign || picture.Type() == PICTYPE_NONE) return {};
  Held<IPicture> native;
  Held<IStream> stream;
  if (FAILED(foreign->Native()->QueryInterface(IID_IPicture, reinterpret_cast<void**>(native.out()))) ||
      FAILED(::CreateStreamOnHGlobal(nullptr, TRUE, stream.out())))
    return {};
  LONG size = 0;
  if (FAILED(native.get()->SaveAsFile(stream.get(), TRUE, &size)) || size <= 0) return {};
  std::vector<uint8_t> bytes(static_cast<size_t>(size));
  const LARGE_INTEGER start{};
  ULONG read = 0;
  stream.get()->Seek(start, STREAM_SEEK_SET, nullptr);
  if (FAILED(stream.get()->Read(bytes.data(), static_cast<ULONG>(size), &read))) return {};
  bytes.resize(read);
  return bytes;
}

}  // namespace win32

// The empty picture is the system's picture of type none.
Ref<Picture> LoadPicture() {
  PICTDESC desc{};
  desc.cbSizeofstruct = sizeof desc;
  desc.picType = PICTYPE_NONE;
  return FromDescription(desc, false);
}

Ref<Picture> LoadPicture(std::span<const uint8_t> fileData) {
  if (fileData.empty()) return LoadPicture();
  Held<IStream> stream;
  if (FAILED(::CreateStreamOnHGlobal(nullptr, TRUE, stream.out()))) throw AutomationError(kErrOutOfMemory);
  ULONG written = 0;
  stream.get()->Write(fileData.data(), static_cast<ULONG>(fileData.size()), &written);
  const LARGE_INTEGER start{};
  stream.get()->Seek(start, STREAM_SEEK_SET, nullptr);
  Held<IPicture> picture;
  if (written != fileData.size() || FAILED(::OleLoadPicture(stream.get(), static_cast<LONG>(fileData.size()), FALSE,
                                                            IID_IPicture, reinterpret_cast<void**>(picture.out()))))
    throw AutomationError(kErrInvalidPicture);
  SHORT type = PICTYPE_NONE;
  picture.get()->get_Type(&type);
  // The system also reads other formats; the run time's LoadPicture takes
  // bitmaps and icons only.
  if (type != PICTYPE_BITMAP && type != PICTYPE_ICON) throw AutomationError(kErrInvalidPicture);
  return win32::PictureOfPlatform(picture.get(), {fileData.begin(), fileData.end()});
}

Ref<Picture> CreatePictureFromBitmap(HBITMAP bitmap, bool takeOwnership) {
  if (::GetObjectType(win32::Native<::HBITMAP>(bitmap)) != OBJ_BITMAP) throw AutomationError(kErrInvalidPicture);
  PICTDESC desc{};
  desc.cbSizeofstruct = sizeof desc;
  desc.picType = PICTYPE_BITMAP;
  desc.bmp.hbitmap = win32::Native<::HBITMAP>(bitmap);
  return FromDescription(desc, takeOwnership);
}

Ref<Picture> CreatePictureFromIcon(HICON icon, bool takeOwnership) {
  ::ICONINFO info{};
  if (!::GetIconInfo(win32::Native<::HICON>(icon), &info)) throw AutomationError(kErrInvalidPicture);
  if (info.hbmColor) ::DeleteObject(info.hbmColor);
  if (info.hbmMask) ::DeleteObject(info.hbmMask);
  PICTDESC desc{};
  desc.cbSizeofstruct = sizeof desc;
  desc.picType = PICTYPE_ICON;
  desc.icon.hicon = win32::Native<::HICON>(icon);
  return FromDescription(desc, takeOwnership);
}

}  // namespace sf
