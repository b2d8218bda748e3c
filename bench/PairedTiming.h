// Two workloads timed in turn inside one benchmark, so that the ratio a
// benchmark is judged by compares them under the same machine load. Medians
// of the per-iteration times keep stray slow iterations (a preempted thread,
// a page fault) out of the ratio.
#pragma once

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

class PairedTiming
{
public:
    template <typename Work> void Baseline(Work&& work) { m_baseline.push_back(Time(work)); }
    template <typename Work> void Subject(Work&& work) { m_subject.push_back(Time(work)); }

    // Sets the counters <baseline>_ns and <subject>_ns (median time of one
    // run divided by the items a run handles) and ratio (subject over
    // baseline). Counters of benchmarks with several threads are averaged.
    void Report(benchmark::State& state, const std::string& baseline, const std::string& subject, double items)
    {
        const double b = Median(m_baseline);
        const double s = Median(m_subject);
        state.counters[baseline + "_ns"] = benchmark::Counter(b / items, benchmark::Counter::kAvgThreads);
        state.counters[subject + "_ns"] = benchmark::Counter(s / items, benchmark::Counter::kAvgThreads);
        state.counters["ratio"] = benchmark::Counter(b > 0.0 ? s / b : 0.0, benchmark::Counter::kAvgThreads);
    }

private:
    template <typename Work> static double Time(Work& work)
    {
        const auto start = std::chrono::steady_clock::now();
        work();
        return std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - start).count();
    }

    static double Median(std::vector<double>& times)
    {
        if (times.empty())
            return 0.0;
        const auto middle = times.begin() + static_cast<std::ptrdiff_t>(times.size() / 2);
        std::nth_element(times.begin(), middle, times.end());
        return *middle;
    }

    std::vector<double> m_baseline;
    std::vector<double> m_subject;
};
