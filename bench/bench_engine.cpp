// Engine benchmarks: the fast design and the fast audio callback against the frozen plain forms
// (DesignCoefficientsPlain, ProcessBlockPlain: the textbook order, frame by frame) in the same
// binary. The bank: 99 active filters, peaking and both shelves mixed, both channels (Split: some
// on one channel only; Peaking: peaking filters only); processing in the equalizer mode with the
// crossfeed on.
//
// BM_Design/99 is a design from scratch (the engine's per-filter cache emptied before each call);
// BM_DesignFaderStep/99 a design after one filter's gain moved, as on every fader step.
// BM_Design/99, BM_DesignFaderStep/99 and BM_Process/<frames> use the kernels chosen at run time
// (the design takes the four-lane one where it runs); the _<kernel> variants force a kernel (sse2
// is the baseline x86-64 one). In the console format a summary follows the results: each
// candidate's speed-up over its plain baseline (medians when run with --benchmark_repetitions) and
// the processing cost in ns per frame and active filter (both channels of a filter counted once),
// that cost as a multiple of the machine's limit and, for short blocks, the cost per frame against
// the same form's at 512 frames.
//
// The limit: BM_Limit_<kernel> runs independent double adds and multiplies (no fused
// multiply-add) at the kernel's vector width (LimitProbe.h) and counts operations per second. A
// peaking filter needs 14 operations per stereo frame (7 per channel: y = b0 x + z1,
// z1 = z2 - a1 y, z2 = -(b0 x) - a2 y with b0 x taken once, and the output y + x), so a filter and
// stereo frame can take no less than 14 times the time of one operation; "x limit" is the measured
// cost over that time, for the kernel the benchmark runs (the automatic choice and the plain form:
// the automatically chosen kernel's).
// --benchmark_format=json (or csv) prints the library's own document alone on standard output.
//
//   bench_engine --benchmark_repetitions=10 --benchmark_enable_random_interleaving=true

#include "engine/Design.h"
#include "engine/Process.h"
#include "engine/fast/DesignFast.h"
#include "engine/fast/FastKernel.h"
#include "engine/fast/ProcessFast.h"

#include "LimitProbe.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <ostream>
#include <random>
#include <string>
#include <utility>
#include <vector>

