// The collection scan: which folders are sets, their order, loading into rows, and what a
// failing host leaves behind.
#include <sys/stat.h>

#include "browse_fixture.h"

namespace browse_test {
namespace {

class CollectionScan : public ManagerWindow {
 protected:
  std::vector<String> IblFiles() const {
    std::vector<String> files;
    for (const PresetRecord& preset : g_presets) files.push_back(preset.iblFile.GetString());
    return files;
  }
  Int32 Page() const {
    Int32 page = 0;
    dialog.GetInt32(gadget::kTabGroup, page);
    return page;
  }
  /// Lists the collections "First" (sets s1 and s2) and "Second" (set t1), all of them shown.
  void ListFirstAndSecond(const TempFolder& first, const TempFolder& second) {
    for (const char* name : {"s1", "s2"}) WriteSet(first.path(), name, name);
    WriteSet(second.path(), "t1", "t1");
    AddCollection("First", first.path());
    AddCollection("Second", second.path());
    dialog.settings.allCollections = true;
  }
};

TEST_F(CollectionScan, OnlyImmediateSubFoldersWithADescriptionFileAreSetsInListingOrder) {
  TempFolder collection("lumivane-scan");
  const fs::path& root = collection.path();
  WriteSet(root, "a_set", "A");
  WriteSet(root, "b_two", "B first", "", "first.ibl");
  WriteSet(root, "b_two", "B second", "", "second.ibl");
  WriteFile(root / "c_empty" / "readme.txt", "no set here");
  WriteSet(root / "d_deep", "inner", "Too deep");
  // The first entry with the suffix is taken whatever its kind, here a folder.
  fs::create_directories(root / "e_folder" / "aa.ibl");
  WriteSet(root, "e_folder", "Never read", "", "zz.ibl");
  WriteFile(root / "loose.ibl", "[Header]\nName = \"Loose\"\n");
  AddCollection("Studio", root);
  dialog.SetInt32(gadget::kTabGroup, gadget::kDetailsPage);

  EXPECT_EQ(dialog.CountPresetsInFolder(collection.host()), 3);
  dialog.ReloadPresets(true);
  ASSERT_EQ(PresetNames(), (std::vector<String>{"A", "B first", ""}));
  EXPECT_EQ(IblFiles(), (std::vector<String>{"set.ibl", "first.ibl", "aa.ibl"}));
  EXPECT_EQ(g_presets[1].folder, collection.host() + HostFilename("b_two"));
  EXPECT_EQ(dialog.presetCount, 3);
  EXPECT_EQ(dialog.currentPreset, -1);
  EXPECT_EQ(RowNames(), (std::vector<String>{"A", "B first", ""}));
  EXPECT_EQ(Thumbnails().size(), 3u);
  EXPECT_EQ(Status(), String("3 preset(s) loaded"));
  EXPECT_EQ(Page(), gadget::kListsPage);
}

// Set folders named with Latin-1 or stray bytes load like any other, with exactly the names
// that the listing gave; a FIFO that carries a description file's name is a set whose file
// does not open, and never holds the scan up.
TEST_F(CollectionScan, OddNamesAndSpecialFilesLoad) {
  TempFolder collection("lumivane-scan-odd");
  const fs::path& root = collection.path();
  const std::vector<std::string> folders = {"Caf\xe9", "plain", "\xe9t\xe9", "\xff\xfe"};
  for (const std::string& folder : folders) WriteSet(root, folder, "Set " + folder.substr(0, 1));
  fs::create_directories(root / "pipe");
  ASSERT_EQ(::mkfifo((root / "pipe" / "set.ibl").c_str(), 0600), 0);
  AddCollection("Odd", root);

  dialog.ReloadPresets(false);
  ASSERT_EQ(dialog.presetCount, 5);
  const std::vector<std::string> order = {"Caf\xe9", "pipe", "plain", "\xe9t\xe9", "\xff\xfe"};
  for (Int32 row = 0; row < 5; ++row) {
    const std::string& folder = order[static_cast<size_t>(row)];
    SCOPED_TRACE(folder);
    EXPECT_EQ(g_presets[row].folder.GetBytes(), (root / folder).string());
    EXPECT_EQ(g_presets[row].iblFile, HostFilename("set.ibl"));
    const String name = folder == "pipe" ? String()
                                         : String::FromUtf8("Set " + folder.substr(0, 1),
                                                            String::InvalidByte::kWindows1252);
    EXPECT_EQ(g_presets[row].name, name);
    EXPECT_EQ(g_presets[row].descriptionRead, folder != "pipe");
  }
}

TEST_F(CollectionScan, NoCollectionOrNoSetsLoadsNothingQuietly) {
  TempFolder empty("lumivane-scan-empty");
  for (bool withCollection : {false, true}) {
    if (withCollection) AddCollection("Empty", empty.path());
    dialog.SetInt32(gadget::kTabGroup, gadget::kDetailsPage);
    dialog.ReloadPresets(true);
    EXPECT_EQ(dialog.presetCount, 0);
    EXPECT_TRUE(Rows().rows.empty());
    EXPECT_TRUE(Thumbnails().empty());
    EXPECT_EQ(Status(), String());
    EXPECT_EQ(Page(), gadget::kListsPage);
    EXPECT_TRUE(ConsoleEntries().empty());
  }
}

TEST_F(CollectionScan, AllCollectionsFollowTheListAndTheSameFolderTwiceLoadsTwice) {
  TempFolder first("lumivane-scan-first");
  TempFolder second("lumivane-scan-second");
  for (const char* name : {"s1", "s2", "s3"}) WriteSet(first.path(), name, name);
  for (const char* name : {"t1", "t2"}) WriteSet(second.path(), name, name);
  AddCollection("First", first.path());
  AddCollection("Second", second.path());
  dialog.selectedCollection = 1;
  dialog.settings.allCollections = true;

  dialog.ReloadPresets(true);
  EXPECT_EQ(PresetNames(), (std::vector<String>{"s1", "s2", "s3", "t1", "t2"}));
  EXPECT_EQ(Status(), String("5 preset(s) loaded"));

  AddCollection("First again", first.path());
  dialog.ReloadPresets(true);
  EXPECT_EQ(PresetNames(), (std::vector<String>{"s1", "s2", "s3", "t1", "t2", "s1", "s2", "s3"}));
  EXPECT_EQ(dialog.presetCount, 8);

  // The selected collection alone when the switch is off.
  dialog.settings.allCollections = false;
  dialog.ReloadPresets(true);
  EXPECT_EQ(PresetNames(), (std::vector<String>{"t1", "t2"}));
}

TEST_F(CollectionScan, WithoutFillingTheViewsTheSetsAreLoadedButNotShown) {
  TempFolder collection("lumivane-scan-quiet");
  WriteSet(collection.path(), "one", "One");
  AddCollection("Quiet", collection.path());
  dialog.ReloadPresets(false);
  EXPECT_EQ(PresetNames(), (std::vector<String>{"One"}));
  EXPECT_EQ(dialog.presetCount, 1);
  EXPECT_TRUE(Rows().rows.empty());
  EXPECT_TRUE(Thumbnails().empty());
  EXPECT_EQ(Status(), String());
}

// A folder that changed between the count and the load: the rows are those of the count.
TEST_F(CollectionScan, LoadingFillsNoMoreRowsThanWereCounted) {
  TempFolder collection("lumivane-scan-changed");
  for (const char* name : {"s1", "s2", "s3"}) WriteSet(collection.path(), name, name);
  AddCollection("Changing", collection.path());

  ASSERT_TRUE(ConstructPresetRecords(g_presets, 2));  // counted before s3 came
  EXPECT_EQ(dialog.LoadPresetsInFolder(collection.host(), 0), 3);
  EXPECT_EQ(PresetNames(), (std::vector<String>{"s1", "s2"}));

  ASSERT_TRUE(ConstructPresetRecords(g_presets, 4));  // counted before one went away
  EXPECT_EQ(dialog.LoadPresetsInFolder(collection.host(), 0), 3);
  ASSERT_EQ(PresetNames(), (std::vector<String>{"s1", "s2", "s3", ""}));
  EXPECT_TRUE(g_presets[3].folder.IsEmpty());

  // Rows from firstRow on belong to this folder.
  ASSERT_TRUE(ConstructPresetRecords(g_presets, 4));
  EXPECT_EQ(dialog.LoadPresetsInFolder(collection.host(), 1), 3);
  EXPECT_EQ(PresetNames(), (std::vector<String>{"", "s1", "s2", "s3"}));
}

TEST_F(CollectionScan, HostFailuresLeaveConsistentLists) {
  TempFolder first("lumivane-scan-faults-a");
  TempFolder second("lumivane-scan-faults-b");
  ListFirstAndSecond(first, second);

  // No memory for the records.
  dialog.SetInt32(gadget::kTabGroup, gadget::kDetailsPage);
  faults::Arm(faults::Fault::kArrayGrow);
  dialog.ReloadPresets(true);
  EXPECT_EQ(ConsoleTexts(), (std::vector<String>{"Failed to allocate memory for preset files."}));
  EXPECT_EQ(g_presets.GetCount(), 0);
  EXPECT_EQ(dialog.presetCount, 0);
  EXPECT_EQ(dialog.currentPreset, -1);
  EXPECT_TRUE(Rows().rows.empty());
  EXPECT_EQ(Page(), gadget::kDetailsPage);
  ClearConsole();

  // No read buffer for the first collection: its rows stay, unread but with their folders,
  // and the second's follow. The console says which sets were not read.
  faults::Arm(faults::Fault::kMemoryBlock);
  dialog.ReloadPresets(true);
  EXPECT_EQ(ConsoleTexts(), (std::vector<String>{String("Lumivane: not enough memory to read the "
                                                        "presets in ") +
                                                 first.host().GetString() +
                                                 String(", so they are listed unread and cannot "
                                                        "be applied.")}));
  ClearConsole();
  ASSERT_EQ(PresetNames(), (std::vector<String>{"", "", "t1"}));
  EXPECT_EQ(g_presets[1].folder, first.host() + HostFilename("s2"));
  EXPECT_EQ(g_presets[1].iblFile, HostFilename("set.ibl"));
  EXPECT_FALSE(g_presets[0].descriptionRead);
  EXPECT_FALSE(g_presets[1].descriptionRead);
  EXPECT_TRUE(g_presets[2].descriptionRead);
  EXPECT_EQ(dialog.presetCount, 3);

  // No browse object at all: no sets. Only the second missing: no sub-folder is looked into.
  faults::Arm(faults::Fault::kBrowseAlloc);
  EXPECT_EQ(dialog.CountPresetsInFolder(first.host()), 0);
  faults::Arm(faults::Fault::kBrowseAlloc, 1);
  EXPECT_EQ(dialog.CountPresetsInFolder(first.host()), 0);
  EXPECT_EQ(dialog.CountPresetsInFolder(first.host()), 2);
  EXPECT_TRUE(ConsoleEntries().empty());
}

// The reload counts both folders, then counts the first again (two browse objects each time)
// before it obtains the two browse objects of the first folder's load.
TEST_F(CollectionScan, ABrowseObjectMissingDuringTheLoadLeavesTheFolderRowsAtTheirDefaults) {
  TempFolder first("lumivane-scan-noload-a");
  TempFolder second("lumivane-scan-noload-b");
  ListFirstAndSecond(first, second);

  for (const Int32 skip : {6, 7}) {
    SCOPED_TRACE(skip == 6 ? "no browse object for the folder" : "none for its sub-folders");
    faults::Arm(faults::Fault::kBrowseAlloc, skip);
    dialog.ReloadPresets(true);
    ASSERT_EQ(PresetNames(), (std::vector<String>{"", "", "t1"}));
    EXPECT_EQ(dialog.presetCount, 3);
    EXPECT_EQ(RowNames().size(), 3u);
    for (Int32 row : {0, 1}) {
      // Never reset for a read: the construction defaults.
      EXPECT_TRUE(g_presets[row].folder.IsEmpty());
      EXPECT_TRUE(g_presets[row].iblFile.IsEmpty());
      EXPECT_TRUE(g_presets[row].hasSun);
      EXPECT_EQ(g_presets[row].suncolor, (Vector{0, 0, 0}));
      EXPECT_FALSE(g_presets[row].descriptionRead);
    }
    EXPECT_EQ(g_presets[2].folder, second.host() + HostFilename("t1"));
    EXPECT_TRUE(ConsoleEntries().empty());
  }
}

TEST_F(CollectionScan, AMissingCollectionFolderContributesNoSets) {
  TempFolder real("lumivane-scan-missing");
  for (const char* name : {"s1", "s2"}) WriteSet(real.path(), name, name);
  const fs::path gone = real.path() / "gone";

  // Alone, as the selected collection.
  AddCollection("Gone", gone);
  EXPECT_EQ(dialog.CountPresetsInFolder(HostFilename::FromNative(gone)), 0);
  dialog.ReloadPresets(true);
  EXPECT_EQ(dialog.presetCount, 0);
  EXPECT_TRUE(g_presets.IsEmpty());
  EXPECT_TRUE(Rows().rows.empty());
  EXPECT_EQ(Status(), String());

  // Beside a real collection: the real one's sets take the rows from 0 on.
  AddCollection("Real", real.path());
  AddCollection("Gone again", gone);
  dialog.settings.allCollections = true;
  dialog.ReloadPresets(true);
  EXPECT_EQ(PresetNames(), (std::vector<String>{"s1", "s2"}));
  EXPECT_EQ(dialog.presetCount, 2);
  EXPECT_EQ(Status(), String("2 preset(s) loaded"));
  EXPECT_TRUE(ConsoleEntries().empty());
}

TEST_F(CollectionScan, RealWorldSetsLoadAsACollection) {
  const fs::path realSets =
      fs::path(LUMIVANE_SOURCE_DIR) / ".." / "shared" / "conformance" / "real-sets";
  if (!fs::is_directory(realSets)) GTEST_SKIP() << "no real-world sets beside the repository";
  Int32 expected = 0;
  for (const auto& entry : fs::directory_iterator(realSets)) expected += entry.is_directory();
  AddCollection("Real", realSets);
  dialog.ReloadPresets(true);
  EXPECT_EQ(dialog.presetCount, expected);
  for (const PresetRecord& preset : g_presets) {
    EXPECT_TRUE(preset.iblFile.CheckSuffix("ibl"));
    EXPECT_FALSE(preset.name.IsEmpty()) << preset.folder.GetString().ToUtf8();
  }
}

}  // namespace
}  // namespace browse_test
