// The window dump: everything a person sees of a window, as JSON and as text.
#include <gtest/gtest.h>

#include <filesystem>

#include "host/console.h"
#include "host/listview.h"
#include "host/resource.h"
#include "host/windowdump.h"
#include "temp_folder.h"

namespace host {
namespace {

namespace fs = std::filesystem;

const char* const kLayout = R"(
dialog 500 "Sample" {
  tabgroup 501 {
    group 502 "Sets" {
      listview 503 "Rows" size 100 100
      group 504 "Thumbnails" columns 2
    }
    group 505 "Options" {
      checkbox 506 "Spheres"
      combobox 507 "Renderer" { item 7 "Standard renderer" }
      number 508 "Radius" format fmet
      edittext 509 "Keywords"
      customgui 510 "Link" type 1009180
      customgui 511 "Folder" type 1000478
      button 512 "Apply"
    }
  }
  statusline 513 "Status"
}
)";

class SampleWindow : public GeDialog {
 public:
  explicit SampleWindow(const fs::path& plugin) : plugin_(plugin) {}
  bool BuildLayout() override {
    // SetUp writes the layout under res/dialogs in this plugin folder. If loading fails,
    // BuildLayout returns false and the test prints the last console entry.
    resource_.Init(HostFilename::FromNative(plugin_));
    if (!LoadDialogResource(500, &resource_, 0)) return false;
    SetTitle("Sample window");
    MenuFlushAll();
    MenuSubBegin("File");
    MenuAddString(6012, "Apply preset");
    // A separator shows up as null in the JSON entries and as "---" in the text.
    MenuAddSeparator();
    MenuAddString(6010, "Close");
    MenuSubEnd();
    MenuFinished();
    return true;
  }
  bool SetInitialValues() override {
    // Chooses page 505 of tab group 501, and the dump reports it as "page".
    SetInt32(501, 505);
    SetBool(506, true);
    SetFloat(508, 250.5, 0.0, 1e6, 1.0, kFormatMeter);
    // The embedded quotes must be escaped in both outputs, which is why the JSON and text checks
    // use them.
    SetString(509, "snow, \"ice\"");
    Enable(509, false);
    FindCustomGui<HyperLinkCustomGui>(510)->SetLinkString("http://example.org", "Example");
    FindCustomGui<FilenameCustomGui>(511)->SetFilename(HostFilename("/opt/edit"));
    // The list is attached before rows are set and row 1 is selected. The dump then lists rows as
    // {"id", "name"} and the selection as [1].
    list_.AttachListView(this, 503);
    for (Int32 row = 0; row < 2; ++row) {
      HostContainer data;
      data.SetString(FourCC("name"), row == 0 ? "Glacier" : "Studio");
      list_.SetItem(row, data);
    }
    std::unique_ptr<BaseSelect> selection = BaseSelect::Alloc();
    selection->Select(1);
    list_.SetSelection(*selection);
    // Group 504 is flushed before the two thumbnails are added, so the dump finds exactly two
    // gadgets in it.
    LayoutFlushGroup(504);
    for (Int32 i = 0; i < 2; ++i) {
      HostContainer settings;
      settings.SetBool(kBitmapButtonButton, true);
      settings.SetString(kBitmapButtonTooltip, i == 0 ? "Glacier" : "Studio");
      // The second thumbnail shares its id with the check box.
      AddCustomGui(i == 0 ? 5000 : 506, kCustomGuiBitmapButton, "", 0, 48, 48, settings);
    }
    // The status line shows the text of this message as the dump's "status".
    HostContainer status(kStatusMessage);
    status.SetString(kStatusMessageText, "2 preset(s) loaded");
    SendMessage(513, status);
    return true;
  }

