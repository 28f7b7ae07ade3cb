// The add-collection dialog: only an OK with a folder and a name is accepted, and every opening
// starts without an accepted answer. (small_dialogs_test.cpp: a plug-in folder without its
// layout.)
#include "small_dialog_fixture.h"

namespace small_dialog_test {
namespace {

const char* const kRefusal =
    "Please enter a path to an sIBL collection folder, and give the collection a name.";

using AddCollection = SmallDialog;

TEST_F(AddCollection, OnlyAnOkWithAFolderAndANameIsAccepted) {
  struct Case {
    const char* what;
    user::ModalAnswer answer;
    bool ok;
    bool refused;  // the message box asked for both values
  };
  const Case cases[] = {
      {"both values",
       {{{kCollectionNameField, "Night skies"}, {kCollectionFolderField, "/sets/night"}}},
       true,
       false},
      {"a name of blanks",
       {{{kCollectionNameField, "   "}, {kCollectionFolderField, "/sets/night"}}},
       true,
       false},
      {"a folder that does not exist",
       {{{kCollectionNameField, "Elsewhere"}, {kCollectionFolderField, "/no/such/folder"}}},
       true,
       false},
      {"an empty name", {{{kCollectionFolderField, "/sets/night"}}}, false, true},
      {"an empty folder", {{{kCollectionNameField, "Night skies"}}}, false, true},
      {"nothing entered", {}, false, true},
      {"cancel after both values",
       {{{kCollectionNameField, "Night skies"}, {kCollectionFolderField, "/sets/night"}},
        kDialogCancel},
       false,
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ClearMessages();
    user::QueueModalAnswer(c.answer);
    AddCollDialog dialog;
    const bool result = OpenModal(dialog);
    EXPECT_FALSE(dialog.IsOpen());
    EXPECT_TRUE(OpenWindows().empty());
    EXPECT_EQ(dialog.GetTitle(), String("Add an sIBL collection"));
    EXPECT_EQ(dialog.ok, c.ok);
    // OK closes the dialog with the result true even when the values are refused: the
    // manager goes by `ok`, never by the modal result.
    EXPECT_EQ(result, c.answer.press == kDialogOk);
    if (c.ok) {
      EXPECT_EQ(dialog.collectionName, c.answer.values[0].second);
      EXPECT_EQ(dialog.folder, HostFilename(c.answer.values[1].second));
    }
    if (c.refused) {
      ASSERT_EQ(ShownMessages().size(), 1u);
      EXPECT_EQ(ShownMessages()[0].flags, kGembOkExclamation);
      EXPECT_EQ(ShownMessages()[0].text, String(kRefusal));
    } else {
      EXPECT_TRUE(ShownMessages().empty());
    }
  }
  EXPECT_TRUE(Diagnostics().empty());
}

TEST_F(AddCollection, ASecondOpeningStartsUnacceptedButKeepsTheEarlierValues) {
  AddCollDialog dialog;
  user::QueueModalAnswer(
      {{{kCollectionNameField, "Night skies"}, {kCollectionFolderField, "/sets/night"}}});
  ASSERT_TRUE(OpenModal(dialog));
  ASSERT_TRUE(dialog.ok);

  // The host fills every opening afresh; an acceptance from before does not count.
  EXPECT_TRUE(dialog.SetInitialValues());
  EXPECT_FALSE(dialog.ok);

  // Cancelled without an answer: nothing accepted, the values of the last OK stay.
  EXPECT_FALSE(OpenModal(dialog));
  EXPECT_FALSE(dialog.ok);
  EXPECT_EQ(dialog.collectionName, String("Night skies"));
  EXPECT_EQ(dialog.folder, HostFilename("/sets/night"));
  String shown;
  ASSERT_TRUE(dialog.GetString(kCollectionNameField, shown));
  EXPECT_TRUE(shown.IsEmpty()) << "the window itself is built afresh";

  // The next OK takes what the fresh window holds.
  user::QueueModalAnswer(
      {{{kCollectionNameField, "Studio"}, {kCollectionFolderField, "/sets/studio"}}});
  EXPECT_TRUE(OpenModal(dialog));
  EXPECT_TRUE(dialog.ok);
  EXPECT_EQ(dialog.collectionName, String("Studio"));
  EXPECT_EQ(dialog.folder, HostFilename("/sets/studio"));
}

TEST_F(AddCollection, WithoutTheFolderFieldAnOkIsRefusedWithoutADiagnostic) {
  ASSERT_NO_FATAL_FAILURE(UsePluginFolderWithout(kAddCollectionLayout, kCollectionFolderField));
  AddCollDialog dialog;
  user::QueueModalAnswer({{{kCollectionNameField, "Night skies"}}});
  OpenModal(dialog);
  EXPECT_EQ(dialog.folderGui, nullptr);
  EXPECT_FALSE(dialog.ok);
  ASSERT_EQ(ShownMessages().size(), 1u);
  EXPECT_EQ(ShownMessages()[0].text, String(kRefusal));
  EXPECT_TRUE(Diagnostics().empty());
}

}  // namespace
}  // namespace small_dialog_test