namespace {

constexpr int kActiveFilters = 99;
// Operations a peaking filter needs per stereo frame, without fused multiply-adds.
constexpr int kOpsPerFilterFrame = 14;
// Steps of one limit-probe call.
constexpr int64_t kProbeSteps = 1 << 16;

// Fixed bank: every filter active, types in a fixed random order (half peaking, a quarter each
// shelf), frequencies over the whole range, gains within +-12 dB, Q from 0.3 to 12, all on both
// channels. Split: every fifth filter on the left channel only and every seventh on the right
// only (a per-channel correction), which takes the per-channel cascade instead of the paired one.
// Peaking: every filter a peaking one (a typical correction curve).
enum class Bank { Mixed, Split, Peaking };
std::unique_ptr<EqualizerEngine> MakeEngine(Bank bank = Bank::Mixed) {
  const bool split = bank == Bank::Split;
  auto e = std::make_unique<EqualizerEngine>();
  std::mt19937_64 rng(4242);
  std::uniform_real_distribution<double> unit(0.0, 1.0);
  for (int i = 0; i < kMaxFilters; ++i) {
    const double r = unit(rng);
    e->mFilterType[i] =
        r < 0.5 || bank == Bank::Peaking ? FilterPK : (r < 0.75 ? FilterLS : FilterHS);
    e->mFilterChannel[i] =
        !split ? ChannelLR : (i % 5 == 0 ? ChannelL : (i % 7 == 0 ? ChannelR : ChannelLR));
    e->mFilterFreq[i] = (i + unit(rng)) / kMaxFilters;
    double g = 0.2 + 0.6 * unit(rng);
    if (g == 0.5) g = 0.51;
    e->mFilterGain[i] = g;
    e->mFilterWidth[i] = 0.25 + 0.45 * unit(rng);
  }
  e->mMode = ModeEQ;
  e->mCrossfeedOn = 1.0;
  e->mDspSampleRate = 44100.0;
  DesignCoefficientsPlain(*e);
  return e;
}

using DesignFn = void (*)(EqualizerEngine&);
using ProcessFn = BlockResult (*)(EqualizerEngine&, double* const*, double* const*, int, bool);

// Runs with the given kernel forced (Portable stands for "the automatic choice" when automatic).
struct KernelScope {
  KernelScope(bool force, FastKernel k) {
    if (force)
      ForceFastKernel(k);
    else
      ClearForcedFastKernel();
  }
  ~KernelScope() { ClearForcedFastKernel(); }
};

// A design from scratch: the engine's per-filter cache is emptied before every call (the rate's
// trigonometry table stays, as it does in use).
void RunDesign(benchmark::State& state, DesignFn fn, bool force, FastKernel kernel) {
  KernelScope scope(force, kernel);
  auto e = MakeEngine();
  for (auto _ : state) {
    InvalidateDesignCache(*e);
    fn(*e);
    benchmark::DoNotOptimize(e->ResponseNorm);
    benchmark::ClobberMemory();
  }
}

// A fader drag: each call follows a change of one filter's gain (the next filter each time, the
// gain moved by one small step up or down), as the editor designs on every step.
void RunFaderStep(benchmark::State& state, DesignFn fn, bool force, FastKernel kernel) {
  KernelScope scope(force, kernel);
  auto e = MakeEngine();
  fn(*e);
  int64_t step = 0;
  for (auto _ : state) {
    const int i = static_cast<int>(step % kMaxFilters);
    e->mFilterGain[i] += (step / kMaxFilters) % 2 == 0 ? 0.001 : -0.001;
    ++step;
    fn(*e);
    benchmark::DoNotOptimize(e->ResponseNorm);
    benchmark::ClobberMemory();
  }
}

void RunProcess(benchmark::State& state, ProcessFn fn, bool force, FastKernel kernel, Bank bank) {
  KernelScope scope(force, kernel);
  const int frames = static_cast<int>(state.range(0));
  auto e = MakeEngine(bank);
  std::mt19937_64 rng(7);
  std::normal_distribution<double> noise(0.0, 0.1);
  std::vector<double> in0(frames), in1(frames), out0(frames), out1(frames);
  for (int t = 0; t < frames; ++t) {
    in0[t] = noise(rng);
    in1[t] = noise(rng);
  }
  double* ins[2] = {in0.data(), in1.data()};
  double* outs[2] = {out0.data(), out1.data()};
  for (auto _ : state) {
    benchmark::DoNotOptimize(fn(*e, ins, outs, frames, true));
    benchmark::ClobberMemory();
  }
  state.counters["ns/frame/filter"] = benchmark::Counter(
      static_cast<double>(frames) * kActiveFilters,
      benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

// The limit probe at the width of kernel k.
void RunLimit(benchmark::State& state, FastKernel kernel) {
  for (auto _ : state)
    benchmark::DoNotOptimize(RunLimitProbe(kernel, kProbeSteps));
  state.counters["ops/ns"] =
      benchmark::Counter(static_cast<double>(kProbeSteps) * LimitProbeOpsPerStep(kernel) * 1e-9,
                         benchmark::Counter::kIsIterationInvariantRate);
}

// The library's own display reporter (the one --benchmark_format chooses), and beside it the
// (median) time of every benchmark; in the console format a summary follows the results. Other
// formats (json, csv) are left as the library writes them, so that they parse.
class SummaryReporter : public benchmark::BenchmarkReporter {
public:
  explicit SummaryReporter(benchmark::BenchmarkReporter* display)
      : mDisplay(display), mConsole(dynamic_cast<benchmark::ConsoleReporter*>(display) != nullptr) {
  }

  bool ReportContext(const Context& context) override { return mDisplay->ReportContext(context); }

  void ReportRuns(const std::vector<Run>& runs) override {
    mDisplay->ReportRuns(runs);
    for (const Run& run : runs) {
      const bool aggregate = run.run_type == Run::RT_Aggregate;
      if (aggregate && run.aggregate_name != "median") continue;
      if (!aggregate && mMedians.count(run.run_name.str()) != 0)
        continue; // an aggregate (median) already arrived for this name
      if (run.error_occurred) continue;
      const double ns = run.GetAdjustedRealTime() * TimeUnitToNs(run.time_unit);
      if (aggregate || mTimes.count(run.run_name.str()) == 0) {
        mTimes[run.run_name.str()] = ns;
        if (aggregate) mMedians[run.run_name.str()] = true;
      }
    }
  }

  void Finalize() override {
    mDisplay->Finalize();
    if (!mConsole) return;
    std::ostream& out = mDisplay->GetOutputStream();
    char line[256];
    std::snprintf(line, sizeof(line), "\nSummary (%s; speed-up = plain time / candidate time)\n",
                  mMedians.empty() ? "single runs" : "medians");
    out << line;
    for (const auto& [name, ns] : mTimes) {
      const FastKernel k = LimitKernelOf(name);
      if (name.rfind("BM_Limit_", 0) == 0)
        mNsPerOp[FastKernelName(k)] =
            ns / (static_cast<double>(kProbeSteps) * LimitProbeOpsPerStep(k));
    }
    for (const auto& [kernel, nsPerOp] : mNsPerOp) {
      std::snprintf(line, sizeof(line),
                    "  limit %-8s %8.2f double ops/ns, %6.3f ns per filter and stereo frame\n",
                    kernel.c_str(), 1.0 / nsPerOp, kOpsPerFilterFrame * nsPerOp);
      out << line;
    }
    for (const auto& [name, ns] : mTimes) {
      const std::string baseline = BaselineOf(name);
      if (baseline.empty() || mTimes.count(baseline) == 0) continue;
      const double ratio = mTimes[baseline] / ns;
      const int frames = FramesOf(name);
      if (frames > 0) {
        const double cost = ns / (frames * double(kActiveFilters));
        std::snprintf(line, sizeof(line),
                      "  %-28s %10.1f us  x%6.2f vs %-22s %6.3f ns/frame/filter (plain %6.3f)%s\n",
                      name.c_str(), ns / 1e3, ratio, baseline.c_str(), cost,
                      mTimes[baseline] / (frames * double(kActiveFilters)),
                      Extras(name, cost, frames).c_str());
      } else
        std::snprintf(line, sizeof(line), "  %-28s %10.1f us  x%6.2f vs %s\n", name.c_str(),
                      ns / 1e3, ratio, baseline.c_str());
      out << line;
    }
  }

private:
  // " x3.10 limit", and for blocks other than 512 frames " x1.29 per frame vs 512".
  std::string Extras(const std::string& name, double cost, int frames) {
    std::string extras;
    char part[64];
    const auto limit = mNsPerOp.find(FastKernelName(LimitKernelOf(name)));
    if (limit != mNsPerOp.end()) {
      std::snprintf(part, sizeof(part), "  x%5.2f limit",
                    cost / (kOpsPerFilterFrame * limit->second));
      extras += part;
    }
    const std::string at512 = name.substr(0, name.find('/')) + "/512";
    if (frames != 512 && mTimes.count(at512) != 0) {
      std::snprintf(part, sizeof(part), "  x%5.2f per frame vs 512",
                    cost / (mTimes[at512] / (512.0 * kActiveFilters)));
      extras += part;
    }
    return extras;
  }
  // The kernel a benchmark runs: the one its name ends in ("BM_Process_avx2/512"), else the
  // automatic choice.
  static FastKernel LimitKernelOf(const std::string& name) {
    const std::string head = name.substr(0, name.find('/'));
    for (FastKernel k : {FastKernel::Sse2, FastKernel::Avx2, FastKernel::Avx512}) {
      const std::string suffix = std::string("_") + FastKernelName(k);
      if (head.size() > suffix.size() &&
          head.compare(head.size() - suffix.size(), suffix.size(), suffix) == 0)
        return k;
    }
    return ActiveFastKernel();
  }
  static double TimeUnitToNs(benchmark::TimeUnit u) {
    switch (u) {
    case benchmark::kNanosecond:
      return 1.0;
    case benchmark::kMicrosecond:
      return 1e3;
    case benchmark::kMillisecond:
      return 1e6;
    case benchmark::kSecond:
      return 1e9;
    }
    return 1.0;
  }
  // "BM_Process_sse2/512" -> "BM_ProcessPlain/512"; "BM_Design/99" -> "BM_DesignPlain/99";
  // "BM_ProcessSplit_avx2/512" -> "BM_ProcessSplitPlain/512";
  // "BM_DesignFaderStep/99" -> "BM_DesignFaderStepPlain/99".
  static std::string BaselineOf(const std::string& name) {
    const size_t slash = name.find('/');
    const std::string head = name.substr(0, slash);
    const std::string tail = slash == std::string::npos ? "" : name.substr(slash);
    if (head.find("Plain") != std::string::npos) return "";
    for (const char* kind :
         {"BM_DesignFaderStep", "BM_Design", "BM_ProcessSplit", "BM_ProcessPeaking", "BM_Process"})
      if (head.rfind(kind, 0) == 0) return std::string(kind) + "Plain" + tail;
    return "";
  }
  static int FramesOf(const std::string& name) {
    if (name.rfind("BM_Process", 0) != 0) return 0;
    const size_t slash = name.find('/');
    return slash == std::string::npos ? 0 : std::atoi(name.c_str() + slash + 1);
  }
  benchmark::BenchmarkReporter* mDisplay; // the library's; not owned
  bool mConsole;
  std::map<std::string, double> mTimes;
  std::map<std::string, bool> mMedians;
  std::map<std::string, double> mNsPerOp; // by kernel name, from the limit probes
};

// RunProcess(fn, force, kernel, bank) as name, at each of frames.
void RegisterProcess(const std::string& name, ProcessFn fn, bool force, FastKernel kernel,
                     Bank bank, const std::vector<int>& frames) {
  benchmark::internal::Benchmark* b =
      benchmark::RegisterBenchmark(name.c_str(), RunProcess, fn, force, kernel, bank);
  for (int f : frames)
    b->Arg(f);
  b->Unit(benchmark::kMicrosecond);
}

void RegisterAll() {
  const FastKernel forced[] = {FastKernel::Avx512, FastKernel::Avx2, FastKernel::Sse2};
  for (FastKernel k : forced)
    if (FastKernelAvailable(k))
      benchmark::RegisterBenchmark((std::string("BM_Limit_") + FastKernelName(k)).c_str(), RunLimit,
                                   k)
          ->Unit(benchmark::kMicrosecond);
  benchmark::RegisterBenchmark("BM_DesignPlain", RunDesign, &DesignCoefficientsPlain, false,
                               FastKernel::Portable)
      ->Arg(kActiveFilters)
      ->Unit(benchmark::kMicrosecond);
  benchmark::RegisterBenchmark("BM_Design", RunDesign, &DesignCoefficientsFast, false,
                               FastKernel::Portable)
      ->Arg(kActiveFilters)
      ->Unit(benchmark::kMicrosecond);
  for (FastKernel k : forced)
    if (FastKernelAvailable(k))
      benchmark::RegisterBenchmark((std::string("BM_Design_") + FastKernelName(k)).c_str(),
                                   RunDesign, &DesignCoefficientsFast, true, k)
          ->Arg(kActiveFilters)
          ->Unit(benchmark::kMicrosecond);
  benchmark::RegisterBenchmark("BM_DesignFaderStepPlain", RunFaderStep, &DesignCoefficientsPlain,
                               false, FastKernel::Portable)
      ->Arg(kActiveFilters)
      ->Unit(benchmark::kMicrosecond);
  benchmark::RegisterBenchmark("BM_DesignFaderStep", RunFaderStep, &DesignCoefficientsFast, false,
                               FastKernel::Portable)
      ->Arg(kActiveFilters)
      ->Unit(benchmark::kMicrosecond);
  for (FastKernel k : forced)
    if (FastKernelAvailable(k))
      benchmark::RegisterBenchmark((std::string("BM_DesignFaderStep_") + FastKernelName(k)).c_str(),
                                   RunFaderStep, &DesignCoefficientsFast, true, k)
          ->Arg(kActiveFilters)
          ->Unit(benchmark::kMicrosecond);
  // On the mixed bank at each block size, then with channel-specific filters and with peaking
  // filters only at 512 frames.
  const std::vector<int> blockSizes = {16, 32, 64, 128, 512, 4096};
  const std::pair<const char*, ProcessFn> automatic[] = {{"BM_ProcessPlain", &ProcessBlockPlain},
                                                         {"BM_Process", &ProcessBlockFast}};
  for (const auto& [name, fn] : automatic)
    RegisterProcess(name, fn, false, FastKernel::Portable, Bank::Mixed, blockSizes);
  for (FastKernel k : forced)
    if (FastKernelAvailable(k))
      RegisterProcess(std::string("BM_Process_") + FastKernelName(k), &ProcessBlockFast, true, k,
                      Bank::Mixed, blockSizes);
  const std::pair<const char*, Bank> banks[] = {{"BM_ProcessSplit", Bank::Split},
                                                {"BM_ProcessPeaking", Bank::Peaking}};
  for (const auto& [name, bank] : banks) {
    RegisterProcess(std::string(name) + "Plain", &ProcessBlockPlain, false, FastKernel::Portable,
                    bank, {512});
    for (FastKernel k : forced)
      if (FastKernelAvailable(k))
        RegisterProcess(std::string(name) + "_" + FastKernelName(k), &ProcessBlockFast, true, k,
                        bank, {512});
  }
}

} // namespace

int main(int argc, char** argv) {
  RegisterAll();
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  // Part of the run's context: on the error stream in the console format, in "context" in json.
  benchmark::AddCustomContext("automatic kernel", FastKernelName(ActiveFastKernel()));
  SummaryReporter reporter(benchmark::CreateDefaultDisplayReporter());
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  return 0;
}
