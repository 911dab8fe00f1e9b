// Instance benchmarks: the built VST 2 module, loaded the way hosts load it (dlopen, the entry
// function, the effect record only).
//
// BM_CreateFirstInstance: the first instance of a freshly loaded module (the module is loaded
// and unloaded outside the timing, so every iteration creates a first instance: whatever the
// module does once per process, such as decoding images, counts here). BM_CreateLaterInstance:
// an instance while another one lives. Closing is not timed. BM_ResidentPerInstance: the growth
// of the resident memory over 16 instances created one after another (after one first
// instance), per instance ("MB/instance"), and the first instance's own ("MB first"); beside them
// the same for the bytes the allocator has handed out ("heap MB"). Memory freed by an earlier run
// is used again, so the resident figures mean most in a process's first run
// (--benchmark_filter=Resident). The per-user folder the module makes goes into a temporary home.
//
//   bench_instances --benchmark_repetitions=10

#include "framework/vst2/Vst2Effect.h"
#include "framework/vst2/Vst2Opcodes.h"

#include <benchmark/benchmark.h>

#include <dlfcn.h>
#include <malloc.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace {

vst2::IntPtr Host(vst2::Effect*, vst2::Int32 opcode, vst2::Int32, vst2::IntPtr, void*, float) {
  return opcode == vst2::audioMasterVersion ? 2400 : 0;
}

// The module, loaded for the object's life.
class Module {
public:
  Module() : mHandle(dlopen(TRESSEL_BENCH_VST2_MODULE, RTLD_NOW | RTLD_LOCAL)) {
    if (mHandle) mEntry = reinterpret_cast<vst2::EntryProc>(dlsym(mHandle, "VSTPluginMain"));
  }
  ~Module() {
    if (mHandle) dlclose(mHandle);
  }
  Module(const Module&) = delete;
  Module& operator=(const Module&) = delete;
  vst2::Effect* Create() const { return mEntry ? mEntry(&Host) : nullptr; }

private:
  void* mHandle;
  vst2::EntryProc mEntry = nullptr;
};

void Close(vst2::Effect* e) {
  if (e) e->dispatcher(e, vst2::effClose, 0, 0, nullptr, 0.0f);
}

// Resident memory of the process in bytes.
double Resident() {
  long pages = 0, resident = 0;
  if (FILE* f = std::fopen("/proc/self/statm", "r")) {
    if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2) resident = 0;
    std::fclose(f);
  }
  return static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE));
}

// Bytes the allocator has handed out and not taken back.
double HeapInUse() {
  const struct mallinfo2 m = mallinfo2();
  return static_cast<double>(m.uordblks + m.hblkhd);
}

void BM_CreateFirstInstance(benchmark::State& state) {
  for (auto _ : state) {
    state.PauseTiming();
    auto module = std::make_unique<Module>();
    state.ResumeTiming();
    vst2::Effect* e = module->Create();
    state.PauseTiming();
    if (!e) state.SkipWithError("no instance");
    Close(e);
    module.reset();
    // Still mapped: the next iteration would not create a first instance.
    if (void* left = dlopen(TRESSEL_BENCH_VST2_MODULE, RTLD_NOW | RTLD_NOLOAD)) {
      dlclose(left);
      state.SkipWithError("the module stays loaded after dlclose");
    }
    state.ResumeTiming();
  }
}

void BM_CreateLaterInstance(benchmark::State& state) {
  Module module;
  vst2::Effect* first = module.Create();
  if (!first) state.SkipWithError("no instance");
  for (auto _ : state) {
    vst2::Effect* e = module.Create();
    state.PauseTiming();
    Close(e);
    state.ResumeTiming();
  }
  Close(first);
}

void BM_ResidentPerInstance(benchmark::State& state) {
  constexpr int kInstances = 16;
  for (auto _ : state) {
    Module module;
    std::vector<vst2::Effect*> more;
    more.reserve(kInstances);
    const double start = Resident(), heapStart = HeapInUse();
    vst2::Effect* first = module.Create();
    const double afterFirst = Resident(), heapAfterFirst = HeapInUse();
    for (int i = 0; i < kInstances; ++i)
      more.push_back(module.Create());
    const double end = Resident(), heapEnd = HeapInUse();
    state.counters["MB first"] = (afterFirst - start) / 1e6;
    state.counters["MB/instance"] = (end - afterFirst) / kInstances / 1e6;
    state.counters["heap MB first"] = (heapAfterFirst - heapStart) / 1e6;
    state.counters["heap MB/instance"] = (heapEnd - heapAfterFirst) / kInstances / 1e6;
    for (vst2::Effect* e : more)
      Close(e);
    Close(first);
  }
}

BENCHMARK(BM_CreateFirstInstance)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CreateLaterInstance)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ResidentPerInstance)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
  char home[] = "/tmp/bench_instances.XXXXXX";
  if (!mkdtemp(home)) return 1;
  setenv("HOME", home, 1);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  std::string cleanup = std::string("rm -rf '") + home + "'";
  return std::system(cleanup.c_str()) == 0 ? 0 : 1;
}
