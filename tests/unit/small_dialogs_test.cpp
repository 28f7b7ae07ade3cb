// What the three small dialogs have in common, one row per dialog: the ways the preview and
// the About box close, and a plug-in folder whose layouts lack the dialog.
#include <memory>
#include <ostream>
#include <string>
#include <utility>

#include "small_dialog_fixture.h"

namespace small_dialog_test {
namespace {

// A plain function, so that each row of a parameter table can hold a pointer to the factory for
// its dialog type.
template <typename Dialog>
std::unique_ptr<GeModalDialog> Make() {
  return std::make_unique<Dialog>();
}

// One row per dialog: the name used for the test name and printout, its factory, and the id of its
// own close button.
struct Closing {
  const char* name;
  std::unique_ptr<GeModalDialog> (*make)();
  Int32 closeButton;
};

// Lets gtest print a row by its name in failure messages instead of dumping the struct's bytes.
void PrintTo(const Closing& c, std::ostream* out) {
  *out << c.name;
}

class SmallDialogCloses : public SmallDialog, public ::testing::WithParamInterface<Closing> {};

// Its own close button closes the dialog with the result true, and its modal base closes it on
// ids 1 and 2 as the host sends them (Return and Escape) to the open window.
TEST_P(SmallDialogCloses, OnItsCloseButtonAndTheModalIds) {
  // The queued answer presses the close button, so OpenModal returns only after the dialog has
  // closed, leaving no answer pending.
  const std::unique_ptr<GeModalDialog> dialog = GetParam().make();
  user::QueueModalAnswer({{}, GetParam().closeButton});
  EXPECT_TRUE(OpenModal(*dialog));
  EXPECT_FALSE(dialog->IsOpen());
  EXPECT_EQ(user::PendingModalAnswers(), 0u);
  EXPECT_TRUE(ConsoleEntries().empty()) << "the close button is there to be pressed";

  // Before each dispatch the result is set to the opposite of the expected one, so a pass shows
  // the modal id itself set it: kDialogOk gives true, kDialogCancel false.
  const std::pair<Int32, bool> hostIds[] = {{kDialogOk, true}, {kDialogCancel, false}};
  for (const auto& [id, result] : hostIds) {
    SCOPED_TRACE(id);
    ASSERT_TRUE(dialog->Open(kDlgTypeAsync, 1025128, -1, -1, 0, 0));
    dialog->SetResult(!result);
    dialog->DispatchCommand(id, HostContainer(kCommandMessage));
    EXPECT_FALSE(dialog->IsOpen());
    EXPECT_EQ(dialog->GetResult(), result);
  }
}

INSTANTIATE_TEST_SUITE_P(PreviewAndAbout, SmallDialogCloses,
                         ::testing::Values(Closing{"Preview", Make<PreviewDialog>,
                                                   kPreviewCloseButton},
                                           Closing{"About", Make<AboutDialog>, kAboutCloseButton}),
                         [](const auto& info) { return std::string(info.param.name); });

// A row names the layout id to leave out, the module, source file and text of the one diagnostic
// expected, an answer to queue, and a check on the unopened dialog.
struct MissingLayout {
  const char* name;
  std::unique_ptr<GeModalDialog> (*make)();
  Int32 layout;
  const char* module;
  const char* file;
  const char* text;
  user::ModalAnswer answer;  // what the person would answer, had the dialog opened
  void (*checkUnopened)(const GeModalDialog&);  // what the dialog's own state shows of it
};

void PrintTo(const MissingLayout& c, std::ostream* out) {
  *out << c.name;
}

class SmallDialogWithoutItsLayout : public SmallDialog,
                                    public ::testing::WithParamInterface<MissingLayout> {};

// Wrapped in ASSERT_NO_FATAL_FAILURE because the ASSERT_GT inside WritePluginFolderWithout only
// returns from the helper; without the wrapper the test would go on with the whole layouts.
TEST_P(SmallDialogWithoutItsLayout, IsReportedAndDoesNotOpen) {
  const MissingLayout& c = GetParam();
  ASSERT_NO_FATAL_FAILURE(UsePluginFolderWithout(c.layout));
  const std::unique_ptr<GeModalDialog> dialog = c.make();
  // The answer is queued and must still be pending afterwards, which shows the dialog never
  // reached the point of taking one.
  user::QueueModalAnswer(c.answer);
  ExpectLayoutMissing(*dialog, c.module, c.file, c.text);
  EXPECT_EQ(user::PendingModalAnswers(), 1u) << "nobody could answer a dialog that never opened";
  c.checkUnopened(*dialog);
}

// The AddCollection row fills both of its fields; the other two rows would press their close
// buttons.
INSTANTIATE_TEST_SUITE_P(
    AllThree, SmallDialogWithoutItsLayout,
    ::testing::Values(
        MissingLayout{
            "AddCollection",
            Make<AddCollDialog>,
            kAddCollectionLayout,
            "addcoll",
            "source/manager/addcoll.cpp",
            "Lumivane: could not load resource file for Add Collection dialog box.",
            {{{kCollectionNameField, "Night skies"}, {kCollectionFolderField, "/sets/night"}}},
            [](const GeModalDialog& d) { EXPECT_FALSE(static_cast<const AddCollDialog&>(d).ok); }},
        MissingLayout{"Preview",
                      Make<PreviewDialog>,
                      kPreviewLayout,
                      "preview",
                      "source/manager/preview.cpp",
                      "Lumivane: could not load resource file for Preview dialog box.",
                      {{}, kPreviewCloseButton},
                      [](const GeModalDialog& d) {
                        // The image button stays null, as the layout that would create it was
                        // never built.
                        EXPECT_EQ(static_cast<const PreviewDialog&>(d).imageButton, nullptr);
                      }},
        MissingLayout{"About",
                      Make<AboutDialog>,
                      kAboutLayout,
                      "version",
                      "source/manager/version.cpp",
                      "Lumivane: could not load resource file for About box.",
                      {{}, kAboutCloseButton},
                      [](const GeModalDialog& d) {
                        EXPECT_EQ(static_cast<const AboutDialog&>(d).banner.GetDialog(), nullptr)
                            << "nothing to attach the picture to";
                      }}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace small_dialog_test