 private:
  fs::path plugin_;
  GeResource resource_;
  SimpleListView list_;
};

class WindowDump : public ::testing::Test {
 protected:
  void SetUp() override {
    test_files::WriteFile(plugin_ / "res" / "dialogs" / "sample.res", kLayout);
  }
  const test_files::TempFolder plugin_{"lumivane-windowdump"};
};

TEST_F(WindowDump, ShowsMenusGadgetsPagesRowsThumbnailsAndTheStatusLine) {
  SampleWindow window(plugin_.path());
  ASSERT_TRUE(window.Open(kDlgTypeAsync, 1, -1, -1, 0, 0))
      << (ConsoleEntries().empty() ? std::string() : ConsoleEntries().back().text.ToUtf8());
  // ordered_json keeps key order, which the whole-string comparisons of dump() below depend on.
  const nlohmann::ordered_json dump = WindowJson(window);
  EXPECT_EQ(dump["open"], true);
  EXPECT_EQ(dump["title"], "Sample window");
  ASSERT_FALSE(dump["menus"].empty());
  EXPECT_EQ(dump["menus"][0]["title"], "File");
  EXPECT_EQ(dump["menus"][0]["entries"].dump(), R"([[6012,"Apply preset"],null,[6010,"Close"]])");
  EXPECT_EQ(dump["status"], "2 preset(s) loaded");

  ASSERT_FALSE(dump["gadgets"].empty());
  // The first gadget is the tab group, and its pages 502 and 505 are its two child gadgets.
  const auto& tabs = dump["gadgets"][0];
  EXPECT_EQ(tabs["kind"], "tabgroup");
  EXPECT_EQ(tabs["page"], 505);
  ASSERT_EQ(tabs["gadgets"].size(), 2u);
  const auto& sets = tabs["gadgets"][0];
  ASSERT_GE(sets["gadgets"].size(), 2u);
  EXPECT_EQ(sets["gadgets"][0]["rows"].dump(),
            R"([{"id":0,"name":"Glacier"},{"id":1,"name":"Studio"}])");
  EXPECT_EQ(sets["gadgets"][0]["selection"].dump(), "[1]");
  const auto& thumbnails = sets["gadgets"][1]["gadgets"];
  ASSERT_EQ(thumbnails.size(), 2u);
  EXPECT_EQ(thumbnails[1]["id"], 506);
  EXPECT_EQ(thumbnails[1]["tooltip"], "Studio");
  // No image was given to the thumbnail, so it dumps as null.
  EXPECT_EQ(thumbnails[1]["image"], nullptr);

  const auto& options = tabs["gadgets"][1]["gadgets"];
  ASSERT_GE(options.size(), 6u);
  EXPECT_EQ(options[0]["value"], true) << "the check box, not the thumbnail of the same id";
  EXPECT_EQ(options[1]["entries"].dump(), R"([[7,"Standard renderer"]])");
  EXPECT_EQ(options[2]["value"], 250.5);
  EXPECT_EQ(options[3]["value"], "snow, \"ice\"");
  EXPECT_EQ(options[3]["enabled"], false);
  EXPECT_EQ(options[4]["address"], "http://example.org");
  EXPECT_EQ(options[5]["path"], "/opt/edit");

  // In the text form each nesting level adds two spaces: a listview inside a page of the tab group
  // gets four, and its rows get six.
  const std::string text = WindowText(window);
  for (const char* line : {
           "window \"Sample window\" open\n",
           "menu \"File\": 6012 \"Apply preset\", ---, 6010 \"Close\"\n",
           "tabgroup 501 page 505\n",
           "    listview 503 \"Rows\" selection [1]\n      row id=0 name=\"Glacier\"\n",
           "      customgui 506 tooltip \"Studio\" image null\n",
           "    checkbox 506 \"Spheres\" = on\n",
           "    edittext 509 \"Keywords\" = \"snow, \\\"ice\\\"\" (disabled)\n",
           "status \"2 preset(s) loaded\"\n",
       }) {
    EXPECT_NE(text.find(line), std::string::npos) << line << "\nin:\n" << text;
  }

  // The dump still works after closing and reports the window as closed.
  ASSERT_TRUE(window.Close());
  EXPECT_EQ(WindowJson(window)["open"], false);
  EXPECT_NE(WindowText(window).find("window \"Sample window\" closed\n"), std::string::npos);
}

}  // namespace
}  // namespace host
