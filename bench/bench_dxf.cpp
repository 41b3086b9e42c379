// Reading a DXF of 100 000 entities (lines, arcs, circles, polylines, texts on 8 layers), side by
// side with Python ezdxf's readfile of the same file when that module is installed; and laying
// out the pattern lines of a large hatch.
#include <benchmark/benchmark.h>
#include <malloc.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <string>

#include "cad/Document.h"
#include "cad/formats/CadFiles.h"
#include "cad/formats/HatchLines.h"

namespace {

const std::string& planFile() {
  static const std::string path = [] {
    std::string p = (std::filesystem::temp_directory_path() / "norv-bench-100k.dxf").string();
    std::ofstream o(p);
    o << "0\nSECTION\n2\nHEADER\n9\n$ACADVER\n1\nAC1009\n9\n$DWGCODEPAGE\n3\nANSI_932\n0\nENDSEC\n";
    o << "0\nSECTION\n2\nENTITIES\n";
    std::mt19937 rng(3);
    std::uniform_real_distribution<double> ux(0, 84000), uy(0, 59000), ul(50, 3000);
    for (int i = 0; i < 100000; ++i) {
      double x = ux(rng), y = uy(rng), l = ul(rng);
      o << "0\n";
      std::string layer = "WALL" + std::to_string(i % 8);
      switch (i % 10) {
        case 0: o << "ARC\n8\n" << layer << "\n10\n" << x << "\n20\n" << y << "\n30\n0\n40\n" << l << "\n50\n0\n51\n90\n"; break;
        case 1: o << "TEXT\n8\n" << layer << "\n10\n" << x << "\n20\n" << y << "\n30\n0\n40\n250\n1\n\x97\x6d\x8e\xba\n"; break;
        case 2: o << "CIRCLE\n8\n" << layer << "\n10\n" << x << "\n20\n" << y << "\n30\n0\n40\n" << l / 3 << "\n"; break;
        case 3: {
          o << "POLYLINE\n8\n" << layer << "\n66\n1\n10\n0\n20\n0\n30\n0\n70\n1\n";
          const double vx[4] = {x, x + l, x + l, x}, vy[4] = {y, y, y + l, y + l};
          for (int k = 0; k < 4; ++k) o << "0\nVERTEX\n8\n" << layer << "\n10\n" << vx[k] << "\n20\n" << vy[k] << "\n30\n0\n";
          o << "0\nSEQEND\n8\n" << layer << "\n";
          break;
        }
        default:
          o << "LINE\n8\n" << layer << "\n62\n" << (i % 7 + 1) << "\n10\n" << x << "\n20\n" << y << "\n30\n0\n11\n" << x + l
            << "\n21\n" << y << "\n31\n0\n";
      }
    }
    o << "0\nENDSEC\n0\nEOF\n";
    return p;
  }();
  return path;
}

double cpuSeconds() {
  timespec t{};
  ::clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return double(t.tv_sec) + double(t.tv_nsec) / 1e9;
}

// Processor time of ezdxf's readfile of the file, measured inside Python without its start-up;
// a negative value when the module is not installed or fails.
double ezdxfSeconds(const std::string& p) {
  if (std::system("/usr/bin/python3 -c 'import ezdxf' >/dev/null 2>&1") != 0) return -1;
  std::string cmd = "/usr/bin/python3 -c \"import time, ezdxf; t = time.process_time(); ezdxf.readfile('" + p +
                    "'); print(time.process_time() - t)\"";
  FILE* f = ::popen(cmd.c_str(), "r");
  double secs = -1;
  if (!f || std::fscanf(f, "%lf", &secs) != 1) secs = -1;
  if (f) ::pclose(f);
  return secs;
}

// The read into a document, timed up to the loaded document (like ezdxf's readfile, which is
// timed without freeing what it read); the document is freed outside the timing.
void BM_LoadDxf100k(benchmark::State& state) {
  const std::string& p = planFile();
  for (auto _ : state) {
    auto d = std::make_unique<cad::Document>();
    cad::formats::CadFiles f(*d);
    if (!f.LoadDXFFile(p)) state.SkipWithError(f.lastError().c_str());
    benchmark::DoNotOptimize(d->elementCount());
    state.PauseTiming();
    d.reset();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_LoadDxf100k)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->Iterations(3);

// Heap bytes per element of the document the file was read into (elements and spatial index): a
// mix with a tenth texts and a tenth polylines, which are kept whole.
void BM_LoadDxf100kMemory(benchmark::State& state) {
  const std::string& p = planFile();
  auto heap = [] {
    struct mallinfo2 m = mallinfo2();
    return m.uordblks + m.hblkhd;
  };
  for (auto _ : state) {
    size_t before = heap();
    auto d = std::make_unique<cad::Document>();
    cad::formats::CadFiles f(*d);
    if (!f.LoadDXFFile(p)) state.SkipWithError(f.lastError().c_str());
    size_t after = heap();
    state.counters["bytes_per_element"] = double(after - before) / double(std::max<size_t>(1, d->elementCount()));
  }
}
BENCHMARK(BM_LoadDxf100kMemory)->Unit(benchmark::kMillisecond)->Iterations(1);

// The same file through ezdxf: processor time measured inside Python, without its start-up (compare
// with the CPU column of BM_LoadDxf100k; wall times mean little on a busy machine).
void BM_EzdxfReadfile100k(benchmark::State& state) {
  const std::string& p = planFile();
  for (auto _ : state) {
    double secs = ezdxfSeconds(p);
    if (secs < 0) {
      state.SkipWithError("ezdxf is not installed or failed");
      break;
    }
    state.SetIterationTime(secs);
  }
}
BENCHMARK(BM_EzdxfReadfile100k)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1);

// Both in the same run, processor times: the best of three reads into a document against one
// ezdxf readfile; `ratio` is how many times faster the read is.
void BM_DxfAgainstEzdxf(benchmark::State& state) {
  const std::string& p = planFile();
  double ours = 1e9, theirs = -1;
  for (auto _ : state) {
    for (int i = 0; i < 3; ++i) {
      auto d = std::make_unique<cad::Document>();
      cad::formats::CadFiles f(*d);
      double t0 = cpuSeconds();
      if (!f.LoadDXFFile(p)) state.SkipWithError(f.lastError().c_str());
      ours = std::min(ours, cpuSeconds() - t0);
    }
    theirs = ezdxfSeconds(p);
  }
  if (theirs < 0) {
    state.SkipWithError("ezdxf is not installed or failed");
    return;
  }
  state.counters["read_ms"] = ours * 1e3;
  state.counters["ezdxf_ms"] = theirs * 1e3;
  state.counters["ratio"] = theirs / ours;
}
BENCHMARK(BM_DxfAgainstEzdxf)->Unit(benchmark::kMillisecond)->Iterations(1);

// Pattern lines of a large hatch: a 50 m x 30 m floor with 200 rectangular islands (columns,
// shafts), crossed at +45 and -45 degrees every 100 mm with dashes of 60 / gaps of 40.
void BM_HatchPatternLines(benchmark::State& state) {
  using cad::formats::HatchFamily;
  using cad::formats::HatchLoop;
  std::vector<HatchLoop> loops{{{{0, 0}, {50000, 0}, {50000, 30000}, {0, 30000}}, {}}};
  for (int i = 0; i < 200; ++i) {
    double x = 1000 + (i % 20) * 2400, y = 1000 + (i / 20) * 2800;
    loops.push_back({{{x, y}, {x + 600, y}, {x + 600, y + 600}, {x, y + 600}}, {}});
  }
  double s = 100 / std::sqrt(2.0);
  std::vector<HatchFamily> families{{45, {0, 0}, {-s, s}, {60, -40}}, {-45, {0, 0}, {s, s}, {60, -40}}};
  std::vector<std::pair<cad::Point2, cad::Point2>> out;
  for (auto _ : state) {
    if (!cad::formats::hatchSegments(loops, families, 10'000'000, out)) state.SkipWithError("refused");
    benchmark::DoNotOptimize(out.data());
  }
  state.counters["segments"] = double(out.size());
}
BENCHMARK(BM_HatchPatternLines)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
