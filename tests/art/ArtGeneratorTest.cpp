// The generator draws the same bytes on every run, and the committed images are its output:
// a change to the art that was not regenerated (or an edited PNG) shows here.

#include "tools/art/ArtImages.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Reads in binary mode so that no line ending is translated. A file that cannot be opened gives an
// empty vector, not an error.
std::vector<char> Bytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class ArtGenerator : public ::testing::Test {
protected:
  void SetUp() override {
    // The object's address is part of the name to keep fixtures alive at the same time in separate
    // folders.
    mDir =
        fs::temp_directory_path() /
        ("tressel-art-test-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
         "-" + std::to_string(reinterpret_cast<std::uintptr_t>(this)));
    fs::create_directories(mDir / "a");
    fs::create_directories(mDir / "b");
  }
  void TearDown() override {
    std::error_code ec;
    // With the error_code overload a failed removal does not throw, so cleanup cannot fail the
    // test.
    fs::remove_all(mDir, ec);
  }
  fs::path mDir;
};

TEST_F(ArtGenerator, OutputIsDeterministicAndMatchesTheCommittedImages) {
  std::string error;
  ASSERT_TRUE(art::WriteArt((mDir / "a").string(), error)) << error;
  ASSERT_TRUE(art::WriteArt((mDir / "b").string(), error)) << error;
  const char* root = std::getenv("TRESSEL_SOURCE_DIR");
  // Without the variable the path is relative, so the test must then run from the source root.
  const fs::path committed = fs::path(root ? root : ".") / "resources" / "img";
  for (const art::ArtImage& image : art::ArtImages()) {
    SCOPED_TRACE(image.fileName);
    const std::vector<char> a = Bytes(mDir / "a" / image.fileName);
    // Two missing files would both read as empty and compare equal; this check rules that out.
    ASSERT_FALSE(a.empty());
    EXPECT_TRUE(a == Bytes(mDir / "b" / image.fileName)) << "two runs differ";
    EXPECT_TRUE(a == Bytes(committed / image.fileName))
        << "the committed image is not the generator's output: run tressel-art";
  }
}

TEST_F(ArtGenerator, ReportsAFolderItCannotWrite) {
  std::string error;
  // SetUp never creates "missing", so the write has to fail, and the error must name the image
  // concerned.
  EXPECT_FALSE(art::WriteArt((mDir / "missing" / "folder").string(), error));
  EXPECT_NE(error.find("background.png"), std::string::npos) << error;
}

} // namespace
