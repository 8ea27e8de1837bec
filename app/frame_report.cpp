/*
 * Reduces measured frames to percentiles and reports what start-up cost in time and memory.
 * summarise works on its own copy of the samples. The start-up side keeps one process-wide list of
 * marks behind a mutex: markStartup stamps each with the launch clock and the memory readings, and
 * startupText prints them in stored order. Memory figures come from /proc and getrusage;
 * residentBreakdown only parses text, so it can be fed any smaps content, while
 * residentBreakdownNow feeds it this process's own.
 */
#include "app/frame_report.h"

#include <sys/resource.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <functional>
#include <map>
#include <mutex>
#include <sstream>
#include <type_traits>

namespace app {

namespace {

template <class T, class F>
T nearestRank(const std::vector<FrameSample>& sorted, double fraction, F value) {
    const auto rank = static_cast<size_t>(std::ceil(fraction * static_cast<double>(sorted.size())));
    return value(sorted[std::clamp<size_t>(rank, 1, sorted.size()) - 1]);
}

}  // namespace

FrameReport summarise(std::vector<FrameSample> s) {
    FrameReport r;
    r.frames = static_cast<int>(s.size());
    if (s.empty()) return r;
    // Sorts the samples by `field` and gives its value at `fraction` of the way up.
    const auto rank = [&s](auto FrameSample::*field, double fraction) {
        // Each call sorts afresh by its own field, so the calls below may stand in any order, and
        // the medians of two fields may come from different frames.
        std::sort(s.begin(), s.end(),
                  [field](const FrameSample& a, const FrameSample& b) { return a.*field < b.*field; });
        // decltype of the member expression is a reference; stripping it makes nearestRank return
        // a plain double or int by value.
        return nearestRank<std::remove_reference_t<decltype(s[0].*field)>>(
            s, fraction, [field](const FrameSample& f) { return f.*field; });
    };
    r.medianMs = rank(&FrameSample::milliseconds, 0.5);
    r.p99Ms = rank(&FrameSample::milliseconds, 0.99);
    r.worstMs = rank(&FrameSample::milliseconds, 1.0);
    r.medianDrawCalls = rank(&FrameSample::drawCalls, 0.5);
    r.maxDrawCalls = rank(&FrameSample::drawCalls, 1.0);
    r.medianTriangles = rank(&FrameSample::triangles, 0.5);
    r.maxTriangles = rank(&FrameSample::triangles, 1.0);
    r.medianInstances = rank(&FrameSample::instances, 0.5);
    r.maxInstances = rank(&FrameSample::instances, 1.0);
    r.medianPresentMs = rank(&FrameSample::presentMs, 0.5);
    // Frames not counted sort first (-1) and are left out.
    std::sort(s.begin(), s.end(),
              [](const FrameSample& a, const FrameSample& b) { return a.allocations < b.allocations; });
    const auto counted =
        std::find_if(s.begin(), s.end(), [](const FrameSample& f) { return f.allocations >= 0; });
    // Frames counted at zero belong here too: allocations of -1, -1, 0, 4 leave {0, 4}, giving
    // countedFrames 2, medianAllocations 0 and allocatingFrames 1.
    std::vector<FrameSample> allocating(counted, s.end());
    r.countedFrames = static_cast<int>(allocating.size());
    if (!allocating.empty()) {
        r.medianAllocations =
            nearestRank<int>(allocating, 0.5, [](const FrameSample& f) { return f.allocations; });
        r.allocatingFrames = static_cast<int>(std::count_if(
            allocating.begin(), allocating.end(), [](const FrameSample& f) { return f.allocations > 0; }));
    }
    return r;
}

double millisecondsSinceLaunch() {
    // Field 22 of /proc/self/stat: start time in clock ticks after boot (a hundredth of a
    // second, rounded down, so the figure is at most one tick late); now from the same
    // clock, to the nanosecond.
    std::ifstream stat("/proc/self/stat");
    std::string text;
    timespec now{};
    if (std::getline(stat, text) && clock_gettime(CLOCK_BOOTTIME, &now) == 0) {
        // Field 2 is the command name in parentheses and may itself hold spaces or ')', so
        // counting starts after the last ')'. Skipping ") " puts the stream at field 3, which is
        // why i begins there.
        std::istringstream fields(text.substr(text.rfind(')') + 2));
        std::string field;
        for (int i = 3; i <= 22 && fields >> field; ++i)
            if (i == 22) {
                // With 100 ticks a second, a field of 12345 means a start 123.45 s after boot; at
                // 125.45 s the result is 2000 ms.
                const double started = std::stod(field) / static_cast<double>(sysconf(_SC_CLK_TCK));
                return (static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9 - started) *
                       1000.0;
            }
    }
    // Reached when /proc or the clock gives nothing. `first` is set once, on the first call to get
    // here, so that call returns about 0.
    static const auto first = std::chrono::steady_clock::now();
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - first).count();
}

