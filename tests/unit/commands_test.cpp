// Every command of the manager window, given as a person gives it: menu entries, buttons,
// gadget changes, list rows and thumbnails, with modal dialogs and message boxes answered from
// the host's queues.
#include <functional>
#include <optional>

#include "host/redshift.h"
#include "host/windowdump.h"
#include "manager_fixture.h"
#include "scene/scene_names.h"

namespace manager_test {
namespace {

// Works the manager window through its commands as a person would. OpenOnTwoCollections stores two
// collections before opening, so the manager loads the first one at once. FromGadget builds the
// message that a gadget change sends, so tests can dispatch ids directly.
class Commands : public ManagerLife {
 protected:
  /// Opens the manager on the collections "Outdoor" (Glacier, Meadow, Dunes) and "Studio"
  /// (Softbox, Window), the first selected.
  void OpenOnTwoCollections() {
    outdoor_ = MakeCollection("outdoor", {"Dunes", "Glacier", "Meadow"});
    studio_ = MakeCollection("studio", {"Softbox", "Window"});
    // The collections are stored before Open, because the manager reads them when it opens.
    StoreCollections({{"Outdoor", outdoor_.string()}, {"Studio", studio_.string()}});
    ASSERT_TRUE(Open());
  }
  // A command message marked as coming from a gadget in the given group; tests add list-view
  // fields to it or dispatch it as it is.
  HostContainer FromGadget(Int32 group = kRootGroup) const {
    HostContainer message(kCommandMessage);
    message.SetInt32(kCommandSource, kCommandFromGadget);
    message.SetInt32(kCommandGroup, group);
    return message;
  }
  // Finding the set's null in the active document is how the tests tell that an apply built a set.
  bool SceneHasSet() const {
    return GetActiveDocument() != nullptr && GetActiveDocument()->SearchObject(kSetNullName);
  }

