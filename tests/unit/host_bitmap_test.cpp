// Bitmaps: images decoded by the libraries for every format the sets use, the failure
// answers, and pictures written back.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "host/bitmap.h"
#include "host/faults.h"

namespace host {
namespace {

namespace fs = std::filesystem;

class Bitmaps : public ::testing::Test {
 protected:
  void SetUp() override {
    folder = fs::temp_directory_path() / "lumivane-bitmap-test";
    fs::remove_all(folder);
    fs::create_directories(folder);
  }
  void TearDown() override {
    fs::remove_all(folder);
    faults::Reset();
  }
  HostFilename Path(const char* name) const { return HostFilename::FromNative(folder / name); }
  fs::path folder;
};

TEST_F(Bitmaps, TheGeneratedTiffPicturesDecode) {
  auto bitmap = BaseBitmap::Alloc();
  ASSERT_NE(bitmap, nullptr);
  const HostFilename res = HostFilename(LUMIVANE_SOURCE_DIR) + HostFilename("res");
  ASSERT_EQ(bitmap->Init(res + HostFilename("banner.tif")), kImageResultOk);
  EXPECT_EQ(bitmap->GetBw(), 900);
  EXPECT_EQ(bitmap->GetBh(), 90);
  // The title's letters are near white on a dark sky.
  EXPECT_LT(bitmap->GetPixel(899, 0).r, 60);
  ASSERT_EQ(bitmap->Init(res + HostFilename("about.tif")), kImageResultOk);
  EXPECT_EQ(bitmap->GetBw(), 480);
  EXPECT_EQ(bitmap->GetSourcePath(), res + HostFilename("about.tif"));
}

TEST_F(Bitmaps, PicturesRoundTripThroughPngJpegAndHdr) {
  BaseBitmap picture;
  ASSERT_TRUE(picture.Init(16, 8));
  for (Int32 y = 0; y < 8; ++y) {
    for (Int32 x = 0; x < 16; ++x)
      picture.SetPixel(x, y, {static_cast<unsigned char>(x * 16), 128, 32});
  }
  for (const char* name : {"p.png", "p.jpg", "p.hdr"}) {
    ASSERT_TRUE(picture.Save(Path(name))) << name;
    BaseBitmap read;
    ASSERT_EQ(read.Init(Path(name)), kImageResultOk) << name;
    EXPECT_EQ(read.GetBw(), 16);
    EXPECT_EQ(read.GetBh(), 8);
    // Lossy formats come back close, not equal.
    EXPECT_NEAR(read.GetPixel(12, 4).r, 192, 6) << name;
    EXPECT_NEAR(read.GetPixel(12, 4).g, 128, 6) << name;
  }
}

TEST_F(Bitmaps, FailuresAnswerTheirImageResultAndKeepThePicture) {
  BaseBitmap bitmap;
  bitmap.Init(3, 3);
  std::ofstream(folder / "broken.png") << "not a png";
  std::ofstream(folder / "broken.tif") << "II*\0garbage";
  std::ofstream(folder / "notes.txt") << "text";
  struct Case {
    const char* name;
    Int32 result;
  };
  for (const Case c :
       {Case{"missing.png", kImageResultNotExisting}, Case{"notes.txt", kImageResultWrongType},
        Case{"broken.png", kImageResultFileStructure},
        Case{"broken.tif", kImageResultFileStructure}}) {
    EXPECT_EQ(bitmap.Init(Path(c.name)), c.result) << c.name;
    EXPECT_EQ(bitmap.GetBw(), 3) << c.name;
  }
  // A suffix that names no writer leaves an existing file alone.
  EXPECT_FALSE(bitmap.Save(Path("notes.txt")));
  EXPECT_EQ(fs::file_size(folder / "notes.txt"), 4u);
  EXPECT_FALSE(BaseBitmap().Save(Path("empty.png")));

  faults::Arm(faults::Fault::kBitmapAlloc);
  EXPECT_EQ(BaseBitmap::Alloc(), nullptr);
}

}  // namespace
}  // namespace host
