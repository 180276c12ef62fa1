// What the panel's acceptance tests share: runs of the host command line
// (RunHost, with the server the build made), the PNGs they write read back
// as exact colours and alpha, and references drawn here from the documented
// rules (border rings, caption placement and copies) with the platform's
// plain GDI calls, to hold the runs' pictures against.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "platform/base/color.h"
#include "platform/gdi/gdi.h"
#include "platform/user/user_owners.h"
#include "tests/app/host_test_support.h"

namespace sf::app::acceptance {

// ---------------------------------------------------------------------------
// Running the host
// ---------------------------------------------------------------------------

// HostResult, Lines and WithoutHandles are those of host_test_support.h.

// `sheenframe <args>`.
HostResult Host(std::vector<std::string> args);
// `sheenframe panel <args>`.
HostResult Panel(std::vector<std::string> args);

// An empty folder of the build's test output for one test's files.
std::filesystem::path Folder(const std::string& name);

// ---------------------------------------------------------------------------
// Pictures
// ---------------------------------------------------------------------------

// Colours as GDI gives them (0x00BBGGRR), with the alpha of each pixel, from
// the shared PNG reader or from a reference drawn here.
struct Image {
  int32_t width = 0;
  int32_t height = 0;
  std::vector<Rgb> colors;
  std::vector<uint8_t> alpha;
  std::string source;  // the PNG it came from, or where a mismatch saves it
  bool saved = true;   // false for a reference drawn here

  Rgb At(int32_t x, int32_t y) const { return colors[Index(x, y)]; }
  uint8_t AlphaAt(int32_t x, int32_t y) const { return alpha[Index(x, y)]; }
  size_t Index(int32_t x, int32_t y) const { return static_cast<size_t>(y) * static_cast<size_t>(width) + x; }
};

// "0x" and six hex digits.
std::string Hex(Rgb color);

std::optional<Image> ReadPng(const std::filesystem::path& path);  // app::ReadPng as an Image

// Runs the panel command with -o folder/name.png and reads its picture; an
// empty image (and a failure) when the run fails. What the run printed goes
// to *result.
Image PanelImage(const std::filesystem::path& folder, const std::string& name, std::vector<std::string> args,
                 HostResult* result = nullptr);

// A reference drawn on a canvas, opaque. A mismatch saves it as path,
// beside the picture it was compared with.
Image CanvasImage(const MemoryCanvas& canvas, int32_t width, int32_t height, const std::filesystem::path& path);

// Same size, colours and alpha (the colour of a see-through pixel aside);
// a failure lists the first differences.
::testing::AssertionResult SameImage(const Image& expected, const Image& actual);

// ---------------------------------------------------------------------------
// References
// ---------------------------------------------------------------------------

inline constexpr Rgb kFace{0xC0C0C0};      // button face of the classic scheme
inline constexpr int32_t kNewWidth = 82;   // a new panel: 1230 twips
inline constexpr int32_t kNewHeight = 34;  // 510 twips

// Each channel plus amount, clamped to 0..255.
Rgb Shade(Rgb c, int32_t amount);

void Fill(HDC dc, int32_t width, int32_t height, Rgb color);

// The colours of one border ring: its top and left edges, its bottom and
// right edges, and its top-right corner, which may go either way.
struct RingColors {
  Rgb topLeft;
  Rgb bottomRight;
  Rgb topRight;
};

// The ring at inset d: its top and bottom rows include the corners, its
// left and right columns do not.
void DrawRing(HDC dc, int32_t width, int32_t height, int32_t d, const RingColors& c);

// The blended etched border on a uniform face: ring 0 dark on its top and
// left, ring 1 light there, each the other way round on its top-right
// corner, bottom and right.
void DrawEtched(HDC dc, int32_t width, int32_t height, Rgb face);

struct CaptionLook {
  std::string text;
  int32_t alignment = 7;  // sfaCenterMiddle
  int32_t cushion = 3;
  int32_t style = 0;  // sfcStandard
  Rgb fore{0x000000};
};

// The caption in a new panel's font (MS Sans Serif 8.25), placed by the
// nine-alignment table and drawn after the copies of its style, on a canvas
// of the panel's size.
void DrawCaptionReference(HDC dc, int32_t width, int32_t height, const CaptionLook& look);

// ---------------------------------------------------------------------------
// Files the runs read
// ---------------------------------------------------------------------------

// The 32 x 32 test picture: four quadrants (red, green, blue, yellow in
// reading order) and a white diagonal from the top-left.
Rgb QuadrantPixel(int32_t x, int32_t y);
// As a bottom-up 24-bit BMP file.
void WriteQuadrantBmp(const std::filesystem::path& path);

}  // namespace sf::app::acceptance
