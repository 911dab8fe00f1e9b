// The command-line host's render job on a generated sound file.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <iterator>
#include <string>
#include <unistd.h>
#include <vector>

#include <sndfile.h>

namespace fs = std::filesystem;

namespace {

// Runs the command-line tool as a separate process and judges it by exit status, printed text and
// the sound file it writes. Each test gets a fresh folder with a mono input; Run passes the
// arguments to a shell and sends standard output to log.txt there. Sounds go out and come back as
// interleaved 32-bit floats, so storage adds no rounding and samples can be compared exactly. The
// import test first asks the tool for its response curve, then measures rendered tones against it.
struct Sound {
  // These zeros are also what ReadSound returns for a file it cannot open, so tests check channels
  // or size before they index samples.
  int rate = 0, channels = 0;
  std::vector<float> samples; // interleaved
};

bool WriteSound(const fs::path& path, const Sound& s) {
  SF_INFO info{};
  info.samplerate = s.rate;
  info.channels = s.channels;
  info.format = SF_FORMAT_WAV | SF_FORMAT_FLOAT;
  SNDFILE* f = sf_open(path.c_str(), SFM_WRITE, &info);
  if (!f) return false;
  // libsndfile counts frames, one sample per channel, so the channel count must be set and not
  // zero.
  const sf_count_t frames = static_cast<sf_count_t>(s.samples.size()) / s.channels;
  const bool ok = sf_writef_float(f, s.samples.data(), frames) == frames;
  // The close stands first so that it also runs after a short write; the other way round, a failed
  // write would leave the file open.
  return sf_close(f) == 0 && ok;
}

Sound ReadSound(const fs::path& path) {
  Sound s;
  // Zeroed because libsndfile wants the format field at 0 when it opens an ordinary file for
  // reading.
  SF_INFO info{};
  SNDFILE* f = sf_open(path.c_str(), SFM_READ, &info);
  if (!f) return s;
  s.rate = info.samplerate;
  s.channels = info.channels;
  s.samples.resize(static_cast<std::size_t>(info.frames * info.channels));
  sf_readf_float(f, s.samples.data(), info.frames);
  EXPECT_EQ(info.format & SF_FORMAT_SUBMASK, SF_FORMAT_FLOAT);
  sf_close(f);
  return s;
}

class RenderTool : public ::testing::Test {
protected:
  void SetUp() override {
    // A writable array, since mkdtemp puts the real name over the X characters.
    char pattern[] = "/tmp/tressel-render-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    mDir = pattern;
    // A mono input at an unusual rate, longer than one block and not a multiple of it.
    mIn.rate = 22050;
    mIn.channels = 1;
    for (int i = 0; i < 3001; ++i)
      mIn.samples.push_back(static_cast<float>(0.5 * std::sin(0.05 * i) + 0.2 * std::sin(1.3 * i)));
    ASSERT_TRUE(WriteSound(mDir / "in.wav", mIn));
  }
  void TearDown() override { fs::remove_all(mDir); }
  // Returns the status of std::system, 0 on success. Each call overwrites log.txt, so its text
  // must be read before the next Run. The shell splits the arguments at spaces, hence the quotes
  // around the list's path in the import test.
  int Run(const std::string& args) {
    const std::string cmd =
        std::string(TRESSEL_TOOL) + " " + args + " > " + (mDir / "log.txt").string();
    return std::system(cmd.c_str());
  }
  fs::path mDir;
  Sound mIn;
};

} // namespace

