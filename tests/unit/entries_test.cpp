// The plug-in's start, end and message entries, its command and the host's glue in front of
// them, called in the test's own process as the host calls them.
#include <gtest/gtest.h>

#include "browse_fixture.h"
#include "host/document.h"
#include "host/entry.h"
#include "host/prefs.h"
#include "host/registry.h"
#include "manager/command.h"

// Declared with C linkage to match the glue's exported entry, so the test can call it directly
// with each action code and its arguments.
extern "C" host::Int32 c4d_main(host::Int32 action, void* p1, void* p2, void* p3);

namespace {

using namespace lumivane;
using browse_test::TempFolder;

class Entries : public ::testing::Test {
 protected:
  // Each test starts from a reset host and no stored preferences.
  void SetUp() override {
    browse_test::ResetHost();
    ForgetPreferences();
  }
  void TearDown() override {
    // Freeing the command also destroys its window. The active document and preferences are
    // dropped too, and the host is reset again so the next test finds nothing registered.
    FreeCommandPlugin(kLumivanePluginId);
    SetActiveDocument(nullptr);
    ForgetPreferences();
    browse_test::ResetHost();
  }

  // Pairs of kind and text, so one comparison checks the whole console, with readable output on
  // failure.
  static std::vector<std::pair<ConsoleEntry::Kind, String>> Console() {
    std::vector<std::pair<ConsoleEntry::Kind, String>> lines;
    for (const ConsoleEntry& entry : ConsoleEntries()) lines.emplace_back(entry.kind, entry.text);
    return lines;
  }
  // The start prints its outcome between two lines that hold a single space.
  static std::vector<std::pair<ConsoleEntry::Kind, String>> StartLines(const char* outcome) {
    return {{ConsoleEntry::Kind::kPlain, " "},
            {ConsoleEntry::Kind::kPlain, outcome},
            {ConsoleEntry::Kind::kPlain, " "}};
  }
  static LumiVane* Command() {
    const CommandPlugin* plugin = FindCommandPlugin(kLumivanePluginId);
    // The registered command is downcast to `LumiVane`; null means nothing is registered under the
    // id.
    return plugin == nullptr ? nullptr : static_cast<LumiVane*>(plugin->command);
  }
};

TEST_F(Entries, StartRegistersTheCommandBetweenTwoBlankLines) {
  // A successful start registers the command in the command table and in the general plugin table,
  // with its name, help text, info 0 and an icon 64 wide.
  ASSERT_TRUE(StartPlugin());
  EXPECT_EQ(Console(), StartLines("Lumivane successfully loaded."));
  const CommandPlugin* plugin = FindCommandPlugin(kLumivanePluginId);
  ASSERT_NE(plugin, nullptr);
  EXPECT_EQ(plugin->name, String("Lumivane"));
  EXPECT_EQ(plugin->help, String("Loads and applies sIBL image sets"));
  EXPECT_EQ(plugin->info, 0);
  ASSERT_NE(plugin->icon, nullptr);
  EXPECT_EQ(plugin->icon->GetBw(), 64);
  EXPECT_NE(FindPlugin(kLumivanePluginId, PluginType::kCommand), nullptr);
}

TEST_F(Entries, AFailedRegistrationSaysSoAndTheStartAnswersFalse) {
  struct Case {
    const char* what;
    faults::Fault fault;
  };
  // Whether the host refuses the registration or the block for the command cannot be allocated,
  // the start answers false, prints the failure line and leaves both tables empty. The console is
  // cleared for each case because it accumulates.
  for (const Case& c : {Case{"refused", faults::Fault::kPluginRegister},
                        Case{"no memory for the command", faults::Fault::kMemoryBlock}}) {
    SCOPED_TRACE(c.what);
    ClearConsole();
    faults::Arm(c.fault);
    EXPECT_FALSE(StartPlugin());
    EXPECT_EQ(Console(), StartLines("Failed to register Lumivane"));
    EXPECT_EQ(FindCommandPlugin(kLumivanePluginId), nullptr);
    EXPECT_EQ(FindPlugin(kLumivanePluginId, PluginType::kCommand), nullptr);
  }
}

TEST_F(Entries, AMissingIconLeavesTheCommandWithoutOne) {
  // An empty plugin folder holds no icon file. The start still succeeds, and the command is
  // registered with a null icon.
  TempFolder folder("lumivane-noicon");
  SetPluginFolder(folder.host());
  ASSERT_TRUE(StartPlugin());
  EXPECT_EQ(Console(), StartLines("Lumivane successfully loaded."));
  ASSERT_NE(FindCommandPlugin(kLumivanePluginId), nullptr);
  EXPECT_EQ(FindCommandPlugin(kLumivanePluginId)->icon, nullptr);
}

TEST_F(Entries, MessagesAnswerByTheirId) {
  TempFolder empty("lumivane-nores");
  struct Case {
    Int32 id;
    bool withResources;
    bool answer;
  };
  // Message 0 is answered true even without resources, and message 1 only when the resource folder
  // is present. Ids 2 and 6 and negative ids are answered false.
  const Case cases[] = {{0, false, true}, {1, true, true},  {1, false, false},
                        {2, true, false}, {6, true, false}, {-1, true, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id);
    SetPluginFolder(c.withResources ? HostFilename(LUMIVANE_SOURCE_DIR) : empty.host());
    GeResource fresh;
    std::swap(g_resource, fresh);  // message 1 loads only once per resource
    EXPECT_EQ(HandlePluginMessage(c.id, nullptr), c.answer);
  }
  // No message answer writes to the console.
  EXPECT_TRUE(ConsoleEntries().empty());
}

TEST_F(Entries, TheGlueAcceptsOnlyHostsFromInterface26100On) {
  // The host check answers 0 for 26099 and for 0, and 1 for 26100 and above. Then the message,
  // start and end actions each return their result as 1 or 0.
  for (const auto& [version, accepted] : {std::pair{26099, 0}, {26100, 1}, {30000, 1}, {0, 0}}) {
    Int32 hostVersion = version;
    EXPECT_EQ(c4d_main(kEntryCheckHost, &hostVersion, nullptr, nullptr), accepted) << version;
  }
  Int32 id = 0;
  EXPECT_EQ(c4d_main(kEntryMessage, &id, nullptr, nullptr), 1);
  id = 6;
  EXPECT_EQ(c4d_main(kEntryMessage, &id, nullptr, nullptr), 0);
  EXPECT_EQ(c4d_main(kEntryStart, nullptr, nullptr, nullptr), 1);
  EXPECT_NE(FindCommandPlugin(kLumivanePluginId), nullptr);
  EXPECT_EQ(c4d_main(kEntryEnd, nullptr, nullptr, nullptr), 1);
}

// The reported state is the same with no document, with an active document and after a run.
TEST_F(Entries, QueryStateIsAlwaysEnabled) {
  ASSERT_TRUE(StartPlugin());
  EXPECT_EQ(QueryCommandState(kLumivanePluginId), 0x40000000);
  SetActiveDocument(Document::Alloc());
  EXPECT_EQ(QueryCommandState(kLumivanePluginId), 0x40000000);
  ASSERT_TRUE(RunCommand(kLumivanePluginId));
  EXPECT_EQ(QueryCommandState(kLumivanePluginId), 0x40000000);
}

TEST_F(Entries, RunOpensTheOneManagerWindowWhereTheHostChooses) {
  ASSERT_TRUE(StartPlugin());
  LumiVane* command = Command();
  ASSERT_NE(command, nullptr);
  // A run opens the dialog asynchronously at the host's default position and size, under the id
  // and sub-id shown.
  ASSERT_TRUE(RunCommand(kLumivanePluginId));
  EXPECT_TRUE(command->dialog.IsOpen());
  const GeDialog::Placement& placement = command->dialog.GetPlacement();
  EXPECT_EQ(placement.type, kDlgTypeAsync);
  EXPECT_EQ(placement.pluginId, 1025128);
  EXPECT_EQ(placement.x, -1);
  EXPECT_EQ(placement.y, -1);
  EXPECT_EQ(placement.width, 0);
  EXPECT_EQ(placement.height, 0);
  EXPECT_EQ(placement.subId, 0);
  EXPECT_EQ(command->dialog.GetTitle(), String("Lumivane for Cinema 4D, version 2.0"));

  // A second run finds the window open; closed and run again, it is the same dialog.
  ASSERT_TRUE(RunCommand(kLumivanePluginId));
  // The second run opened no further window.
  EXPECT_EQ(OpenWindows(), std::vector<GeDialog*>{&command->dialog});
  ASSERT_TRUE(command->dialog.Close());
  ASSERT_TRUE(RunCommand(kLumivanePluginId));
  // After closing, a run reopens the same command's dialog instead of making a new one.
  EXPECT_EQ(Command(), command);
  EXPECT_EQ(OpenWindows(), std::vector<GeDialog*>{&command->dialog});
}

TEST_F(Entries, AWindowThatCannotBeBuiltIsOnlyAnsweredToTheHost) {
  TempFolder folder("lumivane-nolayout");
  // This folder has no layout, so the start succeeds but building the window fails. The run
  // answers false and opens nothing.
  SetPluginFolder(folder.host());
  ASSERT_TRUE(StartPlugin());
  ClearConsole();
  EXPECT_FALSE(RunCommand(kLumivanePluginId));
  EXPECT_TRUE(OpenWindows().empty());
  // The host's report and the layout's own diagnostic; nothing from the command.
  ASSERT_EQ(ConsoleEntries().size(), 2u);
  EXPECT_EQ(ConsoleEntries()[0].kind, ConsoleEntry::Kind::kHostError);
  EXPECT_EQ(ConsoleEntries()[1].text, String("Lumivane: could not load resource file."));
}

TEST_F(Entries, UnloadingDestroysTheCommandWithItsWindow) {
  ASSERT_TRUE(StartPlugin());
  ASSERT_TRUE(RunCommand(kLumivanePluginId));
  ASSERT_EQ(OpenWindows().size(), 1u);
  // After `EndPlugin` and freeing the command, the open window is gone and the id is missing from
  // both tables.
  EndPlugin();
  FreeCommandPlugin(kLumivanePluginId);
  EXPECT_TRUE(OpenWindows().empty());
  EXPECT_EQ(FindCommandPlugin(kLumivanePluginId), nullptr);
  EXPECT_EQ(FindPlugin(kLumivanePluginId, PluginType::kCommand), nullptr);
}

}  // namespace
