// The About box: its title, picture, links, version and credit lines at every opening, and a
// plug-in folder without its picture. (small_dialogs_test.cpp: how it closes, and a plug-in
// folder without its layout.)
#include <gmock/gmock.h>

#include <fstream>
#include <string>
#include <utility>

#include "small_dialog_fixture.h"

namespace small_dialog_test {
namespace {

constexpr Int32 kPicture = 10082;
constexpr Int32 kVersionLine = 10083;
constexpr Int32 kCreditLine = 10084;
constexpr Int32 kMakerLink = 10085;
constexpr Int32 kFormatLink = 10086;

using About = SmallDialog;

/// Line `number` (counted from 1) of `file` below the source folder; empty past its end.
std::string SourceLineText(const std::string& file, Int32 number) {
  std::ifstream in(fs::path(LUMIVANE_SOURCE_DIR) / file);
  std::string line;
  for (Int32 n = 1; n <= number && std::getline(in, line); ++n) {
    if (n == number) return line;
  }
  return std::string();
}

TEST_F(About, EveryOpeningShowsTheSameBox) {
  AboutDialog dialog;
  for (int opening = 1; opening <= 2; ++opening) {
    SCOPED_TRACE(opening);
    EXPECT_FALSE(OpenModal(dialog)) << "no answer queued: cancelled";
    EXPECT_EQ(dialog.GetTitle(), String("About Lumivane"));

    auto* maker = dialog.FindCustomGui<HyperLinkCustomGui>(kMakerLink);
    auto* format = dialog.FindCustomGui<HyperLinkCustomGui>(kFormatLink);
    ASSERT_NE(maker, nullptr);
    ASSERT_NE(format, nullptr);
    EXPECT_EQ(maker->GetLabel(), String("Tarnwick website"));
    EXPECT_EQ(maker->GetAddress(), String("https://www.tarnwick.co.uk/lumivane"));
    EXPECT_EQ(format->GetLabel(), String("Smart IBL overview"));
    EXPECT_EQ(format->GetAddress(), String("http://www.hdrlabs.com/sibl/"));

    // The release the plug-in was made for, with two blanks before the parenthesis; rebuilt,
    // not appended to, at every opening.
    String version;
    ASSERT_TRUE(dialog.GetString(kVersionLine, version));
    EXPECT_EQ(version, String("Current version: 2.0  (for Cinema 4D R26.1)"));
    EXPECT_EQ(dialog.versionText, version);

    // The credit line: the author's credit, a comma and a blank, then the release date.
    String credit;
    ASSERT_TRUE(dialog.GetString(kCreditLine, credit));
    EXPECT_EQ(dialog.dateText, String("September 2022"));
    const std::string creditText = credit.ToUtf8();
    EXPECT_TRUE(creditText.ends_with(", September 2022")) << creditText;
    EXPECT_GT(creditText.size(), std::string(", September 2022").size()) << "nobody credited";

    // The picture is attached to its gadget and loaded from the plug-in's "res" folder.
    EXPECT_EQ(dialog.banner.GetDialog(), &dialog);
    EXPECT_EQ(dialog.banner.GetId(), kPicture);
    EXPECT_EQ(dialog.banner.GetFlags(), kUserAreaFlagsCoreMessage);
    EXPECT_EQ(std::as_const(dialog).FindGadget(kPicture)->userArea, &dialog.banner);
    EXPECT_EQ(dialog.banner.imagePath, GetPluginFolder() + HostFilename("res/about.tif"));
    ASSERT_NE(dialog.banner.bitmap, nullptr);
    EXPECT_EQ(dialog.banner.bitmap->GetBw(), 480);
    EXPECT_EQ(dialog.banner.bitmap->GetBh(), 160);
  }
  EXPECT_TRUE(ConsoleEntries().empty());
}

TEST_F(About, AMissingPictureIsReportedAndTheBoxStillOpens) {
  const TempFolder& plugin = UsePluginFolderWithout(0);
  fs::remove(plugin.path() / "res" / "about.tif");
  AboutDialog dialog;
  user::QueueModalAnswer({{}, kAboutCloseButton});
  EXPECT_TRUE(OpenModal(dialog));
  EXPECT_EQ(dialog.GetTitle(), String("About Lumivane"));
  const std::vector<ConsoleEntry> diagnostics = Diagnostics();
  ASSERT_EQ(diagnostics.size(), 1u);
  EXPECT_STREQ(diagnostics[0].module, "version");
  EXPECT_EQ(diagnostics[0].text, String("Lumivane: Error -1 in loading bitmap ") +
                                     (plugin.host() + HostFilename("res/about.tif")).GetString());
  // The line given is one of the module's own file, the one that prints the diagnostic.
  EXPECT_THAT(SourceLineText("source/manager/version.cpp", diagnostics[0].line),
              ::testing::HasSubstr("Diagnostic("));
}

}  // namespace
}  // namespace small_dialog_test
