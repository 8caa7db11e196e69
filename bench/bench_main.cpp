/*
 * Runs the registered benchmarks and, after the usual console table, prints how chosen pairs
 * compare. Other files queue pairs from static initialisers, so the list is filled before main
 * starts. The reporter keeps seconds per iteration by name as results arrive, then divides them
 * pair by pair at the end.
 */
#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "ratios.hpp"

namespace pelto::bench {

namespace {

struct Ratio {
    std::string subject;
    std::string baseline;
    bool throughput;
};

// Built on first call, so a pair queued during another file's static initialisation finds a live
// vector whatever the order.
std::vector<Ratio>& ratios() {
    static std::vector<Ratio> all;
    return all;
}

// The console report, followed by the requested ratios of whatever ran.
class RatioReporter : public benchmark::ConsoleReporter {
  public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            if (run.run_type != Run::RT_Iteration || run.error_occurred || run.iterations == 0)
                continue;
            // A benchmark that runs another program reports that program's time itself.
            const auto child = run.counters.find("childSeconds");
            // The key is the full name with suffixes such as /iterations:3; a repeated name keeps
            // its last time.
            seconds_[run.benchmark_name()] =
                child != run.counters.end()
                    ? child->second.value
                    : run.cpu_accumulated_time / static_cast<double>(run.iterations);
        }
    }

    void Finalize() override {
        ConsoleReporter::Finalize();
        for (const Ratio& r : ratios()) {
            const auto subject = seconds_.find(r.subject);
            const auto baseline = seconds_.find(r.baseline);
            // A filter or a failed run can leave a name without a time; the pair is then dropped
            // silently.
            if (subject == seconds_.end() || baseline == seconds_.end()) continue;
            // With 0.02 s for the subject and 0.01 s for the baseline, throughput prints 0.50 and
            // cost 2.00.
            if (r.throughput)
                std::printf("%-40s %6.2f x the throughput of %s\n", r.subject.c_str(),
                            baseline->second / subject->second, r.baseline.c_str());
            else
                std::printf("%-40s %6.2f x the time of %s\n", r.subject.c_str(),
                            subject->second / baseline->second, r.baseline.c_str());
        }
    }

  private:
    std::map<std::string, double> seconds_;
};

}  // namespace

void addThroughputRatio(const std::string& subject, const std::string& baseline) {
    ratios().push_back({subject, baseline, true});
}

void addCostRatio(const std::string& subject, const std::string& baseline) {
    ratios().push_back({subject, baseline, false});
}

}  // namespace pelto::bench

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    pelto::bench::RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
