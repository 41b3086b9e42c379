#pragma once
// The main() of the benchmark programs: a GUI application object on the offscreen platform (fonts
// and pictures need one, a display is never needed), then the registered benchmarks.
#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <functional>

inline int runBenchmarks(int argc, char** argv, const std::function<void()>& cleanup = {}) {
  if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  if (cleanup) cleanup();
  return 0;
}
