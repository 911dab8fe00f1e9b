// tressel: a headless host for the plug-in, on the plug-in's core library and the scripted
// platform (no window, no audio device).
//
//   tressel render [OPTIONS] [--mode eq|sweep|bypass] [--crossfeed on|off] IN.wav OUT.wav
//       processes a sound file through the plug-in as a host does (rate and block size set,
//       then the host's process calls) and writes the result at the input's rate as 32-bit
//       float; a mono input feeds both channels
//   tressel response [OPTIONS] [--rate HZ]
//       prints the 668 points of both response curves ("frequency-in-Hz left right"), then
//       "ResponseNorm value": the filters as designed for a host running at HZ (44100 by
//       default)
//   tressel screenshot [OPTIONS] OUT.png
//       writes the 730 x 609 editor as a PNG image
//   tressel tone [--rate HZ] [--seconds S] OUT.wav
//       writes a test signal: a rising sine sweep 20 Hz .. 20 kHz at -12 dBFS, stereo float
//
// OPTIONS, applied in this order:
//   --state FILE        restores a host state block, as a host does when it loads a project
//   --import LIST.txt   the editor's Import button, its file prompt answered with LIST.txt
//   --preset FILE.hdp   the editor's Load button, its file prompt answered with FILE.hdp
//   --save-preset FILE  the editor's Save button (after everything else)
//   --save-state FILE   writes the host state block (after everything else)
// The notices the plug-in shows are printed as "Info: text"; a notice of Import or Load stops
// the program with exit status 1.
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include <sndfile.h>

#include "core/IPlugEffect.h"
#include "engine/Units.h"
#include "framework/platform/headless/HeadlessPlatform.h"
#include "tools/tressel/Session.h"

