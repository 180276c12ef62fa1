// Carrying out a batch of drawing calls band by band (GDI's raster back
// end).
//
// The bitmap is painted in bands of rows small enough to stay in the
// processor's cache while every call that reaches a band paints its part of
// it, in the order the calls were made. Each pixel lies in one band, and in
// that band the calls reach it in their order, so the later call wins
// exactly as it does when each call paints the whole bitmap in turn.
//
// A call paints through a painter, made for it when the batch is carried
// out. A painter knows the rows it may touch and paints any of them, band
// after band from the top down, keeping what it has worked out between
// bands. Painting one call on its own is the same painter given all its
// rows as one band, so both ways come from one rule per kind of call.
#pragma once

#include <span>

#include "platform/gdi/raster/batch.h"

namespace sf::gdi {

// Paints the calls into the bitmap. It never fails: without the memory to
// keep its working lists it paints the calls one by one.
// NOLINTNEXTLINE(bugprone-exception-escape): the fallback needs no memory.
void PaintCalls(Bitmap& bitmap, std::span<const DrawCall> calls) noexcept;

// The rows of a band: a band of this many bytes of pixels fits the cache
// of one core together with what the painters read.
inline constexpr size_t kBandBytes = size_t{1024} << 10;

}  // namespace sf::gdi