  fs::path outdoor_;
  fs::path studio_;
};

TEST_F(Commands, AddingACollectionTakesOnlyAConfirmedNameAndFolder) {
  OpenOnTwoCollections();
  const fs::path night = MakeCollection("night", {"Aurora", "Moon"});

  // Cancelled, and OK with an empty name (the dialog says so and is then cancelled by the host).
  AnswerAddCollection("Night", night, kDialogCancel);
  // The cancelled dialog adds nothing; the second dialog, reached through the button, gets an
  // empty name.
  Menu(menu::kAddCollection);
  AnswerAddCollection("", night);
  Press(gadget::kAddCollection);
  EXPECT_EQ(dialog().collectionCount, 2);
  EXPECT_EQ(ComboEntries(gadget::kCollection).size(), 2u);
  EXPECT_EQ(MessageTexts().size(), 1u) << "the add dialog's own message about the empty name";
  // Both scripted answers were used, so both dialogs were shown.
  EXPECT_EQ(user::PendingModalAnswers(), 0u);

  // Moved to the details page first, to show that the add comes back to the lists page.
  Set(gadget::kTabGroup, std::to_string(gadget::kDetailsPage));
  AnswerAddCollection("Night", night);
  Menu(menu::kAddCollection);
  // The new collection goes to the end and becomes selected. Both combo boxes list the collections
  // with their index in front and stay in step.
  EXPECT_EQ(CollectionNames(), (std::vector<std::string>{"Outdoor", "Studio", "Night"}));
  EXPECT_EQ(ComboEntries(gadget::kCollection),
            (std::vector<std::string>{"0 Outdoor", "1 Studio", "2 Night"}));
  EXPECT_EQ(ComboEntries(gadget::kCollectionOptions), ComboEntries(gadget::kCollection));
  EXPECT_EQ(dialog().selectedCollection, 2);
  EXPECT_EQ(GadgetInt(gadget::kCollection), 2);
  EXPECT_EQ(GadgetInt(gadget::kCollectionOptions), 2);
  // The new collection's sets are loaded, and the first one is current.
  EXPECT_EQ(RowNames(), (std::vector<std::string>{"Aurora", "Moon"}));
  EXPECT_EQ(CurrentName(), "Aurora");
  EXPECT_EQ(GadgetInt(gadget::kTabGroup), gadget::kListsPage);
  EXPECT_EQ(Stored()->GetInt32(1207), 2) << "stored only at the next save or close";
}

TEST_F(Commands, AnAddThatFindsNoRoomInTheListChangesNothingAndIsTold) {
  OpenOnTwoCollections();
  Set(gadget::kCollection, "1");
  const std::vector<std::string> rows = RowNames();
  AnswerAddCollection("Night", MakeCollection("night", {"Aurora"}));
  // The collection list cannot grow.
  faults::Arm(faults::Fault::kArrayGrow);
  Menu(menu::kAddCollection);
  EXPECT_EQ(user::PendingModalAnswers(), 0u) << "the dialog was answered";
  EXPECT_EQ(MessageTexts(), (std::vector<std::string>{"Lumivane: there was not enough memory to "
                                                      "add the collection, so it was not added."}));
  EXPECT_EQ(CollectionNames(), (std::vector<std::string>{"Outdoor", "Studio"}));
  EXPECT_EQ(dialog().collectionCount, 2);
  EXPECT_EQ(ComboEntries(gadget::kCollection), (std::vector<std::string>{"0 Outdoor", "1 Studio"}));
  EXPECT_EQ(ComboEntries(gadget::kCollectionOptions), ComboEntries(gadget::kCollection));
  EXPECT_EQ(dialog().selectedCollection, 1);
  EXPECT_EQ(GadgetInt(gadget::kCollection), 1);
  // Nothing was reloaded: the rows and the current set are Studio's as before.
  EXPECT_EQ(RowNames(), rows);
  EXPECT_EQ(CurrentName(), "Softbox");
}

TEST_F(Commands, RemovingACollectionAsksFirstAndSelectsTheNextOne) {
  OpenOnTwoCollections();
  const fs::path night = MakeCollection("night", {"Aurora"});
  AnswerAddCollection("Night", night);
  Menu(menu::kAddCollection);

  Set(gadget::kCollection, "1");
  // Answering No removes nothing, and the question is the only message.
  ScriptMessageAnswers({kGembResultNo});
  Menu(menu::kRemoveCollection);
  EXPECT_EQ(dialog().collectionCount, 3);
  ASSERT_EQ(ShownMessages().size(), 1u);
  EXPECT_EQ(ShownMessages()[0].flags, kGembYesNoQuestion);
  EXPECT_EQ(MessageTexts()[0],
            "Are you sure you want to remove this collection of sIBL sets from the list of "
            "collections?");

  // The selected (middle) one: the one after it takes its place.
  ScriptMessageAnswers({kGembResultYes});
  // The button does the same as the menu entry.
  Press(gadget::kRemoveCollection);
  EXPECT_EQ(CollectionNames(), (std::vector<std::string>{"Outdoor", "Night"}));
  EXPECT_EQ(ComboEntries(gadget::kCollectionOptions),
            (std::vector<std::string>{"0 Outdoor", "1 Night"}));
  EXPECT_EQ(dialog().selectedCollection, 1);
  EXPECT_EQ(GadgetInt(gadget::kCollectionOptions), 1);
  EXPECT_EQ(RowNames(), std::vector<std::string>{"Aurora"});
  EXPECT_EQ(CurrentName(), "(none)") << "no set is current until the user picks one";

  // The last one: the first is selected.
  ScriptMessageAnswers({kGembResultYes});
  // Night is the last of the two left, so removing it moves the selection back to index 0, and
  // Outdoor's three sets are loaded.
  Menu(menu::kRemoveCollection);
  EXPECT_EQ(CollectionNames(), std::vector<std::string>{"Outdoor"});
  EXPECT_EQ(dialog().selectedCollection, 0);
  EXPECT_EQ(RowNames().size(), 3u);

  // The only one left: empty lists, no entry shown, the lists page.
  Set(gadget::kTabGroup, std::to_string(gadget::kDetailsPage));
  // Removing the only collection clears the lists and counts, sets the selection to -1, and
  // returns to the lists page. The layout of the options combo box is marked as changed.
  ScriptMessageAnswers({kGembResultYes});
  Menu(menu::kRemoveCollection);
  EXPECT_TRUE(CollectionNames().empty());
  EXPECT_EQ(dialog().selectedCollection, -1);
  EXPECT_EQ(GadgetInt(gadget::kCollection), -1);
  EXPECT_TRUE(ComboEntries(gadget::kCollection).empty());
  EXPECT_TRUE(RowNames().empty());
  EXPECT_EQ(ThumbnailCount(), 0u);
  EXPECT_EQ(dialog().presetCount, 0);
  EXPECT_EQ(GadgetInt(gadget::kTabGroup), gadget::kListsPage);
  EXPECT_GT(std::as_const(dialog()).FindGadget(gadget::kCollectionOptions)->layoutChangedCount, 0);

  // With none listed the question still comes; Yes changes nothing.
  ClearMessages();
  // Even with no collection listed, the question is still asked; Yes changes nothing.
  ScriptMessageAnswers({kGembResultYes});
  Menu(menu::kRemoveCollection);
  EXPECT_EQ(ShownMessages().size(), 1u);
  EXPECT_TRUE(CollectionNames().empty());
}

TEST_F(Commands, ChangingTheCollectionOrShowingAllReloadsAndShowsTheFirstSet) {
  OpenOnTwoCollections();
  // Choosing in the options combo box on the details page also moves the main combo box and loads
  // that collection.
  Set(gadget::kCollectionOptions, "1");
  EXPECT_EQ(dialog().selectedCollection, 1);
  EXPECT_EQ(GadgetInt(gadget::kCollection), 1);
  EXPECT_EQ(RowNames(), (std::vector<std::string>{"Softbox", "Window"}));
  EXPECT_EQ(CurrentName(), "Softbox");

  // With all collections shown, both combo boxes are disabled and the rows hold the five sets of
  // both collections; the first by name, Dunes, becomes current. Switching it off brings back the
  // selected Studio with its two sets.
  Set(gadget::kAllCollections, "on");
  EXPECT_TRUE(dialog().settings.allCollections);
  EXPECT_FALSE(Enabled(gadget::kCollection));
  EXPECT_FALSE(Enabled(gadget::kCollectionOptions));
  EXPECT_EQ(RowNames().size(), 5u);
  EXPECT_EQ(CurrentName(), "Dunes");
  Set(gadget::kAllCollections, "off");
  EXPECT_TRUE(Enabled(gadget::kCollection));
  EXPECT_EQ(RowNames().size(), 2u);
}

TEST_F(Commands, ChangingTheCollectionWhileFilteringFiltersTheNewSets) {
  OpenOnTwoCollections();
  // The keywords are separated by commas, and any one of them matching the name keeps a set.
  Set(gadget::kFilterKeywords, "window, glacier");
  Set(gadget::kFilterField, std::to_string(gadget::kFilterFieldName));
  EXPECT_TRUE(dialog().settings.filterByName);
  Press(gadget::kApplyFilter);
  ASSERT_TRUE(dialog().filterOn);
  EXPECT_EQ(RowNames(), std::vector<std::string>{"Glacier"});
  // The filter stays on across the change and is applied to the new collection's sets.
  Set(gadget::kCollection, "1");
  EXPECT_TRUE(dialog().filterOn);
  EXPECT_EQ(RowNames(), std::vector<std::string>{"Window"});
  EXPECT_FALSE(user::SetGadget(dialog(), gadget::kFilterMatch, "10056"))
      << "the match gadget is disabled while filtering";
  Press(gadget::kClearFilter);
  EXPECT_FALSE(dialog().filterOn);
  EXPECT_EQ(RowNames(), (std::vector<std::string>{"Softbox", "Window"}));
  // Once the filter is off, the match gadget takes changes again.
  Set(gadget::kFilterMatch, std::to_string(gadget::kFilterMatchAll));
  EXPECT_TRUE(dialog().settings.matchAll);
}

// The keywords that matched in the old collection match nothing in the new one: the filter
// comes off, and the new sets are shown rather than an empty list beside a current set.
TEST_F(Commands, ChangingTheCollectionWhileFilteringToOneWithoutMatchesShowsItsSetsUnfiltered) {
  OpenOnTwoCollections();
  Set(gadget::kFilterKeywords, "glacier");
  Set(gadget::kFilterField, std::to_string(gadget::kFilterFieldName));
  Press(gadget::kApplyFilter);
  ASSERT_TRUE(dialog().filterOn);
  ClearMessages();

  // Studio has no Glacier, so a message names the collection. The filter comes off with its backup
  // emptied and the unfiltered count at 0, and both filter buttons show it as off.
  Set(gadget::kCollectionOptions, "1");
  EXPECT_EQ(MessageTexts(), std::vector<std::string>{"No presets matching the filter string were "
                                                     "found in the collection Studio."});
  EXPECT_FALSE(dialog().filterOn);
  EXPECT_TRUE(g_filterBackup.IsEmpty());
  EXPECT_EQ(dialog().unfilteredCount, 0);
  EXPECT_EQ(RowNames(), (std::vector<std::string>{"Softbox", "Window"}));
  EXPECT_EQ(ThumbnailCount(), 2u);
  EXPECT_EQ(GadgetText(gadget::kStatusLine), String("2 preset(s) loaded"));
  EXPECT_EQ(CurrentName(), "Softbox");
  EXPECT_EQ(GadgetText(gadget::kPresetName), String("Softbox"));
  EXPECT_TRUE(Enabled(gadget::kApplyFilter));
  EXPECT_FALSE(Enabled(gadget::kClearFilter));
}

// A collection reload keeps the filter marked as on but lists every set, including the Fjord added
// on disk in the meantime.
TEST_F(Commands, ReloadingTheCollectionWhileFilteringShowsEverySetWithTheFilterStillOn) {
  OpenOnTwoCollections();
  Set(gadget::kFilterKeywords, "glacier");
  Set(gadget::kFilterField, std::to_string(gadget::kFilterFieldName));
  Press(gadget::kApplyFilter);
  ASSERT_EQ(RowNames(), std::vector<std::string>{"Glacier"});
  WriteSet(outdoor_, "Fjord", "Fjord");
  Menu(menu::kReloadCollection);
  EXPECT_TRUE(dialog().filterOn);
  EXPECT_EQ(RowNames().size(), 4u);
  EXPECT_EQ(CurrentName(), "Dunes");
  Press(gadget::kClearFilter);
  EXPECT_FALSE(dialog().filterOn);
  EXPECT_EQ(RowNames(), (std::vector<std::string>{"Dunes", "Fjord", "Glacier", "Meadow"}))
      << "the sets loaded now, not the list kept when the filter went on";
  EXPECT_EQ(dialog().presetCount, 4);
}

// The sets of a removed collection never come back, and cannot be applied.
TEST_F(Commands, RemovingTheLastCollectionWhileFilteringLeavesNothingToSwitchBackTo) {
  // Outdoor is removed first, so that the filter runs over Studio's sets only.
  OpenOnTwoCollections();
  ScriptMessageAnswers({kGembResultYes});
  Menu(menu::kRemoveCollection);
  ASSERT_EQ(CollectionNames(), std::vector<std::string>{"Studio"});
  Set(gadget::kFilterKeywords, "window");
  Set(gadget::kFilterField, std::to_string(gadget::kFilterFieldName));
  Press(gadget::kApplyFilter);
  ASSERT_TRUE(dialog().filterOn);

  ScriptMessageAnswers({kGembResultYes});
  Menu(menu::kRemoveCollection);
  // Removing the last collection leaves the filter marked as on until it is cleared, and clearing
  // it brings back nothing.
  EXPECT_TRUE(dialog().filterOn);
  Press(gadget::kClearFilter);
  EXPECT_FALSE(dialog().filterOn);
  EXPECT_TRUE(RowNames().empty());
  EXPECT_EQ(ThumbnailCount(), 0u);
  EXPECT_EQ(dialog().presetCount, 0);
  EXPECT_TRUE(g_presets.IsEmpty());
  EXPECT_EQ(CurrentName(), "(none)");
  // With no set, the apply builds nothing and leaves the window open.
  Menu(menu::kApplyPreset);
  EXPECT_TRUE(dialog().IsOpen());
  EXPECT_FALSE(SceneHasSet());
}

TEST_F(Commands, ReloadingThePresetReadsItsFileAgainOrSaysItIsGone) {
  OpenOnTwoCollections();
  // Thumbnail 1 is Glacier, the second set by name.
  ClickThumbnail(1);
  ASSERT_EQ(CurrentName(), "Glacier");
  WriteSet(outdoor_, "Glacier", "Glacier at noon", "new comment");
  Press(gadget::kReloadPreset);
  EXPECT_EQ(CurrentName(), "Glacier at noon");
  EXPECT_EQ(GadgetText(gadget::kPresetName), String("Glacier at noon"));
  EXPECT_TRUE(ShownMessages().empty());

  // With the folder gone, the reload shows a message and Glacier stays the current set.
  fs::remove_all(outdoor_ / "Glacier");
  Menu(menu::kReloadPreset);
  EXPECT_EQ(MessageTexts(), std::vector<std::string>{
                                "Lumivane failed to reload the preset file. Has it been moved to "
                                "another location?"});
  EXPECT_EQ(dialog().currentPreset, 1);
}

// "Clear filter" brings back the full list: a set read again while the filter was on comes back
// as that read left it, also when the read failed.
TEST_F(Commands, ASetReadAgainWhileFilteringComesBackAsReadWhenTheFilterIsCleared) {
  struct Case {
    const char* what;
    bool removed;  // the set's folder is gone before the read, else its file has a new name
    const char* name;
    bool applies;
  };
  const Case cases[] = {
      {"a new name", false, "Glacier at noon", true},
      {"the folder is gone", true, "Glacier", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The collections are built afresh each time; the end of the loop removes them and swaps in a
    // new document.
    OpenOnTwoCollections();
    Set(gadget::kFilterKeywords, "glacier");
    Set(gadget::kFilterField, std::to_string(gadget::kFilterFieldName));
    Press(gadget::kApplyFilter);
    ASSERT_EQ(RowNames(), std::vector<std::string>{"Glacier"});
    if (c.removed) {
      fs::remove_all(outdoor_ / "Glacier");
    } else {
      WriteSet(outdoor_, "Glacier", c.name, "new comment");
    }
    Press(gadget::kReloadPreset);

    // The full list shows the record that the reload left, whether the name was new or the read
    // failed.
    Press(gadget::kClearFilter);
    ASSERT_EQ(RowNames(), (std::vector<std::string>{"Dunes", c.name, "Meadow"}));
    ClickThumbnail(1);
    EXPECT_EQ(CurrentName(), c.name);
    EXPECT_EQ(GadgetText(gadget::kPresetName), String(c.name));
    ClearMessages();
    // Where the folder is gone, the apply refuses with a message and the window stays open;
    // otherwise the set is built, named after its new name, and the window closes.
    Menu(menu::kApplyPreset);
    EXPECT_EQ(SceneHasSet(), c.applies);
    EXPECT_EQ(dialog().IsOpen(), !c.applies);
    EXPECT_EQ(ShownMessages().empty(), c.applies);
    if (c.applies) {
      EXPECT_NE(GetActiveDocument()->SearchObject(String(c.name)), nullptr);
    }
    // Closed here only if still open, so the next case's Open starts from a closed window.
    if (dialog().IsOpen()) dialog().Close();
    SetActiveDocument(Document::Alloc());
    fs::remove_all(outdoor_);
    fs::remove_all(studio_);
  }
}

// Reading an unchanged file again gives the record that the scan gave: the light named "sun"
// becomes the sun again and does not stay among the lights as well.
TEST_F(Commands, ReloadingAnUnchangedPresetGivesTheRecordOfTheScan) {
  OpenOnTwoCollections();
  // The second light is named "Sun", so it is read as the sun with its color and multiplier, which
  // leaves one light. Its single Lightsmith card is checked after the reload too.
  WriteFile(outdoor_ / "Glacier" / "set.ibl",
            "[Header]\nName = \"Glacier\"\n[Light1]\nLightname = \"Key\"\n"
            "[Light2]\nLightname = \"Sun\"\nLightcolor = 255,0,0\nLightmulti = 3\n"
            "[Lightsmith1]\nLSname = \"Softbox\"\n");
  // The collection is reloaded so that its scan reads the file just written.
  Menu(menu::kReloadCollection);
  ClickThumbnail(1);
  // A copy of the scanned record, taken because the reload replaces the current one.
  const PresetRecord scanned = *dialog().CurrentRecord();
  ASSERT_TRUE(scanned.hasSun);
  ASSERT_EQ(scanned.lightCount, 1);

  Press(gadget::kReloadPreset);
  EXPECT_TRUE(ShownMessages().empty());
  const PresetRecord& reloaded = *dialog().CurrentRecord();
  EXPECT_EQ(reloaded.hasSun, scanned.hasSun);
  EXPECT_EQ(reloaded.suncolor, scanned.suncolor);
  EXPECT_EQ(reloaded.sunmulti, scanned.sunmulti);
  ASSERT_EQ(reloaded.lightCount, scanned.lightCount);
  EXPECT_EQ(reloaded.lights[0].lightname, String("Key"));
  ASSERT_EQ(reloaded.lightsmithCount, 1);
  EXPECT_EQ(reloaded.lightsmiths[0].lsname, String("Softbox"));
  EXPECT_EQ(GadgetText(gadget::kLightCount), String("1"));
}

// A reload that cannot read the file says so; a record that lost its cards must not go on
// claiming them, or the next apply would build cards from nothing.
TEST_F(Commands, AReloadThatCannotReadSaysSoAndLeavesARecordThatClaimsNothingItLacks) {
  struct Case {
    const char* what;
    faults::Fault fault;
    Int32 cardsAfter;
    const char* message;
  };
  // A failed open resets the record, leaving no cards and a null array. A failed allocation of the
  // file object or the read buffer leaves the record with its two cards. In all three cases the
  // shown name stays Glacier.
  const Case cases[] = {
      {"no file: the record was reset", faults::Fault::kFileOpen, 0,
       "Lumivane failed to reload the preset file. Has it been moved to another location?"},
      {"no file object: the record is untouched", faults::Fault::kBaseFileAlloc, 2,
       "Lumivane: there was not enough memory to reload the preset file, so the preset is left "
       "as it was."},
      {"no read buffer: the record is untouched", faults::Fault::kMemoryBlock, 2,
       "Lumivane: there was not enough memory to reload the preset file, so the preset is left "
       "as it was."},
  };
  // Opened once. Each case rewrites the file and reloads the collection, so the record starts with
  // two cards.
  OpenOnTwoCollections();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    WriteFile(outdoor_ / "Glacier" / "set.ibl",
              "[Header]\nName = \"Glacier\"\n[Lightsmith1]\nLSname = \"Softbox\"\n"
              "[Lightsmith2]\nLSname = \"Strip\"\n");
    Menu(menu::kReloadCollection);
    ClickThumbnail(1);
    ASSERT_EQ(dialog().CurrentRecord()->lightsmithCount, 2);
    ClearMessages();

    faults::Arm(c.fault);
    Press(gadget::kReloadPreset);
    EXPECT_EQ(MessageTexts(), std::vector<std::string>{c.message});
    const PresetRecord& record = *dialog().CurrentRecord();
    EXPECT_EQ(record.lightsmithCount, c.cardsAfter);
    // The card array is null exactly when the count is 0.
    EXPECT_EQ(record.lightsmiths != nullptr, c.cardsAfter > 0);
    EXPECT_EQ(GadgetText(gadget::kLightsmithCount), String::FromInt(c.cardsAfter));
    EXPECT_EQ(GadgetText(gadget::kPresetName), String("Glacier"));
  }
  // The last case left the record whole, so the apply builds the set.
  Menu(menu::kApplyPreset);
  EXPECT_TRUE(SceneHasSet());
}

// A reload that memory cuts short says so at once. While the filter is on, the full list keeps
// its record of the set whole, so that after "Clear filter" the set shows and applies as it
// did before the reload.
TEST_F(Commands, AReloadWhileFilteringThatMemoryCutsShortIsToldAndTheFullListKeepsTheSet) {
  struct Case {
    const char* what;
    faults::Fault fault;
    int passedBefore;  // calls of the fault's kind that the reload makes before the one refused
    const char* shownAfter;
    const char* message;
  };
  const char* const kNoMemoryToReload =
      "Lumivane: there was not enough memory to reload the preset file, so the preset is left as "
      "it was.";
  // The first two faults strike before anything is read, so the shown name stays Glacier. In the
  // third, the second memory block, which holds the lights, is refused after the name was read. In
  // the fourth, the third block, the full list's copy, is refused.
  const Case cases[] = {
      {"no read buffer", faults::Fault::kMemoryBlock, 0, "Glacier", kNoMemoryToReload},
      {"no file object", faults::Fault::kBaseFileAlloc, 0, "Glacier", kNoMemoryToReload},
      {"no room for the lights read", faults::Fault::kMemoryBlock, 1, "Glacier at noon",
       "Lumivane: there was not enough memory to reload the lights and Lightsmith cards of the "
       "preset, so it cannot be applied until it is reloaded."},
      {"no room for the full list's copy", faults::Fault::kMemoryBlock, 2, "Glacier at noon",
       "Lumivane: there was not enough memory to keep the reloaded preset for the full list, so "
       "when the filter is cleared the preset comes back as it was before the reload."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    OpenOnTwoCollections();
    // Two lights, so that the apply below can be checked for "Rim".
    const std::string lights = "[Light1]\nLightname = \"Key\"\n[Light2]\nLightname = \"Rim\"\n";
    WriteFile(outdoor_ / "Glacier" / "set.ibl", "[Header]\nName = \"Glacier\"\n" + lights);
    // The collection is reloaded before filtering, so the full list holds the two-light record.
    Menu(menu::kReloadCollection);
    Set(gadget::kFilterKeywords, "glacier");
    Set(gadget::kFilterField, std::to_string(gadget::kFilterFieldName));
    Press(gadget::kApplyFilter);
    ASSERT_EQ(RowNames(), std::vector<std::string>{"Glacier"});
    // The file is renamed while filtering, so the reload reads a name that differs from the full
    // list's.
    WriteFile(outdoor_ / "Glacier" / "set.ibl", "[Header]\nName = \"Glacier at noon\"\n" + lights);
    ClearMessages();

    faults::Arm(c.fault, c.passedBefore);
    Press(gadget::kReloadPreset);
    EXPECT_EQ(MessageTexts(), std::vector<std::string>{c.message});
    EXPECT_EQ(GadgetText(gadget::kPresetName), String(c.shownAfter));

    Press(gadget::kClearFilter);
    // In every case the full list still shows Glacier with both lights, and it applies without a
    // message.
    ASSERT_EQ(RowNames(), (std::vector<std::string>{"Dunes", "Glacier", "Meadow"}));
    ClickThumbnail(1);
    ASSERT_EQ(dialog().CurrentRecord()->lightCount, 2);
    EXPECT_EQ(dialog().CurrentRecord()->lights[1].lightname, String("Rim"));
    ClearMessages();
    Menu(menu::kApplyPreset);
    EXPECT_TRUE(ShownMessages().empty());
    ASSERT_TRUE(SceneHasSet());
    EXPECT_NE(GetActiveDocument()->SearchObject(String("Rim")), nullptr);
    // A fresh document and fresh folders for the next case.
    SetActiveDocument(Document::Alloc());
    fs::remove_all(outdoor_);
    fs::remove_all(studio_);
  }
}

TEST_F(Commands, ApplyingNeedsASetAndADocumentAndThenClosesTheWindowOnEitherRoad) {
  // Opened with no collection stored, so no set is loaded.
  ASSERT_TRUE(Open());
  Set(gadget::kBgSky, "off");
  // The field is forced against the gadget. Because the apply reads every gadget before checking
  // for a set, the field is false afterwards even though nothing was built.
  dialog().settings.bgSky = true;  // the apply reads every gadget first
  Menu(menu::kApplyPreset);
  EXPECT_FALSE(dialog().settings.bgSky);
  EXPECT_TRUE(dialog().IsOpen()) << "no set loaded";
  EXPECT_FALSE(SceneHasSet());
  // Closed so that the next Open starts again.
  dialog().Close();

  OpenOnTwoCollections();
  // A successful apply builds the set under the standard renderer's null and closes the window.
  Press(gadget::kApplyPreset);
  EXPECT_FALSE(dialog().IsOpen());
  ASSERT_TRUE(SceneHasSet());
  EXPECT_NE(GetActiveDocument()->SearchObject(kStandardRendererNullName), nullptr);

  // With Redshift installed, the renderer combo box offers entry 1. The new document means the
  // search finds only this apply's objects.
  redshift::Install();
  SetActiveDocument(Document::Alloc());
  ASSERT_TRUE(Open());
  Set(gadget::kRenderer, "1");
  Menu(menu::kApplyPreset);
  // Removed straight after the apply, so no later step sees it.
  redshift::Remove();
  EXPECT_FALSE(dialog().IsOpen());
  EXPECT_NE(GetActiveDocument()->SearchObject(kRedshiftNullName), nullptr);
}

// With sets listed, an apply that has nothing to build with tells the person why and leaves
// the window open for another try, which then builds the set.
TEST_F(Commands, AnApplyWithoutADocumentOrACurrentSetTellsWhyAndKeepsTheWindowOpen) {
  struct Case {
    const char* message;
    std::function<void()> lose;  // takes away what the apply needs
    std::function<void()> mend;  // gives it back
  };
  // Each case takes away one thing the apply needs and then gives it back. The second case removes
  // Outdoor, which lists Studio's two sets with none of them current.
  const Case cases[] = {
      {"Lumivane: there is no active document to apply the preset to.",
       [] { SetActiveDocument(nullptr); }, [] { SetActiveDocument(Document::Alloc()); }},
      // Removing the current collection lists the next one's sets with none of them current.
      {"Lumivane: no preset is chosen to apply. Please click one in the list or its thumbnail.",
       [this] {
         ScriptMessageAnswers({kGembResultYes});
         Menu(menu::kRemoveCollection);
         ASSERT_EQ(RowNames().size(), 2u);
         ASSERT_EQ(dialog().currentPreset, -1);
       },
       [this] { ClickThumbnail(1); }},
  };
  OpenOnTwoCollections();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    // A successful apply closes the window, so the next case opens it again.
    if (!dialog().IsOpen()) {
      ASSERT_TRUE(Open());
    }
    SetActiveDocument(Document::Alloc());
    c.lose();
    ClearMessages();
    Menu(menu::kApplyPreset);
    ASSERT_EQ(MessageTexts(), std::vector<std::string>{c.message});
    // Both reasons come as an OK box with an exclamation mark.
    EXPECT_EQ(ShownMessages()[0].flags, kGembOkExclamation);
    EXPECT_TRUE(dialog().IsOpen());
    EXPECT_FALSE(SceneHasSet());
    // Once mended, the same apply builds the set and closes the window.
    c.mend();
    Menu(menu::kApplyPreset);
    EXPECT_FALSE(dialog().IsOpen());
    EXPECT_TRUE(SceneHasSet());
  }
}

// A set whose description file was never read holds nothing to build: it is named to the
// person, stays listed, and the scene and the window stay as they were.
TEST_F(Commands, ASetWhoseDescriptionWasNotReadIsNamedAndNotApplied) {
  struct Case {
    const char* what;
    std::optional<faults::Fault> fault;  // armed before the collection is loaded again
    const char* removed;                 // a set folder removed before "Reload preset", or null
    const char* set;
    Int32 row;
  };
  // The faults strike the first read of the collection reload, and Dunes, first by name, is read
  // first. The third case removes Glacier's folder and reloads that set.
  const Case cases[] = {
      {"the file did not open at the load", faults::Fault::kFileOpen, nullptr, "Dunes", 0},
      {"no read buffer at the load", faults::Fault::kMemoryBlock, nullptr, "Dunes", 0},
      {"the file went before \"Reload preset\"", std::nullopt, "Glacier", "Glacier", 1},
  };
  OpenOnTwoCollections();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    if (c.fault) faults::Arm(*c.fault);
    Menu(menu::kReloadCollection);
    // The unread set is made current.
    ClickThumbnail(c.row);
    if (c.removed != nullptr) {
      fs::remove_all(outdoor_ / c.removed);
      Press(gadget::kReloadPreset);
    }
    ClearMessages();

    Menu(menu::kApplyPreset);
    // The message names the set folder in the host's form of the path.
    const std::string folder = HostFilename::FromNative(outdoor_ / c.set).GetString().ToUtf8();
    EXPECT_EQ(MessageTexts(), std::vector<std::string>{"Lumivane could not read the preset in " +
                                                       folder + ", so it was not applied."});
    EXPECT_TRUE(dialog().IsOpen());
    EXPECT_FALSE(SceneHasSet());
    // The unread set stays listed and current, and nothing is built.
    EXPECT_EQ(dialog().presetCount, 3);
    EXPECT_EQ(RowNames().size(), 3u);
    EXPECT_EQ(dialog().currentPreset, c.row);
    // The folder is written again, so that the next reload reads Glacier.
    if (c.removed != nullptr) WriteSet(outdoor_, c.removed, c.removed);
  }
  // The sets that were read still apply.
  Menu(menu::kReloadCollection);
  ClickThumbnail(2);
  Menu(menu::kApplyPreset);
  EXPECT_FALSE(dialog().IsOpen());
  EXPECT_TRUE(SceneHasSet());
}

TEST_F(Commands, ClearingAsksWhenToldToAndClosesTheWindow) {
  OpenOnTwoCollections();
  // The apply closes the window, so it is opened again before clearing.
  Menu(menu::kApplyPreset);
  ASSERT_TRUE(SceneHasSet());
  ASSERT_TRUE(Open());

  // With No, the set stays and the window stays open.
  ScriptMessageAnswers({kGembResultNo});
  Menu(menu::kClearPreset);
  EXPECT_TRUE(SceneHasSet());
  EXPECT_TRUE(dialog().IsOpen());
  ASSERT_EQ(ShownMessages().size(), 1u);
  EXPECT_EQ(ShownMessages()[0].flags, kGembYesNoQuestion);
  EXPECT_EQ(MessageTexts()[0],
            "This will clear any sIBL preset(s) from the scene for the currently selected render "
            "engine. This option cannot be undone. \n\nAre you sure you want to proceed?");

  // Counters are reset, so that EventCount counts only the clear's event.
  ResetSceneCounters();
  ScriptMessageAnswers({kGembResultYes});
  Press(gadget::kClearPreset);
  EXPECT_FALSE(SceneHasSet());
  EXPECT_EQ(EventCount(), 1);
  EXPECT_FALSE(dialog().IsOpen());

  // Without the question, and with no document: the event is posted all the same.
  ClearMessages();
  // With no document and no question, the clear still posts its event, bringing the count to 2,
  // and closes the window.
  SetActiveDocument(nullptr);
  ASSERT_TRUE(Open());
  Set(gadget::kConfirmClear, "off");
  Menu(menu::kClearPreset);
  EXPECT_TRUE(ShownMessages().empty());
  EXPECT_EQ(EventCount(), 2);
  EXPECT_FALSE(dialog().IsOpen());
}

TEST_F(Commands, ClearingWithRedshiftChosenAlsoTellsItsRenderEffect) {
  redshift::Install();
  OpenOnTwoCollections();
  Set(gadget::kRenderer, "1");
  Menu(menu::kApplyPreset);
  ASSERT_TRUE(SceneHasSet());
  const VideoPost* effect = nullptr;
  // The active render settings' effects are walked to find Redshift's render effect that the apply
  // added.
  for (const VideoPost* post = GetActiveDocument()->GetActiveRenderSettings()->GetFirstVideoPost();
       post != nullptr; post = post->GetNext()) {
    if (post->GetType() == kRedshiftRenderEffectType) effect = post;
  }
  ASSERT_NE(effect, nullptr);
  const Int32 updates = effect->MessageCount(kMessageUpdate);

  ASSERT_TRUE(Open());
  Set(gadget::kConfirmClear, "off");
  Menu(menu::kClearPreset);
  redshift::Remove();
  EXPECT_FALSE(SceneHasSet());
  // Clearing sends that effect one more update message.
  EXPECT_EQ(effect->MessageCount(kMessageUpdate), updates + 1);
  EXPECT_FALSE(dialog().IsOpen());
}

TEST_F(Commands, OptionGadgetsKeepTheirFieldsAndTheEnablingInStep) {
  redshift::Install();
  OpenOnTwoCollections();
  // Each case sets one gadget and checks the settings field it writes, through a pointer to
  // member. Where a follower gadget is given, it also checks that the follower's enabling tracks
  // the value.
  struct Case {
    Int32 gadget;
    const char* value;
    bool ManagerSettings::*field;
    bool expected;
    Int32 follower;  // 0: none
    bool followerEnabled;
  };
  const Case cases[] = {
      {gadget::kUseGI, "off", &ManagerSettings::useGI, false, 0, false},
      {gadget::kEnvSky, "off", &ManagerSettings::envSky, false, 0, false},
      {gadget::kCreateSun, "off", &ManagerSettings::createSun, false, 0, false},
      {gadget::kLightsOff, "off", &ManagerSettings::lightsOff, false, 0, false},
      {gadget::kRotateToNorth, "off", &ManagerSettings::rotateToNorth, false, 0, false},
      {gadget::kDeleteEarlier, "on", &ManagerSettings::deleteEarlier, true, 0, false},
      {gadget::kRememberCollection, "on", &ManagerSettings::rememberCollection, true, 0, false},
      {gadget::kSunFromLight, "off", &ManagerSettings::sunFromLight, false, 0, false},
      {gadget::kConfirmClear, "off", &ManagerSettings::confirmClear, false, 0, false},
      {gadget::kBgSky, "off", &ManagerSettings::bgSky, false, gadget::kRedshiftBgDome, false},
      {gadget::kBgSky, "on", &ManagerSettings::bgSky, true, gadget::kRedshiftBgDome, true},
      {gadget::kCreateLights, "off", &ManagerSettings::createLights, false, gadget::kLightKind,
       false},
      {gadget::kCreateLights, "on", &ManagerSettings::createLights, true, gadget::kLightKind, true},
      {gadget::kUseSpheres, "on", &ManagerSettings::useSpheres, true, gadget::kSphereRadius, true},
      {gadget::kUseSpheres, "off", &ManagerSettings::useSpheres, false, gadget::kSphereRadius,
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.gadget << " " << c.value);
    Set(c.gadget, c.value);
    EXPECT_EQ(dialog().settings.*c.field, c.expected);
    if (c.follower != 0) {
      EXPECT_EQ(Enabled(c.follower), c.followerEnabled);
    }
  }
  Set(gadget::kLightKind, "1");
  EXPECT_EQ(dialog().settings.lightKind, 1);
  // Spheres are switched on, so that the radius gadget takes the value.
  Set(gadget::kUseSpheres, "on");
  Set(gadget::kSphereRadius, "125.5");
  EXPECT_EQ(dialog().settings.sphereRadius, 125.5);

  // The reflection sky steers its dome-light gadget only on the Redshift road.
  Set(gadget::kRefSky, "off");
  // Under the standard renderer, the reflection dome gadget stays enabled even with the reflection
  // sky off.
  EXPECT_FALSE(dialog().settings.refSky);
  EXPECT_TRUE(Enabled(gadget::kRedshiftRefDome));
  // Under Redshift, the spheres and their radius are disabled and the Redshift sun value is
  // enabled.
  Set(gadget::kRenderer, "1");
  EXPECT_FALSE(Enabled(gadget::kUseSpheres));
  EXPECT_FALSE(Enabled(gadget::kSphereRadius)) << "even with spheres on";
  EXPECT_TRUE(Enabled(gadget::kRedshiftSunValue));
  // Under Redshift, switching the reflection sky off now disables its dome gadget.
  Set(gadget::kRefSky, "on");
  Set(gadget::kRefSky, "off");
  EXPECT_FALSE(Enabled(gadget::kRedshiftRefDome));
  Set(gadget::kRenderer, "0");
  EXPECT_TRUE(Enabled(gadget::kSphereRadius));
  EXPECT_FALSE(Enabled(gadget::kRedshiftSunValue));
  // Redshift is removed, so no later test finds it installed.
  redshift::Remove();
}

// Ids that name no command change nothing: 0, the id that entries without a menu or without
// a gadget leave free, among them.
TEST_F(Commands, IdsThatNameNoCommandDoNothing) {
  OpenOnTwoCollections();
  ClickThumbnail(1);
  // Modals shown so far are cleared, so the checks below count only this loop's.
  user::ClearShownModals();
  // A text dump of the whole window, compared after each dispatch.
  const std::string before = WindowText(dialog());
  HostContainer fromMenu(kCommandMessage);
  fromMenu.SetInt32(kCommandSource, kCommandFromMenu);
  for (const Int32 id : {0, -1, 1, 2, 4999, 6000, 6011, 10001, 10080}) {
    SCOPED_TRACE(id);
    // Each id is dispatched both as from a gadget and as from a menu; the dispatch reports true
    // and leaves the window as it was.
    EXPECT_TRUE(dialog().DispatchCommand(id, FromGadget()));
    EXPECT_TRUE(dialog().DispatchCommand(id, fromMenu));
    EXPECT_EQ(WindowText(dialog()), before);
  }
  EXPECT_TRUE(OpenedFiles().empty());
  EXPECT_TRUE(StartedPrograms().empty());
  EXPECT_TRUE(user::ShownModals().empty());
  EXPECT_TRUE(ShownMessages().empty());
  EXPECT_EQ(CurrentName(), "Glacier");
}

TEST_F(Commands, WithoutRedshiftTheRendererFallsBackToThePreviousChoice) {
  ASSERT_TRUE(Open());
  String why;
  // Without Redshift the renderer combo box has no entry 1, so the user-level change fails.
  EXPECT_FALSE(user::SetGadget(dialog(), gadget::kRenderer, "1", &why)) << "no such entry";
  // Should the combo box still report 1, the previous choice comes back, a previous 1 as 0.
  for (const Int32 previous : {kRendererStandard, kRendererRedshift}) {
    dialog().settings.renderer = previous;
    // Entry 1 is forced into the combo box directly. Either previous choice then ends as the
    // standard renderer, with the Redshift sun value disabled.
    dialog().SetInt32(gadget::kRenderer, kRendererRedshift);
    dialog().DispatchCommand(gadget::kRenderer, FromGadget());
    EXPECT_EQ(dialog().settings.renderer, kRendererStandard);
    EXPECT_EQ(GadgetInt(gadget::kRenderer), kRendererStandard);
    EXPECT_FALSE(Enabled(gadget::kRedshiftSunValue));
  }
}

TEST_F(Commands, AListRowMakesItsSetCurrentAndRowsOutOfRangeChangeNothing) {
  OpenOnTwoCollections();
  String why;
  // Selecting row 2 makes Meadow current and, unlike a thumbnail, stays on the lists page.
  ASSERT_TRUE(user::SelectRow(dialog(), gadget::kPresetList, 2, &why)) << why.ToUtf8();
  EXPECT_EQ(dialog().currentPreset, 2);
  EXPECT_EQ(GadgetText(gadget::kPresetName), String("Meadow"));
  EXPECT_EQ(GadgetInt(gadget::kTabGroup), gadget::kListsPage);

  // One row past the last, a negative row and a far-off row all leave set 2 current.
  for (const Int32 row : {3, -1, 5000}) {
    HostContainer message = FromGadget();
    message.SetInt32(kListViewEvent, kListViewSelectionChanged);
    message.SetInt32(kListViewRowId, row);
    dialog().DispatchCommand(gadget::kPresetList, message);
    EXPECT_EQ(dialog().currentPreset, 2) << row;
  }
  // A list-view event of another kind, even for a valid row, changes nothing.
  HostContainer otherEvent = FromGadget();
  otherEvent.SetInt32(kListViewEvent, 101);
  otherEvent.SetInt32(kListViewRowId, 0);
  dialog().DispatchCommand(gadget::kPresetList, otherEvent);
  EXPECT_EQ(dialog().currentPreset, 2);
}

TEST_F(Commands, AThumbnailMakesItsSetCurrentEvenWhereItsIdIsACommandsId) {
  const fs::path many = Folder() / "many";
  std::vector<std::string> names;
  for (int i = 0; i < 10000; ++i) {
    char folder[16];
    // The zero padding makes the names sort in index order, so set i sits in row i. For example, i
    // = 1003 gives "set01003".
    std::snprintf(folder, sizeof folder, "set%05d", i);
    WriteSet(many, folder, folder);
  }
  // Studio holds a single set, "S", used after the collection switch.
  StoreCollections({{"Many", many.string()}, {"Studio", MakeCollection("studio", {"S"}).string()}});
  ASSERT_TRUE(Open());
  ASSERT_EQ(ThumbnailCount(), 10000u);

  // Set 1003 has the id of "Add new collection...", set 5005 that of the collection combo box.
  ClickThumbnail(1003);
  EXPECT_EQ(CurrentName(), "set01003");
  EXPECT_EQ(GadgetInt(gadget::kTabGroup), gadget::kDetailsPage);
  // The thumbnail selects its own row, and no add dialog ran, since the collection count is
  // unchanged.
  EXPECT_EQ(SelectedRows(), std::set<Int32>{1003});
  EXPECT_EQ(dialog().collectionCount, 2);
  ClickThumbnail(5005);
  EXPECT_EQ(CurrentName(), "set05005");
  // The collection and its 10000 rows are unchanged after the thumbnail that shares the collection
  // combo box's id.
  EXPECT_EQ(dialog().selectedCollection, 0);
  EXPECT_EQ(RowNames().size(), 10000u);
  ClickThumbnail(5066);  // the sIBL-Edit folder's id
  EXPECT_EQ(CurrentName(), "set05066");
  // No scripted modal answer was taken by these clicks.
  EXPECT_EQ(user::PendingModalAnswers(), 0u);

  // The commands themselves still work.
  AnswerAddCollection("Night", MakeCollection("night", {"Aurora"}));
  Menu(menu::kAddCollection);
  EXPECT_EQ(dialog().collectionCount, 3);
  // Night was added at index 2, so index 1 is still Studio with its one set.
  Set(gadget::kCollection, "1");
  EXPECT_EQ(RowNames(), std::vector<std::string>{"S"});
}

TEST_F(Commands, TheFirstThumbnailMakesSetZeroCurrent) {
  OpenOnTwoCollections();
  ClickThumbnail(2);
  ASSERT_EQ(CurrentName(), "Meadow");
  // Moved back to the lists page, to show that the thumbnail switches to the details page.
  Set(gadget::kTabGroup, std::to_string(gadget::kListsPage));
  ClickThumbnail(0);
  EXPECT_EQ(dialog().currentPreset, 0);
  EXPECT_EQ(GadgetText(gadget::kPresetName), String("Dunes"));
  EXPECT_EQ(GadgetInt(gadget::kTabGroup), gadget::kDetailsPage);
  EXPECT_EQ(SelectedRows(), std::set<Int32>{0});
}

TEST_F(Commands, AThumbnailClickWithoutASelectionSetKeepsTheListsSelection) {
  OpenOnTwoCollections();
  ASSERT_EQ(SelectedRows(), std::set<Int32>{0});
  const Int32 noticed = dialog().FindListView(gadget::kPresetList)->dataChangedCount;
  // Allocating the selection fails, so the thumbnail makes Meadow current and shows its details.
  // The list keeps row 0 selected and is not told its data changed.
  faults::Arm(faults::Fault::kSelectionAlloc);
  ClickThumbnail(2);
  EXPECT_EQ(CurrentName(), "Meadow");
  EXPECT_EQ(GadgetText(gadget::kPresetName), String("Meadow"));
  EXPECT_EQ(GadgetInt(gadget::kTabGroup), gadget::kDetailsPage);
  EXPECT_EQ(SelectedRows(), std::set<Int32>{0});
  EXPECT_EQ(dialog().FindListView(gadget::kPresetList)->dataChangedCount, noticed);
}

TEST_F(Commands, SiblEditStartsWithTheCurrentSetsPathAsItsOneArgument) {
  const fs::path editor = Folder() / "sIBL Edit; \"v2\" $(x)";
  fs::create_directories(editor);
  // The script writes its argument count and first argument to a file beside itself. The folder
  // and the set names carry quotes, semicolons and shell characters, to show the path passes as
  // one argument.
  std::ofstream(editor / "sibledit.exe")
      << "#!/bin/sh\n{ printf '%s\\n' \"$#\"; printf '%s' \"$1\"; } > \"$0.argv\"\n";
  fs::permissions(editor / "sibledit.exe", fs::perms::owner_all);
  const fs::path odd =
      MakeCollection("it's a \"collection\"; rm -rf", {"Set with `ticks` & $HOME"});

  // The host is marked as Windows before the window opens.
  dialog().hostIsWindows = true;
  StoreCollections({{"Odd", odd.string()}});
  ASSERT_TRUE(Open());
  Menu(menu::kEditWithSiblEdit);
  EXPECT_TRUE(StartedPrograms().empty()) << "no sIBL-Edit folder set";

  // Once the editor folder is set, the button starts the editor once, with the current set's
  // description file as its argument.
  Set(gadget::kEditorFolder, editor.string());
  Press(gadget::kEditWithSiblEdit);
  ASSERT_EQ(StartedPrograms().size(), 1u);
  const fs::path ibl = odd / "Set with `ticks` & $HOME" / "set.ibl";
  EXPECT_EQ(StartedPrograms()[0].program, HostFilename::FromNative(editor / "sibledit.exe"));
  EXPECT_EQ(StartedPrograms()[0].argument, HostFilename::FromNative(ibl));
  // The test waits for the script to finish before reading its output.
  WaitForStartedPrograms();
  std::ifstream seen(editor / "sibledit.exe.argv");
  std::stringstream text;
  text << seen.rdbuf();
  // One argument, exactly the path, so none of its characters split it or were expanded.
  EXPECT_EQ(text.str(), "1\n" + ibl.string());

  // With no set loaded the argument is empty.
  ScriptMessageAnswers({kGembResultYes});
  // Removing the only collection leaves no set loaded, so the editor gets an empty argument.
  Menu(menu::kRemoveCollection);
  Menu(menu::kEditWithSiblEdit);
  ASSERT_EQ(StartedPrograms().size(), 2u);
  EXPECT_EQ(StartedPrograms()[1].argument, HostFilename());
}

TEST_F(Commands, HelpOpensTheDocumentAndTheSmallDialogsOpenModally) {
  OpenOnTwoCollections();
  Menu(menu::kShowHelp);
  ASSERT_EQ(OpenedFiles().size(), 1u);
  // Help opens "LumiVane.pdf" from the plug-in folder.
  EXPECT_EQ(OpenedFiles()[0], GetPluginFolder() + HostFilename("LumiVane.pdf"));

  Menu(menu::kAbout);
  // The About dialog opens modally with x at -1, and it is closed again by the time the command
  // returns, while the manager stays open.
  EXPECT_EQ(dialog().aboutDialog.GetPlacement().type, kDlgTypeModal);
  EXPECT_EQ(dialog().aboutDialog.GetPlacement().x, -1);
  EXPECT_EQ(dialog().aboutDialog.GetTitle(), String("About Lumivane"));
  EXPECT_FALSE(dialog().aboutDialog.IsOpen());
  EXPECT_TRUE(dialog().IsOpen());

  // The set is given a preview picture, and the collection is reloaded so its record knows of it.
  WriteFile(outdoor_ / "Meadow" / "preview.jpg", "jpeg");
  WriteFile(outdoor_ / "Meadow" / "set.ibl",
            "[Header]\nName = \"Meadow\"\nPREVIEWfile = \"preview.jpg\"\n");
  Menu(menu::kReloadCollection);
  ClickThumbnail(2);
  Press(gadget::kPreview);
  // The preview dialog opens modally with the set's name and the picture's full path.
  EXPECT_EQ(dialog().previewDialog.GetPlacement().type, kDlgTypeModal);
  EXPECT_EQ(dialog().previewDialog.presetName, String("Meadow"));
  EXPECT_EQ(dialog().previewDialog.imagePath,
            HostFilename::FromNative(outdoor_ / "Meadow" / "preview.jpg"));
  EXPECT_FALSE(dialog().previewDialog.IsOpen());
}

// A description file names its pictures; one that names a file outside its own set folder
// shows nothing, in the thumbnails, the details or the preview.
TEST_F(Commands, PicturesNamedOutsideTheSetFolderAreNotShown) {
  OpenOnTwoCollections();
  // One picture lies one level above the set folders and one inside Meadow's; Glacier names the
  // outside one through "../".
  WriteFile(outdoor_ / "outside.png", "png");
  WriteFile(outdoor_ / "Meadow" / "inside.png", "png");
  WriteFile(outdoor_ / "Glacier" / "set.ibl",
            "[Header]\nName = \"Glacier\"\nICOfile = \"../outside.png\"\n"
            "PREVIEWfile = \"../outside.png\"\n");
  WriteFile(
      outdoor_ / "Meadow" / "set.ibl",
      "[Header]\nName = \"Meadow\"\nICOfile = \"inside.png\"\nPREVIEWfile = \"inside.png\"\n");
  Menu(menu::kReloadCollection);
  // Thumbnail gadgets are numbered from kFirstThumbnail by row, so Glacier's is +1 and Meadow's
  // +2.
  const auto* glacier = dialog().FindCustomGui<BitmapButtonCustomGui>(gadget::kFirstThumbnail + 1);
  const auto* meadow = dialog().FindCustomGui<BitmapButtonCustomGui>(gadget::kFirstThumbnail + 2);
  ASSERT_NE(glacier, nullptr);
  ASSERT_NE(meadow, nullptr);
  EXPECT_FALSE(glacier->HasImage());
  EXPECT_TRUE(meadow->HasImage());

  ClickThumbnail(2);
  ASSERT_TRUE(dialog().thumbnailGui->HasImage());
  ClickThumbnail(1);
  EXPECT_FALSE(dialog().thumbnailGui->HasImage()) << "not even the picture shown before";
  Press(gadget::kPreview);
  // The preview still opens for Glacier, but with no picture.
  EXPECT_EQ(dialog().previewDialog.presetName, String("Glacier"));
  EXPECT_TRUE(dialog().previewDialog.imagePath.IsEmpty());
}

TEST_F(Commands, SavingAndClosingFromTheMenuAndTheButtons) {
  OpenOnTwoCollections();
  Set(gadget::kUseSpheres, "on");
  // Saving stores the spheres option, and the stored entry 1210 reads true.
  Press(gadget::kSavePreferences);
  EXPECT_TRUE(Stored()->GetBool(1210));
  // The menu entry and the button both close the window.
  Menu(menu::kCloseManager);
  EXPECT_FALSE(dialog().IsOpen());
  ASSERT_TRUE(Open());
  Press(gadget::kCloseManager);
  EXPECT_FALSE(dialog().IsOpen());
}

}  // namespace
}  // namespace manager_test
