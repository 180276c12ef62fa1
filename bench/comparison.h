// How the benchmarks are named and registered so that the ratio table can
// pair each case with its baselines.
//
// Every benchmark is called "<case>/<subject>". The subject "sheenframe" is
// our own code; every other subject of the same case is a baseline doing the
// same work: "cairo" for cairo on an image surface, "memset" and "memcpy"
// for the machine's floor. A case's benchmarks are registered one after the
// other, so they run side by side under the same conditions. Our GDI may
// hold drawing calls back; a drawing case ends each iteration with GdiFlush,
// so that its time includes carrying them out.
#pragma once

#include <benchmark/benchmark.h>

#include <string>
#include <string_view>
#include <utility>

namespace sf::bench {

inline constexpr std::string_view kSheenframe = "sheenframe";
inline constexpr std::string_view kCairo = "cairo";
inline constexpr std::string_view kMemset = "memset";
inline constexpr std::string_view kMemcpy = "memcpy";
// cairo stroking exactly the figures our code draws, where our result is
// made of figures that cairo would not choose itself.
inline constexpr std::string_view kCairoFigures = "cairo_figs";
// `sheenframe render` of the same form, for the designer's round trip.
inline constexpr std::string_view kRenderCommand = "render";
// A direct kernel that writes each pixel of the same picture once
// (limit_kernels.h), without our GDI.
inline constexpr std::string_view kLimit = "limit";
// The same pixels through libpng's default settings, as PNG files were
// written before.
inline constexpr std::string_view kLibpngDefault = "libpng_default";
// The same case with the flush on one thread.
inline constexpr std::string_view kOneThread = "one_thread";

template <class Body>
void RegisterComparison(std::string_view caseName, std::string_view subject, Body&& body) {
  const std::string name = std::string(caseName) + "/" + std::string(subject);
  benchmark::RegisterBenchmark(name.c_str(), std::forward<Body>(body))->Unit(benchmark::kMillisecond);
}

// The floors: writing a whole frame (for drawing cases) and copying one (for
// blits), 1920 x 1080 pixels of four bytes.
void RegisterMemsetFloor(std::string_view caseName);
void RegisterMemcpyFloor(std::string_view caseName);

// The cases, one function per file.
void RegisterLineBenchmarks();
void RegisterEllipseBenchmarks();
void RegisterBlitBenchmarks();
void RegisterGradientBenchmarks();
void RegisterPanelBenchmarks();
void RegisterDesignerBenchmarks();
void RegisterPngBenchmarks();
void RegisterFormReaderBenchmarks();

}  // namespace sf::bench
