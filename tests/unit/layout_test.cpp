// Building the manager window: menus, combo-box entries, views, the failure to load, and the
// enabling of the options that an opening shows.
#include "host/prefs.h"
#include "host/redshift.h"
#include "manager_fixture.h"

namespace browse_test {
namespace {

using Menu = std::vector<std::pair<Int32, std::string>>;

// Flattens a menu into id and UTF-8 text pairs, so whole menus compare with ==. Separators show as
// {0, ""}.
Menu EntriesOf(const DialogMenu& menu) {
  Menu entries;
  for (const auto& entry : menu.entries) entries.emplace_back(entry.id, entry.text.ToUtf8());
  return entries;
}

// Does the same for a combo box's entries.
std::vector<std::pair<Int32, std::string>> ChildrenOf(const Gadget* gadget) {
  std::vector<std::pair<Int32, std::string>> children;
  for (const auto& [id, text] : gadget->children) children.emplace_back(id, text.ToUtf8());
  return children;
}

class Layout : public ManagerWindow {};

TEST_F(Layout, MenuBarFollowsTheHostSystem) {
  const Menu help = {{6020, "Show help file (PDF)"}, {6030, "About..."}};
  for (const bool windows : {true, false}) {
    SCOPED_TRACE(windows ? "windows" : "other");
    // Each system gets a fresh build, so the two menus counted belong to this pass only.
    dialog.ResetLayout();
    dialog.hostIsWindows = windows;
    ASSERT_TRUE(dialog.BuildLayout());
    ASSERT_EQ(dialog.Menus().size(), 2u);
    EXPECT_EQ(dialog.Menus()[0].title, String("File"));
    EXPECT_EQ(dialog.Menus()[1].title, String("Help"));
    Menu file = {{6012, "Apply preset"}, {6013, "Clear sIBL preset from scene"}};
    // Only the Windows host gets entry 6014 in the File menu.
    if (windows) file.emplace_back(6014, "Edit with sIBL-Edit");
    const Menu rest = {{0, ""},
                       {6003, "Add new collection..."},
                       {6004, "Remove current collection..."},
                       {6005, "Reload collection"},
                       {6006, "Reload preset"},
                       {0, ""},
                       {6007, "Save preferences"},
                       {6010, "Close Manager"}};
    file.insert(file.end(), rest.begin(), rest.end());
    EXPECT_EQ(EntriesOf(dialog.Menus()[0]), file);
    EXPECT_EQ(EntriesOf(dialog.Menus()[1]), help);
  }
}

TEST_F(Layout, WindowShowsItsOptionsAndViews) {
  EXPECT_EQ(dialog.GetTitle(), String("Lumivane for Cinema 4D, version 2.0"));
  EXPECT_NE(dialog.thumbnailGui, nullptr);
  EXPECT_NE(dialog.linkGui, nullptr);
  EXPECT_NE(dialog.editorFolderGui, nullptr);
  EXPECT_NE(dialog.FindListView(gadget::kPresetList), nullptr);
  EXPECT_EQ(ChildrenOf(GadgetOf(gadget::kLightKind)),
            (std::vector<std::pair<Int32, std::string>>{{0, "Spots"}, {1, "Omnis"}}));
  // Nine preview sizes, with ids 7000 to 7008, where 7003 is "256 x 256".
  const auto sizes = ChildrenOf(GadgetOf(gadget::kBgPreviewSize));
  ASSERT_EQ(sizes.size(), 9u);
  EXPECT_EQ(sizes.front(), (std::pair<Int32, std::string>{7000, "Default"}));
  EXPECT_EQ(sizes[3], (std::pair<Int32, std::string>{7003, "256 x 256"}));
  EXPECT_EQ(sizes.back(), (std::pair<Int32, std::string>{7008, "8192 x 8192"}));
  // With Redshift not installed, the renderer box lists only the standard renderer.
  EXPECT_FALSE(dialog.redshiftInstalled);
  EXPECT_EQ(ChildrenOf(GadgetOf(gadget::kRenderer)),
            (std::vector<std::pair<Int32, std::string>>{{0, "Standard renderer"}}));
  Int32 item = 0;
  ASSERT_TRUE(dialog.GetInt32(gadget::kFilterField, item));
  EXPECT_EQ(item, gadget::kFilterFieldComment);
  ASSERT_TRUE(dialog.GetInt32(gadget::kFilterMatch, item));
  EXPECT_EQ(item, gadget::kFilterMatchAny);
  bool sun = false;
  ASSERT_TRUE(dialog.GetBool(gadget::kCreateSun, sun));
  EXPECT_TRUE(sun);
  EXPECT_TRUE(ConsoleEntries().empty());

  // Building the window again (as every opening does) lists Redshift once it is installed.
  redshift::Install();
  dialog.ResetLayout();
  ASSERT_TRUE(dialog.BuildLayout());
  // Redshift is removed again after the build, yet the flag and entries keep what the build saw.
  redshift::Remove();
  EXPECT_TRUE(dialog.redshiftInstalled);
  EXPECT_EQ(
      ChildrenOf(GadgetOf(gadget::kRenderer)),
      (std::vector<std::pair<Int32, std::string>>{{0, "Standard renderer"}, {1, "Redshift"}}));
}

// With an empty dialogs folder, BuildLayout fails, reports exactly one diagnostic and builds no
// menus.
TEST_F(Layout, MissingLayoutIsReported) {
  const TempFolder empty("lumivane-nolayout");
  fs::create_directories(empty / "res" / "dialogs");
  SetPluginFolder(empty.host());
  // The resource holder loads once, so a dialog that never loaded its resources shows this.
  auto fresh = std::make_unique<SIBLDialog>();
  ClearConsole();
  EXPECT_FALSE(fresh->BuildLayout());
  std::vector<String> diagnostics;
  // Only diagnostics are compared, and other kinds of console entry are ignored.
  for (const ConsoleEntry& entry : ConsoleEntries()) {
    if (entry.kind == ConsoleEntry::Kind::kDiagnostic) diagnostics.push_back(entry.text);
  }
  EXPECT_EQ(diagnostics, std::vector<String>{"Lumivane: could not load resource file."});
  EXPECT_TRUE(fresh->Menus().empty());
}

// A layout without a custom GUI gadget still builds; only the thumbnail and link gadgets are
// missed aloud, and the details panel goes on without them.
TEST_F(Layout, MissingCustomGuisAreReportedAndLeftOut) {
  // Reads the real manager layout from the source tree, so each case drops one line from the true
  // file.
  std::ifstream resource(fs::path(LUMIVANE_SOURCE_DIR) / "res" / "dialogs" / "manager.res");
  std::vector<std::string> lines;
  for (std::string line; std::getline(resource, line);) lines.push_back(line);
  ASSERT_FALSE(lines.empty());
  const String thumbnails =
      "Lumivane: error in creating interface, thumbnails will not be visible!";
  const String hyperlinks =
      "Lumivane: error in creating interface, hyperlinks will not be visible!";
  struct Case {
    Int32 missing;
    std::vector<String> diagnostics;
  };
  // A missing thumbnail or link GUI is reported, and a missing editor-folder GUI passes silently.
  const Case cases[] = {
      {gadget::kThumbnail, {thumbnails}},
      {gadget::kPresetLink, {hyperlinks}},
      {gadget::kEditorFolder, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.missing);
    TempFolder plugin("lumivane-nogui-" + std::to_string(c.missing));
    std::string text;
    Int32 dropped = 0;
    for (const std::string& line : lines) {
      // The trailing space keeps the search from matching a longer id that starts with the same
      // digits. Exactly one line must be dropped.
      if (line.find("customgui " + std::to_string(c.missing) + " ") != std::string::npos) {
        ++dropped;
      } else {
        text += line + "\n";
      }
    }
    ASSERT_EQ(dropped, 1);
    WriteFile(plugin.path() / "res" / "dialogs" / "manager.res", text);
    fs::copy_file(fs::path(LUMIVANE_SOURCE_DIR) / "res" / "banner.tif",
                  plugin.path() / "res" / "banner.tif");
    // Only the icon file's existence matters for the preset's icofile set below.
    WriteFile(plugin.path() / "thumb.png", "x");
    SetPluginFolder(plugin.host());
    ClearConsole();

    SIBLDialog window;
    ASSERT_TRUE(window.BuildLayout());
    std::vector<String> diagnostics;
    for (const ConsoleEntry& entry : ConsoleEntries()) {
      // Every entry in this run must be a diagnostic from module "sibl".
      EXPECT_EQ(entry.kind, ConsoleEntry::Kind::kDiagnostic);
      EXPECT_EQ(std::string(entry.module), "sibl");
      diagnostics.push_back(entry.text);
    }
    EXPECT_EQ(diagnostics, c.diagnostics);
    // Each GUI pointer is null exactly when its own gadget line was dropped.
    EXPECT_EQ(window.thumbnailGui == nullptr, c.missing == gadget::kThumbnail);
    EXPECT_EQ(window.linkGui == nullptr, c.missing == gadget::kPresetLink);
    EXPECT_EQ(window.editorFolderGui == nullptr, c.missing == gadget::kEditorFolder);
    EXPECT_EQ(window.Menus().size(), 2u);

    // The preset list is shared global state, so it is reset to one record for each case.
    g_presets.Reset();
    ASSERT_TRUE(ConstructPresetRecords(g_presets, 1));
    g_presets[0].name = "Harbour";
    g_presets[0].link = "http://example.invalid";
    g_presets[0].folder = plugin.host();
    g_presets[0].icofile = "thumb.png";
    // The name must still be filled in when a custom GUI is missing.
    window.ShowPresetDetails(0);
    String name;
    ASSERT_TRUE(window.GetString(gadget::kPresetName, name));
    EXPECT_EQ(name, String("Harbour"));
    if (window.thumbnailGui != nullptr) {
      EXPECT_TRUE(window.thumbnailGui->HasImage());
    }
    if (window.linkGui != nullptr) {
      EXPECT_EQ(window.linkGui->GetAddress(), g_presets[0].link);
    }

    // The stored sIBL-Edit folder is read with or without its gadget, and a command from the
    // gadget's id keeps it.
    const HostFilename editor("/opt/sIBL Edit");
    HostContainer stored;
    // LoadPreferences must read the editor folder from key 1205 even when its gadget is missing.
    stored.SetFilename(1205, editor);
    ASSERT_TRUE(StorePluginPreferences(kLumivanePluginId, stored, PrefsStoreMode::kReplace));
    EXPECT_TRUE(window.LoadPreferences());
    HostContainer fromGadget(kCommandMessage);
    fromGadget.SetInt32(kCommandSource, kCommandFromGadget);
    // A command for the missing gadget's id must leave the loaded folder unchanged.
    window.DispatchCommand(gadget::kEditorFolder, fromGadget);
    EXPECT_EQ(window.editorFolder, editor);
    // Stored preferences are cleared so the next case starts with nothing stored.
    ForgetPreferences();
  }
}

}  // namespace
}  // namespace browse_test

