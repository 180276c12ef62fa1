// The threads that paint the bands of a large batch (internal to
// platform/gdi).
//
// Every call into GDI comes from one thread, as the platform's rules have
// it. Only the painting of a held-back batch, inside its flush, may spread
// over a few more: the bitmap's rows are cut into stretches, each painted
// by one thread with every call of the batch in order, and the flush
// returns when all are done. A pixel lies in one stretch, and there the
// calls reach it in their order, so the pixels are those of one thread,
// whatever the count.
#pragma once

#include <cstdint>
#include <functional>

#include "platform/gdi/gdi_testing.h"

namespace sf::gdi {

// The most threads a flush uses: beyond this, measured on large gradients,
// more threads add nothing but their start.
inline constexpr int kMostPaintThreads = 8;

// How many threads a flush may use: SHEENFRAME_THREADS (a whole number
// from 1, which paints on the calling thread alone as before, to
// kMostPaintThreads), else the machine's cores up to kMostPaintThreads.
int PaintThreadCount();

// Runs job(k) for k = 0 .. count - 1, job 0 on the calling thread and the
// others on the pool's threads, and returns when all have returned. A job
// must not throw.
void RunOnPaintThreads(int count, const std::function<void(int)>& job);

// SetPaintThreads, for tests and benchmarks: gdi_testing.h.
int64_t LeastParallelWork();

}  // namespace sf::gdi
