#pragma once
// The median wall time of repeated runs, for the one-line summaries the
// benchmarks print after Google Benchmark's own table.

#include <algorithm>
#include <chrono>
#include <ctime>
#include <vector>

namespace kelvo::bench {

template <typename F> double medianMs(int runs, F &&f) {
  std::vector<double> ms;
  for (int i = 0; i < runs; ++i) {
    const auto t0 = std::chrono::steady_clock::now();
    f();
    ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
  }
  std::sort(ms.begin(), ms.end());
  return ms[ms.size() / 2];
}

// The medians of wall time and of this thread's CPU time: on a machine
// other work shares, the CPU time shows the cost of the code itself.
struct Medians {
  double wallMs = 0;
  double cpuMs = 0;
};

inline double threadCpuMs() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

template <typename F> Medians medianTimes(int runs, F &&f) {
  std::vector<double> wall, cpu;
  for (int i = 0; i < runs; ++i) {
    const auto t0 = std::chrono::steady_clock::now();
    const double c0 = threadCpuMs();
    f();
    cpu.push_back(threadCpuMs() - c0);
    wall.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
  }
  std::sort(wall.begin(), wall.end());
  std::sort(cpu.begin(), cpu.end());
  return {wall[wall.size() / 2], cpu[cpu.size() / 2]};
}

} // namespace kelvo::bench
