// Reading whole files and the safe replacing write, on real files in a temporary folder.
#include "core/files/FileIO.h"
#include "core/files/FileActions.h"
#include "core/files/FileMessages.h"
#include "core/files/PresetFile.h"

#include "tests/support/ChildProcess.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include <fcntl.h>
#include <sys/file.h>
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

// A filter list is a few kilobytes; one over the import's bound is refused before it is read
// (sparse files here: they take no disk space).
TEST_F(FilesIO, FilterListsOverTheBoundAreRefused) {
  for (const std::size_t length : {kMaxFilterListLength, kMaxFilterListLength + 1}) {
    SCOPED_TRACE(length);
    const std::string list = Path("list.txt");
    { std::ofstream(list, std::ios::binary | std::ios::trunc) << "PK 100 1 2"; }
    ASSERT_EQ(truncate(list.c_str(), static_cast<off_t>(length)), 0);
    FilterList found;
    const char* message = LoadFilterListFile(list.c_str(), found);
    if (length <= kMaxFilterListLength) {
      EXPECT_EQ(message, nullptr);
      EXPECT_EQ(found.mCount, 1) << "the zeros after the list end its last number";
    } else {
      EXPECT_STREQ(message, kMsgFileOpenError);
      EXPECT_EQ(found.mCount, 0);
    }
  }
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

  // The disk refuses the bytes part way (a file-size limit, as a full disk would).
  struct rlimit saved;
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
  const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
  struct rlimit small = saved;
  small.rlim_cur = 1000;
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
  const char* message = WriteFileReplacing(Path("Mine.hdp").c_str(), bytes.data(), bytes.size());
  const char* fresh = WriteFileReplacing(Path("New.hdp").c_str(), bytes.data(), bytes.size());
  setrlimit(RLIMIT_FSIZE, &saved);
  std::signal(SIGXFSZ, oldHandler);
  EXPECT_STREQ(message, kMsgSaveWriteError);
  EXPECT_EQ(Read("Mine.hdp"), "the listener's old preset");
  // A new file that could not be written whole is not left behind.
  EXPECT_STREQ(fresh, kMsgSaveWriteError);
  EXPECT_EQ(Entries(), std::set<std::string>{"Mine.hdp"});
}

// The save refuses exactly where opening the target for writing fails, and writes wherever that
// open works. Permissions are what is tested, so the cases run as an ordinary user: the
// superuser opens read-only files for writing.
TEST_F(FilesIO, SaveRefusesExactlyWhereTheTargetCannotBeOpenedForWriting) {
  if (testsupport::CanSwitchUser() && testsupport::UidOf("nobody") < 0)
    GTEST_SKIP() << "no ordinary user to run as";
  const int uid = testsupport::CanSwitchUser() ? testsupport::UidOf("nobody") : -1;
  const PresetFileBytes bytes = EncodePresetFile(PresetValues{});
  const std::string saved(bytes.begin(), bytes.end());
  EXPECT_EQ(testsupport::RunInChild(
                [&]() -> std::string {
                  std::string failures;
                  const auto check = [&](bool ok, const std::string& what) {
                    if (!ok) failures += what + "; ";
                  };
                  char pattern[] = "/tmp/tressel-save-perm-XXXXXX";
                  if (!mkdtemp(pattern)) return "no folder";
                  const fs::path dir = pattern;
                  const auto write = [&](const fs::path& p, const std::string& content) {
                    std::ofstream(p, std::ios::binary) << content;
                  };
                  const auto read = [&](const fs::path& p) {
                    std::vector<uint8_t> b;
                    ReadWholeFile(p.c_str(), b);
                    return std::string(b.begin(), b.end());
                  };
                  const auto save = [&](const fs::path& p) {
                    return WriteFileReplacing(p.c_str(), bytes.data(), bytes.size());
                  };
                  const auto same = [](const char* a, const char* b) {
                    return a == b || (a && b && std::strcmp(a, b) == 0);
                  };
                  // A read-only preset in a folder the user may write to: refused, kept.
                  write(dir / "ReadOnly.hdp", "old");
                  chmod((dir / "ReadOnly.hdp").c_str(), 0444);
                  check(same(save(dir / "ReadOnly.hdp"), kMsgSaveOpenError), "read-only saved");
                  check(read(dir / "ReadOnly.hdp") == "old", "read-only changed");
                  // A folder as the target, a missing folder, no path: refused.
                  fs::create_directory(dir / "Folder.hdp");
                  check(same(save(dir / "Folder.hdp"), kMsgSaveOpenError), "folder");
                  check(fs::is_directory(dir / "Folder.hdp"), "folder replaced");
                  check(same(save(dir / "nowhere" / "Mine.hdp"), kMsgSaveOpenError), "missing");
                  check(same(WriteFileReplacing("", bytes.data(), bytes.size()), kMsgSaveOpenError),
                        "empty path");
                  // A writable preset in a folder the user may not write to: written in place.
                  fs::create_directory(dir / "locked");
                  write(dir / "locked" / "Mine.hdp", "old");
                  chmod((dir / "locked").c_str(), 0555);
                  check(same(save(dir / "locked" / "Mine.hdp"), nullptr), "locked folder refused");
                  check(read(dir / "locked" / "Mine.hdp") == saved, "locked folder not written");
                  // A new preset there cannot be opened: refused.
                  check(same(save(dir / "locked" / "New.hdp"), kMsgSaveOpenError), "new in locked");
                  chmod((dir / "locked").c_str(), 0755);
                  std::size_t entries = 0;
                  for ([[maybe_unused]] const auto& e : fs::directory_iterator(dir / "locked"))
                    ++entries;
                  check(entries == 1, "stray files in the locked folder");
                  chmod((dir / "ReadOnly.hdp").c_str(), 0644);
                  fs::remove_all(dir);
                  return failures;
                },
                uid),
            "");
}

