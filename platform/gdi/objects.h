// The GDI's objects and its handle table (internal to platform/).
//
// A handle is (generation << 16) | slot. Slot 0 is never used, so 0 is the
// null handle. Deleting an object bumps its slot's generation, so every copy
// of the old handle stops resolving.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/gdi/gdi.h"
#include "platform/gdi/gdi_api.h"
#include "platform/gdi/gdi_testing.h"

namespace sf::gdi {

// Colour conversions used by every drawing routine.
// GDI memory word 0x00RRGGBB from a COLORREF 0x00BBGGRR.
constexpr uint32_t ToPixel(Rgb c) { return ((c.value & 0xFF) << 16) | (c.value & 0xFF00) | ((c.value >> 16) & 0xFF); }
constexpr Rgb FromPixel(uint32_t p) { return Rgb{((p & 0xFF) << 16) | (p & 0xFF00) | ((p >> 16) & 0xFF)}; }
// A colour drawn into a monochrome bitmap becomes white (1) when it is
// nearer white than black.
constexpr bool ToMonoBit(Rgb c) { return c.Red() * 30 + c.Green() * 59 + c.Blue() * 11 >= 128 * 100; }

// A solid colour prepared for one bitmap: the memory word a colour bitmap
// stores, and the bit a monochrome bitmap stores.
struct Ink {
  uint32_t pixel = 0;
  bool white = false;

  static constexpr Ink For(Rgb color) { return Ink{ToPixel(color), ToMonoBit(color)}; }
};

struct Bitmap;
// Carries out the drawing calls held back for the bitmap, or forgets them
// (raster/batch.cpp).
SF_GDI_API void CarryOutPending(Bitmap& bitmap);
void DiscardPending(Bitmap& bitmap);

struct SF_GDI_API GdiObject {
  explicit GdiObject(ObjectKind k) : kind(k) {}
  virtual ~GdiObject() = default;
  GdiObject(const GdiObject&) = delete;
  GdiObject& operator=(const GdiObject&) = delete;

  ObjectKind kind;
  bool stock = false;
  // How many DCs have it selected (a bitmap: at most one).
  int selectCount = 0;
};

// The memory of a colour bitmap's pixels. A large one is laid out on huge
// pages where the system offers them (pixels.cpp), so that painting down a
// column of rows, a row's width apart, does not miss the processor's cache
// of page addresses at every row.
//
// Panels make and delete scratch bitmaps of the same few sizes at every
// repaint, so a block that goes is kept for the next one of its size (a
// few, up to a bound on their bytes) instead of going back to the system,
// which would give the next one fresh pages to fault in. Memory fresh from
// the system is zero already and is not cleared again; a kept block is
// cleared when its bitmap's pixels are first reached, unless the first
// thing done to them overwrites them all (Bitmap::WillOverwrite).
//
// A copy of a whole bitmap into another of its size shares the memory
// instead of copying it (Share): the bitmaps that hold one block show the
// same pixels, and the first of them to change its pixels takes memory of
// its own, with a copy of them unless it is about to set them all. Blocks
// are handed on and shared on the GDI's one calling thread only; the
// threads that paint a batch only reach the pixels.
class PixelBlock {
 public:
  enum class Start : uint8_t {
    Zero,   // every pixel 0
    Unset,  // the caller sets every pixel before any is read
  };

  PixelBlock() = default;
  PixelBlock(size_t count, Start start);
  ~PixelBlock() { Release(); }
  PixelBlock(PixelBlock&& other) noexcept : memory_(other.memory_) { other.memory_ = nullptr; }
  PixelBlock& operator=(PixelBlock&& other) noexcept {
    if (this != &other) {
      Release();
      memory_ = other.memory_;
      other.memory_ = nullptr;
    }
    return *this;
  }
  PixelBlock(const PixelBlock&) = delete;
  PixelBlock& operator=(const PixelBlock&) = delete;

  // Another holder of the same memory.
  PixelBlock Share() const;
  // Whether another holder has the memory too: then nobody may change it.
  bool IsShared() const { return memory_ && memory_->holders > 1; }

  uint32_t* data() const { return memory_ ? memory_->data : nullptr; }
  size_t size() const { return memory_ ? memory_->count : 0; }
  // Whether the block still holds what its last bitmap left (a kept block
  // meant to start at zero), and clearing it, or forgetting that it must
  // be cleared when every pixel is about to be set.
  bool Uncleared() const { return memory_ && memory_->uncleared; }
  SF_GDI_API void Clear();
  void Overwritten() {
    if (memory_) memory_->uncleared = false;
  }

 private:
  struct Memory {
    uint32_t* data;
    size_t count;
    int holders;
    bool uncleared;
  };
  void Release() noexcept;

