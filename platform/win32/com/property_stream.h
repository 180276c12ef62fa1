// A control's property bag as a stream, for IPersistStreamInit: what
// WriteProperties wrote, entry by entry, read back into a bag for
// ReadProperties.
//
// The format, little-endian: "SFPB", a 16-bit version (1), a 32-bit count
// of entries, then for each its name (a 32-bit byte count and UTF-8) and
// its value: a one-byte tag, the automation type's number for a scalar
// (VT_I2 2, VT_I4 3, VT_R4 4, VT_R8 5, VT_CY 6, VT_BSTR 8 with a count and
// UTF-8, VT_BOOL 11, VT_EMPTY 0, VT_DISPATCH 9 for Nothing), 0x40 for a
// font (name, size in ten-thousandths of a point, weight, character set,
// italic, underline, strikethrough) or 0x41 for a picture (the bytes of its
// BMP or ICO file).
#pragma once

#include <cstdint>

#include "platform/runtime/property_bag.h"
#include "platform/win32/windows_api.h"

namespace sf::win32 {

HRESULT WritePropertyStream(const runtime::PropertyBag& bag, IStream* stream);
// Fills bag with the entries; STG_E_INVALIDHEADER for a stream of another
// format or version, STG_E_READFAULT for one that ends early or holds more
// than a control's properties could (counts and sizes are checked before
// anything is read into memory).
HRESULT ReadPropertyStream(IStream* stream, runtime::PropertyBag* bag);
// How many bytes WritePropertyStream writes for the bag.
uint64_t PropertyStreamSize(const runtime::PropertyBag& bag);

}  // namespace sf::win32
