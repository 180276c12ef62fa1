// sheen_bench: our GDI against cairo and the machine's floor, and the
// designer's round trip against the render command. After the runs
// it prints the ratio of each case's time to each of its baselines' and
// whether the targets hold. Missed targets are reported, not failed: the
// numbers depend on the machine.
#include <benchmark/benchmark.h>

#include <iostream>

#include "bench/comparison.h"
#include "bench/ratio_report.h"
#include "bench/targets.h"

namespace {

// One entry per benchmark file; a new group of cases is one more line.
constexpr void (*kRegistrations[])() = {
    sf::bench::RegisterLineBenchmarks,  sf::bench::RegisterEllipseBenchmarks,
    sf::bench::RegisterBlitBenchmarks,  sf::bench::RegisterGradientBenchmarks,
    sf::bench::RegisterPanelBenchmarks, sf::bench::RegisterDesignerBenchmarks,
    sf::bench::RegisterPngBenchmarks,   sf::bench::RegisterFormReaderBenchmarks,
};

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 2;
  for (auto registration : kRegistrations) registration();
  sf::bench::RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  std::cout.flush();
  reporter.PrintRatios(std::cout, sf::bench::kTargets);
  benchmark::Shutdown();
  return 0;
}