// Two test tones, one after the other, through an imported list at 48 kHz: each comes out at
// the level the response curve (designed for 48 kHz) gives at its frequency, on both channels.
TEST_F(RenderTool, RendersAnImportedListAtTheInputsRate) {
  const std::string list = (fs::path(std::getenv("TRESSEL_SOURCE_DIR")) / "examples" /
                            "autoeq_crinacle_gras_HIFIMAN_Sundara_ParametricEQ.txt")
                               .string();
  ASSERT_EQ(Run("response --rate 48000 --import '" + list + "'"), 0);
  std::vector<double> curve; // left channel, point j at 20 * 10^(3 (j + 0.5) / 667) Hz
  {
    FILE* f = std::fopen((mDir / "log.txt").c_str(), "r");
    ASSERT_TRUE(f);
    double hz, left, right;
    // Ends at the first line that is not three numbers, so stray text in the output shows up as a
    // wrong point count.
    while (std::fscanf(f, "%lf %lf %lf", &hz, &left, &right) == 3)
      curve.push_back(left);
    std::fclose(f);
  }
  ASSERT_EQ(curve.size(), 668u);

  // The list's peak near 2 kHz and its dip near 4 kHz, each at a point of the curve.
  const int points[] = {440, 510};
  constexpr int kRate = 48000, kToneFrames = kRate; // one second each
  const double pi = 3.14159265358979323846;
  Sound in;
  in.rate = kRate;
  in.channels = 1;
  for (int j : points) {
    const double hz = 20.0 * std::pow(10.0, 3.0 * (j + 0.5) / 667.0);
    for (int i = 0; i < kToneFrames; ++i)
      in.samples.push_back(static_cast<float>(0.25 * std::sin(2.0 * pi * hz * i / kRate)));
  }
  ASSERT_TRUE(WriteSound(mDir / "tones.wav", in));
  ASSERT_EQ(Run("render --import '" + list + "' " + (mDir / "tones.wav").string() + " " +
                (mDir / "out.wav").string()),
            0);
  const Sound out = ReadSound(mDir / "out.wav");
  EXPECT_EQ(out.rate, kRate);
  ASSERT_EQ(out.channels, 2);
  // The input is mono and the output stereo, so the same number of frames means twice the samples.
  ASSERT_EQ(out.samples.size(), 2 * in.samples.size());
  for (std::size_t k = 0; k < std::size(points); ++k) {
    SCOPED_TRACE(points[k]);
    // The steady part of the tone, away from its start and end.
    const std::size_t first = k * kToneFrames + kToneFrames / 4,
                      last = (k + 1) * kToneFrames - 1000;
    double inPower = 0, leftPower = 0, rightPower = 0;
    for (std::size_t i = first; i < last; ++i) {
      inPower += double(in.samples[i]) * in.samples[i];
      leftPower += double(out.samples[2 * i]) * out.samples[2 * i];
      rightPower += double(out.samples[2 * i + 1]) * out.samples[2 * i + 1];
    }
    // The curve is a linear factor, not dB, so it compares directly with the root of the power
    // ratio. The tolerance is half a percent.
    const double want = curve[points[k]];
    EXPECT_NEAR(std::sqrt(leftPower / inPower), want, 0.005 * want);
    EXPECT_NEAR(std::sqrt(rightPower / inPower), want, 0.005 * want);
  }
  EXPECT_GT(curve[points[0]], 2.0 * curve[points[1]]) << "the two tones tell the curve apart";
}

TEST_F(RenderTool, BypassAtFullLevelGivesTheInputOnBothChannels) {
  ASSERT_EQ(
      Run("render --mode bypass " + (mDir / "in.wav").string() + " " + (mDir / "out.wav").string()),
      0);
  const Sound out = ReadSound(mDir / "out.wav");
  ASSERT_EQ(out.samples.size(), 2 * mIn.samples.size());
  for (std::size_t i = 0; i < mIn.samples.size(); ++i) {
    // Exact equality: bypass at full level must pass the samples on with no scaling or rounding at
    // all.
    ASSERT_EQ(out.samples[2 * i], mIn.samples[i]) << i;
    ASSERT_EQ(out.samples[2 * i + 1], mIn.samples[i]) << i;
  }
}

TEST_F(RenderTool, ANoticeOfTheImportIsPrintedAndStopsTheJob) {
  EXPECT_NE(Run("render --import " + (mDir / "missing.txt").string() + " " +
                (mDir / "in.wav").string() + " " + (mDir / "out.wav").string()),
            0);
  std::string log;
  {
    FILE* f = std::fopen((mDir / "log.txt").c_str(), "r");
    ASSERT_TRUE(f);
    char buf[256] = {};
    // The read finishes before assign copies from buf, and the length comes from the bytes
    // actually read.
    log.assign(buf, std::fread(buf, 1, sizeof(buf) - 1, f));
    std::fclose(f);
  }
  EXPECT_EQ(log, "Info: File Open Error 1.\n");
  // A failed import must stop the job before any output file appears.
  EXPECT_FALSE(fs::exists(mDir / "out.wav"));
}
