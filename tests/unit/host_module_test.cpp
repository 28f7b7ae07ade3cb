// The host loading the plug-in library from the build's plug-in folder, as the application
// loads it: the entry point, the start, the registered command, and the unload.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include "browse_fixture.h"
#include "host/module.h"
#include "host/prefs.h"
#include "host/registry.h"
#include "library/presets.h"

namespace {

using namespace host;
using browse_test::ConsoleTexts;
using browse_test::TempFolder;
namespace fs = std::filesystem;

// The command id the plug-in registers. The same number keys the preferences stored in the last
// test but one.
constexpr Int32 kCommandId = 1025128;
// The folder the build puts lumivane.so in.
const fs::path kPluginFolder = LUMIVANE_PLUGIN_DIR;

// Resets the host and forgets preferences both before and after each test. It also restores the
// interface version, which `RefusesWhatCannotRun` changes.
class Loading : public ::testing::Test {
 protected:
  void SetUp() override {
    browse_test::ResetHost();
    ForgetPreferences();
  }
  void TearDown() override {
    SetInterfaceVersion(kInterfaceVersion);
    ForgetPreferences();
    browse_test::ResetHost();
  }
};

TEST_F(Loading, StartsOnceRegistersTheCommandAndDestroysItAtUnload) {
  String why;
  // On failure `Load` answers null and fills `why`, which the assertion prints.
  std::unique_ptr<PluginModule> module = PluginModule::Load(kPluginFolder, why);
  ASSERT_NE(module, nullptr) << why.ToUtf8();
  EXPECT_EQ(GetPluginFolder(), HostFilename::FromNative(kPluginFolder));
  EXPECT_EQ(module->LibraryFile().filename(), "lumivane.so");
  // Loading alone prints nothing; lines reach the console only once `Start` runs.
  EXPECT_TRUE(ConsoleEntries().empty());  // the messages before the start print nothing

  ASSERT_TRUE(module->Start());
  // A module starts only once; a second `Start` answers false.
  EXPECT_FALSE(module->Start());
  EXPECT_EQ(ConsoleTexts(), (std::vector<String>{" ", "Lumivane successfully loaded.", " "}));
  EXPECT_EQ(module->Commands(), std::vector<Int32>{kCommandId});
  const CommandPlugin* plugin = FindCommandPlugin(kCommandId);
  ASSERT_NE(plugin, nullptr);
  ASSERT_NE(plugin->icon, nullptr);
  EXPECT_EQ(plugin->icon->GetBh(), 64);
  // `Message` answers true for 0 and false for 2.
  EXPECT_TRUE(module->Message(0));
  EXPECT_FALSE(module->Message(2));

  ASSERT_TRUE(RunCommand(kCommandId));
  ASSERT_EQ(OpenWindows().size(), 1u);
  EXPECT_EQ(OpenWindows()[0]->GetTitle(), String("Lumivane for Cinema 4D, version 2.0"));

  // Destroying the module closes the windows its command opened and unregisters the command from
  // both lookups.
  module.reset();
  EXPECT_TRUE(OpenWindows().empty());
  EXPECT_EQ(FindCommandPlugin(kCommandId), nullptr);
  EXPECT_EQ(FindPlugin(kCommandId, PluginType::kCommand), nullptr);
  // Lines printed by the library stay readable after it is gone.
  EXPECT_EQ(ConsoleTexts().size(), 3u);
}

TEST_F(Loading, LoadsAgainAfterAnUnload) {
  // Each round's module is destroyed at the end of the loop body, so the second `Load` follows a
  // full unload.
  for (int round = 0; round < 2; ++round) {
    String why;
    std::unique_ptr<PluginModule> module = PluginModule::Load(kPluginFolder, why);
    ASSERT_NE(module, nullptr) << why.ToUtf8();
    ASSERT_TRUE(module->Start());
    ASSERT_TRUE(RunCommand(kCommandId));
  }
  EXPECT_EQ(FindCommandPlugin(kCommandId), nullptr);
}

TEST_F(Loading, ARefusedRegistrationLeavesNoCommand) {
  String why;
  std::unique_ptr<PluginModule> module = PluginModule::Load(kPluginFolder, why);
  ASSERT_NE(module, nullptr) << why.ToUtf8();
  // With registration refused, `Start` fails, prints the failure between blank lines, records no
  // command, and `RunCommand` finds nothing to run.
  faults::Arm(faults::Fault::kPluginRegister);
  EXPECT_FALSE(module->Start());
  EXPECT_EQ(ConsoleTexts(), (std::vector<String>{" ", "Failed to register Lumivane", " "}));
  EXPECT_TRUE(module->Commands().empty());
  EXPECT_FALSE(RunCommand(kCommandId));
}

TEST_F(Loading, RefusesWhatCannotRun) {
  TempFolder empty("lumivane-nolib");
  TempFolder bare("lumivane-nores");
  // This folder gets only the library, with no resources beside it.
  fs::copy_file(kPluginFolder / "lumivane.so", bare.path() / "lumivane.so");
  TempFolder broken("lumivane-broken");
  browse_test::WriteFile(broken.path() / "a.so", "not a library");
  struct Case {
    const char* what;
    fs::path folder;
    Int32 version;
    const char* reason;
  };
  const Case cases[] = {
      {"no library", empty.path(), kInterfaceVersion, "no plug-in library"},
      {"not a library", broken.path(), kInterfaceVersion, "does not load"},
      {"an older host", kPluginFolder, 26099, "does not work with interface version 26099"},
      {"no resources", bare.path(), kInterfaceVersion, "could not load its resources"},
  };
  // For each case, `Load` must answer null, and `why` must hold the case's reason text.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SetInterfaceVersion(c.version);
    String why;
    EXPECT_EQ(PluginModule::Load(c.folder, why), nullptr);
    EXPECT_NE(why.ToUtf8().find(c.reason), std::string::npos) << why.ToUtf8();
  }
}

