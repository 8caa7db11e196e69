#pragma once

#include <string>

namespace pelto::bench {

// Asks for a ratio of two benchmarks' times to be printed after all have run. A throughput
// ratio is baseline time / subject time (1.0: as fast as the baseline); a cost ratio is subject
// time / baseline time (how many baselines the subject costs).
void addThroughputRatio(const std::string& subject, const std::string& baseline);
void addCostRatio(const std::string& subject, const std::string& baseline);

}  // namespace pelto::bench
