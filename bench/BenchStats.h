#pragma once

// Summary figures for the benchmark programs. The scripts in this folder
// (fill.mjs, startup.py) compute theirs the same way, so the tables compare.

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

namespace quillcast::bench {

struct Summary
{
    size_t count = 0;
    double median = 0;
    double p90 = 0;
    double min = 0;
    double max = 0;
};

// Median: the middle sample, or the mean of the two middle ones.
// p90: nearest rank, the smallest sample with at least 90 % at or below it.
inline Summary summarize(std::vector<double> samples)
{
    Summary s;
    s.count = samples.size();
    if (samples.empty())
        return s;
    std::sort(samples.begin(), samples.end());
    const size_t n = samples.size();
    s.median = n % 2 ? samples[n / 2] : (samples[n / 2 - 1] + samples[n / 2]) / 2;
    const size_t rank = size_t(std::ceil(0.9 * double(n)));
    s.p90 = samples[std::max<size_t>(rank, 1) - 1];
    s.min = samples.front();
    s.max = samples.back();
    return s;
}

inline void printHeader()
{
    std::printf("%-44s %5s %10s %10s %10s %10s\n", "what", "n", "median ms", "p90 ms", "min ms",
                "max ms");
}

inline void printRow(const std::string& what, const Summary& s)
{
    std::printf("%-44s %5zu %10.2f %10.2f %10.2f %10.2f\n", what.c_str(), s.count, s.median, s.p90,
                s.min, s.max);
}

} // namespace quillcast::bench
