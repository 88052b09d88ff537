#pragma once

// What the kernel accounts to this process: processor time, wake-ups and resident memory.

#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace ProcessFigures {

inline double Seconds(const timeval& t)
{
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) / 1e6;
}

// User plus system time of every thread of the process, in seconds.
inline double ProcessCpuSeconds()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return Seconds(usage.ru_utime) + Seconds(usage.ru_stime);
}

// The same for the calling thread alone.
inline double ThreadCpuSeconds()
{
    rusage usage{};
    getrusage(RUSAGE_THREAD, &usage);
    return Seconds(usage.ru_utime) + Seconds(usage.ru_stime);
}

// How often the calling thread went to sleep and was woken (voluntary context switches): each
// one is a wake-up that costs the kernel's scheduling, whatever the thread then did.
inline long ThreadWakeUps()
{
    rusage usage{};
    getrusage(RUSAGE_THREAD, &usage);
    return usage.ru_nvcsw;
}

// The same for every thread of the process.
inline long ProcessWakeUps()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_nvcsw;
}

// Resident set size now, in bytes; 0 when /proc cannot be read.
inline long ResidentBytes()
{
    std::FILE* statm = std::fopen("/proc/self/statm", "r");
    if (!statm)
        return 0;
    long size = 0;
    long resident = 0;
    const int read = std::fscanf(statm, "%ld %ld", &size, &resident);
    std::fclose(statm);
    return read == 2 ? resident * sysconf(_SC_PAGESIZE) : 0;
}

// The machine's one-minute load average; how busy the machine was bears on every timing.
inline double LoadAverage()
{
    std::FILE* loadavg = std::fopen("/proc/loadavg", "r");
    if (!loadavg)
        return 0.0;
    double load = 0.0;
    if (std::fscanf(loadavg, "%lf", &load) != 1)
        load = 0.0;
    std::fclose(loadavg);
    return load;
}

inline double Mebibytes(long bytes)
{
    return static_cast<double>(bytes) / (1024.0 * 1024.0);
}

// The value below which the given share of the samples lie (0.5 the median); 0 for none.
inline double Quantile(std::vector<double> samples, double share)
{
    if (samples.empty())
        return 0.0;
    const auto at = static_cast<std::size_t>(share * static_cast<double>(samples.size() - 1) + 0.5);
    std::nth_element(samples.begin(), samples.begin() + static_cast<long>(at), samples.end());
    return samples[at];
}

// One field of every row, as samples.
template <typename TRow>
std::vector<double> Column(const std::vector<TRow>& rows, double TRow::*field)
{
    std::vector<double> column;
    column.reserve(rows.size());
    for (const TRow& row : rows)
        column.push_back(row.*field);
    return column;
}

// The largest sample; 0 for none.
inline double Largest(const std::vector<double>& samples)
{
    return samples.empty() ? 0.0 : *std::max_element(samples.begin(), samples.end());
}

} // namespace ProcessFigures
