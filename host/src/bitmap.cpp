#include "host/bitmap.h"

#include <tiffio.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <new>

#include <stb_image.h>
#include <stb_image_write.h>

#include "host/faults.h"

namespace host {
namespace {

struct Decoded {
  Int32 result = kImageResultOk;
  Int32 width = 0;
  Int32 height = 0;
  std::vector<BaseBitmap::Pixel> pixels;
};

unsigned char ToByte(float linear) {
  return static_cast<unsigned char>(std::lround(std::clamp(linear, 0.0f, 1.0f) * 255.0f));
}

// libtiff reports through these handlers; the answer codes say all the plug-in needs.
void QuietTiffHandler(const char*, const char*, va_list) {}

Decoded DecodeTiff(const HostFilename& path) {
  TIFFSetErrorHandler(QuietTiffHandler);
  TIFFSetWarningHandler(QuietTiffHandler);
  Decoded out;
  TIFF* tiff = TIFFOpen(path.ToNative().c_str(), "r");
  if (tiff == nullptr) {
    out.result = kImageResultFileStructure;
    return out;
  }
  uint32_t width = 0;
  uint32_t height = 0;
  TIFFGetField(tiff, TIFFTAG_IMAGEWIDTH, &width);
  TIFFGetField(tiff, TIFFTAG_IMAGELENGTH, &height);
  constexpr uint32_t kMaxSide = 1u << 15;
  if (width == 0 || height == 0 || width > kMaxSide || height > kMaxSide) {
    TIFFClose(tiff);
    out.result = kImageResultFileStructure;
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
  for (uint32_t abgr : raster) {
    out.pixels.push_back({static_cast<unsigned char>(TIFFGetR(abgr)),
                          static_cast<unsigned char>(TIFFGetG(abgr)),
                          static_cast<unsigned char>(TIFFGetB(abgr))});
  }
  return out;
}

Decoded DecodeWithStb(const HostFilename& path) {
  Decoded out;
  std::ifstream file(path.ToNative(), std::ios::binary);
  const std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(file)),
                                         std::istreambuf_iterator<char>());
  if (!file.good() && !file.eof()) {
    out.result = kImageResultFileError;
    return out;
  }
  const int size = static_cast<int>(std::min<size_t>(bytes.size(), 1u << 30));
  int width = 0;
  int height = 0;
  int channels = 0;
  if (stbi_is_hdr_from_memory(bytes.data(), size)) {
    float* data = stbi_loadf_from_memory(bytes.data(), size, &width, &height, &channels, 3);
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
    unsigned char* data = stbi_load_from_memory(bytes.data(), size, &width, &height, &channels, 3);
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

void WriteToStream(void* context, void* data, int size) {
  static_cast<std::ofstream*>(context)->write(static_cast<const char*>(data), size);
}

}  // namespace

std::unique_ptr<BaseBitmap> BaseBitmap::Alloc() {
  if (faults::ShouldFail(faults::Fault::kBitmapAlloc)) return nullptr;
  return std::unique_ptr<BaseBitmap>(new (std::nothrow) BaseBitmap());
}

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
  if (decoded.result != kImageResultOk) return decoded.result;
  width_ = decoded.width;
  height_ = decoded.height;
  pixels_ = std::move(decoded.pixels);
  source_ = path;
  return kImageResultOk;
}

bool BaseBitmap::Init(Int32 width, Int32 height) {
  if (width < 1 || height < 1) return false;
  width_ = width;
  height_ = height;
  pixels_.assign(static_cast<size_t>(width) * height, Pixel{});
  source_ = HostFilename();
  return true;
}

BaseBitmap::Pixel BaseBitmap::GetPixel(Int32 x, Int32 y) const {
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
  if (width_ < 1 || height_ < 1 || !(png || jpeg || hdr)) return false;
  std::ofstream file(path.ToNative(), std::ios::binary | std::ios::trunc);
  if (!file) return false;
  static_assert(sizeof(Pixel) == 3);
  const void* rgb = pixels_.data();
  int ok = 0;
  if (png) {
    ok = stbi_write_png_to_func(WriteToStream, &file, width_, height_, 3, rgb, width_ * 3);
  } else if (jpeg) {
    ok = stbi_write_jpg_to_func(WriteToStream, &file, width_, height_, 3, rgb, kJpegQuality);
  } else {
    std::vector<float> linear;
    linear.reserve(pixels_.size() * 3);
    for (const Pixel& p : pixels_) {
      for (unsigned char c : {p.r, p.g, p.b}) linear.push_back(c / 255.0f);
    }
    ok = stbi_write_hdr_to_func(WriteToStream, &file, width_, height_, 3, linear.data());
  }
  file.close();
  if (ok == 0) std::filesystem::remove(path.ToNative());
  return ok != 0 && file.good();
}

}  // namespace host
