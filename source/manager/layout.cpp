// Building the manager window: everything that the window shows before any set is loaded.
#include <span>

#include "host/customgui.h"
#include "host/registry.h"
#include "host/userarea.h"
#include "manager/dialog.h"
#include "manager/gadget_ids.h"
#include "scene/scene_names.h"

namespace lumivane {
namespace {

// The layout loaded from the plug-in folder's resources; its id matches the dialog resource named
// in gadget_ids.h.
constexpr Int32 kManagerLayout = 10001;
const String kWindowTitle = "Lumivane for Cinema 4D, version 2.0";

struct ComboEntry {
  Int32 id;
  const char* text;
};

// The child id, not the position, is what settings.bgPreviewSize holds, so these ids must stay in
// step with kPreviewSizeDefault and with the stored values.
const ComboEntry kPreviewSizes[] = {
    {7000, "Default"},     {7001, "64 x 64"},     {7002, "128 x 128"},
    {7003, "256 x 256"},   {7004, "512 x 512"},   {7005, "1024 x 1024"},
    {7006, "2048 x 2048"}, {7007, "4096 x 4096"}, {7008, "8192 x 8192"},
};
const ComboEntry kLightKinds[] = {{kLightKindSpot, "Spots"}, {kLightKindOmni, "Omnis"}};

// The children are freed first, so rebuilding the window on each opening does not add the entries
// a second time.
void FillCombo(SIBLDialog& dialog, Int32 id, std::span<const ComboEntry> entries) {
  dialog.FreeChildren(id);
  for (const ComboEntry& entry : entries) dialog.AddChild(id, entry.id, entry.text);
}

}  // namespace

bool SIBLDialog::BuildLayout() {
  // This is checked on every build, before the renderer combo is filled, so a Redshift that has
  // been added or removed since the last opening changes the list.
  redshiftInstalled = FindPlugin(kRedshiftRenderEffectType, PluginType::kVideoPost) != nullptr;
  GeDialog::BuildLayout();
  resource.Init(GetPluginFolder());
  // On failure this returns before the title, gadgets and menus are set.
  if (!LoadDialogResource(kManagerLayout, &resource, 0)) {
    SiblDiagnostic("Lumivane: could not load resource file.");
    return false;
  }
  SetTitle(kWindowTitle);

  // Any of these custom GUIs may be null, and later code must check for that; LoadPreferences
  // checks editorFolderGui before using it.
  thumbnailGui = FindCustomGui<BitmapButtonCustomGui>(gadget::kThumbnail);
  if (thumbnailGui == nullptr) {
    SiblDiagnostic("Lumivane: error in creating interface, thumbnails will not be visible!");
  }
  linkGui = FindCustomGui<HyperLinkCustomGui>(gadget::kPresetLink);
  if (linkGui == nullptr) {
    SiblDiagnostic("Lumivane: error in creating interface, hyperlinks will not be visible!");
  }
  editorFolderGui = FindCustomGui<FilenameCustomGui>(gadget::kEditorFolder);

  presetList.AttachListView(this, gadget::kPresetList);
  AttachUserArea(banner, gadget::kBanner, kUserAreaFlagsCoreMessage);
  AttachUserArea(commentField, gadget::kCommentField, kUserAreaFlagsCoreMessage);
  AttachUserArea(sunColorField, gadget::kSunColorField, kUserAreaFlagsCoreMessage);

  MenuFlushAll();
  MenuSubBegin("File");
  MenuAddString(menu::kApplyPreset, "Apply preset");
  MenuAddString(menu::kClearPreset, "Clear sIBL preset from scene");
  // hostIsWindows is set once, in the constructor, so this entry appears only on Windows.
  if (hostIsWindows) MenuAddString(menu::kEditWithSiblEdit, "Edit with sIBL-Edit");
  MenuAddSeparator();
  MenuAddString(menu::kAddCollection, "Add new collection...");
  MenuAddString(menu::kRemoveCollection, "Remove current collection...");
  MenuAddString(menu::kReloadCollection, "Reload collection");
  MenuAddString(menu::kReloadPreset, "Reload preset");
  MenuAddSeparator();
  MenuAddString(menu::kSavePreferences, "Save preferences");
  MenuAddString(menu::kCloseManager, "Close Manager");
  MenuSubEnd();
  MenuSubBegin("Help");
  MenuAddString(menu::kShowHelp, "Show help file (PDF)");
  MenuAddString(menu::kAbout, "About...");
  MenuSubEnd();
  MenuFinished();

  FillCombo(*this, gadget::kBgPreviewSize, kPreviewSizes);
  FillCombo(*this, gadget::kLightKind, kLightKinds);
  FreeChildren(gadget::kRenderer);
  AddChild(gadget::kRenderer, kRendererStandard, "Standard renderer");
  if (redshiftInstalled) {
    AddChild(gadget::kRenderer, kRendererRedshift, "Redshift");
  } else if (settings.renderer == kRendererRedshift) {
    // Redshift went away since the window was last open: the combo box has no entry for it
    // any more, so the standard renderer is the choice, and the enabling below follows it.
    settings.renderer = kRendererStandard;
  }

  SetInt32(gadget::kFilterMatch, gadget::kFilterMatchAny);
  SetInt32(gadget::kFilterField, gadget::kFilterFieldComment);
  // This runs after the renderer fallback above, so the renderer combo shows the standard renderer
  // rather than an entry that is missing.
  WriteSettingsToGadgets();
  // This runs last, once the gadgets already hold the settings.
  ClearPresetDetails();
  return true;
}

}  // namespace lumivane
