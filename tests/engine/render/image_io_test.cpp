// Writing PNG files: a picture goes only where it was asked to go, and a failed write says so.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/render/ImageIO.hpp"
#include "engine/core/Log.hpp"
#include "tests/support/TestPaths.hpp"

namespace {

namespace fs = std::filesystem;

// Reads the file's bytes unchanged. A file that cannot be opened gives an empty string, which
// fails a comparison with real text.
std::string Contents(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

TEST(ImageIoTest, SavesOnlyARealFileAndReportsFailedWrites) {
  const fs::path dir = testsupport::ArtifactPath("image_io");
  fs::remove_all(dir);
  fs::create_directories(dir);
  const fs::path other = dir / "other.txt";
  std::ofstream(other) << "keep me";
  fs::create_symlink(other, dir / "link.png");
  std::ofstream(dir / "old.png") << "an older picture";

  // Two opaque pixels, red then blue, four bytes each in RGBA order.
  engine::ImageData image{2, 1, {255, 0, 0, 255, 0, 0, 255, 255}};
  struct Case {
    fs::path path;
    bool wantSaved;
  };
  // /dev/full opens normally and fails only when data is written, so that row covers errors that a
  // check on opening would miss.
  const Case cases[] = {
      {dir / "new.png", true},
      {dir / "old.png", true},  // an ordinary file is replaced
      {dir / "link.png", false},
      {dir / "missing" / "x.png", false},
      {"/dev/full", false},  // the disk is full
  };
  for (const Case& c : cases) {
    // A new capture for each case keeps one path's error from answering for another.
    engine::LogCapture logs;
    EXPECT_EQ(engine::SaveImageFile(c.path.string(), image), c.wantSaved) << c.path;
    if (!c.wantSaved) {
      EXPECT_TRUE(logs.Contains(c.path.string(), engine::LogLevel::Error)) << c.path;
    }
  }
  // Saving to link.png must not have reached the file behind the link.
  EXPECT_EQ(Contents(other), "keep me");
  for (const char* name : {"new.png", "old.png"}) {
    auto back = engine::LoadImageFile((dir / name).string());
    ASSERT_TRUE(back) << name;
    // PNG is lossless, so the bytes must come back exactly, with no tolerance.
    EXPECT_EQ(back->rgba, image.rgba) << name;
  }
}

}  // namespace
