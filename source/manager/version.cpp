/*
 * Builds and runs the modal About box. BuildLayout loads the layout from the plug-in folder,
 * attaches the banner user area to the picture gadget, points both link gadgets at their targets
 * and fills the version and credit lines. The banner loads its image when it initialises. The
 * close button is the only command the box handles.
 */
#include "manager/version.h"

#include "host/customgui.h"
#include "host/userarea.h"

namespace lumivane {
namespace {

/// The module that this dialog's diagnostics name.
constexpr const char* kModule = "version";
constexpr Int32 kAboutLayout = 10081;
constexpr Int32 kPicture = 10082;
constexpr Int32 kVersionLine = 10083;
constexpr Int32 kCreditLine = 10084;
constexpr Int32 kMakerLink = 10085;
constexpr Int32 kFormatLink = 10086;
constexpr Int32 kCloseButton = 10087;

// The version line names the host release the plug-in was made for, not the one it runs in.
const String kVersion = "Current version: 2.0 ";
const String kHostRelease = " (for Cinema 4D R26.1)";
const String kReleaseDate = "September 2022";
const String kCreditPrefix = "Written by the Lumivane team at Tarnwick, ";
const HostFilename kAboutImage = "about.tif";

}  // namespace

bool AboutBanner::OnInit() {
  // A failed image load is only reported: the banner still initialises, so the box opens without
  // its picture.
  const std::optional<String> failure = LoadResourceImage(kAboutImage, bitmap.get(), imagePath);
  if (failure) Diagnostic(kModule, *failure);
  return true;
}

AboutDialog::~AboutDialog() = default;

bool AboutDialog::BuildLayout() {
  GeModalDialog::BuildLayout();
  resource.Init(GetPluginFolder());
  // Without the layout none of the gadgets below exist, so the build stops and reports failure.
  if (!LoadDialogResource(kAboutLayout, &resource, 0)) {
    Diagnostic(kModule, "Lumivane: could not load resource file for About box.");
    return false;
  }
  AttachUserArea(banner, kPicture, kUserAreaFlagsCoreMessage);
  // A missing link gadget is skipped rather than failing the whole box.
  if (auto* link = FindCustomGui<HyperLinkCustomGui>(kMakerLink)) {
    link->SetLinkString(kMakerLinkTarget, "Tarnwick website");
  }
  if (auto* link = FindCustomGui<HyperLinkCustomGui>(kFormatLink)) {
    link->SetLinkString(kFormatLinkTarget, "Smart IBL overview");
  }
  versionText = kVersion + kHostRelease;
  SetString(kVersionLine, versionText);
  dateText = kReleaseDate;
  SetString(kCreditLine, kCreditPrefix + dateText);
  SetTitle("About Lumivane");
  return true;
}

bool AboutDialog::SetInitialValues() {
  return GeModalDialog::SetInitialValues();
}

bool AboutDialog::OnCommand(Int32 id, const HostContainer&) {
  if (id != kCloseButton) return false;
  SetResult(true);
  Close();
  return true;
}

}  // namespace lumivane
