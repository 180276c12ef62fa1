#include "platform/ole/picture.h"

#include <fstream>
#include <iterator>

#include "platform/base/automation_error.h"
#include "platform/base/numerics.h"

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