  Memory* memory_ = nullptr;
};

// KeptPixelBlockCount and ReleaseKeptPixelBlocks, for tests: gdi_testing.h.

// Carries out the blits held back (raster/blit_chain.cpp); a bitmap they
// read or write is chained, and one that goes while it is chained gives the
// chain what it still needs of it.
SF_GDI_API void CarryOutBlits();
void ForgetChained(Bitmap& bitmap);

// Pixel storage. Colour bitmaps keep one 32-bit word per pixel as GDI keeps
// them, 0x00RRGGBB (blue in the low byte); the top byte is carried along but
// never read as colour (icons keep their alpha there). Monochrome bitmaps keep
// one bit per pixel, rows padded to 16 bits, most significant bit first;
// 1 is white.
//
// Drawing calls on a bitmap may be held back in a batch (raster/batch.h),
// and blits in a chain (raster/blit_chain.h). Every accessor of the pixels
// below first carries out whatever is held back, so that nobody who reads
// or writes them can tell: the pixels are only ever reached through these
// accessors. The accessors that may change the pixels first give the
// bitmap memory of its own when it shares its block; those that only read
// do not.
struct SF_GDI_API Bitmap final : GdiObject {
  Bitmap(int32_t w, int32_t h, int bpp, PixelBlock::Start start = PixelBlock::Start::Zero);
  // A colour bitmap of the size of another that shares its pixels.
  Bitmap(int32_t w, int32_t h, PixelBlock shared);
  ~Bitmap() override;

  int32_t width;
  int32_t height;
  int bitsPerPixel;        // 1 or 32
  int32_t monoStride = 0;  // bytes per monochrome row
  HDC selectedInto{};
  // Set while the batch holds drawing calls for this bitmap.
  bool pending = false;
  // Set while held-back blits read or write it. A chained bitmap never has
  // drawing held back too: a drawing call on it carries the blits out first.
  bool chained = false;

  bool IsMono() const { return bitsPerPixel == 1; }
  Rect Bounds() const { return {0, 0, width, height}; }
  // The size of the pixel storage in bytes, in GDI's device layout.
  size_t StorageBytes() const { return IsMono() ? bits_.size() : pixels_.size() * sizeof(uint32_t); }
  // The bytes of one row of the storage.
  size_t RowBytes() const {
    return IsMono() ? static_cast<size_t>(monoStride) : static_cast<size_t>(width) * sizeof(uint32_t);
  }

  // Every colour pixel, row after row, or every monochrome byte.
  uint32_t* Pixels() { return Writable().pixels_.data(); }
  const uint32_t* Pixels() const { return Settled().pixels_.data(); }
  uint8_t* MonoBits() { return Settled().bits_.data(); }
  const uint8_t* MonoBits() const { return Settled().bits_.data(); }
  void* Storage() { return IsMono() ? static_cast<void*>(MonoBits()) : Pixels(); }
  const void* Storage() const { return IsMono() ? static_cast<const void*>(MonoBits()) : Pixels(); }

  // Says that every pixel is about to be set by what reads none of them
  // (a copy from another bitmap over all of it): the drawing calls held
  // back for it could no longer be seen, so they are not carried out, and
  // memory left by another bitmap need not be cleared first, nor memory it
  // shares copied.
  void WillOverwrite() {
    if (pending) DiscardPending(*this);
    PrepareToOverwrite();
  }
  // The same without the drawing held back, which is about to set every
  // pixel itself.
  void PrepareToOverwrite();
  // The pixels of another colour bitmap of the same size, shared with it
  // (see PixelBlock); what was held back for this one could no longer be
  // seen.
  void ShareFrom(const Bitmap& source);
  // Another holder of the pixels, for a new bitmap that copies them whole.
  PixelBlock SharePixels() const { return Settled().pixels_.Share(); }

  // For the blit chain, which settles a bitmap when it joins and carries
  // out everything it holds before anything else reaches the pixels: the
  // storage as it is, and taking it over.
  uint8_t* RawStorage() { return IsMono() ? bits_.data() : reinterpret_cast<uint8_t*>(pixels_.data()); }
  bool SharesPixels() const { return pixels_.IsShared(); }
  PixelBlock& RawPixels() { return pixels_; }
  std::vector<uint8_t>& RawBits() { return bits_; }

