// The GDI's objects and its handle table (internal to platform/).
//
// A handle is (generation << 16) | slot. Slot 0 is never used, so 0 is the
// null handle. Deleting an object bumps its slot's generation, so every copy
// of the old handle stops resolving.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/gdi/gdi.h"

namespace sf::gdi {

struct GdiObject {
  explicit GdiObject(ObjectKind k) : kind(k) {}
  virtual ~GdiObject() = default;
  GdiObject(const GdiObject&) = delete;
  GdiObject& operator=(const GdiObject&) = delete;

  ObjectKind kind;
  bool stock = false;
  // How many DCs have it selected (a bitmap: at most one).
  int selectCount = 0;
};

// Pixel storage. Colour bitmaps keep one 32-bit word per pixel as GDI keeps
// them, 0x00RRGGBB (blue in the low byte); the top byte is carried along but
// never read as colour (icons keep their alpha there). Monochrome bitmaps keep
// one bit per pixel, rows padded to 16 bits, most significant bit first;
// 1 is white.
struct Bitmap final : GdiObject {
  Bitmap(int32_t w, int32_t h, int bpp);

  int32_t width;
  int32_t height;
  int bitsPerPixel;              // 1 or 32
  int32_t monoStride = 0;        // bytes per monochrome row
  std::vector<uint32_t> pixels;  // colour
  std::vector<uint8_t> bits;     // monochrome
  HDC selectedInto{};

  bool IsMono() const { return bitsPerPixel == 1; }
  uint32_t* Row(int32_t y) { return pixels.data() + static_cast<size_t>(y) * width; }
  const uint32_t* Row(int32_t y) const { return pixels.data() + static_cast<size_t>(y) * width; }
  uint8_t* MonoRow(int32_t y) { return bits.data() + static_cast<size_t>(y) * monoStride; }
  const uint8_t* MonoRow(int32_t y) const { return bits.data() + static_cast<size_t>(y) * monoStride; }
  bool MonoBit(int32_t x, int32_t y) const { return (MonoRow(y)[x >> 3] >> (7 - (x & 7))) & 1; }
  void SetMonoBit(int32_t x, int32_t y, bool v) {
    uint8_t& b = MonoRow(y)[x >> 3];
    const uint8_t m = static_cast<uint8_t>(0x80 >> (x & 7));
    b = v ? static_cast<uint8_t>(b | m) : static_cast<uint8_t>(b & ~m);
  }
  Rect Bounds() const { return {0, 0, width, height}; }
};

struct Pen final : GdiObject {
  Pen() : GdiObject(ObjectKind::Pen) {}
  int style = PS_SOLID;
  int width = 1;
  Rgb color{};
};

struct Brush final : GdiObject {
  Brush() : GdiObject(ObjectKind::Brush) {}
  bool hollow = false;
  Rgb color{};
};

// A rectangular region, right and bottom exclusive.
struct Region final : GdiObject {
  Region() : GdiObject(ObjectKind::Region) {}
  Rect rect{};
};

struct Palette final : GdiObject {
  Palette() : GdiObject(ObjectKind::Palette) {}
  std::vector<Rgb> entries;
};

// A logical font. The text layer (font_*.cpp) fills in the realisation.
class FontFace;
struct Font final : GdiObject {
  Font();
  ~Font() override;
  std::string faceName;
  int32_t height = 0;  // LOGFONT lfHeight: negative = character height in pixels
  int32_t weight = 400;
  bool italic = false;
  bool underline = false;
  bool strikeOut = false;
  std::shared_ptr<FontFace> realized;  // resolved lazily by the text layer
};

enum class DcType : uint8_t { Memory, Screen, Window };

struct DeviceContext final : GdiObject {
  DeviceContext() : GdiObject(ObjectKind::DC) {}
  DcType type = DcType::Memory;
  HBITMAP bitmap{};
  HPEN pen{};
  HBRUSH brush{};
  HFONT font{};
  HPALETTE palette{};
  Rgb bkColor{0xFFFFFF};
  Rgb textColor{0x000000};
  int bkMode = OPAQUE;
  Point position{};
  uint32_t window = 0;  // the HWND value of a window DC
  // The clip rectangle in the DC's pixels; none draws on the whole surface.
  std::optional<Rect> clip;
};

// An icon: a colour image and its AND mask (1 = keep the destination), both
// owned by the icon. A colour image whose top bytes are not all 0 carries
// per-pixel alpha and is blended instead.
struct Icon final : GdiObject {
  Icon() : GdiObject(ObjectKind::Icon) {}
  int32_t width = 0;
  int32_t height = 0;
  std::vector<uint32_t> color;  // 0xAARRGGBB, row-major, top-down
  std::vector<uint8_t> mask;    // one byte per pixel, 1 = transparent
  bool hasAlpha = false;
};

class HandleTable {
 public:
  HandleTable();

