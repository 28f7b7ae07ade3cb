#include "library/scan.h"

#include <memory>

#include "manager/dialog.h"
#include "manager/gadget_ids.h"
#include "manager/lists.h"

namespace lumivane {

namespace {
const String kIblSuffix = "ibl";
}  // namespace

HostFilename FindDescriptionFile(BrowseFiles& browse, const HostFilename& setFolder) {
  browse.Init(setFolder, 0);
  while (browse.GetNext()) {
    const HostFilename entry = browse.GetFilename();
    if (entry.CheckSuffix(kIblSuffix)) return entry;
  }
  return HostFilename();
}

}  // namespace lumivane

namespace lumivane {
namespace {

// Walks the sets of `collection` in listing order and calls `onSet` with each set's folder and
// description file. Before each entry the walk asks `more` whether to go on. Answers the
// number of sets found. Without a first browse object there are no sets; without a second no
// sub-folder is looked into.
template <typename More, typename OnSet>
Int32 WalkSets(const HostFilename& collection, More&& more, OnSet&& onSet) {
  std::unique_ptr<BrowseFiles> entries = BrowseFiles::Alloc();
  std::unique_ptr<BrowseFiles> setEntries = BrowseFiles::Alloc();
  if (!entries) return 0;
  Int32 found = 0;
  entries->Init(collection, 0);
  while (more() && entries->GetNext()) {
    if (!entries->IsDir() || !setEntries) continue;
    const HostFilename setFolder = collection + entries->GetFilename();
    const HostFilename descriptionFile = FindDescriptionFile(*setEntries, setFolder);
    if (descriptionFile.IsEmpty()) continue;
    onSet(setFolder, descriptionFile);
    ++found;
  }
  return found;
}

}  // namespace

Int32 SIBLDialog::CountPresetsInFolder(const HostFilename& folder) {
  return WalkSets(
      folder, [] { return true; }, [](const HostFilename&, const HostFilename&) {});
}

Int32 SIBLDialog::CountPresets() {
  Int32 count = 0;
  for (const CollectionEntry& collection : collections)
    count += CountPresetsInFolder(collection.folder);
  return count;
}

Int32 SIBLDialog::LoadPresetsInFolder(const HostFilename& folder, Int32 firstRow) {
  // Counted again: the rows this folder owns are the sets it holds now.
  const Int32 count = collections.IsEmpty() ? 0 : CountPresetsInFolder(folder);
  // Without a buffer the sets are still listed with their folders, unread: an apply can then
  // name the set that it could not read, and "Reload preset" can read it later.
  std::unique_ptr<char[]> buffer = NewBlock<char>(kIblReadLimit);
  if (!buffer && count > 0) {
    SiblDiagnostic(String("Lumivane: not enough memory to read the presets in ") +
                   folder.GetString() +
                   String(", so they are listed unread and cannot be applied."));
  }

  Int32 row = firstRow;
  WalkSets(
      folder, [&] { return row - firstRow < count; },
      [&](const HostFilename& setFolder, const HostFilename& descriptionFile) {
        // Rows were made for the sets of the first count; a set that came since has none.
        if (row >= 0 && row < g_presets.GetCount()) {
          g_presets[row].folder = setFolder;
          g_presets[row].iblFile = descriptionFile;
          if (buffer) {
            ResetPresetBeforeRead(row);
            ReadIblFile(setFolder, descriptionFile, row, buffer.get());
          }
        }
        ++row;
      });
  return count;
}

bool SIBLDialog::LoadPresets() {
  if (collections.IsEmpty()) return false;
  Int32 row = 0;
  for (const CollectionEntry& collection : collections) {
    row += LoadPresetsInFolder(collection.folder, row);
  }
  return true;
}

void SIBLDialog::ReloadPresets(bool fillViews) {
  DropFilterBackup();
  ClearPresetList();

  const bool haveSelected =
      collectionCount > 0 && selectedCollection >= 0 && selectedCollection < collections.GetCount();
  Int32 count = 0;
  if (settings.allCollections) {
    count = CountPresets();
  } else if (haveSelected) {
    count = CountPresetsInFolder(collections[selectedCollection].folder);
  }

  if (count > 0) {
    if (!ConstructPresetRecords(g_presets, count)) {
      SiblDiagnostic("Failed to allocate memory for preset files.");
      return;
    }
    bool loaded = false;
    if (settings.allCollections) {
      loaded = LoadPresets();
    } else if (haveSelected) {
      LoadPresetsInFolder(collections[selectedCollection].folder, 0);
      loaded = true;
    }
    if (!loaded) {
      SiblDiagnostic("Lumivane: failed to load preset files.");
    } else if (fillViews) {
      FillPresetViews(count, kPresetsLoaded);
    }
  }
  presetCount = count;
  SetInt32(gadget::kTabGroup, gadget::kListsPage);
}

}  // namespace lumivane
