/*
 * Makes custom GUIs by type; a bitmap button keeps its image either as a path decoded on first use
 * or as a copied bitmap.
 */
#include "host/customgui.h"

namespace host {

// Unlisted types get a plain CustomGui keeping the type and settings.
std::unique_ptr<CustomGui> CustomGui::Make(Int32 type, const HostContainer& settings) {
  switch (type) {
    case kCustomGuiBitmapButton:
      return std::make_unique<BitmapButtonCustomGui>(settings);
    case kCustomGuiHyperLink:
      return std::make_unique<HyperLinkCustomGui>(settings);
    case kCustomGuiFilename:
      return std::make_unique<FilenameCustomGui>(settings);
    default:
      return std::make_unique<CustomGui>(type, settings);
  }
}

// Only records an existing path; decoding waits for GetImage.
bool BitmapButtonCustomGui::SetImage(const HostFilename& path, bool) {
  image_.reset();
  decoded_ = false;
  hasImage_ = !path.IsEmpty() && GeFExist(path);
  imagePath_ = hasImage_ ? path : HostFilename();
  return hasImage_;
}

// A null bitmap clears the image but still returns true.
bool BitmapButtonCustomGui::SetImage(const BaseBitmap* bitmap, bool, bool) {
  imagePath_ = HostFilename();
  image_.reset();
  decoded_ = true;
  hasImage_ = bitmap != nullptr;
  if (bitmap != nullptr) image_ = std::make_unique<BaseBitmap>(*bitmap);
  return true;
}

// Decodes once; a failed decode stays null without a retry.
const BaseBitmap* BitmapButtonCustomGui::GetImage() const {
  if (!decoded_ && hasImage_) {
    decoded_ = true;
    auto image = std::make_unique<BaseBitmap>();
    if (image->Init(imagePath_) == kImageResultOk) image_ = std::move(image);
  }
  return image_.get();
}

}  // namespace host
