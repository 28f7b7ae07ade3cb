// The keyword filter: splitting, matching, switching between its two states, and the
// re-filter sequence after the sets changed.
#include "library/filter.h"
#include "browse_fixture.h"

namespace browse_test {
namespace {

// Pieces are trimmed and lower-cased. One trailing comma adds nothing, but a leading comma or two
// commas in a row give an empty keyword, and an all-blank text gives one empty keyword.
TEST(SplitKeywords, CommasSeparateTrimmedLowerCaseKeywords) {
  struct Case {
    const char* text;
    std::vector<String> keywords;
  };
  const Case cases[] = {
      {"sun", {"sun"}},           {" Harbour , DAWN ", {"harbour", "dawn"}},
      {"sun,", {"sun"}},          {",sun", {"", "sun"}},
      {"a,,b", {"a", "", "b"}},   {"   ", {""}},
      {"a, ,b,", {"a", "", "b"}},
  };
  for (const Case& c : cases) {
    // Set to -1 first so the test shows that the count is always written.
    Int32 count = -1;
    const std::unique_ptr<String[]> keywords = SplitKeywords(c.text, &count);
    ASSERT_NE(keywords, nullptr);
    ASSERT_EQ(count, static_cast<Int32>(c.keywords.size())) << c.text;
    EXPECT_EQ(std::vector<String>(keywords.get(), keywords.get() + count), c.keywords) << c.text;
  }
}

// Matching finds each keyword as a substring, whatever its case in the name or comment. "bour da"
// spans the space in the name.
TEST(PresetMatches, NameOrCommentWithAnyOrAllKeywords) {
  PresetRecord preset;
  preset.name = "Harbour DAWN";
  preset.comment = "Calm water";
  struct Case {
    std::vector<String> keywords;
    bool byName;
    bool matchAll;
    bool matches;
  };
  // Trace of the first two rows: "harbour" is in the name, so with any keyword the preset matches,
  // but with all keywords the missing "dusk" fails it. An empty keyword occurs everywhere, so {"",
  // "nothing"} matches under any.
  const Case cases[] = {
      {{"harbour", "dusk"}, true, false, true}, {{"harbour", "dusk"}, true, true, false},
      {{"harbour", "dawn"}, true, true, true},  {{"harbour"}, false, false, false},
      {{"calm", "water"}, false, true, true},   {{"", "nothing"}, true, false, true},
      {{"bour da"}, true, true, true},          {{"water"}, true, false, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(PresetMatches(preset, c.keywords.data(), static_cast<Int32>(c.keywords.size()),
                            c.byName, c.matchAll),
              c.matches)
        << c.keywords[0].ToUtf8() << (c.byName ? " name" : " comment")
        << (c.matchAll ? " all" : " any");
  }
  PresetRecord silent;
  const String keyword = "sun";
  // A preset whose comment is empty matches no non-empty keyword.
  EXPECT_FALSE(PresetMatches(silent, &keyword, 1, false, false));
}

class KeywordFilter : public ManagerWindow {
 protected:
  // Four sets in one collection, "Studio", loaded with the first set selected and its details
  // shown. The folder member already exists because members are built before `SetUp` runs.
  void SetUp() override {
    ManagerWindow::SetUp();
    WriteSet(collection.path(), "a", "Harbour Dawn", "calm water, warm sun");
    WriteSet(collection.path(), "b", "Forest Noon", "green canopy");
    WriteSet(collection.path(), "c", "Desert Dusk", "");
    WriteSet(collection.path(), "d", "Harbour Night", "city lights");
    AddCollection("Studio", collection.path());
    dialog.ReloadPresets(true);
    ASSERT_EQ(dialog.presetCount, 4);
    dialog.currentPreset = 0;
    dialog.ShowPresetDetails(0);
  }

  // `ApplyFilter` reads the keyword gadget and the two settings, so all three are set before it
  // runs.
  void Filter(const char* keywords, bool byName, bool matchAll = false) {
    dialog.SetString(gadget::kFilterKeywords, keywords);
    dialog.settings.filterByName = byName;
    dialog.settings.matchAll = matchAll;
    dialog.ApplyFilter();
  }

  // The filter is off and the four sets are shown as loaded.
  void ExpectOffWithAllSets() {
    EXPECT_FALSE(dialog.filterOn);
    EXPECT_EQ(PresetNames(), kAll);
    EXPECT_EQ(dialog.presetCount, 4);
    // When the filter is off, no backup copy exists and the unfiltered count is zero.
    EXPECT_EQ(g_filterBackup.GetCount(), 0);
    EXPECT_EQ(dialog.unfilteredCount, 0);
    EXPECT_EQ(RowNames(), kAll);
    EXPECT_EQ(Status(), String("4 preset(s) loaded"));
    EXPECT_TRUE(dialog.IsEnabled(gadget::kApplyFilter));
    EXPECT_FALSE(dialog.IsEnabled(gadget::kClearFilter));
  }

  std::vector<String> MessageTexts() const {
    std::vector<String> texts;
    for (const ShownMessage& message : ShownMessages()) texts.push_back(message.text);
    return texts;
  }

  // The order in which the four sets are loaded. Any switch back to all sets must restore this
  // order.
  const std::vector<String> kAll = {"Harbour Dawn", "Forest Noon", "Desert Dusk", "Harbour Night"};
  TempFolder collection{"lumivane-filter"};
};

TEST_F(KeywordFilter, MatchesReplaceTheShownSetsAndTheFullListIsKept) {
  dialog.SetInt32(gadget::kTabGroup, gadget::kDetailsPage);
  // "HARBOUR, noon" splits into "harbour" and "noon". With any keyword matching on the name, the
  // filter keeps Harbour Dawn, Forest Noon and Harbour Night.
  Filter("HARBOUR, noon", true);
  EXPECT_TRUE(dialog.filterOn);
  EXPECT_EQ(PresetNames(), (std::vector<String>{"Harbour Dawn", "Forest Noon", "Harbour Night"}));
  EXPECT_EQ(dialog.presetCount, 3);
  // The full list of four is kept in the backup, so clearing can restore it.
  EXPECT_EQ(dialog.unfilteredCount, 4);
  std::vector<String> backup;
  for (const PresetRecord& preset : g_filterBackup) backup.push_back(preset.name);
  EXPECT_EQ(backup, kAll);
  EXPECT_EQ(RowNames(), PresetNames());
  // The three shown rows get consecutive thumbnail ids starting at 5000.
  EXPECT_EQ(Thumbnails(), (std::vector<Int32>{5000, 5001, 5002}));
  EXPECT_EQ(Status(), String("3 preset(s) loaded (*** note: filter is ON ***)"));
  EXPECT_EQ(dialog.currentPreset, 0);
  EXPECT_EQ(GadgetText(gadget::kPresetName), String("Harbour Dawn"));
  Int32 page = 0;
  dialog.GetInt32(gadget::kTabGroup, page);
  // Turning the filter on shows the lists page, even though the details page was chosen before,
  // and selects and shows the first matching set.
  EXPECT_EQ(page, gadget::kListsPage);
  EXPECT_TRUE(dialog.IsEnabled(gadget::kClearFilter));
  for (Int32 id : {gadget::kApplyFilter, gadget::kFilterKeywords, gadget::kFilterMatch,
                   gadget::kFilterField}) {
    EXPECT_FALSE(dialog.IsEnabled(id)) << id;
  }
  EXPECT_TRUE(ShownMessages().empty());

  // All keywords must occur; the comment is searched.
  dialog.ClearFilter(true);
  // Only "calm water, warm sun" contains both "water" and "sun", so only Harbour Dawn is left.
  Filter("water,SUN", false, true);
  EXPECT_EQ(PresetNames(), (std::vector<String>{"Harbour Dawn"}));
}

TEST_F(KeywordFilter, EveryMatchAndBlankKeywordsTurnTheFilterOnWithAllSets) {
  // Blank text gives one empty keyword, and "r" occurs in all four names. Both match every set,
  // yet the filter still goes on, with the unfiltered count equal to the shown count.
  for (const char* keywords : {"   ", "r"}) {
    Filter(keywords, true);
    EXPECT_TRUE(dialog.filterOn) << keywords;
    EXPECT_EQ(PresetNames(), kAll);
    EXPECT_EQ(dialog.unfilteredCount, dialog.presetCount);
    EXPECT_EQ(Status(), String("4 preset(s) loaded (*** note: filter is ON ***)"));
    dialog.ClearFilter(true);
  }
}

TEST_F(KeywordFilter, EmptyTextOrNoMatchShowsAMessageAndChangesNothing) {
  // Empty text and a keyword that matches nothing each show one warning. The text of that warning
  // names the selected collection, or all collections when that setting is on. Neither turns the
  // filter on.
  Filter("", true);
  Filter("volcano", true);
  dialog.settings.allCollections = true;
  dialog.ApplyFilter();
  EXPECT_EQ(MessageTexts(),
            (std::vector<String>{
                "Please enter one or more comma-separated keywords to search by.",
                "No presets matching the filter string were found in the collection Studio.",
                "No presets matching the filter string were found in the sIBL collections."}));
  for (const ShownMessage& message : ShownMessages()) EXPECT_EQ(message.flags, kGembOkExclamation);
  dialog.settings.allCollections = false;
  ExpectOffWithAllSets();
  // The keyword text is left as typed for another try.
  EXPECT_EQ(GadgetText(gadget::kFilterKeywords), String("volcano"));
}

TEST_F(KeywordFilter, NoMatchWithoutACollectionNamesNone) {
  // With no collection loaded or selected, the warning names no collection.
  dialog.ClearPresetList();
  dialog.collections.Reset();
  dialog.collectionCount = 0;
  dialog.selectedCollection = -1;
  Filter("harbour", true);
  EXPECT_EQ(MessageTexts(),
            (std::vector<String>{"No presets matching the filter string were found."}));
  EXPECT_FALSE(dialog.filterOn);
}

TEST_F(KeywordFilter, ApplyThenClearBringsBackTheFullListInItsOrder) {
  Filter("harbour", true);
  ASSERT_TRUE(dialog.filterOn);
  // A selection other than the first shows that clearing resets it to 0.
  dialog.currentPreset = 1;
  dialog.ClearFilter(true);
  ExpectOffWithAllSets();
  EXPECT_EQ(dialog.currentPreset, 0);
  EXPECT_EQ(GadgetText(gadget::kPresetName), String("Harbour Dawn"));
  for (Int32 id : {gadget::kApplyFilter, gadget::kFilterKeywords, gadget::kFilterMatch,
                   gadget::kFilterField}) {
    EXPECT_TRUE(dialog.IsEnabled(id)) << id;
  }
  // Clearing re-enables the filter controls but keeps the typed keywords.
  EXPECT_EQ(GadgetText(gadget::kFilterKeywords), String("harbour"));
}

TEST_F(KeywordFilter, TheShownCopiesOwnTheirArrays) {
  g_presets[0].lightCount = 1;
  // The first set gets a light block of its own, so the copy made for the filter has something to
  // duplicate.
  g_presets[0].lights = NewBlock<LightEntry>(1);
  g_presets[0].lights[0].lightname = "Fill";
  Filter("dawn", true);
  ASSERT_EQ(g_presets.GetCount(), 1);
  ASSERT_GE(g_filterBackup.GetCount(), 1);
  // The shown copy and the backup hold separate light blocks. Freeing the backup leaves the shown
  // set's light readable.
  EXPECT_NE(g_presets[0].lights.get(), g_filterBackup[0].lights.get());
  g_filterBackup.Reset();
  EXPECT_EQ(g_presets[0].lights[0].lightname, String("Fill"));
}

// The list kept when the filter went on is no longer what is loaded: switching the filter off
// keeps the sets loaded now.
TEST_F(KeywordFilter, AReloadWhileOnDropsTheKeptListAndClearingKeepsTheNewSets) {
  Filter("harbour", true);
  WriteSet(collection.path(), "e", "Extra", "");
  // A reload while the filter is on drops the kept list, because it no longer matches what is
  // loaded, and resets the unfiltered count. The filter flag stays on until it is cleared.
  dialog.ReloadPresets(true);
  EXPECT_EQ(dialog.presetCount, 5);
  EXPECT_TRUE(dialog.filterOn);
  EXPECT_EQ(dialog.unfilteredCount, 0);
  EXPECT_EQ(g_filterBackup.GetCount(), 0);
  dialog.ClearFilter(true);
  EXPECT_FALSE(dialog.filterOn);
  std::vector<String> all = kAll;
  all.push_back("Extra");
  EXPECT_EQ(PresetNames(), all);
  EXPECT_EQ(RowNames(), all);
  EXPECT_EQ(dialog.presetCount, 5);
  EXPECT_EQ(Status(), String("5 preset(s) loaded"));
  // Clearing with no kept list shows the five sets loaded now and selects the first.
  EXPECT_EQ(dialog.currentPreset, 0);
}

TEST_F(KeywordFilter, RefilterAppliesTheKeywordsToTheNewSets) {
  Filter("harbour", true);
  WriteSet(collection.path(), "e", "Harbour Fog", "");
  // `Refilter` reloads the sets and applies the kept keywords to them again, so the new harbour
  // set joins the shown list and the backup holds all five.
  dialog.Refilter();
  EXPECT_TRUE(dialog.filterOn);
  EXPECT_EQ(PresetNames(), (std::vector<String>{"Harbour Dawn", "Harbour Night", "Harbour Fog"}));
  EXPECT_EQ(dialog.unfilteredCount, 5);
  EXPECT_EQ(g_filterBackup.GetCount(), 5);
  EXPECT_EQ(Status(), String("3 preset(s) loaded (*** note: filter is ON ***)"));
}

// When the keywords no longer match the new sets, the filter ends off and the new sets are
// shown unfiltered, never an empty list.
TEST_F(KeywordFilter, RefilterWithoutAMatchShowsTheNewSetsUnfiltered) {
  TempFolder other("lumivane-filter-other");
  WriteSet(other.path(), "x", "Canyon", "");
  WriteSet(other.path(), "y", "Glacier", "");
  AddCollection("Mountains", other.path());
  Filter("harbour", true);
  // Selecting the second collection before refiltering loads Canyon and Glacier. "harbour" matches
  // neither set, so the warning names "Mountains".
  dialog.selectedCollection = 1;
  dialog.Refilter();
  EXPECT_EQ(MessageTexts(),
            (std::vector<String>{
                "No presets matching the filter string were found in the collection Mountains."}));
  EXPECT_FALSE(dialog.filterOn);
  EXPECT_EQ(PresetNames(), (std::vector<String>{"Canyon", "Glacier"}));
  EXPECT_EQ(RowNames(), (std::vector<String>{"Canyon", "Glacier"}));
  EXPECT_EQ(Thumbnails().size(), 2u);
  EXPECT_EQ(Status(), String("2 preset(s) loaded"));
  EXPECT_EQ(g_filterBackup.GetCount(), 0);
  EXPECT_EQ(dialog.unfilteredCount, 0);

  // With the filter off it is a plain reload.
  dialog.selectedCollection = 0;
  // A plain reload returns to the first collection and its four sets, so the result is the off
  // state.
  dialog.Refilter();
  ExpectOffWithAllSets();
}

TEST_F(KeywordFilter, NoMemoryForKeywordsOrCopiesChangesNothingAndIsTold) {
  // Harbour Dawn gets a light, so that its copy needs a block of its own.
  WriteFile(collection.path() / "a" / "set.ibl",
            "[Header]\nName = \"Harbour Dawn\"\n[Light1]\nLightname = \"lamp\"\n");
  // Reloaded so the set read from the rewritten file carries one light.
  dialog.ReloadPresets(true);
  ASSERT_EQ(g_presets[0].lightCount, 1);
  const String noMemory =
      "Lumivane: there was not enough memory to filter the presets, so the filter stays off.";
  struct Case {
    const char* what;
    faults::Fault fault;
    Int32 skip;
    std::vector<String> console;
    std::vector<String> messages;
  };
  // With no skip, the block for the keywords fails: only a console line is written, and no message
  // is shown. Skipping that first block, the light block of the first copy fails. Growing the
  // array for the second copy fails in the third case. Both of these copy failures tell the user
  // that the filter stays off.
  const Case cases[] = {
      {"the keywords",
       faults::Fault::kMemoryBlock,
       0,
       {"ApplyFilter: could not allocate memory for tokens."},
       {}},
      {"the light of the first copy", faults::Fault::kMemoryBlock, 1, {}, {noMemory}},
      {"room for the second copy", faults::Fault::kArrayGrow, 1, {}, {noMemory}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ClearConsole();
    ClearMessages();
    faults::Arm(c.fault, c.skip);
    Filter("harbour", true);
    EXPECT_EQ(ConsoleTexts(), c.console);
    EXPECT_EQ(MessageTexts(), c.messages);
    // Every failure leaves the filter off with the loaded sets untouched, down to the first set's
    // description flag and its light.
    ExpectOffWithAllSets();
    EXPECT_TRUE(g_presets[0].descriptionRead);
    EXPECT_EQ(g_presets[0].lightCount, 1);
  }
}

}  // namespace
}  // namespace browse_test
