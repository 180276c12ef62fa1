// Pictures of our own platform: BMP and ICO files decoded into GDI
// bitmaps and icons, and pictures of a caller's handles.
#include "platform/base/automation_error.h"
#include "platform/gdi/objects.h"
#include "platform/ole/picture.h"
#include "platform/ole/picture_decode.h"

namespace sf {

Ref<Picture> LoadPicture() { return MakeRef<Picture>(Picture::Contents{}); }

namespace {

// Frees a decoded picture's handle unless a Picture has taken it over.
class LoadedHandle {
 public:
  explicit LoadedHandle(LoadedPicture loaded) : loaded_(loaded) {}
  ~LoadedHandle() {
    if (loaded_.handle != 0) DeleteLoadedPicture(loaded_);
  }
  LoadedHandle(const LoadedHandle&) = delete;
  LoadedHandle& operator=(const LoadedHandle&) = delete;
  const LoadedPicture& Get() const { return loaded_; }
  void Disown() { loaded_.handle = 0; }

 private:
  LoadedPicture loaded_;
};

Picture::Contents ContentsOfHandle(int16_t type, uint32_t handle, bool owned) {
  Picture::Contents c;
  c.type = type;
  c.handle = handle;
  c.owned = owned;
  if (type == PICTYPE_BITMAP) {
    BITMAP info;
    if (GetObject(HBITMAP{handle}, sizeof info, &info) == 0) throw AutomationError(kErrInvalidPicture);
    c.pixelWidth = info.bmWidth;
    c.pixelHeight = info.bmHeight;
  } else {
    const gdi::Icon* icon = gdi::FindIcon(HICON{handle});
    if (!icon) throw AutomationError(kErrInvalidPicture);
    c.pixelWidth = icon->width;
    c.pixelHeight = icon->height;
  }
  return c;
}

}  // namespace

Ref<Picture> LoadPicture(std::span<const uint8_t> fileData) {
  // The bytes are copied first, so that nothing can fail between the
  // decoding and the picture taking over its handle.
  std::vector<uint8_t> bytes(fileData.begin(), fileData.end());
  LoadedHandle loaded(LoadPictureData(fileData));
  if (loaded.Get().type == LoadedPicture::kNone) return LoadPicture();
  const LoadedPicture& l = loaded.Get();
  Ref<Picture> picture =
      MakeRef<Picture>(Picture::Contents{l.type, l.handle, true, l.width, l.height, std::move(bytes), nullptr});
  loaded.Disown();
  return picture;
}

Ref<Picture> CreatePictureFromBitmap(HBITMAP bitmap, bool takeOwnership) {
  return MakeRef<Picture>(ContentsOfHandle(PICTYPE_BITMAP, bitmap.value, takeOwnership));
}

Ref<Picture> CreatePictureFromIcon(HICON icon, bool takeOwnership) {
  return MakeRef<Picture>(ContentsOfHandle(PICTYPE_ICON, icon.value, takeOwnership));
}

}  // namespace sf
