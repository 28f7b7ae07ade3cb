// The manager window's life: opening fills it from the preferences and the disk, closing saves
// and frees, opening again builds the same window, and the dialog object outlives its windows.
#include "host/windowdump.h"
#include "manager_fixture.h"

namespace manager_test {
namespace {

class Lifecycle : public ManagerLife {};

TEST_F(Lifecycle, OpeningWithStoredCollectionsLoadsTheSelectedOneAndShowsItsFirstSet) {
  const fs::path outdoor = MakeCollection("outdoor", {"Glacier", "Meadow", "Dunes"});
  const fs::path studio = MakeCollection("studio", {"Softbox"});
  HostContainer selected;
  selected.SetInt32(1208, 1);
  StoreCollections({{"Outdoor", outdoor.string()}, {"Studio", studio.string()}}, selected);
  ASSERT_TRUE(Open());
  EXPECT_TRUE(dialog().IsOpen());
  EXPECT_EQ(dialog().GetPlacement().pluginId, kLumivanePluginId);
  EXPECT_EQ(RowNames(), std::vector<std::string>{"Softbox"});
  EXPECT_EQ(ThumbnailCount(), 1u);
  EXPECT_EQ(GadgetText(gadget::kStatusLine), String("1 preset(s) loaded"));
  EXPECT_EQ(GadgetInt(gadget::kTabGroup), gadget::kListsPage);
  EXPECT_EQ(dialog().currentPreset, 0);
  EXPECT_EQ(GadgetText(gadget::kPresetName), String("Softbox"));
  EXPECT_EQ(dialog().presetList.GetItemCount(), 1);
  EXPECT_FALSE(dialog().filterOn);
}

// The options changed here are split by the close: those the store does not take come back as the
// user left them, while stored ones are read from the store again on the next opening.
TEST_F(Lifecycle, ClosingAndOpeningAgainKeepsUnstoredOptionsAndReadsStoredOnesAndTheDisk) {
  const fs::path outdoor = MakeCollection("outdoor", {"Glacier"});
  StoreCollections({{"Outdoor", outdoor.string()}});
  ASSERT_TRUE(Open());
  Set(gadget::kBgSky, "off");
  Set(gadget::kLightKind, "1");
  Set(gadget::kDeleteEarlier, "on");
  Set(gadget::kUseSpheres, "on");  // stored: the merge at close keeps the stored value
  Set(gadget::kLightsmithScale, "12.5");
  // Closing must empty the global sets, the collection list and the list view, because the next
  // Open fills all three again from the store and the disk; leftovers would show twice.
  CloseBox();
  EXPECT_FALSE(dialog().IsOpen());
  EXPECT_TRUE(g_presets.IsEmpty());
  EXPECT_TRUE(dialog().collections.IsEmpty());
  EXPECT_EQ(dialog().presetList.GetItemCount(), 0);

  // A second set is written into Outdoor while the window is closed, so finding two rows after
  // reopening shows the folder was read again rather than the first reading kept.
  WriteSet(outdoor, "Aurora", "Aurora");
  ASSERT_TRUE(Open());
  EXPECT_FALSE(GadgetBool(gadget::kBgSky));
  EXPECT_EQ(GadgetInt(gadget::kLightKind), 1);
  EXPECT_TRUE(GadgetBool(gadget::kDeleteEarlier));
  EXPECT_FALSE(GadgetBool(gadget::kUseSpheres));
  EXPECT_EQ(GadgetFloat(gadget::kLightsmithScale), 100.0) << "read from the store again";
  EXPECT_EQ(RowNames().size(), 2u) << "the sets are read from the disk again";
  EXPECT_EQ(dialog().currentPreset, 0);
}

// The filter was on when the last collection went and the window closed; the next opening
// starts with the filter off, and its gadgets must say so even though no set is loaded.
TEST_F(Lifecycle, OpeningWithoutCollectionsAfterFilteringOffersTheFilterAgain) {
  // One collection with two sets; the filter on "glacier" matches one of them before the
  // collection is removed.
  StoreCollections({{"Outdoor", MakeCollection("outdoor", {"Glacier", "Meadow"}).string()}});
  ASSERT_TRUE(Open());
  Set(gadget::kFilterKeywords, "glacier");
  Set(gadget::kFilterField, std::to_string(gadget::kFilterFieldName));
  Press(gadget::kApplyFilter);
  // The removal asks for confirmation; the queued yes lets it go on, leaving no collection while
  // filterOn is still true.
  ScriptMessageAnswers({kGembResultYes});
  Menu(menu::kRemoveCollection);
  ASSERT_TRUE(dialog().filterOn);
  ASSERT_EQ(dialog().collectionCount, 0);
  CloseBox();

  ASSERT_TRUE(Open());
  EXPECT_FALSE(dialog().filterOn);
  // With filterOn reset at opening, each gadget that starts a filter must be usable and the clear
  // button not, even though the preset list is empty.
  for (const Int32 id : {gadget::kApplyFilter, gadget::kFilterKeywords, gadget::kFilterMatch,
                         gadget::kFilterField}) {
    EXPECT_TRUE(Enabled(id)) << id;
  }
  EXPECT_FALSE(Enabled(gadget::kClearFilter));
  Set(gadget::kFilterKeywords, "meadow");
  Press(gadget::kApplyFilter);
  // Applying the filter with no set loaded still reports, through the last shown message, that
  // nothing matched.
  ASSERT_FALSE(MessageTexts().empty());
  EXPECT_EQ(MessageTexts().back(), "No presets matching the filter string were found.");
}

// WindowText renders the whole window, so equal text after a close and reopen shows the layout is
// built the same way each time.
TEST_F(Lifecycle, OpeningAgainBuildsTheSameWindow) {
  const fs::path outdoor = MakeCollection("outdoor", {"Glacier", "Meadow"});
  StoreCollections({{"Outdoor", outdoor.string()}});
  ASSERT_TRUE(Open());
  const std::string first = WindowText(dialog());
  CloseBox();
  ASSERT_TRUE(Open());
  EXPECT_EQ(WindowText(dialog()), first);
  // One thumbnail gadget and two menus: these counts would grow if gadgets or menus piled up
  // across openings.
  EXPECT_EQ(dialog().Gadgets().count(gadget::kThumbnail), 1u);
  EXPECT_EQ(dialog().Menus().size(), 2u);
}

// The options hold two of the manager's keys and the unknown 4242, so the two closes below can
// show which keys survive a merge and which survive a replace.
TEST_F(Lifecycle, ClosingReplacesTheStoreWhenEverythingIsSavedAndMergesOtherwise) {
  const fs::path outdoor = MakeCollection("outdoor", {"Glacier"});
  HostContainer options;
  options.SetBool(1210, false);
  options.SetInt32(1208, 0);
  options.SetInt32(4242, 7);  // a key the manager does not know
  StoreCollections({{"Outdoor", outdoor.string()}}, options);
  ASSERT_TRUE(Open());
  // Save-all-on-close is left off, so this close merges. The stored false under 1210 stays even
  // though the sphere option was turned on in the window.
  Set(gadget::kUseSpheres, "on");
  CloseBox();
  EXPECT_FALSE(Stored()->GetBool(1210, true)) << "a merge leaves the stored options";
  EXPECT_TRUE(Stored()->Contains(1208));
  EXPECT_EQ(Stored()->GetInt32(4242), 7);

  ASSERT_TRUE(Open());
  Set(gadget::kUseSpheres, "on");
  // With save-all on, the close replaces the store. 1210 and 1270 take the window's values, 1208
  // and 4242 are dropped, and 1251 holds the first collection's name, the key StoreCollections
  // gives index 0's name (1250 + 2·0 + 1).
  Set(gadget::kSaveAllOnClose, "on");
  Set(gadget::kLightsmithScale, "2");
  CloseBox();
  EXPECT_TRUE(Stored()->GetBool(1210));
  EXPECT_EQ(Stored()->GetFloat(1270), 2.0);
  EXPECT_FALSE(Stored()->Contains(1208)) << "not remembered";
  EXPECT_FALSE(Stored()->Contains(4242)) << "a replace keeps only what it wrote";
  EXPECT_EQ(Stored()->GetString(1251), String("Outdoor"));
}

TEST_F(Lifecycle, TheDialogObjectFreesTheSetsWhenTheHostUnloadsIt) {
  const fs::path outdoor = MakeCollection("outdoor", {"Glacier"});
  StoreCollections({{"Outdoor", outdoor.string()}});
  ASSERT_TRUE(Open());
  ASSERT_FALSE(g_presets.IsEmpty());
  // Restart destroys the dialog object while its window is open and makes a new one; the sets it
  // loaded must be freed along with it.
  Restart();
  EXPECT_TRUE(g_presets.IsEmpty());
  EXPECT_TRUE(OpenWindows().empty());
  EXPECT_EQ(dialog().currentPreset, 0) << "a new object, never opened";
}

}  // namespace
}  // namespace manager_test
