// Bitmaps: images decoded by the libraries for every format the sets use, the failure
// answers, and pictures written back.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "host/bitmap.h"
#include "host/faults.h"
#include "temp_folder.h"

namespace host {
namespace {

namespace fs = std::filesystem;

class Bitmaps : public ::testing::Test {
 protected:
  void TearDown() override { faults::Reset(); }
  HostFilename Path(const char* name) const { return HostFilename::FromNative(folder / name); }
  void Write(const char* name, const std::string& bytes) const {
    test_files::WriteFile(folder / name, bytes);
  }
  std::string Read(const char* name) const { return test_files::ReadFile(folder / name); }
  test_files::TempFolder folder{"lumivane-bitmap"};
};

// Little-endian numbers as the files below hold them.
std::string Le(uint32_t value, int bytes) {
  std::string out;
  for (int i = 0; i < bytes; ++i) out += static_cast<char>((value >> (8 * i)) & 0xFF);
  return out;
}
std::string Be32(uint32_t value) {
  std::string out;
  for (int i = 3; i >= 0; --i) out += static_cast<char>((value >> (8 * i)) & 0xFF);
  return out;
}

// A 138-byte uncompressed RGB TIFF whose header claims `width` x `height` pixels in one strip
// that the file does not hold.
std::string ClaimingTiff(uint32_t width, uint32_t height) {
  struct Entry {
    uint16_t tag;
    uint16_t type;  // 3 SHORT, 4 LONG
    uint32_t count;
    uint32_t value;
  };
  const Entry entries[] = {
      {256, 4, 1, width}, {257, 4, 1, height}, {258, 3, 3, 122},  // bits per sample at 122
      {259, 3, 1, 1},     {262, 3, 1, 2},      {273, 4, 1, 128},  // the strip at 128
      {277, 3, 1, 3},     {278, 4, 1, height}, {279, 4, 1, width * 3 * height},
  };
  std::string file = "II" + Le(42, 2) + Le(8, 4) + Le(std::size(entries), 2);
  for (const Entry& e : entries) {
    file += Le(e.tag, 2) + Le(e.type, 2) + Le(e.count, 4) + Le(e.value, 4);
  }
  file += Le(0, 4);                        // no next directory
  file += Le(8, 2) + Le(8, 2) + Le(8, 2);  // 8 bits per sample at 122
  file.resize(138, '\x7f');                // the first bytes of the strip
  return file;
}

// A PNG that stops after its header, which claims `width` x `height` RGB pixels.
std::string ClaimingPng(uint32_t width, uint32_t height) {
  return std::string("\x89PNG\r\n\x1a\n", 8) + Be32(13) + "IHDR" + Be32(width) + Be32(height) +
         std::string("\x08\x02\x00\x00\x00", 5) + Be32(0);
}

// A 24-bit BMP of 54 bytes, all header, that claims `width` x `height` pixels.
std::string ClaimingBmp(uint32_t width, uint32_t height) {
  return "BM" + Le(54, 4) + Le(0, 4) + Le(54, 4) + Le(40, 4) + Le(width, 4) + Le(height, 4) +
         Le(1, 2) + Le(24, 2) + Le(0, 4) + Le(0, 4) + Le(2835, 4) + Le(2835, 4) + Le(0, 4) +
         Le(0, 4);
}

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

// The size an image claims is weighed before anything is allocated for it: more pixels than
// the host decodes, or more than the file can hold, is refused at once. A FIFO is no image
// file and is not waited on.
TEST_F(Bitmaps, ClaimedSizesAreWeighedBeforeAllocating) {
  Write("huge.tif", ClaimingTiff(30000, 30000));
  ASSERT_EQ(fs::file_size(folder / "huge.tif"), 138u);
  Write("big.tif", ClaimingTiff(8000, 8000));
  Write("small.tif", ClaimingTiff(4, 4));
  Write("huge.png", ClaimingPng(16000, 16000));
  Write("big.bmp", ClaimingBmp(8000, 8000));
  ASSERT_EQ(::mkfifo((folder / "pipe.tif").c_str(), 0600), 0);
  ASSERT_EQ(::mkfifo((folder / "pipe.png").c_str(), 0600), 0);
  struct Case {
    const char* name;
    Int32 result;
  };
  const Case cases[] = {
      {"huge.tif", kImageResultOutOfMemory},     // 900 million pixels, past kMaxImagePixels
      {"huge.png", kImageResultOutOfMemory},     // 256 million
      {"big.tif", kImageResultFileStructure},    // 64 million pixels in 138 bytes
      {"big.bmp", kImageResultFileStructure},    // 64 million pixels in 54 bytes
      {"small.tif", kImageResultFileStructure},  // fits, but its strip is cut short
      {"pipe.tif", kImageResultFileError},      {"pipe.png", kImageResultFileError},
  };
  for (const Case& c : cases) {
    BaseBitmap bitmap;
    EXPECT_EQ(bitmap.Init(Path(c.name)), c.result) << c.name;
    EXPECT_EQ(bitmap.GetBw(), 0) << c.name;
  }
}

// A picture that cannot be put in place leaves the file that was there, and nothing beside it.
TEST_F(Bitmaps, AFailedSaveKeepsTheOldFile) {
  BaseBitmap picture;
  ASSERT_TRUE(picture.Init(4, 4));
  Write("old.png", "the old picture");
  fs::create_directories(folder / "folder.png" / "inside");
  faults::Arm(faults::Fault::kFileWrite);
  EXPECT_FALSE(picture.Save(Path("old.png")));
  EXPECT_EQ(Read("old.png"), "the old picture");
  EXPECT_FALSE(picture.Save(Path("folder.png")));
  EXPECT_TRUE(fs::is_directory(folder / "folder.png" / "inside"));
  EXPECT_EQ(folder.EntryCount(), 2u);
  ASSERT_TRUE(picture.Save(Path("old.png")));
  BaseBitmap read;
  EXPECT_EQ(read.Init(Path("old.png")), kImageResultOk);
}

}  // namespace
}  // namespace host
