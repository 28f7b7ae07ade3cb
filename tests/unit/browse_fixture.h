// The manager window as the browsing tests need it: its layout built from the plug-in's
// resource, the views attached, and a temporary folder for collections of generated sets.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "headless-host/manager_window.h"
#include "host/faults.h"
#include "host/messagebox.h"
#include "manager/dialog.h"
#include "manager/gadget_ids.h"
#include "manager/lists.h"
#include "temp_folder.h"

namespace host {
inline void PrintTo(const String& text, std::ostream* out) {
  *out << '"' << text.ToUtf8() << '"';
}
}  // namespace host

namespace browse_test {

using namespace lumivane;
namespace fs = std::filesystem;

/// The test's own temporary folder, whose path the host also takes as a file name.
class TempFolder : public test_files::TempFolder {
 public:
  using test_files::TempFolder::TempFolder;
  HostFilename host() const { return HostFilename::FromNative(path()); }
};

using test_files::WriteFile;

/// Writes the set folder `collection`/`folder` with the description file `iblName` that
/// names the set `name` with `comment`.
inline void WriteSet(const fs::path& collection, const std::string& folder, const std::string& name,
                     const std::string& comment = "", const std::string& iblName = "set.ibl") {
  WriteFile(collection / folder / iblName, "[Header]\nName = \"" + name + "\"\nComment = \"" +
                                               comment + "\"\nICOfile = \"thumb.png\"\n");
}

inline void ResetHost() {
  faults::Reset();
  g_presets.Reset();
  g_filterBackup.Reset();
  ClearConsole();
  ClearMessages();
  SetReportedOS(kOperatingSystemLinux);
  SetPluginFolder(HostFilename(LUMIVANE_SOURCE_DIR));
}

/// The texts of the console's lines, plain lines and diagnostics alike.
inline std::vector<String> ConsoleTexts() {
  std::vector<String> texts;
  for (const ConsoleEntry& entry : ConsoleEntries()) texts.push_back(entry.text);
  return texts;
}

class ManagerWindow : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetHost();
    ASSERT_TRUE(headless::BuildManagerWindow(dialog));
  }
  void TearDown() override { ResetHost(); }

  void AddCollection(const std::string& name, const fs::path& folder) {
    ASSERT_TRUE(
        dialog.collections.Append({String::FromUtf8(name), HostFilename::FromNative(folder)}));
    dialog.collectionCount = dialog.collections.GetCount();
    if (dialog.selectedCollection < 0) dialog.selectedCollection = 0;
  }

  String GadgetText(Int32 id) const {
    String text;
    dialog.GetString(id, text);
    return text;
  }
  const Gadget* GadgetOf(Int32 id) const { return dialog.FindGadget(id); }
  String Status() const { return GadgetText(gadget::kStatusLine); }
  const ListViewData& Rows() { return *dialog.FindListView(gadget::kPresetList); }
  std::vector<String> RowNames() {
    std::vector<String> names;
    for (const auto& [id, row] : Rows().rows) names.push_back(row.GetString(kPresetColumnName));
    return names;
  }
  std::vector<Int32> Thumbnails() const { return dialog.GroupMembers(gadget::kThumbnailGroup); }
  std::vector<String> PresetNames() const {
    std::vector<String> names;
    for (const PresetRecord& preset : g_presets) names.push_back(preset.name);
    return names;
  }
  SIBLDialog dialog;
};

}  // namespace browse_test
