// Reading whole files and the safe replacing write, on real files in a temporary folder.
#include "core/files/FileIO.h"
#include "core/files/FileActions.h"
#include "core/files/FileMessages.h"
#include "core/files/PresetFile.h"

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace tressel;
namespace fs = std::filesystem;

namespace {

class FilesIO : public ::testing::Test {
protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() /
           ("tressel-files-" + std::to_string(getpid()) + "-" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }

  std::string Path(const char* name) const { return (dir_ / name).string(); }
  void Write(const char* name, const std::string& content) const {
    std::ofstream(dir_ / name, std::ios::binary) << content;
  }
  std::string Read(const char* name) const {
    std::vector<uint8_t> bytes;
    EXPECT_EQ(ReadWholeFile(Path(name).c_str(), bytes), nullptr) << name;
    return std::string(bytes.begin(), bytes.end());
  }
  std::set<std::string> Entries() const {
    std::set<std::string> names;
    for (const auto& e : fs::directory_iterator(dir_))
      names.insert(e.path().filename().string());
    return names;
  }

  fs::path dir_;
};

} // namespace

TEST_F(FilesIO, ReadsWholeFilesAndRefusesTheRest) {
  Write("list.txt", std::string("PK 1 2 3\0tail", 13));
  Write("empty.txt", "");
  EXPECT_EQ(Read("list.txt"), std::string("PK 1 2 3\0tail", 13));
  EXPECT_EQ(Read("empty.txt"), "");

  std::vector<uint8_t> bytes = {1, 2, 3};
  for (std::string bad : {Path("missing.txt"), dir_.string(), std::string("")}) {
    EXPECT_STREQ(ReadWholeFile(bad.c_str(), bytes), kMsgFileOpenError) << bad;
    EXPECT_TRUE(bytes.empty());
  }
  EXPECT_STREQ(ReadWholeFile(nullptr, bytes), kMsgFileOpenError);
}

TEST_F(FilesIO, FilesBeyondA32BitLengthAreRefusedUnread) {
  // Sparse: takes no disk space, and must not be read or allocated.
  const std::string big = Path("big.txt");
  { std::ofstream(big, std::ios::binary) << "PK 100 1 2"; }
  ASSERT_EQ(truncate(big.c_str(), off_t{0x80000000}), 0);
  std::vector<uint8_t> bytes;
  EXPECT_STREQ(ReadWholeFile(big.c_str(), bytes), kMsgFileOpenError);
  EXPECT_TRUE(bytes.empty());
}

TEST_F(FilesIO, SaveCreatesAndReplacesWholeFiles) {
  const PresetFileBytes first = EncodePresetFile(PresetValues{});
  PresetValues other;
  other.mFilterGain[3] = 0.75;
  const PresetFileBytes second = EncodePresetFile(other);
  const std::string target = Path("Flat.hdp");

  ASSERT_EQ(WriteFileReplacing(target.c_str(), first.data(), first.size()), nullptr);
  EXPECT_EQ(Read("Flat.hdp"), std::string(first.begin(), first.end()));
  ASSERT_EQ(chmod(target.c_str(), 0640), 0);
  ASSERT_EQ(WriteFileReplacing(target.c_str(), second.data(), second.size()), nullptr);
  EXPECT_EQ(Read("Flat.hdp"), std::string(second.begin(), second.end()));
  struct stat st;
  ASSERT_EQ(stat(target.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 07777, 0640u);
  EXPECT_EQ(Entries(), std::set<std::string>{"Flat.hdp"}); // no temporary left
}

TEST_F(FilesIO, FailedSavesLeaveTheOldFileAlone) {
  const PresetFileBytes bytes = EncodePresetFile(PresetValues{});
  Write("Mine.hdp", "the listener's old preset");

  // No folder to create the file in.
  EXPECT_STREQ(WriteFileReplacing(Path("nowhere/Mine.hdp").c_str(), bytes.data(), bytes.size()),
               kMsgSaveOpenError);
  EXPECT_STREQ(WriteFileReplacing("", bytes.data(), bytes.size()), kMsgSaveOpenError);

  // The disk refuses the bytes part way (a file-size limit, as a full disk would).
  struct rlimit saved;
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
  const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
  struct rlimit small = saved;
  small.rlim_cur = 1000;
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
  const char* message = WriteFileReplacing(Path("Mine.hdp").c_str(), bytes.data(), bytes.size());
  setrlimit(RLIMIT_FSIZE, &saved);
  std::signal(SIGXFSZ, oldHandler);
  EXPECT_STREQ(message, kMsgSaveWriteError);
  EXPECT_EQ(Read("Mine.hdp"), "the listener's old preset");

  // The target is a folder: the rename fails and the folder stays.
  fs::create_directories(dir_ / "Folder.hdp");
  EXPECT_STREQ(WriteFileReplacing(Path("Folder.hdp").c_str(), bytes.data(), bytes.size()),
               kMsgSaveWriteError);
  EXPECT_TRUE(fs::is_directory(dir_ / "Folder.hdp"));
  EXPECT_EQ(Entries(), (std::set<std::string>{"Folder.hdp", "Mine.hdp"}));
}

TEST_F(FilesIO, ActionsSaveLoadAndImportRealFiles) {
  PresetValues v;
  v.mCurrentFilter = 12;
  v.mFilterChannel[12] = ChannelR;
  v.mFilterType[12] = FilterHS;
  v.mFilterWidth[12] = 0.123456789;
  const std::string target = Path("Round.hdp");
  ASSERT_EQ(SavePresetFile(target.c_str(), v), nullptr);
  EXPECT_EQ(fs::file_size(target), kPresetFileSize);
  const PresetDecodeResult r = LoadPresetFile(target.c_str());
  ASSERT_TRUE(r.Accepted());
  EXPECT_EQ(r.mValues.mCurrentFilter, 12);
  EXPECT_EQ(r.mValues.mFilterChannel[12], ChannelR);
  EXPECT_EQ(r.mValues.mFilterType[12], FilterHS);
  EXPECT_EQ(r.mValues.mFilterWidth[12], 0.123456789);

  Write("Short.hdp", std::string(2835, '\0'));
  EXPECT_STREQ(LoadPresetFile(Path("Short.hdp").c_str()).mMessage, kMsgPresetDamaged);
  EXPECT_STREQ(LoadPresetFile(Path("Missing.hdp").c_str()).mMessage, kMsgFileOpenError);

  Write("list.txt", "Filter 1: ON PK Fc 33 Hz Gain 1.2 dB Q 3.54\r\n");
  FilterList list;
  ASSERT_EQ(LoadFilterListFile(Path("list.txt").c_str(), list), nullptr);
  EXPECT_EQ(list.mCount, 1);
  EXPECT_STREQ(LoadFilterListFile(Path("missing.txt").c_str(), list), kMsgFileOpenError);
  EXPECT_EQ(list.mCount, 0);
}
