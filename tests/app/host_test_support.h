// What the tests of the host command line share: whole runs through RunHost
// with the server the build made, a fresh folder of the build's test output
// for each test's files, the printed lines, and the PNGs the runs write read
// back as exact pixels.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace sf::app {

struct HostResult {
  int status = -1;
  std::string out;
  std::string err;
};

// `sheenframe <args>`, with the server loaded in this process as the host
// program loads it.
HostResult RunHostCommand(std::vector<std::string> args);

// The root of the build's test output for tests/app.
std::filesystem::path TestOutputRoot();
// An emptied folder <root>/<area>/<name>, so that nothing of an earlier run
// can pass for this one's output.
std::filesystem::path TestFolder(std::string_view area, std::string_view name);

std::vector<std::string> Lines(const std::string& text);
// The lines without those of the window and DC handles, which differ from
// run to run.
std::vector<std::string> WithoutHandles(const std::string& text);

// A PNG decoded to 8-bit RGBA, in rows from the top.
struct PngPixels {
  uint32_t width = 0;
  uint32_t height = 0;
  std::vector<uint8_t> rgba;

  // 0xRRGGBB.
  uint32_t At(uint32_t x, uint32_t y) const {
    const uint8_t* p = Pixel(x, y);
    return uint32_t{p[0]} << 16 | uint32_t{p[1]} << 8 | p[2];
  }
  // 0xRRGGBBAA.
  uint32_t RgbaAt(uint32_t x, uint32_t y) const { return At(x, y) << 8 | Pixel(x, y)[3]; }
  // A pixel outside the picture (also of the empty picture a failed read
  // leaves) is an exception, which fails the test that asked for it.
  const uint8_t* Pixel(uint32_t x, uint32_t y) const {
    if (x >= width || y >= height) throw std::out_of_range("pixel outside the picture");
    return &rgba[(size_t{y} * width + x) * 4];
  }
};

// Nothing when the file is missing or is not a PNG.
std::optional<PngPixels> ReadPng(const std::filesystem::path& path);
// The same for a PNG file's bytes.
std::optional<PngPixels> DecodePng(const std::vector<uint8_t>& png);

std::vector<uint8_t> ReadBytes(const std::filesystem::path& path);

}  // namespace sf::app
