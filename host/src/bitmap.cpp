/*
 * Loads pictures into a BaseBitmap and saves them. TIFF files are decoded with libtiff and the
 * other known suffixes with stb_image, each into a Decoded result whose pixels Init moves into the
 * bitmap only on success. Both decoders check the size that the header claims before any pixel
 * buffer is allocated. Save encodes PNG, JPEG or HDR in memory and then replaces the file as a
 * whole.
 */
#include "host/bitmap.h"

#include <tiffio.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <new>
#include <string>

#include <stb_image.h>
#include <stb_image_write.h>

#include "host/faults.h"
#include "safe_io.h"

namespace host {
namespace {

// A decoder's answer: an image result code and, only when that code is kImageResultOk, the size
// and the width * height pixels, row by row.
struct Decoded {
  Int32 result = kImageResultOk;
  Int32 width = 0;
  Int32 height = 0;
  std::vector<BaseBitmap::Pixel> pixels;
};

// Maps an HDR sample to a byte: it is clamped to 0..1, then scaled and rounded, so 0.5 gives
// lround(127.5) = 128, 2.0 gives 255 and a negative sample gives 0.
unsigned char ToByte(float linear) {
  return static_cast<unsigned char>(std::lround(std::clamp(linear, 0.0f, 1.0f) * 255.0f));
}

// Whether a picture of `width` x `height` that a file of `fileBytes` claims is one to decode:
// kImageResultOk, or the answer that refuses it before anything is allocated for its pixels.
Int32 CheckClaimedSize(uint32_t width, uint32_t height, uint64_t fileBytes) {
  if (width == 0 || height == 0) return kImageResultFileStructure;
  // Both sides come as 32-bit numbers: their product cannot overflow.
  const uint64_t pixels = width * height;
  if (pixels > kMaxImagePixels) return kImageResultOutOfMemory;
  // A claimed picture needs a file of at least pixels / kMaxPixelsPerFileByte bytes. For example,
  // 16,000,000 pixels need 16,000,000 / kMaxPixelsPerFileByte bytes, so a tiny file that claims a
  // huge picture is refused as broken rather than allocated.
  if (fileBytes < pixels / kMaxPixelsPerFileByte) return kImageResultFileStructure;
  return kImageResultOk;
}

// libtiff reports through these handlers; the answer codes say all the plug-in needs.
void QuietTiffHandler(const char*, const char*, va_list) {}

Decoded DecodeTiff(const HostFilename& path) {
  // libtiff's handlers are process-wide, so they are set again before every decode.
  TIFFSetErrorHandler(QuietTiffHandler);
  TIFFSetWarningHandler(QuietTiffHandler);
  Decoded out;
  const int fd = internal::OpenRegularFile(path.ToNative());
  if (fd < 0) {
    out.result = kImageResultFileError;
    return out;
  }
  // Gives the file's size for the claim check; a failed lseek (negative) counts as 0 bytes below.
  // The rewind lets libtiff read from the start.
  const off_t fileBytes = ::lseek(fd, 0, SEEK_END);
  ::lseek(fd, 0, SEEK_SET);
  // From here on libtiff owns the descriptor and closes it with the TIFF.
  TIFF* tiff = TIFFFdOpen(fd, path.ToNative().c_str(), "r");
  // Only when TIFFFdOpen fails is the descriptor still this function's to close.
  if (tiff == nullptr) {
    ::close(fd);
    out.result = kImageResultFileStructure;
    return out;
  }
  uint32_t width = 0;
  uint32_t height = 0;
  TIFFGetField(tiff, TIFFTAG_IMAGEWIDTH, &width);
  TIFFGetField(tiff, TIFFTAG_IMAGELENGTH, &height);
  out.result =
      CheckClaimedSize(width, height, fileBytes < 0 ? 0 : static_cast<uint64_t>(fileBytes));
  if (out.result != kImageResultOk) {
    TIFFClose(tiff);
    return out;
  }
  std::vector<uint32_t> raster(static_cast<size_t>(width) * height);
  if (!TIFFReadRGBAImageOriented(tiff, width, height, raster.data(), ORIENTATION_TOPLEFT, 0)) {
    TIFFClose(tiff);
    out.result = kImageResultFileStructure;
    return out;
  }
  TIFFClose(tiff);
  out.width = static_cast<Int32>(width);
  out.height = static_cast<Int32>(height);
  out.pixels.reserve(raster.size());
  // Each raster word is packed RGBA; its alpha is dropped.
  for (uint32_t abgr : raster) {
    out.pixels.push_back({static_cast<unsigned char>(TIFFGetR(abgr)),
                          static_cast<unsigned char>(TIFFGetG(abgr)),
                          static_cast<unsigned char>(TIFFGetB(abgr))});
  }
  return out;
}

Decoded DecodeWithStb(const HostFilename& path) {
  Decoded out;
  std::string file;
  std::string reason;
  if (!internal::ReadRegularFile(path.ToNative(), file, kMaxImageFileBytes, reason)) {
    // The reason "too large" (past kMaxImageFileBytes) becomes an out-of-memory answer; any other
    // read failure becomes a file error.
    out.result = reason == "too large" ? kImageResultOutOfMemory : kImageResultFileError;
    return out;
  }
  const auto* bytes = reinterpret_cast<const unsigned char*>(file.data());
  const int size = static_cast<int>(file.size());
  int width = 0;
  int height = 0;
  int channels = 0;
  // The header's claim is weighed before the decoder allocates the pixels.
  if (!stbi_info_from_memory(bytes, size, &width, &height, &channels)) {
    out.result = kImageResultFileStructure;
    return out;
  }
  // Negative sizes become 0, which CheckClaimedSize refuses as a broken structure.
  out.result = CheckClaimedSize(static_cast<uint32_t>(std::max(width, 0)),
                                static_cast<uint32_t>(std::max(height, 0)), file.size());
  if (out.result != kImageResultOk) return out;
  // HDR files decode to floats, which ToByte turns into bytes; other files decode straight to
  // bytes. Asking for 3 channels makes stb convert grey or alpha images to RGB, so sample i's
  // channels sit at 3*i.
  if (stbi_is_hdr_from_memory(bytes, size)) {
    float* data = stbi_loadf_from_memory(bytes, size, &width, &height, &channels, 3);
    if (data == nullptr) {
      out.result = kImageResultFileStructure;
      return out;
    }
    out.pixels.resize(static_cast<size_t>(width) * height);
    for (size_t i = 0; i < out.pixels.size(); ++i) {
      out.pixels[i] = {ToByte(data[3 * i]), ToByte(data[3 * i + 1]), ToByte(data[3 * i + 2])};
    }
    stbi_image_free(data);
  } else {
    unsigned char* data = stbi_load_from_memory(bytes, size, &width, &height, &channels, 3);
    if (data == nullptr) {
      out.result = kImageResultFileStructure;
      return out;
    }
    out.pixels.resize(static_cast<size_t>(width) * height);
    for (size_t i = 0; i < out.pixels.size(); ++i) {
      out.pixels[i] = {data[3 * i], data[3 * i + 1], data[3 * i + 2]};
    }
    stbi_image_free(data);
  }
  out.width = width;
  out.height = height;
  return out;
}

constexpr int kJpegQuality = 95;

// This is the stb_image_write callback: it appends each encoded chunk to the std::string given as
// context.
void AppendToText(void* context, void* data, int size) {
  static_cast<std::string*>(context)->append(static_cast<const char*>(data),
                                             static_cast<size_t>(size));
}

}  // namespace
std::unique_ptr<BaseBitmap> BaseBitmap::Alloc() {
  // Both a forced kBitmapAlloc fault and a failed nothrow allocation answer null.
  if (faults::ShouldFail(faults::Fault::kBitmapAlloc)) return nullptr;
  return std::unique_ptr<BaseBitmap>(new (std::nothrow) BaseBitmap());
}

// The decoder is chosen by suffix alone; an unknown suffix answers kImageResultWrongType without
// the file being opened.
Int32 BaseBitmap::Init(const HostFilename& path, Int32, Int32) {
  if (path.IsEmpty() || !GeFExist(path)) return kImageResultNotExisting;
  Decoded decoded;
  if (path.CheckSuffix("tif") || path.CheckSuffix("tiff")) {
    decoded = DecodeTiff(path);
  } else if (path.CheckSuffix("jpg") || path.CheckSuffix("jpeg") || path.CheckSuffix("png") ||
             path.CheckSuffix("hdr") || path.CheckSuffix("bmp") || path.CheckSuffix("tga") ||
             path.CheckSuffix("psd") || path.CheckSuffix("gif")) {
    decoded = DecodeWithStb(path);
  } else {
    return kImageResultWrongType;
  }
  // On any failure the bitmap keeps its old size, pixels and source.
  if (decoded.result != kImageResultOk) return decoded.result;
  width_ = decoded.width;
  height_ = decoded.height;
  pixels_ = std::move(decoded.pixels);
  source_ = path;
  return kImageResultOk;
}

// A width or height below 1 is refused and leaves the bitmap as it was; otherwise every pixel
// becomes Pixel{} and the source file is cleared.
bool BaseBitmap::Init(Int32 width, Int32 height) {
  if (width < 1 || height < 1) return false;
  width_ = width;
  height_ = height;
  pixels_.assign(static_cast<size_t>(width) * height, Pixel{});
  source_ = HostFilename();
  return true;
}

BaseBitmap::Pixel BaseBitmap::GetPixel(Int32 x, Int32 y) const {
  // Outside the picture, a read answers Pixel{} and a write through SetPixel is ignored.
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return {};
  return pixels_[static_cast<size_t>(y) * width_ + x];
}

void BaseBitmap::SetPixel(Int32 x, Int32 y, Pixel pixel) {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
  pixels_[static_cast<size_t>(y) * width_ + x] = pixel;
}

bool BaseBitmap::Save(const HostFilename& path) const {
  const bool png = path.CheckSuffix("png");
  const bool jpeg = path.CheckSuffix("jpg") || path.CheckSuffix("jpeg");
  const bool hdr = path.CheckSuffix("hdr");
  // Only PNG, JPEG and HDR suffixes are written, and never for an empty bitmap.
  if (width_ < 1 || height_ < 1 || !(png || jpeg || hdr)) return false;
  static_assert(sizeof(Pixel) == 3);
  const void* rgb = pixels_.data();
  // Encoded in memory first: the file is replaced as a whole or not at all.
  std::string encoded;
  int ok = 0;
  if (png) {
    ok = stbi_write_png_to_func(AppendToText, &encoded, width_, height_, 3, rgb, width_ * 3);
  } else if (jpeg) {
    ok = stbi_write_jpg_to_func(AppendToText, &encoded, width_, height_, 3, rgb, kJpegQuality);
  } else {
    std::vector<float> linear;
    linear.reserve(pixels_.size() * 3);
    // HDR output takes each byte back to a float, so 255 becomes 1.0 and 128 about 0.502.
    for (const Pixel& p : pixels_) {
      for (unsigned char c : {p.r, p.g, p.b}) linear.push_back(c / 255.0f);
    }
    ok = stbi_write_hdr_to_func(AppendToText, &encoded, width_, height_, 3, linear.data());
  }
  std::string reason;
  // The file is touched only after encoding succeeded; WriteFileAtomically's reason is dropped,
  // and the caller sees only false.
  return ok != 0 && internal::WriteFileAtomically(path.ToNative(), encoded, reason);
}

}  // namespace host