double peakResidentMiB() {
    rusage u{};
    if (getrusage(RUSAGE_SELF, &u) != 0) return 0.0;
    return static_cast<double>(u.ru_maxrss) / 1024.0;  // kilobytes on Linux
}

namespace {

std::vector<StartupMark>& marks() {
    static std::vector<StartupMark> m;
    return m;
}

// Phases end on more than one thread (the window here, the scene on a worker).
std::mutex& marksLock() {
    static std::mutex m;
    return m;
}

// VmRSS of /proc/self/status in MiB (0 where unknown).
double residentMiB() {
    std::ifstream status("/proc/self/status");
    std::string key;
    while (status >> key) {
        if (key == "VmRSS:") {
            double kb = 0.0;
            status >> kb;
            return kb / 1024.0;
        }
        // Drops the rest of the row, so the next read begins at a key and not at a value.
        status.ignore(1 << 12, '\n');
    }
    return 0.0;
}

}  // namespace

void markStartup(const char* phase) {
    // Held while the clock is read as well as for the push: otherwise a thread could take its
    // time, be overtaken, and store an earlier mark after a later one.
    const std::lock_guard<std::mutex> hold(marksLock());
    marks().push_back({phase, millisecondsSinceLaunch(), residentMiB(), peakResidentMiB()});
}

const std::vector<StartupMark>& startupMarks() { return marks(); }

std::string residentBreakdown(const std::string& smaps) {
    std::map<std::string, double> files;  // name -> kB
    double heap = 0.0, anonymous = 0.0, total = 0.0;
    std::istringstream in(smaps);
    std::string line, name;
    while (std::getline(in, line)) {
        const size_t dash = line.find('-');
        // A mapping's first row starts with hex digits running straight up to a dash, as in
        // "7f00-7f10 r-xp". Counter rows such as "Rss:" fail this and belong to the mapping named
        // last.
        if (dash != std::string::npos && dash > 0 && line.find_first_not_of("0123456789abcdef") == dash) {
            // "start-end perms offset dev inode [name]": the name is what follows the inode.
            std::istringstream fields(line);
            std::string skip;
            for (int i = 0; i < 5; ++i) fields >> skip;
            name.clear();  // a nameless mapping leaves nothing to read
            std::getline(fields >> std::ws, name);
            continue;
        }
        if (line.rfind("Rss:", 0) != 0) continue;
        const double kb = std::strtod(line.c_str() + 4, nullptr);
        total += kb;
        if (!name.empty() && name[0] == '/') {
            // Mappings with the same base name add up, so a library's code and data segments form
            // one entry.
            files[name.substr(name.rfind('/') + 1)] += kb;
        } else if (name == "[heap]") {
            heap += kb;
        } else {
            // Nameless mappings land here, and so do bracketed ones other than the heap, such as
            // [stack].
            anonymous += kb;
        }
    }
    std::vector<std::pair<double, std::string>> largest;
    double inFiles = 0.0;
    for (const auto& [file, kb] : files) {
        largest.emplace_back(kb, file);
        inFiles += kb;
    }
    // Pairs compare by size first, so descending order puts the largest file in front; equal sizes
    // fall back to the name.
    std::sort(largest.begin(), largest.end(), std::greater<>());
    const auto mib = [](double kb) { return kb / 1024.0; };
    char part[200];
    std::snprintf(part, sizeof part, "resident %.1f MiB: mapped files %.1f (", mib(total), mib(inFiles));
    std::string out = part;
    double named = 0.0;
    for (size_t i = 0; i < std::min<size_t>(3, largest.size()); ++i) {
        std::snprintf(part, sizeof part, "%s %.1f, ", largest[i].second.c_str(), mib(largest[i].first));
        out += part;
        named += largest[i].first;
    }
    // Files of 2048, 1024, 512 and 512 kB make 4.0 MiB mapped; the first three are named with 3.5,
    // leaving "others 0.5". With three files or fewer, others is 0.0.
    std::snprintf(part, sizeof part, "others %.1f), heap %.1f, other anonymous %.1f", mib(inFiles - named),
                  mib(heap), mib(anonymous));
    return out + part;
}

std::string residentBreakdownNow() {
    std::ifstream smaps("/proc/self/smaps");
    if (!smaps) return "";
    std::ostringstream text;
    text << smaps.rdbuf();
    return residentBreakdown(text.str());
}

std::string startupText() {
    std::string out = "start-up:";
    char part[160];
    for (const StartupMark& m : marks()) {
        // "start-up:" is 9 characters long, so a longer `out` already holds a mark and needs the
        // comma.
        std::snprintf(part, sizeof part, "%s %s %.0f ms %.1f/%.1f MiB", out.size() > 9 ? "," : "", m.phase,
                      m.milliseconds, m.residentMiB, m.peakMiB);
        out += part;
    }
    return out;
}

}  // namespace app
