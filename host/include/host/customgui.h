// Custom GUIs: gadgets of a kind that a custom GUI type id names. The dialog makes the GUI
// object when it makes the gadget and owns it; a plug-in finds it by gadget id and type.
#pragma once

#include <memory>

#include "host/bitmap.h"
#include "host/container.h"

namespace host {

constexpr Int32 kCustomGuiFilename = 1000478;
constexpr Int32 kCustomGuiBitmapButton = 1000479;
constexpr Int32 kCustomGuiHyperLink = 1009180;

/// Keys of a bitmap button's settings container.
constexpr Int32 kBitmapButtonBorder = FourCC("brdr");   // Int32 border style
constexpr Int32 kBitmapButtonButton = FourCC("butt");   // Bool: clicks reach the dialog
constexpr Int32 kBitmapButtonTooltip = FourCC("ttip");  // String shown as the tooltip

class CustomGui {
 public:
  CustomGui(Int32 type, const HostContainer& settings) : type_(type), settings_(settings) {}
  virtual ~CustomGui() = default;
  CustomGui(const CustomGui&) = delete;
  CustomGui& operator=(const CustomGui&) = delete;

  Int32 GetType() const { return type_; }
  /// The settings container the gadget was made with.
  const HostContainer& GetSettings() const { return settings_; }

  /// A new GUI object of `type` (one of the three above; any other type gets a plain one).
  static std::unique_ptr<CustomGui> Make(Int32 type, const HostContainer& settings);

 private:
  Int32 type_;
  HostContainer settings_;
};

/// A button that shows an image.
class BitmapButtonCustomGui : public CustomGui {
 public:
  static constexpr Int32 kType = kCustomGuiBitmapButton;
  explicit BitmapButtonCustomGui(const HostContainer& settings) : CustomGui(kType, settings) {}

  /// Shows the image of the file at `path`; false (and no image) when there is no such file.
  /// The headless host decodes the file when the image is first asked for, as a window
  /// would when it paints the button.
  bool SetImage(const HostFilename& path, bool copyBitmap);
  /// Shows a copy of `bitmap`; null removes the image.
  bool SetImage(const BaseBitmap* bitmap, bool copyBitmap, bool secondState);

  bool HasImage() const { return hasImage_; }
  /// The file of the shown image; empty for none or for an image given as a bitmap.
  const HostFilename& GetImagePath() const { return imagePath_; }
  /// The shown image, decoded; null for none or for a file that does not decode.
  const BaseBitmap* GetImage() const;

 private:
  bool hasImage_ = false;
  HostFilename imagePath_;
  mutable std::unique_ptr<BaseBitmap> image_;
  mutable bool decoded_ = false;
};

/// A link: an address and the label shown for it.
class HyperLinkCustomGui : public CustomGui {
 public:
  static constexpr Int32 kType = kCustomGuiHyperLink;
  explicit HyperLinkCustomGui(const HostContainer& settings) : CustomGui(kType, settings) {}

  void SetLinkString(const String& address, const String& label) {
    address_ = address;
    label_ = label;
  }
  const String& GetAddress() const { return address_; }
  const String& GetLabel() const { return label_; }

 private:
  String address_;
  String label_;
};

/// A path field with a browse button.
class FilenameCustomGui : public CustomGui {
 public:
  static constexpr Int32 kType = kCustomGuiFilename;
  explicit FilenameCustomGui(const HostContainer& settings) : CustomGui(kType, settings) {}

  void SetFilename(const HostFilename& path) { path_ = path; }
  const HostFilename& GetFilename() const { return path_; }

 private:
  HostFilename path_;
};

}  // namespace host
