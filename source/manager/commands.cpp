// What the manager does for each menu command and gadget change. Menu commands and the buttons
// that repeat them share one action; thumbnails are told apart from commands of the same id by
// the group that the click came from.
#include <memory>
#include <variant>

#include "host/document.h"
#include "host/messagebox.h"
#include "host/program.h"
#include "library/overloaded.h"
#include "library/paths.h"
#include "manager/dialog.h"
#include "manager/gadget_ids.h"

namespace lumivane {
namespace {

const String kSiblEditProgram = "sibledit.exe";
const String kHelpDocument = "LumiVane.pdf";
/// Where a modal dialog opens: the host chooses the place and the size.
constexpr Int32 kHostChooses = -1;
constexpr Int32 kDefaultSize = 0;

const String kRemoveQuestion =
    "Are you sure you want to remove this collection of sIBL sets from the list of collections?";
const String kReloadFailed =
    "Lumivane failed to reload the preset file. Has it been moved to another location?";
const String kNoMemoryToReload =
    "Lumivane: there was not enough memory to reload the preset file, so the preset is left as "
    "it was.";
const String kNoMemoryForReloadedEntries =
    "Lumivane: there was not enough memory to reload the lights and Lightsmith cards of the "
    "preset, so it cannot be applied until it is reloaded.";
const String kNoMemoryForFullList =
    "Lumivane: there was not enough memory to keep the reloaded preset for the full list, so "
    "when the filter is cleared the preset comes back as it was before the reload.";
const String kNoDocument = "Lumivane: there is no active document to apply the preset to.";
const String kNoCurrentSet =
    "Lumivane: no preset is chosen to apply. Please click one in the list or its thumbnail.";
const String kNoMemoryToAdd =
    "Lumivane: there was not enough memory to add the collection, so it was not added.";
const String kClearQuestion =
    "This will clear any sIBL preset(s) from the scene for the currently selected render engine. "
    "This option cannot be undone. \n\nAre you sure you want to proceed?";

using Action = void (*)(SIBLDialog& dialog, Int32 id, const HostContainer& message);

/// The current set, or null when currentPreset names none.
const PresetRecord* CurrentSet(const SIBLDialog& dialog) {
  if (dialog.currentPreset < 0 || dialog.currentPreset >= dialog.presetCount) return nullptr;
  return dialog.CurrentRecord();
}

String UnreadSetMessage(const PresetRecord& set) {
  const String where = set.folder.IsEmpty() ? String() : String(" in ") + set.folder.GetString();
  return String("Lumivane could not read the preset") + where + String(", so it was not applied.");
}

void ShowFirstSet(SIBLDialog& dialog) {
  if (dialog.presetCount <= 0) return;
  dialog.currentPreset = 0;
  dialog.ShowPresetDetails(0);
}

void OpenModal(GeDialog& dialog) {
  dialog.Open(kDlgTypeModal, 0, kHostChooses, kHostChooses, kDefaultSize, kDefaultSize, 0);
}

void SetBothCollectionCombos(SIBLDialog& dialog, Int32 value) {
  dialog.SetInt32(gadget::kCollection, value);
  dialog.SetInt32(gadget::kCollectionOptions, value);
}

void AddCollection(SIBLDialog& dialog, Int32, const HostContainer&) {
  AddCollDialog& ask = dialog.addCollDialog;
  OpenModal(ask);
  if (!ask.ok) return;
  if (!dialog.collections.Append({ask.collectionName, ask.folder})) {
    MessageDialog(kNoMemoryToAdd);
    return;
  }
  const Int32 index = dialog.collectionCount;
  dialog.AddChild(gadget::kCollection, index, ask.collectionName);
  dialog.AddChild(gadget::kCollectionOptions, index, ask.collectionName);
  dialog.selectedCollection = index;
  dialog.collectionCount += 1;
  SetBothCollectionCombos(dialog, index);
  dialog.Refilter();
  if (dialog.presetCount > 0) {
    ShowFirstSet(dialog);
    dialog.SetInt32(gadget::kTabGroup, gadget::kListsPage);
  }
}

void AskToRemoveCollection(SIBLDialog& dialog, Int32, const HostContainer&) {
  if (MessageDialog(kGembYesNoQuestion, kRemoveQuestion) == kGembResultYes) {
    dialog.RemoveCollection();
  }
}

void ReloadCollection(SIBLDialog& dialog, Int32, const HostContainer&) {
  if (dialog.collectionCount < 1) return;
  dialog.ReloadPresets(true);
  ShowFirstSet(dialog);
}

void ReloadPreset(SIBLDialog& dialog, Int32, const HostContainer&) {
  if (CurrentSet(dialog) == nullptr) return;
  using Result = SIBLDialog::ReloadResult;
  switch (dialog.ReloadCurrentPreset()) {
    case Result::kRead:
      break;
    case Result::kNotRead:
      MessageDialog(kReloadFailed);
      break;
    case Result::kNoMemoryToRead:
      MessageDialog(kNoMemoryToReload);
      break;
    case Result::kNoMemoryForEntries:
      MessageDialog(kNoMemoryForReloadedEntries);
      break;
    case Result::kNoMemoryForFullList:
      MessageDialog(kNoMemoryForFullList);
      break;
  }
}

void SavePreferences(SIBLDialog& dialog, Int32, const HostContainer&) {
  dialog.SavePreferences();
}

void CloseManager(SIBLDialog& dialog, Int32, const HostContainer&) {
  dialog.Close();
}

void Apply(SIBLDialog& dialog, Int32, const HostContainer&) {
  dialog.ReadSettingsFromGadgets();
  if (dialog.presetCount <= 0) return;
  // Without a current set nothing is built, a set never read would be built from blank values,
  // and without a document nothing can be built: the person is told, and the manager stays
  // open for another choice.
  const PresetRecord* current = CurrentSet(dialog);
  if (current == nullptr) {
    MessageDialog(kNoCurrentSet);
    return;
  }
  if (!current->descriptionRead) {
    MessageDialog(UnreadSetMessage(*current));
    return;
  }
  if (GetActiveDocument() == nullptr) {
    MessageDialog(kNoDocument);
    return;
  }
  if (dialog.settings.renderer == kRendererRedshift && dialog.redshiftInstalled) {
    dialog.ApplyPresetRedshift();
  } else {
    dialog.ApplyPresetStandard();
  }
  dialog.Close();
}

void Clear(SIBLDialog& dialog, Int32, const HostContainer&) {
  Document* doc = GetActiveDocument();
  if (dialog.settings.confirmClear &&
      MessageDialog(kGembYesNoQuestion, kClearQuestion) != kGembResultYes) {
    return;
  }
  if (doc != nullptr) dialog.ClearPresetFromScene(doc, dialog.settings.renderer);
  EventAdd();
  dialog.Close();
}

void StartSiblEdit(SIBLDialog& dialog, Int32, const HostContainer&) {
  if (dialog.editorFolder.IsEmpty()) return;
  const PresetRecord* current = CurrentSet(dialog);
  const HostFilename argument =
      current != nullptr ? current->folder + current->iblFile : HostFilename();
  GeExecuteProgram(dialog.editorFolder + HostFilename(kSiblEditProgram), argument);
}

void ShowHelp(SIBLDialog&, Int32, const HostContainer&) {
  GeExecuteFile(GetPluginFolder() + HostFilename(kHelpDocument));
}

void ShowAbout(SIBLDialog& dialog, Int32, const HostContainer&) {
  OpenModal(dialog.aboutDialog);
}

void CollectionChosen(SIBLDialog& dialog, Int32 id, const HostContainer&) {
  Int32 value = 0;
  dialog.GetInt32(id, value);
  dialog.selectedCollection = value;
  dialog.SetInt32(id == gadget::kCollection ? gadget::kCollectionOptions : gadget::kCollection,
                  value);
  dialog.OnCollectionChanged();
}

void AllCollections(SIBLDialog& dialog, Int32, const HostContainer&) {
  dialog.GetBool(gadget::kAllCollections, dialog.settings.allCollections);
  dialog.Enable(gadget::kCollection, !dialog.settings.allCollections);
  dialog.Enable(gadget::kCollectionOptions, !dialog.settings.allCollections);
  if (dialog.collectionCount >= 1 && dialog.selectedCollection >= 0 &&
      dialog.selectedCollection < dialog.collectionCount) {
    dialog.Refilter();
    ShowFirstSet(dialog);
  }
}

void ListRowChosen(SIBLDialog& dialog, Int32, const HostContainer& message) {
  if (message.GetInt32(kListViewEvent) != kListViewSelectionChanged) return;
  const Int32 row = message.GetInt32(kListViewRowId, -1);
  if (row < 0 || row >= dialog.presetCount || row >= g_presets.GetCount()) return;
  dialog.currentPreset = row;
  dialog.ShowPresetDetails(row);
}

void Preview(SIBLDialog& dialog, Int32, const HostContainer&) {
  const PresetRecord* current = CurrentSet(dialog);
  if (current == nullptr) return;
  dialog.previewDialog.SetPreviewImage(JoinSetFile(current->folder, current->previewfile));
  dialog.previewDialog.SetPresetName(current->name);
  OpenModal(dialog.previewDialog);
}

void RendererChosen(SIBLDialog& dialog, Int32, const HostContainer&) {
  Int32& renderer = dialog.settings.renderer;
  const Int32 previous =
      renderer == kRendererRedshift && !dialog.redshiftInstalled ? kRendererStandard : renderer;
  dialog.GetInt32(gadget::kRenderer, renderer);
  if (renderer == kRendererRedshift && !dialog.redshiftInstalled) {
    renderer = previous;
    dialog.SetInt32(gadget::kRenderer, previous);
  }
  dialog.EnableForRenderer(renderer);
}

void FilterFieldChosen(SIBLDialog& dialog, Int32, const HostContainer&) {
  Int32 item = 0;
  if (dialog.GetInt32(gadget::kFilterField, item)) {
    dialog.settings.filterByName = item == gadget::kFilterFieldName;
  }
}

void FilterMatchChosen(SIBLDialog& dialog, Int32, const HostContainer&) {
  Int32 item = 0;
  if (dialog.GetInt32(gadget::kFilterMatch, item)) {
    dialog.settings.matchAll = item == gadget::kFilterMatchAll;
  }
}

void FilterOn(SIBLDialog& dialog, Int32, const HostContainer&) {
  if (!dialog.filterOn) dialog.ApplyFilter();
}

void FilterOff(SIBLDialog& dialog, Int32, const HostContainer&) {
  if (dialog.filterOn) dialog.ClearFilter(true);
}

void EditorFolderChosen(SIBLDialog& dialog, Int32, const HostContainer&) {
  if (dialog.editorFolderGui != nullptr) {
    dialog.editorFolder = dialog.editorFolderGui->GetFilename();
  }
}

/// The id that a row without a menu entry or without a gadget holds in its place.
constexpr Int32 kNoId = 0;

struct CommandRow {
  Int32 menu;    // kNoId: no menu entry
  Int32 gadget;  // kNoId: no gadget
  Action action;

