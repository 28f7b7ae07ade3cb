// A window's life in the host: opening builds and fills it, commands reach it as a person
// gives them, a close request may keep it open, and modal dialogs run until they close.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "host/console.h"
#include "host/listview.h"
#include "host/user.h"

namespace host {
namespace {

// Records every call the host makes, in order, and builds a small window.
template <class Base>
class Recording : public Base {
 public:
  // Logs the call first, so a failed build still leaves "BuildLayout" as the only entry. With
  // buildAnswer false it returns before adding any gadget, and Open then fails without calling
  // SetInitialValues. Otherwise it builds one "File" menu holding entry 6012, the OK and Cancel
  // buttons, and gadgets 10 to 15.
  bool BuildLayout() override {
    calls.push_back("BuildLayout");
    if (!buildAnswer) return false;
    this->MenuSubBegin("File");
    this->MenuAddString(6012, "Apply");
    this->MenuSubEnd();
    this->MenuFinished();
    // The modal tests below expect OK to arrive as "OnCommand 1" and Cancel as "OnCommand 2".
    this->AddGadget(GadgetKind::kButton, kDialogOk, "OK");
    this->AddGadget(GadgetKind::kButton, kDialogCancel, "Cancel");
    this->AddGadget(GadgetKind::kCheckBox, 10, "Spheres");
    this->AddGadget(GadgetKind::kEditNumber, 11, "Radius");
    // These limits bound what a person can enter: APersonEntersOnlyWhatAGadgetTakes enters 25000
    // and reads back 10000.
    this->SetFloat(11, 5000.0, 0.0, 10000.0, 1.0, kFormatFloat);
    this->AddGadget(GadgetKind::kComboBox, 12, "Renderer");
    // Entry 0 is the combo box's only entry, so entering "1" is refused with "gadget 12 has no
    // entry 1".
    this->AddChild(12, 0, "Standard renderer");
    this->AddGadget(GadgetKind::kEditText, 13, "Name");
    this->AddGadget(GadgetKind::kListView, 14);
    this->AddGadget(GadgetKind::kGroup, 15);
    // The two custom GUIs below are added after group 15 is flushed. CommandsSayWhereTheyCameFrom
    // finds the bitmap button as id 10 inside group 15.
    this->LayoutFlushGroup(15);
    // A button added at run time that shares its id with the check box above.
    HostContainer button;
    button.SetBool(kBitmapButtonButton, true);
    // After a rebuild, Gadgets().count(10) is 2: this button and the check box.
    this->AddCustomGui(10, kCustomGuiBitmapButton, "", 0, 64, 64, button);
    // Gadget 16 receives modal answers as a path, and a relative path is resolved against the
    // working folder.
    this->AddCustomGui(16, kCustomGuiFilename, "", 0, 0, 0, HostContainer());
    return true;
  }
  // Returning initAnswer false makes Open fail after a successful build, and the window does not
  // open.
  bool SetInitialValues() override {
    calls.push_back("SetInitialValues");
    return initAnswer;
  }
  // Each command is logged with its id, and its message is kept in messages at the same position.
  // The handler always returns false, yet a modal dialog still closes on OK.
  bool OnCommand(Int32 id, const HostContainer& message) override {
    calls.push_back("OnCommand " + std::to_string(id));
    messages.push_back(message);
    // The if constexpr compiles ClearAutoClose only when Base derives from GeModalDialog, so
    // Recording<GeDialog> never contains the call.
    if (keepOpenOnOk && id == kDialogOk) {
      if constexpr (std::is_base_of_v<GeModalDialog, Base>) this->ClearAutoClose();
    }
    return false;
  }
  // Returning true refuses the close, and the window stays open.
  bool OnCloseRequest() override {
    calls.push_back("OnCloseRequest");
    return refuseClose;
  }