  // Rows are indexed by y inside the bitmap, so the offsets are not negative.
  uint32_t* Row(int32_t y) { return Pixels() + RowOffset(y, width); }
  const uint32_t* Row(int32_t y) const { return Pixels() + RowOffset(y, width); }
  uint8_t* MonoRow(int32_t y) { return MonoBits() + RowOffset(y, monoStride); }
  const uint8_t* MonoRow(int32_t y) const { return MonoBits() + RowOffset(y, monoStride); }
  static constexpr size_t RowOffset(int32_t y, int32_t stride) {
    return static_cast<size_t>(y) * static_cast<size_t>(stride);
  }
  bool MonoBit(int32_t x, int32_t y) const { return (MonoRow(y)[x >> 3] >> (7 - (x & 7))) & 1; }
  void SetMonoBit(int32_t x, int32_t y, bool v) {
    uint8_t& b = MonoRow(y)[x >> 3];
    const uint8_t m = static_cast<uint8_t>(0x80 >> (x & 7));
    b = v ? static_cast<uint8_t>(b | m) : static_cast<uint8_t>(b & ~m);
  }

 private:
  // The bitmap with its held-back calls and blits carried out. Carrying
  // them out changes no observable state, so readers may do it too; no
  // bitmap is ever created const, so dropping the const here is sound.
  Bitmap& Settled() const {
    auto& self = const_cast<Bitmap&>(*this);
    if (pending) CarryOutPending(self);
    if (chained) [[unlikely]]
      CarryOutBlits();
    if (pixels_.Uncleared()) [[unlikely]]
      self.pixels_.Clear();
    return self;
  }
  // ... and with memory of its own, to change.
  Bitmap& Writable() {
    Settled();
    if (pixels_.IsShared()) [[unlikely]]
      Unshare();
    return *this;
  }
  SF_GDI_API void Unshare();

  PixelBlock pixels_;          // colour
  std::vector<uint8_t> bits_;  // monochrome
};

// Painters make and delete pens and brushes by the thousand (one pen per
// line of a gradient), so those keep the memory of the last ones deleted
// for the next ones instead of going back to the heap each time. Under
// AddressSanitizer they use the heap, so that a stale pointer is caught.
template <class T>
class Recycled {
 public:
  static void* operator new(size_t size) {
    if (kRecycles && size == sizeof(T) && keptCount_ > 0) return kept_[--keptCount_];
    return ::operator new(size);
  }
  static void operator delete(void* p, size_t size) {
    if (kRecycles && size == sizeof(T) && keptCount_ < kKept) {
      kept_[keptCount_++] = p;
      return;
    }
    ::operator delete(p);
  }

 private:
#if defined(__SANITIZE_ADDRESS__)
  static constexpr bool kRecycles = false;
#else
  static constexpr bool kRecycles = true;
#endif
  static constexpr size_t kKept = 256;
  // Plain storage, which needs no destruction when the program ends.
  static inline void* kept_[kKept] = {};
  static inline size_t keptCount_ = 0;
};

// Pens and brushes never change once made, so each keeps its colour as ink.
struct SF_GDI_API Pen final : GdiObject, Recycled<Pen> {
  Pen(int s, int w, Rgb c) : GdiObject(ObjectKind::Pen), style(s), width(w), color(c), ink(Ink::For(c)) {}
  int style = PS_SOLID;
  int width = 1;
  Rgb color{};
  Ink ink;
};

struct SF_GDI_API Brush final : GdiObject, Recycled<Brush> {
  Brush(bool h, Rgb c) : GdiObject(ObjectKind::Brush), hollow(h), color(c), ink(Ink::For(c)) {}
  bool hollow = false;
  Rgb color{};
  Ink ink;
};

// A rectangular region, right and bottom exclusive.
struct SF_GDI_API Region final : GdiObject {
  Region() : GdiObject(ObjectKind::Region) {}
  Rect rect{};
};

struct SF_GDI_API Palette final : GdiObject {
  Palette() : GdiObject(ObjectKind::Palette) {}
  std::vector<Rgb> entries;
};

// A logical font. The text layer (font_*.cpp) fills in the realisation.
class FontFace;
struct SF_GDI_API Font final : GdiObject {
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

struct SF_GDI_API DeviceContext final : GdiObject {
  DeviceContext() : GdiObject(ObjectKind::DC) {}
  DcType type = DcType::Memory;
  HBITMAP bitmap{};
  HPEN pen{};
  HBRUSH brush{};
  // The selected pen and brush themselves. An object is not deleted while
  // it is selected, so these stay valid as long as the handles above.
  Pen* penObject = nullptr;
  Brush* brushObject = nullptr;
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
struct SF_GDI_API Icon final : GdiObject {
  Icon() : GdiObject(ObjectKind::Icon) {}
  int32_t width = 0;
  int32_t height = 0;
  std::vector<uint32_t> color;  // 0xAARRGGBB, row-major, top-down
  std::vector<uint8_t> mask;    // one byte per pixel, 1 = transparent
  bool hasAlpha = false;
};

// Every call looks its handles up here, so the look-up is inline and the
// table is constant-initialised (no guard on first use).
class HandleTable {
 public:
  constexpr HandleTable() = default;

