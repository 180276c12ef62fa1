// Scale modes and the conversion of lengths between them.
//
// The display has 15 twips per pixel (96 pixels per inch, 1440 twips per
// inch), and a HiMetric unit is 0.01 mm, so 2540 HiMetric make an inch:
// 2540 HiMetric = 1440 twips = 96 pixels. A character is 120 twips wide and
// 240 twips high.
//
// ScaleConvert converts lengths, not positions: no origin is involved. The
// user-defined mode 0 stands for the object's own scale, which for every
// object of this run time is twips (nothing here offers ScaleLeft, ScaleTop
// or a custom ScaleWidth), so mode 0 converts exactly like mode 1.
#pragma once

#include <cstdint>

#include "platform/base/base_api.h"

namespace sf {

// The scale modes, as the Integer property ScaleMode holds them.
inline constexpr int16_t vbUser = 0;
inline constexpr int16_t vbTwips = 1;
inline constexpr int16_t vbPoints = 2;
inline constexpr int16_t vbPixels = 3;
inline constexpr int16_t vbCharacters = 4;
inline constexpr int16_t vbInches = 5;
inline constexpr int16_t vbMillimeters = 6;
inline constexpr int16_t vbCentimeters = 7;
inline constexpr int16_t vbHimetric = 8;

inline constexpr int kTwipsPerPixel = 15;

// Whether mode names a scale this run time converts (0 to 8).
SF_BASE_API bool IsScaleMode(int mode);

// value converted from one scale mode to another, along the horizontal or
// the vertical axis (they differ only for characters). Raises error 5 for a
// mode outside 0..8.
SF_BASE_API double ScaleConvert(double value, int fromMode, int toMode, bool horizontal);

// The run time's ScaleX and ScaleY take and give singles.
SF_BASE_API float ScaleX(float value, int fromMode, int toMode);
SF_BASE_API float ScaleY(float value, int fromMode, int toMode);

// A length or coordinate in twips as whole pixels, rnd(twips / 15) with
// halves to even; raises error 6 when it does not fit 32 bits.
SF_BASE_API int32_t TwipsToPixels(double twips);
// Whole pixels as twips.
constexpr float PixelsToTwips(int32_t pixels) { return static_cast<float>(pixels) * kTwipsPerPixel; }

}  // namespace sf
