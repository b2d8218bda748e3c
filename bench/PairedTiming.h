// Two workloads timed in turn inside one benchmark, so that the ratio a
// benchmark is judged by compares them under the same machine load. Medians
// of the per-iteration times keep stray slow iterations (a preempted thread,
// a page fault) out of the ratio. On a shared machine the thread's CPU time
// keeps the time other processes take out as well.
#pragma once

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <string>
#include <vector>

enum class PairedClock
{
    Wall,
    ThreadCpu,
};

class PairedTiming
{
public:
    explicit PairedTiming(PairedClock clock = PairedClock::Wall) : m_clock(clock) {}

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
    template <typename Work> double Time(Work& work) const
    {
        const double start = Now();
        work();
        return Now() - start;
    }

    // Nanoseconds on the chosen clock.
    double Now() const
    {
        if (m_clock == PairedClock::ThreadCpu) {
            timespec t;
            clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
            return static_cast<double>(t.tv_sec) * 1e9 + static_cast<double>(t.tv_nsec);
        }
        return std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now().time_since_epoch()).count();
    }

    static double Median(std::vector<double>& times)
    {
        if (times.empty())
            return 0.0;
        const auto middle = times.begin() + static_cast<std::ptrdiff_t>(times.size() / 2);
        std::nth_element(times.begin(), middle, times.end());
        return *middle;
    }

    PairedClock m_clock;
    std::vector<double> m_baseline;
    std::vector<double> m_subject;
};
