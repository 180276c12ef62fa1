// A console reporter that also keeps each benchmark's time, and the table of
// ratios (case time / baseline time) printed after all the runs.
#pragma once

#include <benchmark/benchmark.h>

#include <iosfwd>
#include <span>
#include <string>
#include <vector>

#include "bench/targets.h"

namespace sf::bench {

class RatioReporter : public benchmark::ConsoleReporter {
 public:
  // Colours only on a terminal; one header for the whole run, with the
  // counters inline, because the cases have different counters.
  RatioReporter();

  void ReportRuns(const std::vector<Run>& runs) override;

  // One row per case and baseline, in the order the cases ran, with the
  // verdict of any target on that pair. Returns how many targets failed.
  int PrintRatios(std::ostream& os, std::span<const RatioTarget> targets) const;

 private:
  struct Timing {
    std::string caseName;
    std::string subject;
    double seconds;  // real time per iteration, the best of the repetitions
  };
  std::vector<Timing> timings_;
};

}  // namespace sf::bench