namespace {

int Usage() {
  std::fprintf(stderr,
               "usage: tressel render [OPTIONS] [--mode eq|sweep|bypass] [--crossfeed on|off] "
               "IN.wav OUT.wav\n"
               "       tressel response [OPTIONS] [--rate HZ]\n"
               "       tressel screenshot [OPTIONS] OUT.png\n"
               "       tressel tone [--rate HZ] [--seconds S] OUT.wav\n"
               "OPTIONS: --state FILE --import LIST.txt --preset FILE.hdp --save-preset FILE "
               "--save-state FILE\n");
  return 2;
}

struct Options {
  std::string mState, mImport, mPreset, mSavePreset, mSaveState, mMode, mCrossfeed;
  std::string mRate, mSeconds;
  std::vector<std::string> mFiles;
};

// Reads "--name value" pairs and plain file arguments; false on an unknown or incomplete one.
bool ParseOptions(int argc, char** argv, int first, bool render, bool tone, bool response,
                  Options& o) {
  for (int i = first; i < argc; ++i) {
    const std::string a = argv[i];
    std::string* slot = nullptr;
    if (!tone && a == "--state")
      slot = &o.mState;
    else if (!tone && a == "--import")
      slot = &o.mImport;
    else if (!tone && a == "--preset")
      slot = &o.mPreset;
    else if (!tone && a == "--save-preset")
      slot = &o.mSavePreset;
    else if (!tone && a == "--save-state")
      slot = &o.mSaveState;
    else if (render && a == "--mode")
      slot = &o.mMode;
    else if (render && a == "--crossfeed")
      slot = &o.mCrossfeed;
    else if ((tone || response) && a == "--rate")
      slot = &o.mRate;
    else if (tone && a == "--seconds")
      slot = &o.mSeconds;
    else if (a.size() > 1 && a[0] == '-')
      return false;
    if (!slot) {
      o.mFiles.push_back(a);
      continue;
    }
    if (i + 1 >= argc) return false;
    *slot = argv[++i];
  }
  return true;
}

// The options that come before the subcommand's own work.
bool ApplyInputs(tresselcli::Session& s, const Options& o) {
  if (!o.mState.empty() && !s.RestoreState(o.mState)) return false;
  if (!o.mImport.empty() && !s.Import(o.mImport)) return false;
  if (!o.mPreset.empty() && !s.LoadPreset(o.mPreset)) return false;
  return true;
}

// The options that come after it.
bool ApplyOutputs(tresselcli::Session& s, const Options& o) {
  if (!o.mSavePreset.empty() && !s.SavePreset(o.mSavePreset)) return false;
  if (!o.mSaveState.empty() && !s.SaveState(o.mSaveState)) return false;
  return true;
}

int Render(HeadlessPlatform& platform, const Options& o) {
  if (o.mFiles.size() != 2) return Usage();
  SF_INFO inInfo{};
  SNDFILE* in = sf_open(o.mFiles[0].c_str(), SFM_READ, &inInfo);
  if (!in) {
    std::fprintf(stderr, "tressel: cannot read %s: %s\n", o.mFiles[0].c_str(),
                 sf_strerror(nullptr));
    return 1;
  }
  if (inInfo.channels < 1 || inInfo.samplerate < 1) {
    std::fprintf(stderr, "tressel: %s holds no sound\n", o.mFiles[0].c_str());
    sf_close(in);
    return 1;
  }
  constexpr int kBlock = 512;
  tresselcli::Session s(platform);
  bool ok = s.Ok();
  if (ok) {
    // A host sets up processing first when it loads a project, then the listener works.
    ok = o.mState.empty() || s.RestoreState(o.mState);
    if (ok) s.SetupProcessing(static_cast<double>(inInfo.samplerate), kBlock);
    if (ok && !o.mImport.empty()) ok = s.Import(o.mImport);
    if (ok && !o.mPreset.empty()) ok = s.LoadPreset(o.mPreset);
    if (ok && !o.mMode.empty() && !s.SetMode(o.mMode)) {
      std::fprintf(stderr, "tressel: --mode takes eq, sweep or bypass\n");
      ok = false;
    }
    if (ok && !o.mCrossfeed.empty() && !s.SetCrossfeed(o.mCrossfeed)) {
      std::fprintf(stderr, "tressel: --crossfeed takes on or off\n");
      ok = false;
    }
  }
  SNDFILE* out = nullptr;
  if (ok) {
    SF_INFO outInfo{};
    outInfo.samplerate = inInfo.samplerate;
    outInfo.channels = 2;
    outInfo.format = SF_FORMAT_WAV | SF_FORMAT_FLOAT;
    out = sf_open(o.mFiles[1].c_str(), SFM_WRITE, &outInfo);
    if (!out) {
      std::fprintf(stderr, "tressel: cannot write %s: %s\n", o.mFiles[1].c_str(),
                   sf_strerror(nullptr));
      ok = false;
    }
  }
  if (ok) {
    const int ch = inInfo.channels;
    std::vector<float> frames(static_cast<std::size_t>(kBlock) * ch);
    std::vector<float> inL(kBlock), inR(kBlock), outL(kBlock), outR(kBlock), inter(2 * kBlock);
    float* ins[] = {inL.data(), inR.data()};
    float* outs[] = {outL.data(), outR.data()};
    for (;;) {
      const sf_count_t got = sf_readf_float(in, frames.data(), kBlock);
      if (got <= 0) break;
      const int n = static_cast<int>(got);
      for (int i = 0; i < n; ++i) {
        inL[i] = frames[static_cast<std::size_t>(i) * ch];
        inR[i] = ch > 1 ? frames[static_cast<std::size_t>(i) * ch + 1] : inL[i];
      }
      s.Plug().ProcessBuffers(ins, 2, outs, 2, n);
      for (int i = 0; i < n; ++i) {
        inter[2 * i] = outL[i];
        inter[2 * i + 1] = outR[i];
      }
      if (sf_writef_float(out, inter.data(), n) != n) {
        std::fprintf(stderr, "tressel: cannot write %s\n", o.mFiles[1].c_str());
        ok = false;
        break;
      }
    }
  }
  if (out && sf_close(out) != 0) ok = false;
  sf_close(in);
  if (ok) ok = ApplyOutputs(s, o);
  return ok ? 0 : 1;
}

// The sample rate of --rate (fallback when not given); false when it is out of range.
bool ParseRate(const Options& o, double fallback, double& rate) {
  rate = o.mRate.empty() ? fallback : std::atof(o.mRate.c_str());
  if (rate >= 8000.0 && rate <= 768000.0) return true;
  std::fprintf(stderr, "tressel: --rate takes 8000..768000\n");
  return false;
}

int Response(HeadlessPlatform& platform, const Options& o) {
  if (!o.mFiles.empty()) return Usage();
  double rate = 0;
  if (!ParseRate(o, 44100.0, rate)) return 2;
  tresselcli::Session s(platform);
  if (!s.Ok()) return 1;
  s.SetupProcessing(rate, 512);
  if (!ApplyInputs(s, o)) return 1;
  {
    IPlugEffect& plug = s.Plug();
    WDL_MutexLock lock(plug.GetMutex());
    for (int j = 0; j < kResponsePoints; ++j) {
      std::printf("%.17g %.17g %.17g\n", ResponsePointFrequency(j), plug.mResponseLeft[j],
                  plug.mResponseRight[j]);
    }
    std::printf("ResponseNorm %.17g\n", plug.ResponseNorm);
  }
  return ApplyOutputs(s, o) ? 0 : 1;
}

int Screenshot(HeadlessPlatform& platform, const Options& o) {
  if (o.mFiles.size() != 1) return Usage();
  tresselcli::Session s(platform);
  if (!s.Ok() || !ApplyInputs(s, o)) return 1;
  if (!s.Screenshot(o.mFiles[0])) return 1;
  return ApplyOutputs(s, o) ? 0 : 1;
}

int Tone(const Options& o) {
  if (o.mFiles.size() != 1) return Usage();
  double rate = 0;
  if (!ParseRate(o, 48000.0, rate)) return 2;
  const double seconds = o.mSeconds.empty() ? 4.0 : std::atof(o.mSeconds.c_str());
  if (!(seconds > 0.0 && seconds <= 600.0)) {
    std::fprintf(stderr, "tressel: --seconds takes 0..600\n");
    return 2;
  }
  SF_INFO info{};
  info.samplerate = static_cast<int>(rate);
  info.channels = 2;
  info.format = SF_FORMAT_WAV | SF_FORMAT_FLOAT;
  SNDFILE* out = sf_open(o.mFiles[0].c_str(), SFM_WRITE, &info);
  if (!out) {
    std::fprintf(stderr, "tressel: cannot write %s: %s\n", o.mFiles[0].c_str(),
                 sf_strerror(nullptr));
    return 1;
  }
  // Exponential sweep: the phase of a sine whose frequency rises from f0 to f1 in T seconds.
  const double f0 = 20.0, f1 = std::fmin(20000.0, 0.45 * info.samplerate);
  const double total = std::floor(seconds * info.samplerate);
  const double k = std::log(f1 / f0);
  const double amp = LinearFromDb(-12.0);
  const double pi = 3.14159265358979323846;
  bool ok = true;
  std::vector<float> block;
  for (double n0 = 0; n0 < total && ok; n0 += 4096) {
    const int n = static_cast<int>(std::fmin(4096.0, total - n0));
    block.assign(static_cast<std::size_t>(2 * n), 0.0f);
    for (int i = 0; i < n; ++i) {
      const double t = (n0 + i) / info.samplerate;
      const double phase = 2.0 * pi * f0 * seconds / k * (std::exp(t / seconds * k) - 1.0);
      block[2 * i] = block[2 * i + 1] = static_cast<float>(amp * std::sin(phase));
    }
    ok = sf_writef_float(out, block.data(), n) == n;
  }
  if (sf_close(out) != 0) ok = false;
  if (!ok) std::fprintf(stderr, "tressel: cannot write %s\n", o.mFiles[0].c_str());
  return ok ? 0 : 1;
}

} // namespace

int main(int argc, char** argv) {
  if (argc < 2) return Usage();
  const std::string cmd = argv[1];
  const bool render = cmd == "render", tone = cmd == "tone";
  if (!render && !tone && cmd != "response" && cmd != "screenshot") return Usage();
  Options o;
  if (!ParseOptions(argc, argv, 2, render, tone, cmd == "response", o)) return Usage();
  if (tone) return Tone(o);
  HeadlessPlatform platform;
  IPlatform::SetCurrent(&platform);
  int rc = 2;
  if (render)
    rc = Render(platform, o);
  else if (cmd == "response")
    rc = Response(platform, o);
  else
    rc = Screenshot(platform, o);
  IPlatform::SetCurrent(nullptr);
  return rc;
}
