// The preview dialog: the set's name in the title, its preview image in the button when the
// file is there, and a layout without its button. (small_dialogs_test.cpp: how it closes, and
// a layout without the dialog.)
#include "small_dialog_fixture.h"

namespace small_dialog_test {
namespace {

constexpr Int32 kImageButton = 10079;

using Preview = SmallDialog;

TEST_F(Preview, EachOpeningShowsTheNameAndTheImageGivenJustBefore) {
  TempFolder sets("lumivane-preview");
  WriteFile(sets.path() / "Harbour_Dawn" / "preview.png", "image");
  fs::create_directories(sets.path() / "Harbour_Dawn" / "folder.png");
  const HostFilename image = sets.host() + HostFilename("Harbour_Dawn/preview.png");

  struct Case {
    const char* what;
    const char* name;
    HostFilename path;
    const char* title;
    bool hasImage;
  };
  // One dialog for all rows: every opening is built afresh from what the setters were given.
  const Case cases[] = {
      {"a name and an image", "Harbour Dawn", image, "Preview of Harbour Dawn", true},
      {"a missing file", "Harbour Dawn", sets.host() + HostFilename("Harbour_Dawn/gone.png"),
       "Preview of Harbour Dawn", false},
      {"no name", "", image, "Preview", true},
      {"a folder as image", "  Glacier ", sets.host() + HostFilename("Harbour_Dawn/folder.png"),
       "Preview of   Glacier ", false},
      {"an empty path", "Glacier", HostFilename(), "Preview of Glacier", false},
  };
  PreviewDialog dialog;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    dialog.SetPreviewImage(c.path);
    dialog.SetPresetName(c.name);
    EXPECT_FALSE(OpenModal(dialog)) << "no answer queued: cancelled";
    EXPECT_EQ(dialog.GetTitle(), String(c.title));
    EXPECT_EQ(dialog.imagePath, c.hasImage ? c.path : HostFilename());
    auto* button = dialog.FindCustomGui<BitmapButtonCustomGui>(kImageButton);
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->HasImage(), c.hasImage);
    EXPECT_EQ(button->GetImagePath(), c.hasImage ? c.path : HostFilename());
  }
  EXPECT_TRUE(ConsoleEntries().empty());
}

TEST_F(Preview, WithoutItsImageButtonTheTitleIsSetButTheDialogDoesNotOpen) {
  const TempFolder& plugin = UsePluginFolderWithout(kPreviewLayout, kImageButton);
  WriteFile(plugin.path() / "preview.png", "image");
  PreviewDialog dialog;
  dialog.SetPreviewImage(plugin.host() + HostFilename("preview.png"));
  dialog.SetPresetName("Harbour Dawn");
  ExpectLayoutMissing(dialog, "preview", "source/manager/preview.cpp",
                      "Lumivane: error in creating interface, thumbnails will not be visible!");
  EXPECT_EQ(dialog.imageButton, nullptr);
  EXPECT_EQ(dialog.GetTitle(), String("Preview of Harbour Dawn"));
}

}  // namespace
}  // namespace small_dialog_test
