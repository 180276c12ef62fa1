/*
 * Wraps a bitmap, icon or metafile description in a Picture, together with its size and, for
 * loaded files, the original bytes. LoadPictureFile reads a file and passes its bytes to
 * LoadPicture, which decodes them and hands the new handle to a Picture. The CreatePicture
 * functions start from an existing handle and look up its size instead. The owned flag decides
 * whether the Picture frees the handle when it goes.
 */
#include "platform/ole/picture.h"

#include <fstream>
#include <iterator>

#include "platform/base/automation_error.h"
#include "platform/base/numerics.h"
#include "platform/gdi/objects.h"
#include "platform/ole/picture_decode.h"

namespace sf {

namespace {

constexpr int32_t kErrFileNotFound = 53;

// HiMetric units per inch and pixels per inch.
constexpr double kHiMetricPerInch = 2540.0;
constexpr double kPixelsPerInch = 96.0;

}  // namespace

// The product is computed in double, so a large pixel count cannot overflow an int32_t on the way.
// 96 pixels give 2540, and 32 give 846.67, rounded to 847.
int32_t PixelsToHiMetric(int32_t pixels) { return RoundHalfEven(pixels * kHiMetricPerInch / kPixelsPerInch); }

Picture::Picture(Contents contents) : contents_(std::move(contents)) {}

Picture::~Picture() {
  // A handle that was only lent stays with its creator. For an owned one the type picks the
  // matching call, since bitmaps and icons are freed differently.
  if (!contents_.owned) return;
  if (contents_.type == PICTYPE_BITMAP) DeleteObject(HBITMAP{contents_.handle});
  if (contents_.type == PICTYPE_ICON) DestroyIcon(HICON{contents_.handle});
}

// Yields a null handle for any other type, so an icon's handle is never passed off as a bitmap.
HBITMAP Picture::Bitmap() const { return contents_.type == PICTYPE_BITMAP ? HBITMAP{contents_.handle} : HBITMAP{}; }

HICON Picture::Icon() const { return contents_.type == PICTYPE_ICON ? HICON{contents_.handle} : HICON{}; }

const DispatchTable<Picture>& Picture::DispatchMembers() {
  // Holds getters only, so scripts cannot change a picture through it.
  static const DispatchTable<Picture> table(
      Get<&Picture::get_Handle>("Handle", DISPID_PICT_HANDLE), Get<&Picture::get_hPal>("hPal", DISPID_PICT_HPAL),
      Get<&Picture::get_Type>("Type", DISPID_PICT_TYPE), Get<&Picture::get_Width>("Width", DISPID_PICT_WIDTH),
      Get<&Picture::get_Height>("Height", DISPID_PICT_HEIGHT));
  return table;
}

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
  // A zero handle tells the destructor that there is nothing left to free.
  void Disown() { loaded_.handle = 0; }

 private:
  LoadedPicture loaded_;
};

// The size comes from the object itself, not from the caller. A handle that cannot be found raises
// before any Picture exists, so it is not freed here even when owned is true.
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
  // Guards the decoded handle from here on: if making the Picture throws, the handle is still
  // freed.
  LoadedHandle loaded(LoadPictureData(fileData));
  if (loaded.Get().type == LoadedPicture::kNone) return LoadPicture();
  const LoadedPicture& l = loaded.Get();
  Ref<Picture> picture =
      MakeRef<Picture>(Picture::Contents{l.type, l.handle, true, l.width, l.height, std::move(bytes)});
  // Must follow the construction. Left out, the guard would free the handle that the Picture now
  // owns; done earlier, a throw would leak it.
  loaded.Disown();
  return picture;
}

Ref<Picture> LoadPictureFile(const std::string& path) {
  // No path means an empty picture, not an error.
  if (path.empty()) return LoadPicture();
  std::ifstream file(path, std::ios::binary);
  if (!file) throw AutomationError(kErrFileNotFound, "File not found");
  // The extra parentheses keep this from being parsed as a function declaration.
  const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  if (file.bad()) throw AutomationError(kErrFileNotFound, "File not found");
  return LoadPicture(bytes);
}

Ref<Picture> CreatePictureFromBitmap(HBITMAP bitmap, bool takeOwnership) {
  return MakeRef<Picture>(ContentsOfHandle(PICTYPE_BITMAP, bitmap.value, takeOwnership));
}

Ref<Picture> CreatePictureFromIcon(HICON icon, bool takeOwnership) {
  return MakeRef<Picture>(ContentsOfHandle(PICTYPE_ICON, icon.value, takeOwnership));
}

Ref<Picture> CreateMetafilePicture(int type, int32_t pixelWidth, int32_t pixelHeight) {
  // A width or height of 0 is accepted; only negative ones are refused.
  if ((type != PICTYPE_METAFILE && type != PICTYPE_ENHMETAFILE) || pixelWidth < 0 || pixelHeight < 0)
    throw AutomationError(kErrInvalidProcedureCall);
  // Only the type and size are filled in. The destructor frees bitmaps and icons alone, so nothing
  // is released for these types.
  Picture::Contents c;
  c.type = static_cast<int16_t>(type);
  c.pixelWidth = pixelWidth;
  c.pixelHeight = pixelHeight;
  return MakeRef<Picture>(std::move(c));
}

}  // namespace sf
