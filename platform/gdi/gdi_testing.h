// The switches of the software GDI that its tests, benchmarks and tools
// use, and nothing else: how drawing calls are held back and painted, the
// pixel memory kept for reuse, and an observer of the drawing calls as
// their callers make them. The library exports them (gdi_api.h);
// everything else of GDI's inside (its raster back end,
// platform/gdi/raster/) is private to the library.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/gdi/gdi.h"
#include "platform/gdi/gdi_api.h"

namespace sf::gdi {

// ---------------------------------------------------------------------------
// Held-back drawing calls
// ---------------------------------------------------------------------------

// The most calls a batch holds; the next call carries them out first.
inline constexpr size_t kMaxBatchedCalls = size_t{1} << 14;

// With batching off every call is carried out as it is made. Batching is
// on unless a test turns it off.
SF_GDI_API void SetBatching(bool on);
SF_GDI_API bool IsBatching();
// Bands of this many rows instead of the cache-sized ones, so that small
// bitmaps are painted in many bands too; 0 goes back to the cache-sized
// bands, and a negative number paints each call on its own, as a batch is
// painted when the memory for its working lists cannot be had.
SF_GDI_API void SetBandRows(int32_t rows);
// How many calls are held back now, and how many blits.
SF_GDI_API size_t PendingCallCount();
SF_GDI_API size_t HeldBlitCount();

// ---------------------------------------------------------------------------
// Paint threads
// ---------------------------------------------------------------------------

// The most threads a flush uses: beyond this, measured on large gradients,
// more threads add nothing but their start.
inline constexpr int kMostPaintThreads = 8;

// The count of threads to use instead of the environment's
// (SHEENFRAME_THREADS; 0 goes back to it), and the least work (pixels of
// rows that calls reach) that makes a batch worth a second thread (0 for
// the default).
SF_GDI_API void SetPaintThreads(int count, int64_t leastWork = 0);

// ---------------------------------------------------------------------------
// Pixel memory
// ---------------------------------------------------------------------------

// How many blocks of pixel memory are kept for reuse now, and letting them
// all go back to the system.
SF_GDI_API size_t KeptPixelBlockCount();
SF_GDI_API void ReleaseKeptPixelBlocks();

// ---------------------------------------------------------------------------
// Observing the drawing calls
// ---------------------------------------------------------------------------

// A drawing call exactly as its caller made it, before GDI resolves it
// (normalises the box, draws a narrow ellipse as a rectangle, leaves out
// what draws nothing).
enum class CallKind : uint8_t {
  MoveTo,     // MoveToEx(x, y)
  LineTo,     // LineTo(x, y)
  Rectangle,  // Rectangle(left, top, right, bottom)
  Ellipse,    // Ellipse(left, top, right, bottom)
  SetPixel,   // SetPixelV(x, y, color)
  PatBlt,     // PatBlt(x, y, width, height, rop)
};
struct ObservedCall {
  CallKind kind = CallKind::MoveTo;
  // The call's coordinates in its order; a point takes the first two.
  int32_t args[4] = {};
  COLORREF color{};  // SetPixelV's colour
  DWORD rop = 0;     // PatBlt's operation
};

// What the DC draws the call with: its pen's and brush's colours (a null
// pen and a hollow brush have none), the size of its surface (0 x 0 when it
// has none), and whether its clip rectangle leaves out part of the surface.
struct ObservedState {
  bool hasPen = false;
  bool hasBrush = false;
  COLORREF pen{};
  COLORREF brush{};
  SIZE surface{};
  bool clipped = false;
};

// Sees every call above made on a live DC, as it is made, before it draws.
// One observer at a time; a null observer stops it.
using CallObserver = void (*)(void* context, const ObservedCall& call, const ObservedState& state);
SF_GDI_API void ObserveCalls(CallObserver observer, void* context);

}  // namespace sf::gdi
