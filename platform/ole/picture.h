// The picture object (IPictureDisp): a bitmap, an icon, a metafile or
// nothing, with its size in HiMetric (0.01 mm).
//
// A picture owns its GDI handle unless it was made from a caller's handle
// without ownership, and frees it (DeleteObject or DestroyIcon) when its
// last reference goes. Its handle must not be selected into a device
// context at that moment, or GDI keeps the bitmap alive.
//
// Dispatch members, all read-only: Handle (id 0), hPal (2, always 0: our
// display has no palette), Type (3), Width (4) and Height (5).
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "platform/gdi/gdi.h"
#include "platform/ole/dispatch_table.h"
#include "platform/ole/ole_api.h"
#include "platform/user/user.h"

namespace sf {

inline constexpr int16_t PICTYPE_NONE = 0;
inline constexpr int16_t PICTYPE_BITMAP = 1;
inline constexpr int16_t PICTYPE_METAFILE = 2;
inline constexpr int16_t PICTYPE_ICON = 3;
inline constexpr int16_t PICTYPE_ENHMETAFILE = 4;

inline constexpr DISPID DISPID_PICT_HANDLE = 0;
inline constexpr DISPID DISPID_PICT_HPAL = 2;
inline constexpr DISPID DISPID_PICT_TYPE = 3;
inline constexpr DISPID DISPID_PICT_WIDTH = 4;
inline constexpr DISPID DISPID_PICT_HEIGHT = 5;

// A length in pixels at 96 per inch as HiMetric: pixels * 2540 / 96,
// halves to even (32 -> 847).
SF_OLE_API int32_t PixelsToHiMetric(int32_t pixels);

class SF_OLE_API Picture final : public Dispatchable<Picture> {
 public:
  // What a picture is made of; the factories below fill it in.
  struct Contents {
    int16_t type = PICTYPE_NONE;
    uint32_t handle = 0;  // HBITMAP or HICON value, 0 for none
    bool owned = false;
    int32_t pixelWidth = 0;
    int32_t pixelHeight = 0;
    std::vector<uint8_t> fileData;
    // Where the platform has picture objects of its own (the native build:
    // the system's), the one this picture stands for, kept alive with it;
    // it then owns the handle. Null on our own platform.
    Ref<DispatchObject> platformObject;
  };
  explicit Picture(Contents contents);
  ~Picture() override;

  // The dispatch members.
  int32_t get_Handle() const { return static_cast<int32_t>(contents_.handle); }
  int32_t get_hPal() const { return 0; }
  int16_t get_Type() const { return contents_.type; }
  int32_t get_Width() const { return PixelsToHiMetric(contents_.pixelWidth); }
  int32_t get_Height() const { return PixelsToHiMetric(contents_.pixelHeight); }

  int16_t Type() const { return contents_.type; }
  // The bitmap of a bitmap picture, the icon of an icon picture, else null.
  HBITMAP Bitmap() const;
  HICON Icon() const;
  int32_t PixelWidth() const { return contents_.pixelWidth; }
  int32_t PixelHeight() const { return contents_.pixelHeight; }
  // The bytes it was loaded from (empty when it was made from a handle), so
  // that a saved form can carry the picture.
  std::span<const uint8_t> FileData() const { return contents_.fileData; }
  const Ref<DispatchObject>& PlatformObject() const { return contents_.platformObject; }

  static const DispatchTable<Picture>& DispatchMembers();

 private:
  Contents contents_;
};

// The empty picture (type 0, handle 0, size 0).
SF_OLE_API Ref<Picture> LoadPicture();
// A picture from the bytes of a BMP or ICO file; empty data gives the empty
// picture. Raises 481 for anything else.
SF_OLE_API Ref<Picture> LoadPicture(std::span<const uint8_t> fileData);
// The same from a file; an empty path gives the empty picture, and a file
// that cannot be read raises 53.
SF_OLE_API Ref<Picture> LoadPictureFile(const std::string& path);

// A picture of a bitmap or icon that the caller made; with takeOwnership
// the picture frees it. Raises 481 for a handle that is not a live bitmap
// or icon.
SF_OLE_API Ref<Picture> CreatePictureFromBitmap(HBITMAP bitmap, bool takeOwnership);
SF_OLE_API Ref<Picture> CreatePictureFromIcon(HICON icon, bool takeOwnership);

// A metafile (type 2) or enhanced metafile (type 4) stand-in: no handle,
// but a size (in pixels), so that code refusing metafiles can be shown to
// refuse one. Raises 5 for another type.
SF_OLE_API Ref<Picture> CreateMetafilePicture(int type, int32_t pixelWidth = 32, int32_t pixelHeight = 32);

}  // namespace sf
