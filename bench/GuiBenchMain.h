#pragma once
// The start of a benchmark program that draws with QtGui: an offscreen
// platform unless one is chosen, the QGuiApplication, Google Benchmark's
// table, then the program's own one-line summaries.

#include <QGuiApplication>
#include <benchmark/benchmark.h>

namespace kelvo::bench {

template <typename Summary> int runGuiBenchmarks(int argc, char **argv, Summary &&summary) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
    qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  summary();
  return 0;
}

} // namespace kelvo::bench
