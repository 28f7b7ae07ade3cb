// The modal window that shows the current set's preview image under its name.
#pragma once

#include "host/customgui.h"
#include "host/resource.h"
#include "library/host_api.h"

namespace lumivane {

class PreviewDialog : public GeModalDialog {
 public:
  ~PreviewDialog() override;
  /// Keeps `path` when a file (not a folder) is there; otherwise there is no image.
  void SetPreviewImage(const HostFilename& path);
  void SetPresetName(const String& name);

  /// Builds the window from layout 10078; false when the layout or the image button is missing.
  bool BuildLayout() override;
  bool SetInitialValues() override;
  /// The close button (10080) closes the window.
  bool OnCommand(Int32 id, const HostContainer& message) override;

  GeResource resource;
  BitmapButtonCustomGui* imageButton = nullptr;  // gadget 10079; owned by the window
  HostFilename imagePath;
  String presetName;
};

}  // namespace lumivane