TEST_F(FilesIO, SaveThroughASymbolicLinkReplacesTheFileItNames) {
  const PresetFileBytes bytes = EncodePresetFile(PresetValues{});
  const std::string saved(bytes.begin(), bytes.end());
  fs::create_directory(dir_ / "real");
  Write("real/Warm.hdp", "old");
  ASSERT_EQ(chmod(Path("real/Warm.hdp").c_str(), 0600), 0);
  fs::create_symlink("real/Warm.hdp", dir_ / "Warm.hdp");
  ASSERT_EQ(WriteFileReplacing(Path("Warm.hdp").c_str(), bytes.data(), bytes.size()), nullptr);
  EXPECT_TRUE(fs::is_symlink(dir_ / "Warm.hdp"));
  EXPECT_EQ(fs::read_symlink(dir_ / "Warm.hdp"), "real/Warm.hdp");
  EXPECT_EQ(Read("real/Warm.hdp"), saved);
  EXPECT_EQ(fs::status(dir_ / "real/Warm.hdp").permissions(),
            fs::perms::owner_read | fs::perms::owner_write);
  EXPECT_EQ(Entries(), (std::set<std::string>{"Warm.hdp", "real"}));
  EXPECT_EQ(fs::directory_iterator(dir_ / "real")->path().filename(), "Warm.hdp");

  // A link to a file that does not exist yet creates that file.
  fs::create_symlink("real/Cold.hdp", dir_ / "Cold.hdp");
  ASSERT_EQ(WriteFileReplacing(Path("Cold.hdp").c_str(), bytes.data(), bytes.size()), nullptr);
  EXPECT_TRUE(fs::is_symlink(dir_ / "Cold.hdp"));
  EXPECT_EQ(Read("real/Cold.hdp"), saved);

  // A file with a second name: both names show the new bytes.
  Write("One.hdp", "old");
  fs::create_hard_link(dir_ / "One.hdp", dir_ / "Two.hdp");
  ASSERT_EQ(WriteFileReplacing(Path("Two.hdp").c_str(), bytes.data(), bytes.size()), nullptr);
  EXPECT_EQ(Read("One.hdp"), saved);
  EXPECT_EQ(fs::hard_link_count(dir_ / "One.hdp"), 2u);
}

TEST_F(FilesIO, SaveTakesEveryNameTheFileSystemTakes) {
  const PresetFileBytes bytes = EncodePresetFile(PresetValues{});
  for (std::size_t length : {244u, 245u, 250u, 255u}) {
    SCOPED_TRACE(length);
    const std::string name = std::string(length - 4, 'n') + ".hdp";
    // Created, then replaced.
    for (int round = 0; round < 2; ++round)
      ASSERT_EQ(WriteFileReplacing(Path(name.c_str()).c_str(), bytes.data(), bytes.size()),
                nullptr);
    EXPECT_EQ(fs::file_size(dir_ / name), kPresetFileSize);
  }
  // One byte more than the file system takes: opening fails, so does the save.
  const std::string tooLong = std::string(252, 'n') + ".hdp";
  EXPECT_STREQ(WriteFileReplacing(Path(tooLong.c_str()).c_str(), bytes.data(), bytes.size()),
               kMsgSaveOpenError);
  EXPECT_EQ(Entries().size(), 4u);
}

// A save killed while it writes leaves its temporary file; the old preset is whole, and the next
// save into the folder leaves no stray file. A save that still runs keeps its file.
TEST_F(FilesIO, KilledSavesLeaveNoStrayFileAfterTheNextSave) {
  const PresetFileBytes bytes = EncodePresetFile(PresetValues{});
  Write("Mine.hdp", "the listener's old preset");
  Write("Other.hdp", "another preset");
  for (const char* target : {"Mine.hdp", "Other.hdp"}) {
    // The file-size limit kills the child in the middle of its write (SIGXFSZ).
    const std::string child = testsupport::RunInChild([&]() -> std::string {
      std::signal(SIGXFSZ, SIG_DFL);
      struct rlimit small = {1000, 1000};
      setrlimit(RLIMIT_FSIZE, &small);
      WriteFileReplacing(Path(target).c_str(), bytes.data(), bytes.size());
      return "not killed";
    });
    EXPECT_EQ(child, "child killed by signal " + std::to_string(SIGXFSZ));
  }
  EXPECT_EQ(Read("Mine.hdp"), "the listener's old preset");
  EXPECT_EQ(Entries().size(), 4u) << "each killed save left its temporary file";

  // A save in progress elsewhere holds a lock on its temporary file.
  const std::string running = std::string(kSaveTempPrefix) + "Run123";
  Write(running.c_str(), "half");
  const int runningFd = open(Path(running.c_str()).c_str(), O_RDONLY);
  ASSERT_GE(runningFd, 0);
  ASSERT_EQ(flock(runningFd, LOCK_EX), 0);

  ASSERT_EQ(WriteFileReplacing(Path("Mine.hdp").c_str(), bytes.data(), bytes.size()), nullptr);
  EXPECT_EQ(Entries(), (std::set<std::string>{"Mine.hdp", "Other.hdp", running}));
  EXPECT_EQ(Read("Other.hdp"), "another preset");
  close(runningFd); // that save ended without its rename
  ASSERT_EQ(WriteFileReplacing(Path("New.hdp").c_str(), bytes.data(), bytes.size()), nullptr);
  EXPECT_EQ(Entries(), (std::set<std::string>{"Mine.hdp", "New.hdp", "Other.hdp"}));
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