  // Takes ownership and returns the new handle (0 when the table is full).
  uint32_t Insert(std::unique_ptr<GdiObject> object);
  // The object behind a live handle of the given kind, or nullptr.
  GdiObject* Find(uint32_t handle) const;
  template <class T>
  T* Find(uint32_t handle, ObjectKind kind) const {
    GdiObject* o = Find(handle);
    return o && o->kind == kind ? static_cast<T*>(o) : nullptr;
  }
  // Destroys the object and retires the handle.
  void Erase(uint32_t handle);

  GdiObjectCounts LiveCounts() const { return live_; }

 private:
  struct Slot {
    uint16_t generation = 1;
    std::unique_ptr<GdiObject> object;
  };
  std::vector<Slot> slots_;
  std::vector<uint32_t> free_;  // used as a FIFO ring to spread reuse
  size_t freeHead_ = 0;
  GdiObjectCounts live_{};
};

HandleTable& Handles();

inline DeviceContext* FindDC(HDC h) { return Handles().Find<DeviceContext>(h.value, ObjectKind::DC); }
inline Bitmap* FindBitmap(HBITMAP h) { return Handles().Find<Bitmap>(h.value, ObjectKind::Bitmap); }
inline Pen* FindPen(HPEN h) { return Handles().Find<Pen>(h.value, ObjectKind::Pen); }
inline Brush* FindBrush(HBRUSH h) { return Handles().Find<Brush>(h.value, ObjectKind::Brush); }
inline Palette* FindPalette(HPALETTE h) { return Handles().Find<Palette>(h.value, ObjectKind::Palette); }
inline Font* FindFont(HFONT h) { return Handles().Find<Font>(h.value, ObjectKind::Font); }
inline Icon* FindIcon(HICON h) { return Handles().Find<Icon>(h.value, ObjectKind::Icon); }
inline Region* FindRegion(HRGN h) { return Handles().Find<Region>(h.value, ObjectKind::Region); }

// The bitmap a DC draws into (a memory DC's selected bitmap, a window's
// backing store, the screen's frame), or nullptr.
Bitmap* SurfaceOf(const DeviceContext& dc);

// Creates a window DC for USER (drawing into the given bitmap).
HDC CreateWindowDC(uint32_t hwnd, HBITMAP surface);
// Creates the screen DC that GetDC(0) hands out.
HDC CreateScreenDC();
// Swaps the surface of a window DC (a resized window gets a new backing
// store); the old bitmap is released from the DC but not deleted.
void SetWindowDCSurface(HDC dc, HBITMAP surface);

// Colour conversions used by every drawing routine.
// GDI memory word 0x00RRGGBB from a COLORREF 0x00BBGGRR.
constexpr uint32_t ToPixel(Rgb c) { return ((c.value & 0xFF) << 16) | (c.value & 0xFF00) | ((c.value >> 16) & 0xFF); }
constexpr Rgb FromPixel(uint32_t p) { return Rgb{((p & 0xFF) << 16) | (p & 0xFF00) | ((p >> 16) & 0xFF)}; }
// A colour drawn into a monochrome bitmap becomes white (1) when it is
// nearer white than black.
constexpr bool ToMonoBit(Rgb c) { return c.Red() * 30 + c.Green() * 59 + c.Blue() * 11 >= 128 * 100; }

}  // namespace sf::gdi
