// The manager's preferences: what a first start, a store written by merges, a full save and a
// restart of the host bring back; stale pairs, odd counts and selections, small preview sizes,
// more than ten collections, a broken store file and a refused store.
#include <cmath>
#include <fstream>
#include <iterator>

#include "manager_fixture.h"

namespace manager_test {
namespace {

class Preferences : public ManagerLife {};

TEST_F(Preferences, AFirstStartFindsNothingStoredAndAClosingMergesOnlyTheCollections) {
  ASSERT_TRUE(Open());
  // Nothing has been stored yet, so Stored() gives null and every value below is a default.
  EXPECT_EQ(Stored(), nullptr);
  EXPECT_TRUE(dialog().collections.IsEmpty());
  EXPECT_EQ(dialog().selectedCollection, -1);
  EXPECT_TRUE(ComboEntries(gadget::kCollection).empty());
  EXPECT_TRUE(ComboEntries(gadget::kCollectionOptions).empty());
  EXPECT_EQ(GadgetFloat(gadget::kLightsmithScale), 50.0) << "the settings' own default";
  EXPECT_TRUE(RowNames().empty());
  EXPECT_EQ(CurrentName(), "(none)");

  // Spheres are switched on here only to show that the closing merge drops them. The store ends up
  // with just the editor folder at 1205 and a count of 0 at 1207, and no option key.
  Set(gadget::kUseSpheres, "on");
  CloseBox();
  ASSERT_NE(Stored(), nullptr);
  std::vector<Int32> keys;
  for (const auto& [key, value] : Stored()->Entries()) keys.push_back(key);
  EXPECT_EQ(keys, (std::vector<Int32>{1205, 1207}));
  EXPECT_EQ(Stored()->GetInt32(1207, -1), 0);
}

TEST_F(Preferences, AStoreWrittenOnlyByMergesGivesTheMissingKeysTheirLoadDefaults) {
  const fs::path outdoor = MakeCollection("outdoor", {"Glacier", "Meadow"});
  const fs::path studio = MakeCollection("studio", {"Softbox"});
  HostContainer editor;
  editor.SetFilename(1205, HostFilename("/opt/sIBL Edit"));
  // The two pairs and the editor folder are written by merging, so the store holds no option key.
  StoreCollections({{"Outdoor", outdoor.string()}, {"Studio", studio.string()}}, editor);

  // Options changed in memory before the opening: the stored ones are overwritten by the load.
  dialog().settings.useSpheres = true;
  dialog().settings.lightsmithScale = 7.0;
  ASSERT_TRUE(Open());
  EXPECT_EQ(CollectionNames(), (std::vector<std::string>{"Outdoor", "Studio"}));
  EXPECT_EQ(ComboEntries(gadget::kCollection), (std::vector<std::string>{"0 Outdoor", "1 Studio"}));
  EXPECT_EQ(ComboEntries(gadget::kCollectionOptions), ComboEntries(gadget::kCollection));
  EXPECT_EQ(GadgetInt(gadget::kCollection), 0);
  EXPECT_EQ(GadgetInt(gadget::kCollectionOptions), 0);
  EXPECT_EQ(dialog().editorFolder, HostFilename("/opt/sIBL Edit"));
  EXPECT_EQ(dialog().editorFolderGui->GetFilename(), HostFilename("/opt/sIBL Edit"));
  EXPECT_FALSE(GadgetBool(gadget::kUseSpheres));
  // With no option stored, each gadget shows its load default: a radius of 5000, a preview size of
  // 7000, and the switches as checked here.
  EXPECT_EQ(GadgetFloat(gadget::kSphereRadius), 5000.0);
  EXPECT_FALSE(Enabled(gadget::kSphereRadius));
  EXPECT_EQ(GadgetInt(gadget::kBgPreviewSize), 7000);
  EXPECT_FALSE(GadgetBool(gadget::kSaveAllOnClose));
  EXPECT_TRUE(GadgetBool(gadget::kSunFromLight));
  EXPECT_TRUE(GadgetBool(gadget::kConfirmClear));
  // The load default of 100 replaces the 7.0 set in memory. It also differs from the settings' own
  // default of 50 seen on a first start.
  EXPECT_EQ(GadgetFloat(gadget::kLightsmithScale), 100.0);
  EXPECT_EQ(dialog().settings.lightsmithScale, 100.0);
  EXPECT_EQ(RowNames(), (std::vector<std::string>{"Glacier", "Meadow"}));
}

TEST_F(Preferences, AFullSaveComesBackAfterARestartWithTheSelectionOnlyWhenRemembered) {
  const fs::path a = MakeCollection("a", {"One"});
  const fs::path b = MakeCollection("b", {"Two"});
  // Each pass stores the two collections again before opening, and ends with a Restart.
  for (const bool remember : {true, false}) {
    SCOPED_TRACE(remember ? "remembered" : "not remembered");
    StoreCollections({{"A", a.string()}, {"B", b.string()}});
    dialog().hostIsWindows = true;  // the sIBL-Edit folder can be set only there
    ASSERT_TRUE(Open());
    Set(gadget::kCollection, "1");
    Set(gadget::kRememberCollection, remember ? "on" : "off");
    Set(gadget::kUseSpheres, "on");
    Set(gadget::kSphereRadius, "250.5");
    Set(gadget::kBgPreviewSize, "7004");
    Set(gadget::kSaveAllOnClose, "on");
    Set(gadget::kSunFromLight, "off");
    Set(gadget::kConfirmClear, "off");
    Set(gadget::kLightsmithScale, "0.1");
    Set(gadget::kEditorFolder, "/opt/editor");
    // The full save writes the selection key 1208 only when the remember switch is on, and a save
    // that succeeds shows no message.
    Menu(menu::kSavePreferences);
    EXPECT_EQ(Stored()->Contains(1208), remember);
    EXPECT_TRUE(ShownMessages().empty());
    dialog().Close();

    Restart();
    ASSERT_TRUE(Open());
    // When the selection is not remembered, the opening falls back to index 0, so the rows shown
    // are those of "One".
    EXPECT_EQ(dialog().selectedCollection, remember ? 1 : 0);
    EXPECT_EQ(GadgetInt(gadget::kCollection), remember ? 1 : 0);
    EXPECT_EQ(RowNames(), std::vector<std::string>{remember ? "Two" : "One"});
    EXPECT_TRUE(GadgetBool(gadget::kUseSpheres));
    // 250.5 and 0.1 are compared exactly, so they must come back from the store unrounded.
    EXPECT_EQ(GadgetFloat(gadget::kSphereRadius), 250.5);
    EXPECT_TRUE(Enabled(gadget::kSphereRadius));
    EXPECT_EQ(GadgetInt(gadget::kBgPreviewSize), 7004);
    EXPECT_TRUE(GadgetBool(gadget::kSaveAllOnClose));
    EXPECT_FALSE(GadgetBool(gadget::kSunFromLight));
    EXPECT_FALSE(GadgetBool(gadget::kConfirmClear));
    EXPECT_EQ(GadgetFloat(gadget::kLightsmithScale), 0.1);
    EXPECT_EQ(dialog().editorFolder, HostFilename("/opt/editor"));
    EXPECT_FALSE(GadgetBool(gadget::kRememberCollection)) << "the switch itself is not stored";
    dialog().Close();
    Restart();
  }
}

TEST_F(Preferences, OddCountsSelectionsAndPreviewSizesReadAsTheirLimits) {
  const fs::path a = MakeCollection("a", {"One"});
  struct Case {
    const char* what;
    Int32 count;
    Int32 selected;
    Int32 previewSize;
    size_t collections;
    Int32 expectedSelection;
    Int32 expectedPreviewSize;
  };
  // The expected values show the limits applied on load. A count of 0 or below gives no
  // collections and a selection of -1. A selection outside 0..count-1 becomes 0. A preview size
  // below 7000 becomes 7000, and larger sizes are kept.
  const Case cases[] = {
      {"count 0", 0, 0, 7002, 0, -1, 7002},
      {"negative count", -3, 1, 7008, 0, -1, 7008},
      {"selection equal to the count", 2, 2, 7000, 2, 0, 7000},
      {"negative selection", 2, -1, 6999, 2, 0, 7000},
      {"preview size 0", 1, 0, 0, 1, 0, 7000},
      {"no upper bound on the size", 1, 0, 9000, 1, 0, 9000},
      {"a count beyond the pairs", 3, 2, 7001, 3, 2, 7001},
      // A damaged count cannot ask for more collections than the store holds values.
      {"a count beyond all stored values", 2000000000, 1, 7001, 7, 1, 7001},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The store holds three ints plus two pairs at 1250+2i and 1251+2i, seven values in all. That
    // is why the last case's count of 2000000000 is cut to 7.
    HostContainer data;
    data.SetInt32(1207, c.count);
    data.SetInt32(1208, c.selected);
    data.SetInt32(1225, c.previewSize);
    for (Int32 i = 0; i < 2; ++i) {
      data.SetFilename(1250 + 2 * i, HostFilename::FromNative(a));
      data.SetString(1251 + 2 * i, "A");
    }
    ASSERT_TRUE(StorePluginPreferences(kLumivanePluginId, data, PrefsStoreMode::kReplace));
    ASSERT_TRUE(Open());
    // The collection list, the count field and the combo must all agree in size.
    ASSERT_EQ(dialog().collections.GetCount(), static_cast<Int32>(c.collections));
    EXPECT_EQ(dialog().collectionCount, static_cast<Int32>(c.collections));
    EXPECT_EQ(ComboEntries(gadget::kCollection).size(), c.collections);
    EXPECT_EQ(dialog().selectedCollection, c.expectedSelection);
    EXPECT_EQ(GadgetInt(gadget::kBgPreviewSize), c.expectedPreviewSize);
    if (c.collections == 3) {
      EXPECT_EQ(dialog().collections[2].folder, HostFilename()) << "a missing pair is empty";
      EXPECT_EQ(dialog().collections[2].name, String());
    }
    dialog().Close();
  }
}

// A collection that finds no room in the list is left out of the window, the console says so,
// and no store of that opening, a merge at closing or a full save, writes the shorter list in
// place of the stored one; the other values are stored as ever. The next opening lists all.
TEST_F(Preferences, ACollectionThatFindsNoRoomIsToldAndTheStoredListIsNeverShortened) {
  const fs::path a = MakeCollection("a", {"One"});
  const fs::path b = MakeCollection("b", {"Two"});
  const fs::path c = MakeCollection("c", {"Three"});
  const std::vector<StoredCollection> stored = {
      {"A", a.string()}, {"B", b.string()}, {"C", c.string()}};
  HostContainer selected;
  selected.SetInt32(1208, 2);
  struct Case {
    const char* what;
    bool saveAll;
    bool remember;
  };
  const Case cases[] = {{"a merge at closing", false, false},
                        {"a full save at closing", true, false},
                        {"a full save with the selection remembered", true, true}};
  for (const Case& run : cases) {
    SCOPED_TRACE(run.what);
    // Each run starts from the same three pairs with selection 2 stored. It keeps a copy of that
    // store to compare against after closing.
    StoreCollections(stored, selected);
    const HostContainer before = *Stored();
    ClearConsole();
    faults::Arm(faults::Fault::kArrayGrow, 1);  // the second collection
    ASSERT_TRUE(Open());
    EXPECT_EQ(CollectionNames(), (std::vector<std::string>{"A", "C"}));
    EXPECT_EQ(dialog().collectionCount, 2);
    EXPECT_EQ(ComboEntries(gadget::kCollection), (std::vector<std::string>{"0 A", "1 C"}));
    EXPECT_EQ(dialog().selectedCollection, 0) << "the stored index lies beyond the shorter list";
    EXPECT_EQ(RowNames(), std::vector<std::string>{"One"});
    EXPECT_EQ(ConsoleTexts(),
              (std::vector<String>{
                  "Lumivane: not enough memory to read every stored collection. The stored "
                  "collections are kept as they are: collections added or removed before the "
                  "manager opens again are not saved."}));

    // The person removes one and adds one; neither reaches the store, nor does the selection.
    Set(gadget::kCollection, "1");
    dialog().RemoveCollection();
    AnswerAddCollection("D", a);
    Menu(menu::kAddCollection);
    ASSERT_EQ(CollectionNames(), (std::vector<std::string>{"A", "D"}));
    Set(gadget::kSaveAllOnClose, run.saveAll ? "on" : "off");
    Set(gadget::kRememberCollection, run.remember ? "on" : "off");
    Set(gadget::kUseSpheres, "on");
    dialog().editorFolder = HostFilename("/opt/edit");
    CloseBox();
    ASSERT_NE(Stored(), nullptr);
    // Key 1207 is the count, 1208 the selection, and 1250 to 1257 are pairs 0 to 3. Each key must
    // be present or absent exactly as before, and hold the same value.
    for (const Int32 key : {1207, 1208, 1250, 1251, 1252, 1253, 1254, 1255, 1256, 1257}) {
      EXPECT_EQ(Stored()->Contains(key), before.Contains(key)) << key;
      if (!before.Contains(key)) continue;
      EXPECT_EQ(Stored()->Entries().at(key), before.Entries().at(key)) << key;
    }
    // The editor folder at 1205 is still written, so only the list and the selection are held
    // back.
    EXPECT_EQ(Stored()->GetFilename(1205), HostFilename("/opt/edit"));
    EXPECT_EQ(Stored()->Contains(1210), run.saveAll) << "options only with a full save";

    // Opened again in the same run, every stored collection is read, and what the person adds
    // now is stored.
    ClearConsole();
    ASSERT_TRUE(Open());
    // The fault fired only once, so this opening reads all three collections. It also picks up the
    // stored selection 2, which shows the closing left 1208 alone.
    EXPECT_EQ(CollectionNames(), (std::vector<std::string>{"A", "B", "C"}));
    EXPECT_EQ(dialog().selectedCollection, 2);
    EXPECT_TRUE(ConsoleTexts().empty());
    AnswerAddCollection("E", a);
    Menu(menu::kAddCollection);
    CloseBox();
    // The count becomes 4, and E is pair 3, whose name key is 1251 + 2*3 = 1257.
    EXPECT_EQ(Stored()->GetInt32(1207), 4);
    EXPECT_EQ(Stored()->GetString(1257), String("E"));

    Restart();
    ASSERT_TRUE(Open());
    EXPECT_EQ(CollectionNames(), (std::vector<std::string>{"A", "B", "C", "E"}));
    dialog().Close();
  }
}

TEST_F(Preferences, StalePairsBeyondTheCountAreNeverRead) {
  std::vector<StoredCollection> five;
  for (int i = 0; i < 5; ++i) {
    five.push_back(
        {"C" + std::to_string(i), MakeCollection("c" + std::to_string(i), {"S"}).string()});
  }
  StoreCollections(five);
  ASSERT_TRUE(Open());
  // Index 3 is removed twice: first C3, then C4, which has moved into index 3. A yes answer
  // confirms each removal.
  for (int removed = 0; removed < 2; ++removed) {
    Set(gadget::kCollection, "3");
    ScriptMessageAnswers({kGembResultYes});
    Menu(menu::kRemoveCollection);
  }
  CloseBox();
  EXPECT_EQ(Stored()->GetInt32(1207), 3);
  EXPECT_TRUE(Stored()->Contains(1259)) << "the merge leaves the old pair 4 in place";

  Restart();
  ASSERT_TRUE(Open());
  // Only the count of 3 decides what is read, so the leftover pair 4 stays hidden.
  EXPECT_EQ(CollectionNames(), (std::vector<std::string>{"C0", "C1", "C2"}));
}

TEST_F(Preferences, EveryCollectionBeyondTenIsKeptWithoutTouchingTheLightsmithScale) {
  std::vector<StoredCollection> ten;
  for (int i = 0; i < 10; ++i) {
    ten.push_back(
        {"C" + std::to_string(i), MakeCollection("c" + std::to_string(i), {"S"}).string()});
  }
  // Both closing modes must keep all 13 collections.
  for (const bool saveAll : {false, true}) {
    SCOPED_TRACE(saveAll ? "saved whole at close" : "merged at close");
    HostContainer scale;
    scale.SetFloat(1270, 7.5);
    StoreCollections(ten, scale);
    ASSERT_TRUE(Open());
    Set(gadget::kSaveAllOnClose, saveAll ? "on" : "off");
    for (int i = 10; i < 13; ++i) {
      AnswerAddCollection("C" + std::to_string(i), MakeCollection("c" + std::to_string(i), {"S"}));
      Menu(menu::kAddCollection);
    }
    ASSERT_EQ(dialog().collectionCount, 13);
    CloseBox();
    EXPECT_EQ(Stored()->GetInt32(1207), 13);
    // Ten pairs fill 1250 to 1269, with C9's name at 1251 + 2*9 = 1269. Since the scale at 1270
    // stays 7.5 and 1271 stays empty, the collections past the tenth must be stored under other
    // keys.
    EXPECT_EQ(Stored()->GetFloat(1270, -1.0), 7.5);
    EXPECT_FALSE(Stored()->Contains(1271));
    EXPECT_EQ(Stored()->GetString(1269), String("C9"));

    Restart();
    ASSERT_TRUE(Open());
    std::vector<std::string> expected;
    for (int i = 0; i < 13; ++i) expected.push_back("C" + std::to_string(i));
    ASSERT_EQ(CollectionNames(), expected);
    // The thirteenth collection comes back with its folder, not only its name.
    EXPECT_EQ(dialog().collections[12].folder, HostFilename::FromNative(Folder() / "c12"));
    EXPECT_EQ(GadgetFloat(gadget::kLightsmithScale), 7.5);
    dialog().Close();
  }
}

TEST_F(Preferences, AnOlderStoreWithElevenCollectionsReadsAsItAlwaysDid) {
  // An older version put the eleventh pair on 1270 and 1271, over the Lightsmith scale.
  std::vector<StoredCollection> eleven;
  for (int i = 0; i < 11; ++i)
    eleven.push_back({"C" + std::to_string(i), "/sets/" + std::to_string(i)});
  StoreCollections(eleven);
  ASSERT_TRUE(Open());
  // With a count of 11, the eleventh pair is read from 1270 and 1271, and the scale falls back to
  // its load default.
  ASSERT_EQ(dialog().collectionCount, 11);
  ASSERT_EQ(dialog().collections.GetCount(), 11);
  EXPECT_EQ(dialog().collections[10].name, String("C10"));
  EXPECT_EQ(dialog().collections[10].folder, HostFilename("/sets/10"));
  EXPECT_EQ(GadgetFloat(gadget::kLightsmithScale), 100.0) << "1270 holds no scale";
}

TEST_F(Preferences, ABrokenStoreFileReadsAsNothingStoredAndIsKeptAside) {
  { std::ofstream(PrefsFile()) << "{\"format\": \"headless-host preferences\", \"vers"; }
  dialog().settings.lightsmithScale = 3.0;
  ForgetPreferences();
  // After the loaded preferences are forgotten, pointing the host at the broken file fails.
  EXPECT_FALSE(SetPreferencesFile(PrefsFile()));
  ASSERT_TRUE(Open());
  EXPECT_TRUE(dialog().collections.IsEmpty());
  EXPECT_EQ(GadgetFloat(gadget::kLightsmithScale), 3.0) << "nothing stored changes no option";
  // The broken file is moved aside under the .unreadable suffix, and the first console entry
  // reports a host error.
  EXPECT_TRUE(fs::exists(Folder() / "prefs.json.unreadable"));
  ASSERT_FALSE(ConsoleEntries().empty());
  EXPECT_EQ(ConsoleEntries()[0].kind, ConsoleEntry::Kind::kHostError);
  CloseBox();
  Restart();
  ASSERT_NE(Stored(), nullptr) << "the closing started a new store file";
}

// Reads a whole file as text. A file that cannot be opened gives an empty string, so comparisons
// still work after the store file has been removed.
std::string FileText(const fs::path& file) {
  std::ifstream in(file);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// A store the host refuses at closing is told like a refused "Save preferences", and loses
// nothing while the host runs: the next opening reads what the store would hold, and the next
// store that takes writes it.
TEST_F(Preferences, ARefusedStoreAtClosingIsToldAndWhatItHeldComesBackUntilAStoreTakes) {
  const fs::path a = MakeCollection("a", {"One"});
  const fs::path b = MakeCollection("b", {"Two", "Three"});
  struct Case {
    const char* what;
    bool storedBefore;
    bool saveAll;
  };
  const Case cases[] = {
      {"first start, merged at close", false, false},
      {"merged at close", true, false},
      {"saved whole at close", true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case removes the store file and restarts, so the first case starts with nothing stored.
    fs::remove(PrefsFile());
    Restart();
    if (c.storedBefore) {
      HostContainer radius;
      radius.SetFloat(1215, 300.0);
      StoreCollections({{"A", a.string()}}, radius);
    }
    const std::string before = FileText(PrefsFile());
    ClearMessages();

    ASSERT_TRUE(Open());
    AnswerAddCollection("B", b);
    Menu(menu::kAddCollection);
    Set(gadget::kSaveAllOnClose, c.saveAll ? "on" : "off");
    Set(gadget::kUseSpheres, "on");
    const std::vector<std::string> listed = CollectionNames();
    // The armed fault makes the store made at this closing fail.
    faults::Arm(faults::Fault::kPrefsStore);
    CloseBox();
    ASSERT_EQ(MessageTexts(),
              std::vector<std::string>{"Lumivane: failed to save preferences correctly."});
    EXPECT_EQ(ShownMessages()[0].flags, kGembOkExclamation);
    EXPECT_EQ(FileText(PrefsFile()), before) << "a refused store changes nothing";

    ASSERT_TRUE(Open());
    EXPECT_EQ(CollectionNames(), listed);
    EXPECT_EQ(ComboEntries(gadget::kCollection).size(), listed.size());
    EXPECT_GE(dialog().selectedCollection, 0);
    EXPECT_LT(dialog().selectedCollection, dialog().collectionCount);
    EXPECT_FALSE(RowNames().empty());
    // The options as the refused store would have left them: a merge keeps the stored ones.
    EXPECT_EQ(GadgetBool(gadget::kUseSpheres), c.saveAll);
    // The radius is 300 when it came from the earlier store, else the load default of 5000.
    EXPECT_EQ(GadgetFloat(gadget::kSphereRadius), c.storedBefore ? 300.0 : 5000.0);

    CloseBox();
    // Messages were not cleared after the refusal, so a count still at one means this closing
    // showed nothing new.
    EXPECT_EQ(ShownMessages().size(), 1u) << "this store took";
    ASSERT_NE(Stored(), nullptr);
    // The stored count includes B, which was added before the refused store.
    EXPECT_EQ(Stored()->GetInt32(1207), static_cast<Int32>(listed.size()));
    EXPECT_EQ(Stored()->GetFloat(1215, 5000.0), c.storedBefore ? 300.0 : 5000.0);
    EXPECT_EQ(Stored()->GetBool(1210), c.saveAll);
    Restart();
    ASSERT_TRUE(Open());
    EXPECT_EQ(CollectionNames(), listed);
    dialog().Close();
  }
}

TEST_F(Preferences, ARefusedSaveIsToldAndItsOptionsGoWithTheNextStoreThatTakes) {
  const fs::path a = MakeCollection("a", {"One"});
  StoreCollections({{"A", a.string()}});
  const std::string before = FileText(PrefsFile());
  ASSERT_TRUE(Open());
  Set(gadget::kUseSpheres, "on");
  faults::Arm(faults::Fault::kPrefsStore);
  Menu(menu::kSavePreferences);
  ASSERT_EQ(MessageTexts(),
            std::vector<std::string>{"Lumivane: failed to save preferences correctly."});
  EXPECT_EQ(ShownMessages()[0].flags, kGembOkExclamation);
  // The refusal leaves the option and the collection count in memory as they were.
  EXPECT_TRUE(GadgetBool(gadget::kUseSpheres));
  EXPECT_TRUE(dialog().settings.useSpheres);
  EXPECT_EQ(dialog().collectionCount, 1);

  // The merge at close goes onto what the refused save held; refused too, it is told again.
  ClearMessages();
  faults::Arm(faults::Fault::kPrefsStore);
  CloseBox();
  EXPECT_EQ(MessageTexts(),
            std::vector<std::string>{"Lumivane: failed to save preferences correctly."});
  // Both refused stores leave the file unchanged, byte for byte.
  EXPECT_EQ(FileText(PrefsFile()), before);

  // Clearing the option in memory shows that the opening reads the values held from the refused
  // save, not memory.
  dialog().settings.useSpheres = false;
  ASSERT_TRUE(Open());
  EXPECT_TRUE(GadgetBool(gadget::kUseSpheres)) << "as the refused save would have stored it";
  CloseBox();
  // This closing's store took, so after the restart the option and the list come from the file.
  Restart();
  ASSERT_TRUE(Open());
  EXPECT_TRUE(GadgetBool(gadget::kUseSpheres));
  EXPECT_EQ(CollectionNames(), std::vector<std::string>{"A"});
}

}  // namespace
}  // namespace manager_test
