// The knobs of GDI that tests and benchmarks turn: batching, the height of
// the bands a batch is painted in, the paint threads, and what is held back
// or kept for reuse. The library exports them (gdi_api.h); the headers of
// the parts they belong to include this one.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/gdi/gdi_api.h"

namespace sf::gdi {

// With batching off every call is carried out as it is made. Batching is on
// unless a test turns it off.
SF_GDI_API void SetBatching(bool on);
SF_GDI_API bool IsBatching();
// Bands of this many rows instead of the cache-sized ones, so that small
// bitmaps are painted in many bands too; 0 goes back to the cache-sized
// bands, and a negative number paints each call on its own, as a batch is
// painted when the memory for its working lists cannot be had.
SF_GDI_API void SetBandRows(int32_t rows);
// How many calls are held back now (for tests of the bounds).
SF_GDI_API size_t PendingCallCount();

// The count of paint threads to use instead of the environment's (0 goes
// back to it), and the least work (pixels of rows that calls reach) that
// makes a batch worth a second thread (0 for the default).
SF_GDI_API void SetPaintThreads(int count, int64_t leastWork = 0);

// How many pixel blocks are kept for reuse now, and letting them all go
// back to the system.
SF_GDI_API size_t KeptPixelBlockCount();
SF_GDI_API void ReleaseKeptPixelBlocks();

}  // namespace sf::gdi