  // Takes ownership and returns the new handle (0 when the table is full).
  SF_GDI_API uint32_t Insert(std::unique_ptr<GdiObject> object);
  // The object behind a live handle, or nullptr. Slot 0 holds no object, so
  // the null handle finds nothing.
  GdiObject* Find(uint32_t handle) const {
    const uint32_t slot = handle & 0xFFFF;
    if (slot >= slots_.size()) return nullptr;
    const Slot& s = slots_[slot];
    return s.generation == (handle >> 16) ? s.object.get() : nullptr;
  }
  template <class T>
  T* Find(uint32_t handle, ObjectKind kind) const {
    GdiObject* o = Find(handle);
    return o && o->kind == kind ? static_cast<T*>(o) : nullptr;
  }
  // Destroys the object and retires the handle.
  SF_GDI_API void Erase(uint32_t handle);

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

// The one table of the process.
extern SF_GDI_API HandleTable gHandleTable;
inline HandleTable& Handles() { return gHandleTable; }

inline DeviceContext* FindDC(HDC h) { return Handles().Find<DeviceContext>(h.value, ObjectKind::DC); }
inline Bitmap* FindBitmap(HBITMAP h) { return Handles().Find<Bitmap>(h.value, ObjectKind::Bitmap); }
inline Pen* FindPen(HPEN h) { return Handles().Find<Pen>(h.value, ObjectKind::Pen); }
inline Brush* FindBrush(HBRUSH h) { return Handles().Find<Brush>(h.value, ObjectKind::Brush); }
inline Palette* FindPalette(HPALETTE h) { return Handles().Find<Palette>(h.value, ObjectKind::Palette); }
inline Font* FindFont(HFONT h) { return Handles().Find<Font>(h.value, ObjectKind::Font); }
inline Icon* FindIcon(HICON h) { return Handles().Find<Icon>(h.value, ObjectKind::Icon); }
inline Region* FindRegion(HRGN h) { return Handles().Find<Region>(h.value, ObjectKind::Region); }

// The screen's frame, made on first use.
SF_GDI_API Bitmap* ScreenFrame();

// The bitmap a DC draws into (a memory DC's selected bitmap, a window's
// backing store, the screen's frame), or nullptr.
inline Bitmap* SurfaceOf(const DeviceContext& dc) {
  if (dc.type == DcType::Screen && !dc.bitmap) return ScreenFrame();
  return FindBitmap(dc.bitmap);
}

// The DC a drawing call names, the bitmap it draws into and the box of that
// bitmap it may change; all null (and the box empty) when the handle is not
// a live DC, the bitmap alone null when the DC has no surface (a window DC
// whose window has none).
struct DrawTarget {
  DeviceContext* dc = nullptr;
  Bitmap* bitmap = nullptr;
  Rect clip{};
};

// The box of bitmap that drawing through dc may change: the bitmap's bounds,
// cut to the DC's clip rectangle when it has one.
inline Rect DrawableBox(const DeviceContext& dc, const Bitmap& bitmap) {
  const Rect bounds = bitmap.Bounds();
  return dc.clip ? bounds.Intersect(*dc.clip) : bounds;
}

inline DrawTarget FindTarget(HDC hdc) {
  DeviceContext* dc = FindDC(hdc);
  if (!dc) return {};
  Bitmap* bitmap = SurfaceOf(*dc);
  return {dc, bitmap, bitmap ? DrawableBox(*dc, *bitmap) : Rect{}};
}

// The pen's colour as ink, or false for a null pen.
inline bool PenInk(const DeviceContext& dc, Ink* ink) {
  if (dc.penObject->style == PS_NULL) return false;
  *ink = dc.penObject->ink;
  return true;
}
// The brush's colour as ink, or false for a hollow brush.
inline bool BrushInk(const DeviceContext& dc, Ink* ink) {
  if (dc.brushObject->hollow) return false;
  *ink = dc.brushObject->ink;
  return true;
}

// New colour bitmaps for USER and the run time that set every pixel at
// once: all to one colour, or to a copy of another colour bitmap's pixels
// (null when that is no colour bitmap). Null when the size is refused.
SF_GDI_API HBITMAP CreateFilledBitmap(int32_t w, int32_t h, uint32_t pixel);
SF_GDI_API HBITMAP CreateBitmapCopy(HBITMAP source);

// Creates a window DC for USER (drawing into the given bitmap).
SF_GDI_API HDC CreateWindowDC(uint32_t hwnd, HBITMAP surface);
// Creates the screen DC that GetDC(0) hands out.
SF_GDI_API HDC CreateScreenDC();
// Swaps the surface of a window DC (a resized window gets a new backing
// store); the old bitmap is released from the DC but not deleted.
SF_GDI_API void SetWindowDCSurface(HDC dc, HBITMAP surface);

}  // namespace sf::gdi
