// Dialog resources: the format's faults are reported with their line, and the manager's
// layout holds every gadget the window works with, of the right kind.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>

#include "host/console.h"
#include "host/resource.h"
#include "host/system.h"
#include "temp_folder.h"

namespace host {
namespace {

namespace fs = std::filesystem;

TEST(ParseDialogResource, FaultsNameTheirLine) {
  struct Case {
    const char* text;
    const char* error;
  };
  // The number 99999999999 is larger than 2147483647, the largest Int32, so it is refused as a bad
  // number rather than cut down.
  const Case cases[] = {
      {"dialog 1 {\n  slider 2\n}", "2: unknown gadget kind 'slider'"},
      {"dialog 1 {\n  checkbox \"Sun\"\n}", "2: a checkbox needs an id"},
      {"dialog 1 {\n  button 2 \"A\"\n  button 2 \"B\"\n}", "3: id 2 used twice"},
      {"dialog 1 {\n  text \"open\n}", "2: text without closing quote"},
      {"dialog 1 {\n  group { item 3 \"x\" }\n}", "2: 'item' belongs in a combobox or radiogroup"},
      {"dialog 1 {\n  customgui 4\n}", "2: a customgui needs 'type N'"},
      {"dialog 1 {\n  tabgroup 5 { button 6 }\n}", "2: a tabgroup holds only groups (its pages)"},
      {"dialog 1 {\n  button 7 {\n}", "2: a button holds nothing"},
      {"dialog 1 {\n  button 99999999999\n}", "2: bad number '99999999999'"},
      {"dialog 1 {\n  button 8\n", "3: expected a gadget kind, found 'end of file'"},
      {"window 1 {}", "1: expected 'dialog', found 'window'"},
  };
  // A fresh vector and error string per case keep one case's output from leaking into the next.
  for (const Case& c : cases) {
    std::vector<DialogLayout> dialogs;
    String error;
    EXPECT_FALSE(ParseDialogResource(c.text, dialogs, error)) << c.text;
    EXPECT_EQ(error.ToUtf8(), c.error) << c.text;
  }
}

TEST(ParseDialogResource, ReadsGadgetsOptionsItemsAndEscapes) {
  // The text uses a comment line, escaped quotes in the title, an anonymous group with columns, a
  // size option, radiogroup items, a number format, and customgui type and flags.
  const std::string text =
      "# comment\n"
      "dialog 20000 \"Example \\\"one\\\"\" {\n"
      "  group columns 2 { text \"Name:\" edittext 20001 size 200 0 }\n"
      "  radiogroup 20002 \"Search in\" { item 20003 \"Comment\"  item 20004 \"Name\" }\n"
      "  number 20005 format fdgr   customgui 20006 type 1009180 flags 3\n"
      "}\n";
  std::vector<DialogLayout> dialogs;
  String error;
  ASSERT_TRUE(ParseDialogResource(text, dialogs, error)) << error.ToUtf8();
  ASSERT_EQ(dialogs.size(), 1u);
  const DialogLayout& dialog = dialogs[0];
  EXPECT_EQ(dialog.title, String("Example \"one\""));
  // Only the four top-level gadgets count here; the text and edittext are nested in the group, so
  // gadgets[0].gadgets[1] is the edittext and "size 200 0" gives minWidth 200.
  ASSERT_EQ(dialog.gadgets.size(), 4u);
  EXPECT_TRUE(dialog.gadgets[0].anonymous);
  EXPECT_EQ(dialog.gadgets[0].columns, 2);
  ASSERT_GE(dialog.gadgets[0].gadgets.size(), 2u);
  EXPECT_EQ(dialog.gadgets[0].gadgets[1].minWidth, 200);
  EXPECT_EQ(dialog.gadgets[1].items.size(), 2u);
  EXPECT_EQ(dialog.gadgets[2].format, kFormatDegree);
  EXPECT_EQ(dialog.gadgets[3].customGuiType, kCustomGuiHyperLink);
  EXPECT_EQ(dialog.gadgets[3].layoutFlags, 3);
}

// The fixture loads the manager window's layout, dialog 10001, from the resource folder in the
// source tree before each test.
class ManagerLayout : public ::testing::Test {
 protected:
  void SetUp() override {
    ClearConsole();
    ASSERT_TRUE(resource.Init(HostFilename(LUMIVANE_SOURCE_DIR)));
    ASSERT_TRUE(window.LoadDialogResource(10001, &resource, 0));
  }
  GeResource resource;
  GeDialog window;
  // The const reference sends lookups through the const-qualified FindGadget, the way read-only
  // callers see the layout.
  const GeDialog& view = window;
};

TEST_F(ManagerLayout, HoldsEveryGadgetOfTheWindowWithItsKind) {
  using K = GadgetKind;
  const std::pair<Int32, K> expected[] = {
      {10002, K::kUserArea},   {10003, K::kTabGroup},   {10004, K::kGroup},
      {10005, K::kComboBox},   {10006, K::kCheckBox},   {10007, K::kStatusLine},
      {10008, K::kGroup},      {10009, K::kGroup},      {10010, K::kListView},
      {10011, K::kButton},     {10012, K::kCustomGui},  {10013, K::kButton},
      {10014, K::kStaticText}, {10015, K::kStaticText}, {10016, K::kStaticText},
      {10017, K::kCustomGui},  {10018, K::kUserArea},   {10019, K::kStaticText},
      {10020, K::kStaticText}, {10021, K::kStaticText}, {10022, K::kStaticText},
      {10023, K::kStaticText}, {10024, K::kUserArea},   {10025, K::kStaticText},
      {10026, K::kButton},     {10027, K::kButton},     {10028, K::kButton},
      {10029, K::kButton},     {10030, K::kCheckBox},   {10031, K::kCheckBox},
      {10032, K::kCheckBox},   {10033, K::kCheckBox},   {10034, K::kCheckBox},
      {10035, K::kCheckBox},   {10036, K::kComboBox},   {10037, K::kCheckBox},
      {10038, K::kCheckBox},   {10039, K::kCheckBox},   {10040, K::kComboBox},
      {10041, K::kStaticText}, {10042, K::kStaticText}, {10048, K::kEditNumber},
      {10050, K::kRadioGroup}, {10053, K::kEditText},   {10054, K::kRadioGroup},
      {10058, K::kButton},     {10059, K::kButton},     {10061, K::kComboBox},
      {10062, K::kCheckBox},   {10064, K::kButton},     {10065, K::kButton},
      {10066, K::kCustomGui},  {10067, K::kCheckBox},   {10068, K::kCheckBox},
      {10069, K::kEditNumber}, {10070, K::kEditNumber}, {10071, K::kComboBox},
      {10072, K::kCheckBox},   {10074, K::kCheckBox},   {10075, K::kButton},
      {10076, K::kButton},     {10077, K::kEditNumber},
  };
  // Every listed id must exist with exactly that kind; the gaps in the ids are not checked either
  // way.
  for (const auto& [id, kind] : expected) {
    const Gadget* gadget = view.FindGadget(id);
    ASSERT_NE(gadget, nullptr) << id;
    EXPECT_EQ(gadget->kind, kind) << id;
    // Everything a user acts on says what it is.
    if (kind == K::kCheckBox || kind == K::kButton || kind == K::kGroup) {
      EXPECT_FALSE(gadget->label.IsEmpty()) << id;
    }
  }
  // The tab group's pages are its member groups in file order, and GetInt32 on the tab group
  // reports the page shown, which starts as the first one, 10004.
  const std::vector<Int32> pages = window.GroupMembers(10003);
  ASSERT_GE(pages.size(), 2u);
  EXPECT_EQ(pages[0], 10004);
  EXPECT_EQ(pages[1], 10009);
  Int32 shown = 0;
  window.GetInt32(10003, shown);
  EXPECT_EQ(shown, 10004);

  const std::vector<std::pair<Int32, std::vector<Int32>>> radioItems = {{10050, {10051, 10052}},
                                                                        {10054, {10055, 10056}}};
  // Radio items come back in file order as id and text pairs, and every item must carry text.
  for (const auto& [group, items] : radioItems) {
    std::vector<Int32> ids;
    for (const auto& [item, text] : view.FindGadget(group)->children) {
      ids.push_back(item);
      EXPECT_FALSE(text.IsEmpty());
    }
    EXPECT_EQ(ids, items);
  }
  EXPECT_EQ(view.FindGadget(10012)->customGuiType, kCustomGuiBitmapButton);
  EXPECT_EQ(view.FindGadget(10017)->customGuiType, kCustomGuiHyperLink);
  EXPECT_EQ(view.FindGadget(10066)->customGuiType, kCustomGuiFilename);
  // The wide, short user area must keep its minimum size of 900 by 90 from the resource.
  EXPECT_EQ(view.FindGadget(10002)->minWidth, 900);
  EXPECT_EQ(view.FindGadget(10002)->minHeight, 90);
  // A good load writes nothing to the console, so any entry here means a fault in the layout file.
  EXPECT_TRUE(ConsoleEntries().empty());
}

// SetUp already loaded 10001, so its ids are taken and a second load is refused; an unknown id is
// refused too, each with one console entry, and only ResetLayout frees the ids again.
TEST_F(ManagerLayout, AMissingLayoutOrTakenIdsAreRefused) {
  EXPECT_FALSE(window.LoadDialogResource(10001, &resource, 0));
  EXPECT_FALSE(window.LoadDialogResource(424242, &resource, 0));
  ASSERT_EQ(ConsoleEntries().size(), 2u);
  EXPECT_EQ(ConsoleEntries()[1].text, String("Dialog resource 424242 not found"));
  window.ResetLayout();
  EXPECT_TRUE(window.LoadDialogResource(10001, &resource, 0));
}

TEST(GeResource, ABrokenFileIsReportedAndTheOthersStay) {
  const test_files::TempFolder folder("lumivane-resource");
  const fs::path plugin = folder / "plugin";
  test_files::WriteFile(plugin / "res" / "dialogs" / "a.res", "dialog 1 { button 2 \"Go\" }\n");
  test_files::WriteFile(plugin / "res" / "dialogs" / "b.res", "dialog 3 {\n  knob 4\n}\n");
  // A FIFO is no file to read: reported at once instead of waited on.
  ASSERT_EQ(::mkfifo((plugin / "res" / "dialogs" / "c.res").c_str(), 0600), 0);
  ClearConsole();
  GeResource resource;
  EXPECT_FALSE(resource.Init(HostFilename::FromNative(plugin)));
  EXPECT_NE(resource.FindDialog(1), nullptr);
  EXPECT_EQ(resource.FindDialog(3), nullptr);
  ASSERT_EQ(ConsoleEntries().size(), 2u);
  EXPECT_EQ(ConsoleEntries()[0].text.ToUtf8(), "Dialog resource " +
                                                   (plugin / "res" / "dialogs" / "b.res").string() +
                                                   ":2: unknown gadget kind 'knob'");
  EXPECT_EQ(ConsoleEntries()[1].text.ToUtf8(), "Dialog resource " +
                                                   (plugin / "res" / "dialogs" / "c.res").string() +
                                                   ": cannot be read: not a regular file");
  // The holder answers from its first load: the files are not read again.
  fs::remove_all(plugin);
  // After the folder is deleted, a second Init still returns false and still finds dialog 1, with
  // no new console entries, so it answers from the first load.
  EXPECT_FALSE(resource.Init(HostFilename::FromNative(plugin)));
  EXPECT_NE(resource.FindDialog(1), nullptr);
  EXPECT_EQ(ConsoleEntries().size(), 2u);
}

}  // namespace
}  // namespace host