namespace manager_test {
namespace {

using Opening = ManagerLife;

TEST_F(Opening, WithNothingStoredTheSphereRadiusFollowsTheSpheresOption) {
  ASSERT_TRUE(Open());
  // With nothing stored, spheres start off and the radius is disabled until they are turned on.
  EXPECT_FALSE(GadgetBool(gadget::kUseSpheres));
  EXPECT_FALSE(Enabled(gadget::kSphereRadius));
  Set(gadget::kUseSpheres, "on");
  EXPECT_TRUE(Enabled(gadget::kSphereRadius));
}

// Redshift chosen, the window closed, and Redshift still there or gone at the next opening:
// the combo box shows a renderer it lists, and the options are enabled for that renderer.
TEST_F(Opening, TheRendererChosenBeforeIsKeptOnlyWhileRedshiftIsInstalled) {
  struct Case {
    bool stillInstalled;
    std::vector<std::string> entries;
    Int32 renderer;
  };
  const Case cases[] = {
      {true, {"0 Standard renderer", "1 Redshift"}, kRendererRedshift},
      {false, {"0 Standard renderer"}, kRendererStandard},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stillInstalled ? "still installed" : "gone");
    // Redshift is installed before the first opening, so entry 1 exists to be chosen.
    redshift::Install();
    ASSERT_TRUE(Open());
    Set(gadget::kRenderer, "1");
    // The close keeps the choice in dialog().settings for the next opening.
    CloseBox();
    if (!c.stillInstalled) redshift::Remove();

    ASSERT_TRUE(Open());
    // Removing Redshift after the build leaves its entries as the build made them, and no case
    // leaves it installed.
    redshift::Remove();
    EXPECT_EQ(ComboEntries(gadget::kRenderer), c.entries);
    EXPECT_EQ(GadgetInt(gadget::kRenderer), c.renderer);
    EXPECT_EQ(dialog().settings.renderer, c.renderer);
    // Redshift's sun and light values are enabled only for Redshift, and the spheres option only
    // for the standard renderer.
    const bool redshift = c.renderer == kRendererRedshift;
    EXPECT_EQ(Enabled(gadget::kRedshiftSunValue), redshift);
    EXPECT_EQ(Enabled(gadget::kRedshiftLightValue), redshift);
    EXPECT_EQ(Enabled(gadget::kUseSpheres), !redshift);
    CloseBox();
  }
}

}  // namespace
}  // namespace manager_test
