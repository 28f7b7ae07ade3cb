// The manager's stored preferences: the collections, the sIBL-Edit folder and seven options, in
// one container that the host keeps for the plug-in from one run to the next.
#include <algorithm>
#include <limits>
#include <optional>
#include <utility>
#include <variant>

#include "host/messagebox.h"
#include "host/prefs.h"
#include "library/overloaded.h"
#include "manager/dialog.h"
#include "manager/gadget_ids.h"

namespace lumivane {
namespace {

// The keys of the container. Their meaning never changes, so that what an older version of the
// plug-in stored still reads the same.
constexpr Int32 kKeyEditorFolder = 1205;
constexpr Int32 kKeyCollectionCount = 1207;
constexpr Int32 kKeySelectedCollection = 1208;
constexpr Int32 kKeyUseSpheres = 1210;
constexpr Int32 kKeySphereRadius = 1215;
constexpr Int32 kKeySaveAllOnClose = 1220;
constexpr Int32 kKeyBgPreviewSize = 1225;
constexpr Int32 kKeySunFromLight = 1232;
constexpr Int32 kKeyConfirmClear = 1238;
constexpr Int32 kKeyLightsmithScale = 1270;
// Collection i (i below kCollectionsInFirstBlock) has its folder at kKeyFirstCollection + 2i and
// its name at kKeyFirstCollection + 2i + 1. The first block ends where the Lightsmith scale
// begins, so the collections after the tenth go to a block of their own, far from every other
// key, and key 1207 counts them all.
constexpr Int32 kKeyFirstCollection = 1250;
constexpr Int32 kCollectionsInFirstBlock = 10;
constexpr Int32 kKeyFurtherCollections = 2000;
/// The most collections whose keys the layout can address.
constexpr Int32 kMaxStoredCollections =
    kCollectionsInFirstBlock + (std::numeric_limits<Int32>::max() - kKeyFurtherCollections) / 2;

constexpr Float kSphereRadiusStep = 1.0;
constexpr Float kLightsmithScaleStep = 0.1;

/// The stored options: key, field and the value that a container without the key gives. The
/// Lightsmith scale of a container without it is 100, not the settings' own default of 50.
struct StoredOption {
  Int32 key;
  std::variant<bool ManagerSettings::*, Int32 ManagerSettings::*, Float ManagerSettings::*> field;
  std::variant<bool, Int32, Float> missing;
};

// In the order in which they are written.
const StoredOption kStoredOptions[] = {
    {kKeyUseSpheres, &ManagerSettings::useSpheres, false},
    {kKeySphereRadius, &ManagerSettings::sphereRadius, 5000.0},
    {kKeyBgPreviewSize, &ManagerSettings::bgPreviewSize, kPreviewSizeDefault},
    {kKeySaveAllOnClose, &ManagerSettings::saveAllOnClose, false},
    {kKeySunFromLight, &ManagerSettings::sunFromLight, true},
    {kKeyConfirmClear, &ManagerSettings::confirmClear, true},
};
const StoredOption kLightsmithScaleOption = {kKeyLightsmithScale, &ManagerSettings::lightsmithScale,
                                             100.0};

struct PairKeys {
  Int32 folder;
  Int32 name;
};

PairKeys CollectionKeys(Int32 i) {
  const Int32 first = i < kCollectionsInFirstBlock
                          ? kKeyFirstCollection + 2 * i
                          : kKeyFurtherCollections + 2 * (i - kCollectionsInFirstBlock);
  return {first, first + 1};
}

// Where an older version put collection i, which may lie on another key's place (the eleventh
// folder on the Lightsmith scale): read only when the collection's own keys are missing, so
// that such a store reads as that version read it.
PairKeys OlderCollectionKeys(Int32 i) {
  return {kKeyFirstCollection + 2 * i, kKeyFirstCollection + 2 * i + 1};
}

void WriteOption(HostContainer& data, const ManagerSettings& settings, const StoredOption& option) {
  std::visit(Overloaded{
                 [&](bool ManagerSettings::*f) { data.SetBool(option.key, settings.*f); },
                 [&](Int32 ManagerSettings::*f) { data.SetInt32(option.key, settings.*f); },
                 [&](Float ManagerSettings::*f) { data.SetFloat(option.key, settings.*f); },
             },
             option.field);
}

void ReadOption(const HostContainer& data, ManagerSettings& settings, const StoredOption& option) {
  std::visit(Overloaded{
                 [&](bool ManagerSettings::*f) {
                   settings.*f = data.GetBool(option.key, std::get<bool>(option.missing));
                 },
                 [&](Int32 ManagerSettings::*f) {
                   settings.*f = data.GetInt32(option.key, std::get<Int32>(option.missing));
                 },
                 [&](Float ManagerSettings::*f) {
                   settings.*f = data.GetFloat(option.key, std::get<Float>(option.missing));
                 },
             },
             option.field);
}

void WriteCollections(HostContainer& data, const SIBLDialog& dialog) {
  data.SetInt32(kKeyCollectionCount, dialog.collectionCount);
  for (Int32 i = 0; i < dialog.collectionCount && i < dialog.collections.GetCount(); ++i) {
    const PairKeys keys = CollectionKeys(i);
    data.SetFilename(keys.folder, dialog.collections[i].folder);
    data.SetString(keys.name, dialog.collections[i].name);
  }
}

CollectionEntry ReadCollection(const HostContainer& data, Int32 i) {
  PairKeys keys = CollectionKeys(i);
  if (i >= kCollectionsInFirstBlock && !data.Contains(keys.folder) && !data.Contains(keys.name)) {
    keys = OlderCollectionKeys(i);
  }
  return {data.GetString(keys.name), data.GetFilename(keys.folder)};
}

const String kStoreFailed = "Lumivane: failed to save preferences correctly.";
const String kCollectionsNotRead =
    "Lumivane: not enough memory to read every stored collection. The stored collections are kept "
    "as they are: collections added or removed before the manager opens again are not saved.";

// Stores `data` in `mode`. While a refused store is pending, the host's container is older than
// what the person kept: the pending one, with a merge applied to it, replaces it whole. A
// refused store is kept as pending (what the store would hold now had it taken) and the person
// is told; the next opening reads it, and the next store that takes writes it.
bool StoreOrKeep(std::optional<HostContainer>& pending, const HostContainer& data,
                 PrefsStoreMode mode) {
  HostContainer wanted = data;
  if (mode == PrefsStoreMode::kMerge) {
    const HostContainer* base = pending ? &*pending : GetPluginPreferences(kLumivanePluginId);
    if (base != nullptr) {
      wanted = *base;
      wanted.MergeFrom(data);
    }
  }
  const bool stored =
      pending ? StorePluginPreferences(kLumivanePluginId, wanted, PrefsStoreMode::kReplace)
              : StorePluginPreferences(kLumivanePluginId, data, mode);
  if (stored) {
    pending.reset();
    return true;
  }
  pending = std::move(wanted);
  MessageDialog(kStoreFailed);
  return false;
}

void FillCollectionCombo(SIBLDialog& dialog, Int32 id) {
  dialog.FreeChildren(id);
  for (Int32 i = 0; i < dialog.collections.GetCount(); ++i) {
    dialog.AddChild(id, i, dialog.collections[i].name);
  }
}

}  // namespace

// While the window holds only part of the stored collections, a store must not put that part
// in place of the whole: the stored list, its count and its selection are left as they are,
// and everything else is merged.
bool SIBLDialog::SavePreferences() {
  HostContainer data;
  ReadSettingsFromGadgets();
  if (!collectionsIncomplete) {
    WriteCollections(data, *this);
    if (settings.rememberCollection) data.SetInt32(kKeySelectedCollection, selectedCollection);
  }
  data.SetFilename(kKeyEditorFolder, editorFolder);
  for (const StoredOption& option : kStoredOptions) WriteOption(data, settings, option);
  WriteOption(data, settings, kLightsmithScaleOption);
  return StoreOrKeep(pendingPreferences, data,
                     collectionsIncomplete ? PrefsStoreMode::kMerge : PrefsStoreMode::kReplace);
}

bool SIBLDialog::SaveCollections() {
  HostContainer data;
  if (!collectionsIncomplete) WriteCollections(data, *this);
  data.SetFilename(kKeyEditorFolder, editorFolder);
  return StoreOrKeep(pendingPreferences, data, PrefsStoreMode::kMerge);
}

bool SIBLDialog::LoadPreferences() {
  collections.Reset();
  collectionsIncomplete = false;
  const HostContainer* stored =
      pendingPreferences ? &*pendingPreferences : GetPluginPreferences(kLumivanePluginId);
  if (stored == nullptr) return false;
  const HostContainer& data = *stored;

  // Every collection was stored with two values, so a count above the number of values the
  // container holds is damage; taken as it stands it would append empty entries for hours.
  const Int32 held = static_cast<Int32>(
      std::min<size_t>(data.Entries().size(), static_cast<size_t>(kMaxStoredCollections)));
  const Int32 count = std::min(data.GetInt32(kKeyCollectionCount, 0), held);
  if (count < 1) {
    collectionCount = 0;
    selectedCollection = -1;
  } else {
    for (Int32 i = 0; i < count; ++i) {
      if (!collections.Append(ReadCollection(data, i))) collectionsIncomplete = true;
    }
    if (collectionsIncomplete) SiblDiagnostic(kCollectionsNotRead);
    collectionCount = collections.GetCount();
    selectedCollection = data.GetInt32(kKeySelectedCollection, 0);
    if (selectedCollection < 0 || selectedCollection >= collectionCount) selectedCollection = 0;
  }

  editorFolder = data.GetFilename(kKeyEditorFolder);
  for (const StoredOption& option : kStoredOptions) ReadOption(data, settings, option);
  ReadOption(data, settings, kLightsmithScaleOption);
  settings.bgPreviewSize = std::max(settings.bgPreviewSize, kPreviewSizeDefault);

  if (editorFolderGui != nullptr) editorFolderGui->SetFilename(editorFolder);
  FillCollectionCombo(*this, gadget::kCollection);
  FillCollectionCombo(*this, gadget::kCollectionOptions);
  if (selectedCollection >= 0) {
    SetInt32(gadget::kCollection, selectedCollection);
    SetInt32(gadget::kCollectionOptions, selectedCollection);
  }
  SetBool(gadget::kUseSpheres, settings.useSpheres);
  SetFloat(gadget::kSphereRadius, settings.sphereRadius, 0.0, kMaxFloat, kSphereRadiusStep,
           kFormatMeter);
  Enable(gadget::kSphereRadius, settings.useSpheres);
  SetInt32(gadget::kBgPreviewSize, settings.bgPreviewSize);
  SetBool(gadget::kSaveAllOnClose, settings.saveAllOnClose);
  SetBool(gadget::kSunFromLight, settings.sunFromLight);
  SetBool(gadget::kConfirmClear, settings.confirmClear);
  SetBool(gadget::kRememberCollection, settings.rememberCollection);
  SetFloat(gadget::kLightsmithScale, settings.lightsmithScale, 0.0, kMaxFloat, kLightsmithScaleStep,
           kFormatFloat);
  return true;
}

}  // namespace lumivane
