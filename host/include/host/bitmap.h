// Bitmaps: images loaded from files, drawn into user areas and shown by bitmap buttons.
// Files are decoded by libtiff (.tif, .tiff) and stb_image (.jpg, .jpeg, .png, .hdr, .bmp,
// .tga, .psd, .gif); high-dynamic-range pixels are clamped to 0..1 for display.
//
// The size that an image's header claims is weighed before its pixels are allocated, so that
// a small or broken file cannot make the host spend gigabytes and minutes: an image of more
// than kMaxImagePixels pixels is refused (kImageResultOutOfMemory), and so is one that claims
// more than kMaxPixelsPerFileByte pixels per byte of its file, more than any of these formats
// packs even for a picture of one colour (kImageResultFileStructure).
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "host/filename.h"

namespace host {

/// Answers of BaseBitmap::Init (the host's IMAGERESULT values).
enum ImageResult : Int32 {
  kImageResultOk = 1,
  kImageResultNotExisting = -1,  // no file at the path
  kImageResultWrongType = -2,    // a file of a kind no decoder takes
  kImageResultOutOfMemory = -3,
  kImageResultFileError = -4,      // the file could not be read
  kImageResultFileStructure = -5,  // the decoder found the file broken
};

/// The largest picture the host decodes: 2^27 pixels, a panorama of 16384 x 8192.
constexpr uint64_t kMaxImagePixels = uint64_t{1} << 27;
/// The most pixels a byte of an image file may stand for. Deflate, LZW and run-length codes
/// pack at most a few thousand pixels of one colour into a byte.
constexpr uint64_t kMaxPixelsPerFileByte = 1 << 14;
/// Larger image files are not read.
constexpr size_t kMaxImageFileBytes = size_t{1} << 30;

/// An 8-bit RGB picture. A new bitmap is empty (0 x 0).
class BaseBitmap {
 public:
  /// The host's own pictures are made directly; the plug-in asks Alloc.
  BaseBitmap() = default;
  /// A new empty bitmap, or null when the host cannot make one (fault kBitmapAlloc).
  static std::unique_ptr<BaseBitmap> Alloc();

  /// Replaces the picture with the image of `path` (`frame` -1: the file's only or first
  /// frame; `flags` are not used). Only a regular file is read (a FIFO or a device answers
  /// kImageResultFileError at once). On failure the bitmap keeps the picture it had.
  Int32 Init(const HostFilename& path, Int32 frame = -1, Int32 flags = 0);
  /// Makes the picture `width` x `height` black pixels; false for a size below 1.
  bool Init(Int32 width, Int32 height);

  Int32 GetBw() const { return width_; }
  Int32 GetBh() const { return height_; }
  /// The file the picture came from; empty for a picture made in memory.
  const HostFilename& GetSourcePath() const { return source_; }

  struct Pixel {
    unsigned char r = 0, g = 0, b = 0;
    friend bool operator==(const Pixel&, const Pixel&) = default;
  };
  /// Pixel (x, y), (0, 0) at the top left; black outside the picture.
  Pixel GetPixel(Int32 x, Int32 y) const;
  void SetPixel(Int32 x, Int32 y, Pixel pixel);

  /// Writes the picture to `path` in the format its suffix names: png, jpg (or jpeg) or hdr,
  /// as a whole (a new file beside it, renamed over it). False for another suffix, an empty
  /// picture or a file that cannot be written; then `path` keeps what it held.
  bool Save(const HostFilename& path) const;

 private:
  Int32 width_ = 0;
  Int32 height_ = 0;
  std::vector<Pixel> pixels_;
  HostFilename source_;
};

}  // namespace host