// Preferences stored under the command id name a collection folder, and the window's list shows 4
// rows from them. Meanwhile the test program's own `g_presets` stays empty, so only the library's
// copy read them.
TEST_F(Loading, TheLoadedPlugInKeepsItsSetsApartFromTheProgramsCopy) {
  // This test program links the plug-in's code too; the library must not bind to it.
  HostContainer stored;
  stored.SetInt32(1207, 1);
  stored.SetFilename(1250, HostFilename(LUMIVANE_SOURCE_DIR "/examples/Demo Collection"));
  stored.SetString(1251, "Demo");
  ASSERT_TRUE(StorePluginPreferences(kCommandId, stored, PrefsStoreMode::kReplace));
  String why;
  std::unique_ptr<PluginModule> module = PluginModule::Load(kPluginFolder, why);
  ASSERT_NE(module, nullptr) << why.ToUtf8();
  ASSERT_TRUE(module->Start());
  ASSERT_TRUE(RunCommand(kCommandId));
  ASSERT_EQ(OpenWindows().size(), 1u);
  EXPECT_EQ(OpenWindows()[0]->FindListView(10010)->rows.size(), 4u);
  EXPECT_EQ(lumivane::g_presets.GetCount(), 0);
}

TEST_F(Loading, TheLibraryShowsOnlyItsEntryPoint) {
  // `RTLD_LOCAL` keeps the library's symbols out of the global namespace. `dlsym` must find the
  // entry point but none of the mangled internal names below.
  void* handle = ::dlopen((kPluginFolder / "lumivane.so").c_str(), RTLD_NOW | RTLD_LOCAL);
  ASSERT_NE(handle, nullptr) << ::dlerror();
  EXPECT_NE(::dlsym(handle, "c4d_main"), nullptr);
  // Its own copies of the plug-in's code and globals, and of the glue, stay inside it.
  for (const char* hidden :
       {"_Z11StartPluginv", "_ZN8lumivane9g_presetsE", "_ZN4host10g_resourceE"}) {
    EXPECT_EQ(::dlsym(handle, hidden), nullptr) << hidden;
  }
  ::dlclose(handle);
}

}  // namespace
