// The drawing areas of the plug-in's dialogs: the manager's banner, comment field and sun
// swatch, and the About box's picture.
#pragma once

#include <memory>
#include <optional>

#include "host/bitmap.h"
#include "host/userarea.h"
#include "library/host_api.h"

namespace lumivane {

/// The picture "banner.tif" of the plug-in's "res" folder, across the top of the manager.
class Banner : public GeUserArea {
 public:
  Banner();
  bool OnInit() override;
  void OnDraw(Int32 x1, Int32 y1, Int32 x2, Int32 y2, const HostContainer& message) override;

  std::unique_ptr<BaseBitmap> bitmap;
  HostFilename imagePath;
};

/// The current set's comment, word-wrapped at spaces.
class CommentField : public GeUserArea {
 public:
  bool OnInit() override;
  void OnDraw(Int32 x1, Int32 y1, Int32 x2, Int32 y2, const HostContainer& message) override;

  String text;
};

/// A swatch in the current set's sun colour.
class SunColorField : public GeUserArea {
 public:
  bool OnInit() override;
  void OnDraw(Int32 x1, Int32 y1, Int32 x2, Int32 y2, const HostContainer& message) override;

  Vector color;
};

/// The picture "about.tif" of the plug-in's "res" folder, at the top of the About box. Its
/// OnInit lives in version.cpp: a picture that does not load is the About box's diagnostic.
class AboutBanner : public GeUserArea {
 public:
  AboutBanner();
  bool OnInit() override;
  void OnDraw(Int32 x1, Int32 y1, Int32 x2, Int32 y2, const HostContainer& message) override;

  std::unique_ptr<BaseBitmap> bitmap;
  HostFilename imagePath;
};

/// The host's interface colour `colorId` as a colour with components 0..1.
Vector InterfaceColor(Int32 colorId);

/// Sets `imagePath` to `image` of the plug-in's "res" folder and loads it into `bitmap`, when
/// there is one. Answers the diagnostic text when the image did not load; the caller prints it,
/// so that the module it names and the line it gives are of the same file.
std::optional<String> LoadResourceImage(const HostFilename& image, BaseBitmap* bitmap,
                                        HostFilename& imagePath);

}  // namespace lumivane
