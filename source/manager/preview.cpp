/*
 * A modal window that shows one set's preview image. The caller sets the image path and the set's
 * name before opening it, because BuildLayout reads both once. Layout 10078 supplies the window;
 * the image goes on button 10079, and the title is "Preview of" followed by the name, or just
 * "Preview" when the name is empty. Button 10080 sets the result to true and closes the window.
 */
#include "manager/preview.h"

namespace lumivane {
namespace {

/// The module that this dialog's diagnostics name.
constexpr const char* kModule = "preview";
constexpr Int32 kPreviewLayout = 10078;
constexpr Int32 kImageButton = 10079;
constexpr Int32 kCloseButton = 10080;

}  // namespace

PreviewDialog::~PreviewDialog() = default;

void PreviewDialog::SetPreviewImage(const HostFilename& path) {
  // A missing path is kept as empty, so BuildLayout leaves the button without an image.
  imagePath = GeFExist(path, false) ? path : HostFilename();
}

void PreviewDialog::SetPresetName(const String& name) {
  presetName = name;
}

bool PreviewDialog::BuildLayout() {
  GeModalDialog::BuildLayout();
  resource.Init(GetPluginFolder());
  if (!LoadDialogResource(kPreviewLayout, &resource, 0)) {
    Diagnostic(kModule, "Lumivane: could not load resource file for Preview dialog box.");
    return false;
  }
  bool built = true;
  imageButton = FindCustomGui<BitmapButtonCustomGui>(kImageButton);
  if (imageButton == nullptr) {
    Diagnostic(kModule, "Lumivane: error in creating interface, thumbnails will not be visible!");
    // Failure is reported, but the title is still set before returning false.
    built = false;
  } else if (!imagePath.IsEmpty()) {
    imageButton->SetImage(imagePath, false);
  }
  SetTitle(presetName.IsEmpty() ? String("Preview") : String("Preview of ") + presetName);
  return built;
}

bool PreviewDialog::SetInitialValues() {
  return GeModalDialog::SetInitialValues();
}

bool PreviewDialog::OnCommand(Int32 id, const HostContainer&) {
  // Any other id returns false, which leaves the command to the host.
  if (id != kCloseButton) return false;
  SetResult(true);
  Close();
  return true;
}

}  // namespace lumivane
