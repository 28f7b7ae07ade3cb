// The list view, the thumbnail grid and the status line, filled from and emptied with the
// shown sets.
#include "browse_fixture.h"

namespace browse_test {
namespace {

using PresetViews = ManagerWindow;

TEST_F(PresetViews, FillShowsOneRowAndOneThumbnailPerSetWithRowZeroSelected) {
  TempFolder folder("lumivane-lists");
  WriteFile(folder.path() / "a" / "thumb.png", "x");
  ASSERT_TRUE(ConstructPresetRecords(g_presets, 3));
  // Set 0 is reset to a fresh record before its fields are filled; sets 1 and 2 keep what
  // ConstructPresetRecords gave them.
  g_presets[0] = PresetRecord();
  g_presets[0].name = "Alpha";
  g_presets[0].folder = HostFilename::FromNative(folder.path() / "a");
  g_presets[0].icofile = "thumb.png";
  g_presets[1].name = "Beta";  // no thumbnail file named
  g_presets[1].folder = HostFilename::FromNative(folder.path() / "b");
  // Set 2 is what an unreadable description file leaves: no name.
  const Int32 layoutChanges = GadgetOf(gadget::kThumbnailGroup)->layoutChangedCount;
  dialog.LayoutFlushGroup(gadget::kThumbnailGroup);

  dialog.FillPresetViews(3, kPresetsLoaded);
  EXPECT_EQ(RowNames(), (std::vector<String>{"Alpha", "Beta", ""}));
  // Thumbnail ids run from 5000 in set order, one per set, including the set without a name.
  EXPECT_EQ(Thumbnails(), (std::vector<Int32>{5000, 5001, 5002}));
  for (Int32 i = 0; i < 3; ++i) {
    const Gadget* thumbnail = GadgetOf(gadget::kFirstThumbnail + i);
    ASSERT_NE(thumbnail, nullptr);
    EXPECT_EQ(thumbnail->customGuiType, kCustomGuiBitmapButton);
    EXPECT_EQ(thumbnail->minWidth, 48);
    EXPECT_EQ(thumbnail->minHeight, 48);
    const HostContainer& settings = thumbnail->customGui->GetSettings();
    EXPECT_EQ(settings.GetInt32(kBitmapButtonBorder), 4);
    EXPECT_TRUE(settings.GetBool(kBitmapButtonButton));
    EXPECT_EQ(settings.GetString(kBitmapButtonTooltip), g_presets[i].name);
  }
  auto* first = dialog.FindCustomGui<BitmapButtonCustomGui>(5000);
  EXPECT_EQ(first->GetImagePath(), g_presets[0].folder + HostFilename("thumb.png"));
  // Beta names no thumbnail file and set 2 names nothing, so their buttons are made but carry no
  // image.
  EXPECT_FALSE(dialog.FindCustomGui<BitmapButtonCustomGui>(5001)->HasImage());
  EXPECT_FALSE(dialog.FindCustomGui<BitmapButtonCustomGui>(5002)->HasImage());
  EXPECT_EQ(Status(), String("3 preset(s) loaded"));
  // After the fill, row 0 alone is selected and the list has had one data-changed notice.
  EXPECT_EQ(Rows().selection, (std::set<Int32>{0}));
  EXPECT_EQ(Rows().dataChangedCount, 1);
  EXPECT_EQ(GadgetOf(gadget::kThumbnailGroup)->layoutChangedCount, layoutChanges + 1);
}

// Set 5012's thumbnail has the id of the details panel's thumbnail, 10012.
TEST_F(PresetViews, AThumbnailIdInTheLayoutsRangeGetsItsOwnButton) {
  TempFolder folder("lumivane-lists-many");
  WriteFile(folder.path() / "thumb.png", "x");
  // The ids run from 5000, so set index 5012 gets 5000 + 5012 = 10012, the panel thumbnail's id;
  // 5013 sets is the smallest count that reaches it.
  constexpr Int32 kSets = 5013;
  ASSERT_TRUE(ConstructPresetRecords(g_presets, kSets));
  g_presets[kSets - 1].name = "Last";
  g_presets[kSets - 1].folder = folder.host();
  g_presets[kSets - 1].icofile = "thumb.png";
  dialog.LayoutFlushGroup(gadget::kThumbnailGroup);
  dialog.FillPresetViews(kSets, kPresetsLoaded);
  EXPECT_EQ(Thumbnails().size(), static_cast<size_t>(kSets));
  // The panel's own thumbnail gui stays imageless, while a look-up by the shared id finds the new
  // button, which carries the last set's tooltip and image.
  EXPECT_FALSE(dialog.thumbnailGui->HasImage());
  auto* last = dialog.FindCustomGui<BitmapButtonCustomGui>(gadget::kThumbnail);
  ASSERT_NE(last, dialog.thumbnailGui);
  EXPECT_EQ(last->GetSettings().GetString(kBitmapButtonTooltip), String("Last"));
  EXPECT_TRUE(last->HasImage());
  // The layout's own gadgets still answer to their ids.
  EXPECT_EQ(GadgetOf(gadget::kCollection)->kind, GadgetKind::kComboBox);
}

// The host makes no button when the thumbnail's id is taken in the group already: that set
// gets no image, and the other sets and views are filled as ever.
TEST_F(PresetViews, AThumbnailWithoutItsButtonIsPassedOver) {
  TempFolder folder("lumivane-lists-nobutton");
  WriteFile(folder.path() / "thumb.png", "x");
  ASSERT_TRUE(ConstructPresetRecords(g_presets, 2));
  for (Int32 i = 0; i < 2; ++i) {
    g_presets[i].name = i == 0 ? "Alpha" : "Beta";
    g_presets[i].folder = folder.host();
    g_presets[i].icofile = "thumb.png";
  }
  dialog.LayoutFlushGroup(gadget::kThumbnailGroup);
  // A plain button takes the first thumbnail's id before the fill, so the host makes no bitmap
  // button for set 0 and the plain button stays in its place.
  ASSERT_TRUE(dialog.AddGadget(GadgetKind::kButton, gadget::kFirstThumbnail));

  dialog.FillPresetViews(2, kPresetsLoaded);
  EXPECT_EQ(dialog.FindCustomGui<BitmapButtonCustomGui>(gadget::kFirstThumbnail), nullptr);
  EXPECT_EQ(GadgetOf(gadget::kFirstThumbnail)->kind, GadgetKind::kButton);
  auto* second = dialog.FindCustomGui<BitmapButtonCustomGui>(gadget::kFirstThumbnail + 1);
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(second->GetSettings().GetString(kBitmapButtonTooltip), String("Beta"));
  EXPECT_EQ(second->GetImagePath(), folder.host() + HostFilename("thumb.png"));
  EXPECT_EQ(RowNames(), (std::vector<String>{"Alpha", "Beta"}));
  EXPECT_EQ(Status(), String("2 preset(s) loaded"));
  EXPECT_EQ(Rows().selection, (std::set<Int32>{0}));
}

// With zero sets the rows and thumbnails stay empty, yet the status line reads "0 preset(s)
// loaded" and the list still gets its one notice.
TEST_F(PresetViews, NoSetsStillGiveTheStatusAndTheDataNotice) {
  dialog.FillPresetViews(0, kPresetsLoaded);
  EXPECT_TRUE(Rows().rows.empty());
  EXPECT_TRUE(Thumbnails().empty());
  EXPECT_EQ(Status(), String("0 preset(s) loaded"));
  EXPECT_EQ(Rows().dataChangedCount, 1);
}

TEST_F(PresetViews, WithoutASelectionSetTheListKeepsNoSelectionAndGetsNoNotice) {
  ASSERT_TRUE(ConstructPresetRecords(g_presets, 2));
  // When the selection cannot be allocated, the rows are still filled, but nothing is selected and
  // no data-changed notice is sent.
  faults::Arm(faults::Fault::kSelectionAlloc);
  dialog.FillPresetViews(2, kPresetsLoaded);
  EXPECT_EQ(Rows().rows.size(), 2u);
  EXPECT_TRUE(Rows().selection.empty());
  EXPECT_EQ(Rows().dataChangedCount, 0);
}

TEST_F(PresetViews, ClearingTheListLeavesTheFilterAndItsBackupAlone) {
  ASSERT_TRUE(ConstructPresetRecords(g_presets, 2));
  ASSERT_TRUE(ConstructPresetRecords(g_filterBackup, 5));
  dialog.presetCount = 2;
  dialog.unfilteredCount = 5;
  dialog.filterOn = true;
  dialog.currentPreset = 1;
  dialog.FillPresetViews(2, kPresetsLoadedFiltered);
  // The kPresetsLoadedFiltered mode adds the filter note to the count.
  EXPECT_EQ(Status(), String("2 preset(s) loaded (*** note: filter is ON ***)"));

  dialog.ClearPresetList();
  EXPECT_TRUE(Rows().rows.empty());
  EXPECT_TRUE(Thumbnails().empty());
  EXPECT_EQ(Status(), String());
  EXPECT_EQ(g_presets.GetCount(), 0);
  EXPECT_EQ(dialog.presetCount, 0);
  // ClearPresetList empties the shown sets and sets currentPreset to −1. The filter backup,
  // unfilteredCount and filterOn are left as they were.
  EXPECT_EQ(dialog.currentPreset, -1);
  EXPECT_EQ(g_filterBackup.GetCount(), 5);
  EXPECT_EQ(dialog.unfilteredCount, 5);
  EXPECT_TRUE(dialog.filterOn);
  // The filter gadgets still reflect filterOn: clearing stays possible, and applying a new filter
  // does not.
  EXPECT_TRUE(dialog.IsEnabled(gadget::kClearFilter));
  EXPECT_FALSE(dialog.IsEnabled(gadget::kApplyFilter));
}

TEST_F(PresetViews, FreeingEmptiesBothListsAndTheCollectionsTwiceOver) {
  ASSERT_TRUE(ConstructPresetRecords(g_presets, 2));
  ASSERT_TRUE(ConstructPresetRecords(g_filterBackup, 3));
  AddCollection("Studio", "/nowhere");
  dialog.presetCount = 2;
  dialog.unfilteredCount = 3;
  dialog.filterOn = true;
  // Two rounds: the second calls FreePresetsAndCollections on lists that are already empty and
  // must reach the same state.
  for (int round = 0; round < 2; ++round) {
    dialog.FreePresetsAndCollections();
    EXPECT_EQ(g_presets.GetCount(), 0);
    EXPECT_EQ(g_filterBackup.GetCount(), 0);
    EXPECT_EQ(dialog.collections.GetCount(), 0);
    EXPECT_EQ(dialog.presetCount, 0);
    EXPECT_EQ(dialog.unfilteredCount, 0);
    EXPECT_EQ(dialog.currentPreset, -1);
    // What the window sets again when it opens stays as it was.
    EXPECT_TRUE(dialog.filterOn);
    EXPECT_EQ(dialog.collectionCount, 1);
    EXPECT_EQ(dialog.selectedCollection, 0);
  }
}

}  // namespace
}  // namespace browse_test