  // Every hook call, in order, as "BuildLayout", "SetInitialValues", "OnCommand <id>" or
  // "OnCloseRequest".
  std::vector<std::string> calls;
  // Every message passed to OnCommand, in arrival order.
  std::vector<HostContainer> messages;
  // The answers the hooks give. Tests change them between calls to steer Open and Close.
  bool buildAnswer = true;
  bool initAnswer = true;
  bool refuseClose = false;
  bool keepOpenOnOk = false;
};

using Window = Recording<GeDialog>;
using Modal = Recording<GeModalDialog>;

// Queued modal answers are cleared before and after each test, so an unused answer never feeds a
// later dialog. The console is also cleared before each test so that entries can be counted.
class WindowLife : public ::testing::Test {
 protected:
  void SetUp() override {
    user::ClearModalAnswers();
    ClearConsole();
  }
  void TearDown() override { user::ClearModalAnswers(); }
};

TEST_F(WindowLife, OpeningBuildsAndFillsAWindowThatCanBeOpenedAgainAfterItClosed) {
  Window window;
  // The plugin id given here is reported back by GetPlacement.
  ASSERT_TRUE(window.Open(kDlgTypeAsync, 1025128, -1, -1, 0, 0, 0));
  EXPECT_TRUE(window.IsOpen());
  EXPECT_EQ(window.calls, (std::vector<std::string>{"BuildLayout", "SetInitialValues"}));
  EXPECT_EQ(window.GetPlacement().pluginId, 1025128);
  EXPECT_EQ(window.GetPlacement().type, kDlgTypeAsync);
  EXPECT_EQ(OpenWindows(), std::vector<GeDialog*>{&window});

  // Opening an open window only brings it to the front.
  ASSERT_TRUE(window.Open(kDlgTypeAsync, 1025128, -1, -1, 0, 0, 0));
  // Still two calls: the second Open did not run BuildLayout or SetInitialValues again.
  EXPECT_EQ(window.calls.size(), 2u);

  // The check box is set on before closing, so the reopened window shows whether old values
  // survive.
  window.SetBool(10, true);
  window.refuseClose = true;
  EXPECT_FALSE(window.Close());
  EXPECT_TRUE(window.IsOpen());
  window.refuseClose = false;
  EXPECT_TRUE(window.Close());
  EXPECT_FALSE(window.IsOpen());
  EXPECT_TRUE(OpenWindows().empty());

  // The next opening builds the window afresh from nothing.
  window.calls.clear();
  ASSERT_TRUE(window.Open(kDlgTypeAsync, 1025128, -1, -1, 0, 0, 0));
  EXPECT_EQ(window.calls, (std::vector<std::string>{"BuildLayout", "SetInitialValues"}));
  // Starts at true so that reading false proves GetBool wrote the value.
  bool spheres = true;
  ASSERT_TRUE(window.GetBool(10, spheres));
  EXPECT_FALSE(spheres);
  // Two gadgets, not four, share id 10 after the second build, because the earlier build's gadgets
  // are gone.
  EXPECT_EQ(window.Gadgets().count(10), 2u);
}

// A failed build stops at BuildLayout, and SetInitialValues is never called.
TEST_F(WindowLife, AWindowThatCannotBeBuiltOrFilledDoesNotOpen) {
  Window unbuilt;
  unbuilt.buildAnswer = false;
  EXPECT_FALSE(unbuilt.Open(kDlgTypeAsync, 1, -1, -1, 0, 0, 0));
  EXPECT_EQ(unbuilt.calls, std::vector<std::string>{"BuildLayout"});
  Window unfilled;
  unfilled.initAnswer = false;
  EXPECT_FALSE(unfilled.Open(kDlgTypeAsync, 1, -1, -1, 0, 0, 0));
  EXPECT_FALSE(unfilled.IsOpen());
  EXPECT_TRUE(OpenWindows().empty());
}

// The window leaves scope while open, without Close. Its destruction alone takes it off
// OpenWindows.
TEST_F(WindowLife, ADestroyedWindowIsGoneWithoutACloseRequest) {
  {
    Window window;
    ASSERT_TRUE(window.Open(kDlgTypeAsync, 1, -1, -1, 0, 0, 0));
  }
  EXPECT_TRUE(OpenWindows().empty());
}

// With nothing queued, the host cancels: it sends command 2, asks to close, and Open returns
// false.
TEST_F(WindowLife, AnUnansweredModalDialogIsCancelled) {
  Modal dialog;
  EXPECT_FALSE(dialog.Open(kDlgTypeModal, 1, -1, -1, 0, 0, 0));
  EXPECT_FALSE(dialog.IsOpen());
  EXPECT_EQ(dialog.calls, (std::vector<std::string>{"BuildLayout", "SetInitialValues",
                                                    "OnCommand 2", "OnCloseRequest"}));
  EXPECT_TRUE(OpenWindows().empty());
}

TEST_F(WindowLife, AModalDialogIsFilledAsQueuedAndClosesOnOkWhateverItsHandlerAnswers) {
  // Each answer lists gadget values in order and then a button. The expected calls show the values
  // arrive as commands 13 and 16 before OK's command 1.
  user::QueueModalAnswer({{{13, "Night skies"}, {16, "/sets/night"}}, kDialogOk});
  Modal dialog;
  EXPECT_TRUE(dialog.Open(kDlgTypeModal, 1, -1, -1, 0, 0, 0));
  EXPECT_TRUE(dialog.GetResult());
  EXPECT_FALSE(dialog.IsOpen());
  EXPECT_EQ(dialog.calls,
            (std::vector<std::string>{"BuildLayout", "SetInitialValues", "OnCommand 13",
                                      "OnCommand 16", "OnCommand 1", "OnCloseRequest"}));
  String name;
  ASSERT_TRUE(dialog.GetString(13, name));
  EXPECT_EQ(name, String("Night skies"));
  EXPECT_EQ(dialog.FindCustomGui<FilenameCustomGui>(16)->GetFilename(),
            HostFilename("/sets/night"));
  // The answer was used up by the first Open.
  EXPECT_EQ(user::PendingModalAnswers(), 0u);

  user::QueueModalAnswer({{{16, "sets/day"}}, kDialogOk});
  ASSERT_TRUE(dialog.Open(kDlgTypeModal, 1, -1, -1, 0, 0, 0));
  EXPECT_EQ(dialog.FindCustomGui<FilenameCustomGui>(16)->GetFilename(),
            HostFilename::FromNative(std::filesystem::current_path() / "sets/day"))
      << "a relative path is taken from the working folder";

  // A handler that clears the auto-close flag keeps the dialog open on OK; the host then
  // cancels it, since nothing else is queued.
  Modal stubborn;
  stubborn.keepOpenOnOk = true;
  user::QueueModalAnswer({{}, kDialogOk});
  EXPECT_FALSE(stubborn.Open(kDlgTypeModal, 1, -1, -1, 0, 0, 0));
  // Guards the index size() - 2 used below.
  ASSERT_GE(stubborn.calls.size(), 2u);
  EXPECT_EQ(stubborn.calls.back(), "OnCloseRequest");
  EXPECT_EQ(stubborn.calls[stubborn.calls.size() - 2], "OnCommand 2");
}

TEST_F(WindowLife, AnAnswerThatCannotBeGivenIsReportedAndTheDialogCancelled) {
  // Neither gadget 99 nor button 77 exists. Each gets its own console line, and the dialog is
  // cancelled.
  user::QueueModalAnswer({{{99, "x"}}, 77});
  Modal dialog;
  EXPECT_FALSE(dialog.Open(kDlgTypeModal, 1, -1, -1, 0, 0, 0));
  ASSERT_EQ(ConsoleEntries().size(), 2u);
  EXPECT_EQ(ConsoleEntries()[0].text, String("Modal dialog: there is no gadget 99"));
  EXPECT_EQ(ConsoleEntries()[1].text, String("Modal dialog: there is no button 77"));
}

TEST_F(WindowLife, CommandsSayWhereTheyCameFrom) {
  Window window;
  ASSERT_TRUE(window.Open(kDlgTypeAsync, 1, -1, -1, 0, 0, 0));
  window.calls.clear();
  // Menu entry 6012 was added in BuildLayout, so its command carries kCommandFromMenu.
  ASSERT_TRUE(user::ChooseMenu(window, 6012));
  ASSERT_TRUE(user::ClickButtonIn(window, 15, 10));
  // The same id 10 in the root group reaches the check box, not the button in group 15.
  ASSERT_TRUE(user::SetGadget(window, 10, "on"));
  ASSERT_EQ(window.messages.size(), 3u);
  EXPECT_EQ(window.messages[0].GetInt32(kCommandSource), kCommandFromMenu);
  EXPECT_EQ(window.messages[1].GetInt32(kCommandSource), kCommandFromGadget);
  EXPECT_EQ(window.messages[1].GetInt32(kCommandGroup), 15);
  EXPECT_EQ(window.messages[2].GetInt32(kCommandGroup), kRootGroup);
  bool spheres = false;
  ASSERT_TRUE(window.GetBool(10, spheres));
  EXPECT_TRUE(spheres) << "the id names the check box, the group names the button";

  SimpleListView list;
  // Rows exist only through the list attached to gadget 14, and row id 3 is the only one set.
  ASSERT_TRUE(list.AttachListView(&window, 14));
  list.SetItem(3, HostContainer());
  ASSERT_TRUE(user::SelectRow(window, 14, 3));
  EXPECT_EQ(window.messages.back().GetInt32(kListViewEvent), kListViewSelectionChanged);
  EXPECT_EQ(window.messages.back().GetInt32(kListViewRowId), 3);
  BaseSelect selection = *BaseSelect::Alloc();
  ASSERT_TRUE(list.GetSelection(selection));
  EXPECT_TRUE(selection.IsSelected(3));
}

// Before Open, input is refused with the reason "the window is closed".
TEST_F(WindowLife, APersonEntersOnlyWhatAGadgetTakes) {
  Window window;
  String why;
  EXPECT_FALSE(user::SetGadget(window, 10, "on", &why));
  EXPECT_EQ(why, String("the window is closed"));
  ASSERT_TRUE(window.Open(kDlgTypeAsync, 1, -1, -1, 0, 0, 0));
  window.calls.clear();

  struct Case {
    Int32 id;
    const char* text;
    const char* why;
  };
  // Disabling the edit text makes the case for gadget 13 below fail.
  window.Enable(13, false);
  // Each case gives the gadget id, the text entered and the exact reason expected. "inf" is
  // refused as a number too.
  const Case refused[] = {
      {10, "maybe", "gadget 10 is a check box: on or off"},
      {12, "1", "gadget 12 has no entry 1"},
      {11, "far", "gadget 11 takes a number, not far"},
      {11, "inf", "gadget 11 takes a number, not inf"},
      {13, "x", "gadget 13 is disabled"},
      {14, "x", "gadget 14 takes no input"},
      {98, "x", "there is no gadget 98"},
  };
  for (const Case& c : refused) {
    EXPECT_FALSE(user::SetGadget(window, c.id, c.text, &why)) << c.id;
    EXPECT_EQ(why, String(c.why));
  }
  // No list is attached in this window, so there is no row 0.
  EXPECT_FALSE(user::SelectRow(window, 14, 0, &why));
  EXPECT_EQ(why, String("the list has no row 0"));
  EXPECT_FALSE(user::ChooseMenu(window, 6013, &why));
  // Gadget 13 is an edit text, and only buttons can be pressed.
  EXPECT_FALSE(user::Press(window, 13, &why));
  EXPECT_EQ(why, String("there is no button 13"));
  EXPECT_TRUE(window.calls.empty()) << "no refused input reaches the dialog";

  // A number is held within the field's limits.
  ASSERT_TRUE(user::SetGadget(window, 11, "25000"));
  Float radius = 0.0;
  ASSERT_TRUE(window.GetFloat(11, radius));
  EXPECT_EQ(radius, 10000.0);

  // refuseClose is false, so the close box closes the window after OnCloseRequest.
  ASSERT_TRUE(user::CloseBox(window));
  ASSERT_FALSE(window.calls.empty());
  EXPECT_EQ(window.calls.back(), "OnCloseRequest");
  EXPECT_FALSE(window.IsOpen());
}

}  // namespace
}  // namespace host
