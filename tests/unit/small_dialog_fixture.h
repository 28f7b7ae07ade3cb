// The add-collection, preview and About dialogs as a person meets them: opened modally through
// the host, filled and closed from the queue of answers, with the plug-in's own layouts or with
// a plug-in folder whose layouts lack a dialog or a gadget.
#pragma once

#include <gtest/gtest.h>

#include <fstream>
#include <optional>
#include <regex>
#include <string>
#include <utility>
#include <vector>

#include "browse_fixture.h"
#include "host/user.h"

namespace small_dialog_test {

using namespace lumivane;
using browse_test::TempFolder;
using browse_test::WriteFile;
namespace fs = std::filesystem;

// The dialogs' layouts, and the gadgets that tests of more than one file press or fill.
constexpr Int32 kAddCollectionLayout = 10088;
constexpr Int32 kCollectionNameField = 10089;
constexpr Int32 kCollectionFolderField = 10090;
constexpr Int32 kPreviewLayout = 10078;
constexpr Int32 kPreviewCloseButton = 10080;
constexpr Int32 kAboutLayout = 10081;
constexpr Int32 kAboutCloseButton = 10087;

/// Every small dialog is opened the way the manager opens it: modal, at the host's place.
inline bool OpenModal(GeModalDialog& dialog) {
  return dialog.Open(kDlgTypeModal, 1025128, -1, -1, 0, 0);
}

/// Writes a plug-in folder into `plugin` with the small dialogs' layouts and the About picture,
/// less dialog `dialogId` (when `gadgetId` is 0) or less gadget `gadgetId` of that dialog; with
/// `dialogId` 0 the layouts are whole.
inline void WritePluginFolderWithout(const fs::path& plugin, Int32 dialogId, Int32 gadgetId = 0) {
  const fs::path source = fs::path(LUMIVANE_SOURCE_DIR) / "res";
  std::ifstream in(source / "dialogs" / "small.res");
  const std::regex dialogStart("^dialog " + std::to_string(dialogId) + "\\b.*");
  const std::regex gadgetLine("^\\s*\\w+ " + std::to_string(gadgetId) + "\\b.*");
  std::string text;
  std::string line;
  bool inDialog = false;
  int dropped = 0;
  while (std::getline(in, line)) {
    if (std::regex_match(line, dialogStart)) inDialog = true;
    const bool drop = inDialog && (gadgetId == 0 || std::regex_match(line, gadgetLine));
    if (inDialog && line == "}") inDialog = false;
    if (drop) {
      ++dropped;
    } else {
      text += line + "\n";
    }
  }
  if (dialogId != 0) {
    ASSERT_GT(dropped, 0) << "small.res has no dialog " << dialogId << " or gadget " << gadgetId;
  }
  WriteFile(plugin / "res" / "dialogs" / "small.res", text);
  fs::copy_file(source / "about.tif", plugin / "res" / "about.tif");
}

/// The line of `file` (below the source folder) that holds `text`, counted from 1; 0 for none.
inline Int32 SourceLineOf(const std::string& file, const std::string& text) {
  std::ifstream in(fs::path(LUMIVANE_SOURCE_DIR) / file);
  std::string line;
  for (Int32 number = 1; std::getline(in, line); ++number) {
    if (line.find(text) != std::string::npos) return number;
  }
  return 0;
}

/// The diagnostics printed since the console was last cleared (the host's own reports left out).
inline std::vector<ConsoleEntry> Diagnostics() {
  std::vector<ConsoleEntry> diagnostics;
  for (const ConsoleEntry& entry : ConsoleEntries()) {
    if (entry.kind == ConsoleEntry::Kind::kDiagnostic) diagnostics.push_back(entry);
  }
  return diagnostics;
}

/// Expects exactly one diagnostic: `text` from module `module`, at the line of `file` that
/// prints it.
inline void ExpectOneDiagnostic(const char* module, const std::string& file,
                                const std::string& text) {
  const std::vector<ConsoleEntry> diagnostics = Diagnostics();
  ASSERT_EQ(diagnostics.size(), 1u);
  EXPECT_STREQ(diagnostics[0].module, module);
  EXPECT_EQ(diagnostics[0].text, String::FromUtf8(text));
  const Int32 line = SourceLineOf(file, "\"" + text + "\"");
  ASSERT_GT(line, 0) << text << " is not printed in " << file;
  EXPECT_EQ(diagnostics[0].line, line);
}

/// Expects `dialog` not to open for want of its layout: the layout step answers false after
/// one diagnostic, `text` from `module`, at the line of `file` that prints it.
inline void ExpectLayoutMissing(GeModalDialog& dialog, const char* module, const std::string& file,
                                const std::string& text) {
  EXPECT_FALSE(OpenModal(dialog));
  EXPECT_FALSE(dialog.IsOpen());
  ExpectOneDiagnostic(module, file, text);
  EXPECT_FALSE(dialog.BuildLayout());
}

class SmallDialog : public ::testing::Test {
 protected:
  void SetUp() override {
    browse_test::ResetHost();
    user::ClearModalAnswers();
  }
  void TearDown() override {
    user::ClearModalAnswers();
    browse_test::ResetHost();
  }
  /// Makes the host load the plug-in from a temporary folder written by
  /// WritePluginFolderWithout; answers that folder.
  const TempFolder& UsePluginFolderWithout(Int32 dialogId, Int32 gadgetId = 0) {
    plugin_.emplace("lumivane-small-dialogs");
    WritePluginFolderWithout(plugin_->path(), dialogId, gadgetId);
    SetPluginFolder(plugin_->host());
    return *plugin_;
  }

 private:
  std::optional<TempFolder> plugin_;
};

}  // namespace small_dialog_test
