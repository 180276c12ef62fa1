#include "bench/ratio_report.h"

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <ostream>

namespace sf::bench {

namespace {

// A run's registered name without the options Google Benchmark appends.
std::string RegisteredName(const benchmark::BenchmarkReporter::Run& run) { return run.run_name.function_name; }

const RatioTarget* FindTarget(std::span<const RatioTarget> targets, const std::string& caseName,
                              const std::string& baseline, Measure measure) {
  const auto it = std::find_if(targets.begin(), targets.end(), [&](const RatioTarget& t) {
    return t.caseName == caseName && t.baseline == baseline && t.measure == measure;
  });
  return it == targets.end() ? nullptr : &*it;
}

double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  const size_t n = values.size();
  return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

std::string FormatRow(const std::string& caseName, const std::string& baseline, double ratio,
                      const RatioTarget* target) {
  char text[160];
  if (target)
    std::snprintf(text, sizeof text, "%-28s %-19s %9.3f   <= %-6.2f %s", caseName.c_str(), baseline.c_str(), ratio,
                  target->maxRatio, ratio <= target->maxRatio ? "pass" : "FAIL");
  else
    std::snprintf(text, sizeof text, "%-28s %-19s %9.3f", caseName.c_str(), baseline.c_str(), ratio);
  return text;
}

}  // namespace

RatioReporter::RatioReporter() : ConsoleReporter(isatty(STDOUT_FILENO) ? OO_Color : OO_None) {}

// The table takes the median of each benchmark's repetitions, so the
// console shows the repetitions themselves, without their aggregates.
void RatioReporter::ReportRuns(const std::vector<Run>& runs) {
  std::vector<Run> shown;
  for (const Run& run : runs) {
    if (run.run_type != Run::RT_Iteration) continue;
    shown.push_back(run);
    if (run.error_occurred || run.iterations == 0) continue;
    const std::string name = RegisteredName(run);
    const size_t slash = name.rfind('/');
    if (slash == std::string::npos) continue;
    const double seconds = run.real_accumulated_time / static_cast<double>(run.iterations);
    const std::string caseName = name.substr(0, slash), subject = name.substr(slash + 1);
    auto known = std::find_if(timings_.begin(), timings_.end(),
                              [&](const Timing& t) { return t.caseName == caseName && t.subject == subject; });
    if (known == timings_.end()) known = timings_.insert(timings_.end(), Timing{caseName, subject, {}, 0});
    known->seconds.push_back(seconds);
    if (const auto bytes = run.counters.find("bytes"); bytes != run.counters.end()) known->bytes = bytes->second;
  }
  if (!shown.empty()) ConsoleReporter::ReportRuns(shown);
}

int RatioReporter::PrintRatios(std::ostream& os, std::span<const RatioTarget> targets) const {
  os << "\nRatios: sheenframe / baseline, medians of the repetitions (lower is better)\n"
     << "case                         baseline                ratio   target\n";
  int failed = 0;
  int checked = 0;
  for (const Timing& ours : timings_) {
    if (ours.subject != kSheenframe) continue;
    for (const Timing& baseline : timings_) {
      if (baseline.caseName != ours.caseName || baseline.subject == kSheenframe) continue;
      const auto row = [&](Measure measure, double ratio, const std::string& label) {
        const RatioTarget* target = FindTarget(targets, ours.caseName, baseline.subject, measure);
        if (target) {
          ++checked;
          if (ratio > target->maxRatio) ++failed;
        }
        os << FormatRow(ours.caseName, label, ratio, target) << '\n';
      };
      const double base = Median(baseline.seconds);
      if (base > 0) row(Measure::Time, Median(ours.seconds) / base, baseline.subject);
      if (ours.bytes > 0 && baseline.bytes > 0)
        row(Measure::Bytes, ours.bytes / baseline.bytes, baseline.subject + " size");
    }
  }
  os << "targets: " << checked - failed << " passed, " << failed << " failed\n";
  return failed;
}

}  // namespace sf::bench
