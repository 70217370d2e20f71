#pragma once

#include <QtGlobal>
#include <fstream>
#include <string>

namespace zelvorin::bench {

// This process's resident memory in bytes, as Linux reports it in
// /proc/self/status: "VmRSS:" now, "VmHWM:" its peak since the last reset.
inline qint64 residentBytes(const char *field)
{
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.starts_with(field))
            return std::stoll(line.substr(std::string(field).size())) * 1024;
    return 0;
}

// Starts the peak over from the present size.
inline void resetPeakResident()
{
    std::ofstream("/proc/self/clear_refs") << "5";
}

// Megabytes (a million bytes) for the benchmarks' counters.
inline double megabytes(qint64 bytes)
{
    return double(bytes) / 1e6;
}

} // namespace zelvorin::bench
