// Blits held back and carried out together (internal to platform/gdi).
//
// A repaint combines whole pictures through scratch bitmaps: a transparent
// blit makes three of them, runs six blits over every pixel and deletes
// them again. Carried out one after the other, each blit streams all of its
// bitmaps through memory. Instead, a blit that can wait is held back in a
// chain, and the chain is carried out band by band of rows, every blit of
// the chain in order over each band: the band's rows stay in the
// processor's cache from one blit to the next, and a bitmap deleted before
// the chain is carried out, whose pixels nobody can read any more, gets its
// rows in a band of scratch memory instead of its own.
//
// Band by band gives the pixels of one blit after the other: a blit of the
// chain reads row y of its source and of its destination only to write row
// y of its destination (no stretch, no move up or down, no source that is
// its own destination), so what row y of every bitmap holds after the
// chain depends on row y alone, and on the blits in their order.
//
// The chain is carried out before anything can tell: before any access to
// the pixels of a bitmap it reads or writes (every accessor in objects.h),
// a drawing call on one, GdiFlush, and a chain that is full. A bitmap that
// the chain still needs and that goes hands its pixels to the chain. With
// batching off (batch.h) nothing is held back.
#pragma once

#include <cstddef>

#include "platform/gdi/blit_rows.h"

namespace sf::gdi {

// Holds the blit back with the others when it can wait; false when it
// cannot, and the caller carries it out at once.
bool HoldBlit(const Blit& blit);

// For tests: how many blits are held back now.
size_t HeldBlitCount();

}  // namespace sf::gdi