  /// Whether the menu entry or the gadget of this row has `id`; a free place has none.
  bool Answers(Int32 id) const { return id != kNoId && (id == menu || id == gadget); }
};

const CommandRow kCommands[] = {
    {menu::kAddCollection, gadget::kAddCollection, AddCollection},
    {menu::kRemoveCollection, gadget::kRemoveCollection, AskToRemoveCollection},
    {menu::kReloadCollection, gadget::kReloadCollection, ReloadCollection},
    {menu::kReloadPreset, gadget::kReloadPreset, ReloadPreset},
    {menu::kSavePreferences, gadget::kSavePreferences, SavePreferences},
    {menu::kCloseManager, gadget::kCloseManager, CloseManager},
    {menu::kApplyPreset, gadget::kApplyPreset, Apply},
    {menu::kClearPreset, gadget::kClearPreset, Clear},
    {menu::kEditWithSiblEdit, gadget::kEditWithSiblEdit, StartSiblEdit},
    {menu::kShowHelp, kNoId, ShowHelp},
    {menu::kAbout, kNoId, ShowAbout},
    {kNoId, gadget::kCollection, CollectionChosen},
    {kNoId, gadget::kCollectionOptions, CollectionChosen},
    {kNoId, gadget::kAllCollections, AllCollections},
    {kNoId, gadget::kPresetList, ListRowChosen},
    {kNoId, gadget::kPreview, Preview},
    {kNoId, gadget::kRenderer, RendererChosen},
    {kNoId, gadget::kFilterField, FilterFieldChosen},
    {kNoId, gadget::kFilterMatch, FilterMatchChosen},
    {kNoId, gadget::kApplyFilter, FilterOn},
    {kNoId, gadget::kClearFilter, FilterOff},
    {kNoId, gadget::kEditorFolder, EditorFolderChosen},
};

/// An option gadget: its field, and what follows its change (null: nothing).
struct OptionRow {
  Int32 gadget;
  std::variant<bool ManagerSettings::*, Int32 ManagerSettings::*, Float ManagerSettings::*> field;
  void (*then)(SIBLDialog& dialog);
};

void EnableBgDome(SIBLDialog& dialog) {
  if (dialog.redshiftInstalled) dialog.Enable(gadget::kRedshiftBgDome, dialog.settings.bgSky);
}
void EnableRefDome(SIBLDialog& dialog) {
  if (dialog.settings.renderer == kRendererRedshift) {
    dialog.Enable(gadget::kRedshiftRefDome, dialog.settings.refSky);
  }
}
void EnableLightKind(SIBLDialog& dialog) {
  dialog.Enable(gadget::kLightKind, dialog.settings.createLights);
}
void EnableSphereRadius(SIBLDialog& dialog) {
  dialog.Enable(gadget::kSphereRadius, dialog.settings.useSpheres);
}

const OptionRow kOptions[] = {
    {gadget::kUseGI, &ManagerSettings::useGI, nullptr},
    {gadget::kBgSky, &ManagerSettings::bgSky, EnableBgDome},
    {gadget::kEnvSky, &ManagerSettings::envSky, nullptr},
    {gadget::kRefSky, &ManagerSettings::refSky, EnableRefDome},
    {gadget::kCreateSun, &ManagerSettings::createSun, nullptr},
    {gadget::kCreateLights, &ManagerSettings::createLights, EnableLightKind},
    {gadget::kLightKind, &ManagerSettings::lightKind, nullptr},
    {gadget::kLightsOff, &ManagerSettings::lightsOff, nullptr},
    {gadget::kRotateToNorth, &ManagerSettings::rotateToNorth, nullptr},
    {gadget::kDeleteEarlier, &ManagerSettings::deleteEarlier, nullptr},
    {gadget::kRememberCollection, &ManagerSettings::rememberCollection, nullptr},
    {gadget::kSunFromLight, &ManagerSettings::sunFromLight, nullptr},
    {gadget::kUseSpheres, &ManagerSettings::useSpheres, EnableSphereRadius},
    {gadget::kSphereRadius, &ManagerSettings::sphereRadius, nullptr},
    {gadget::kConfirmClear, &ManagerSettings::confirmClear, nullptr},
};

void ReadOption(SIBLDialog& dialog, const OptionRow& option) {
  ManagerSettings& settings = dialog.settings;
  std::visit(Overloaded{
                 [&](bool ManagerSettings::*f) { dialog.GetBool(option.gadget, settings.*f); },
                 [&](Int32 ManagerSettings::*f) { dialog.GetInt32(option.gadget, settings.*f); },
                 [&](Float ManagerSettings::*f) { dialog.GetFloat(option.gadget, settings.*f); },
             },
             option.field);
  if (option.then != nullptr) option.then(dialog);
}

// A thumbnail click: its set becomes current, the details page shows it and its list row is
// selected.
void ThumbnailClicked(SIBLDialog& dialog, Int32 index) {
  dialog.currentPreset = index;
  dialog.ShowPresetDetails(index);
  dialog.SetInt32(gadget::kTabGroup, gadget::kDetailsPage);
  std::unique_ptr<BaseSelect> selection = BaseSelect::Alloc();
  if (!selection) return;
  selection->DeselectAll();
  selection->Select(index);
  dialog.presetList.SetSelection(*selection);
  dialog.presetList.DataChanged();
}

}  // namespace

bool SIBLDialog::OnCommand(Int32 id, const HostContainer& message) {
  // Thumbnail ids run into the ids of menu commands and gadgets once there are over a thousand
  // sets, so only the place of the click says that it was a thumbnail.
  if (message.GetInt32(kCommandSource) == kCommandFromGadget &&
      message.GetInt32(kCommandGroup, kRootGroup) == gadget::kThumbnailGroup) {
    const Int32 index = id - gadget::kFirstThumbnail;
    if (index >= 0 && index < presetCount && index < g_presets.GetCount()) {
      ThumbnailClicked(*this, index);
    }
    return true;
  }
  for (const CommandRow& row : kCommands) {
    if (row.Answers(id)) {
      row.action(*this, id, message);
      return true;
    }
  }
  for (const OptionRow& option : kOptions) {
    if (id == option.gadget) {
      ReadOption(*this, option);
      return true;
    }
  }
  return true;
}

void SIBLDialog::RemoveCollection() {
  Int32 shown = -1;
  GetInt32(gadget::kCollection, shown);
  if (shown < 0 || shown >= collections.GetCount()) return;
  collections.Erase(shown);
  collectionCount -= 1;
  for (Int32 id : {gadget::kCollection, gadget::kCollectionOptions}) {
    FreeChildren(id);
    for (Int32 i = 0; i < collectionCount; ++i) AddChild(id, i, collections[i].name);
  }
  if (collectionCount > 0) {
    if (selectedCollection >= collectionCount) selectedCollection = 0;
    SetBothCollectionCombos(*this, selectedCollection);
    Refilter();
    return;
  }
  selectedCollection = -1;
  SetBothCollectionCombos(*this, -1);
  DropFilterBackup();
  ClearPresetList();
  LayoutChanged(gadget::kCollection);
  LayoutChanged(gadget::kCollectionOptions);
  SetInt32(gadget::kTabGroup, gadget::kListsPage);
}

void SIBLDialog::OnCollectionChanged() {
  if (selectedCollection < 0 || selectedCollection >= collectionCount) return;
  Refilter();
  ShowFirstSet(*this);
}

SIBLDialog::ReloadResult SIBLDialog::ReloadCurrentPreset() {
  if (CurrentSet(*this) == nullptr) return ReloadResult::kNotRead;
  // The same buffer size as the collection scan, so that a reload reads what the scan read.
  std::unique_ptr<char[]> buffer = NewBlock<char>(kIblReadLimit);
  // The file object is made before the record is reset: without it nothing can be read, and the
  // set stays as it was, here and in the full list.
  const std::unique_ptr<BaseFile> reader = buffer ? NewIblReader() : nullptr;
  if (!reader) {
    ShowPresetDetails(currentPreset);
    return ReloadResult::kNoMemoryToRead;
  }
  PresetRecord& preset = g_presets[currentPreset];
  ResetPresetBeforeRead(currentPreset);
  // The cards go with their count: a read that fails before it counts them again must not
  // leave a record that claims cards it no longer holds.
  preset.FreeLightsmiths();
  preset.lightsmithCount = 0;
  const HostFilename folder = preset.folder;
  const HostFilename file = preset.iblFile;
  const bool read = ReadIblFile(*reader, folder, file, currentPreset, buffer.get()) > 0;
  buffer.reset();
  // A read that found bytes and still counts as not read lost the set's lights or cards.
  ReloadResult result = !read                     ? ReloadResult::kNotRead
                        : !preset.descriptionRead ? ReloadResult::kNoMemoryForEntries
                                                  : ReloadResult::kRead;
  // "Clear filter" brings back the full list: its record of this set must be the one just
  // read, or the set would come back as it was before (even when it can no longer be read).
  // What memory cut short is no truer than what the full list holds, and a copy that memory
  // cut short would be worse: then the full list keeps its record whole.
  if (filterOn && result != ReloadResult::kNoMemoryForEntries) {
    for (PresetRecord& kept : g_filterBackup) {
      if (kept.folder != folder || kept.iblFile != file) continue;
      PresetRecord copy;
      if (CopyPresetRecord(preset, copy)) {
        kept = std::move(copy);
      } else {
        result = ReloadResult::kNoMemoryForFullList;
      }
    }
  }
  ShowPresetDetails(currentPreset);
  return result;
}

}  // namespace lumivane
