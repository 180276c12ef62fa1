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

  // One row per case and baseline, in the order the cases ran, of the
  // ratio of the medians of their repetitions (so that one noisy moment
  // decides nothing), and one more of their sizes where both count bytes,
  // with the verdict of any target on that pair. Returns how many targets
  // failed.
  int PrintRatios(std::ostream& os, std::span<const RatioTarget> targets) const;

 private:
  struct Timing {
    std::string caseName;
    std::string subject;
    std::vector<double> seconds;  // real time per iteration, one per repetition
    double bytes = 0;             // the counter "bytes", where the case has it
  };
  std::vector<Timing> timings_;
};

}  // namespace sf::bench
