// The manager window as a person meets it: opened through the host's window life, with the
// host's preference store in a file of the test's own temporary folder, collections of
// generated sets beside it, and a host that can be restarted (the dialog object destroyed, the
// store forgotten and read back from its file).
#pragma once

#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "browse_fixture.h"
#include "host/document.h"
#include "host/prefs.h"
#include "host/program.h"
#include "host/user.h"

namespace manager_test {

using namespace browse_test;

/// What the store holds for one collection.
struct StoredCollection {
  std::string name;
  std::string folder;
};

class ManagerLife : public ::testing::Test {
 protected:
  ManagerLife() : folder_("lumivane-manager") {}

  void SetUp() override {
    ResetHost();
    user::ClearModalAnswers();
    ClearProgramRecords();
    ResetSceneCounters();
    SetActiveDocument(Document::Alloc());
    ForgetPreferences();
    ASSERT_TRUE(SetPreferencesFile(PrefsFile()));
    dialog_ = std::make_unique<SIBLDialog>();
  }
  void TearDown() override {
    dialog_.reset();
    WaitForStartedPrograms();
    user::ClearModalAnswers();
    ClearProgramRecords();
    SetActiveDocument(nullptr);
    ForgetPreferences();
    ResetHost();
  }

  SIBLDialog& dialog() { return *dialog_; }
  fs::path PrefsFile() const { return folder_.path() / "prefs.json"; }
  const fs::path& Folder() const { return folder_.path(); }

  /// Opens the manager as the command does.
  bool Open() { return dialog_->Open(kDlgTypeAsync, kLumivanePluginId, -1, -1, 0, 0, 0); }
  /// Closes it with the window's close box.
  void CloseBox() { ASSERT_TRUE(user::CloseBox(*dialog_)); }
  /// Ends the host and starts it again: the plug-in's objects go, the store is read back from
  /// its file.
  void Restart() {
    dialog_.reset();
    ForgetPreferences();
    ASSERT_TRUE(SetPreferencesFile(PrefsFile()));
    dialog_ = std::make_unique<SIBLDialog>();
  }

  /// A collection folder `name` with the sets `sets` (folder and set name alike).
  fs::path MakeCollection(const std::string& name, const std::vector<std::string>& sets) {
    const fs::path collection = folder_.path() / name;
    fs::create_directories(collection);
    for (const std::string& set : sets) WriteSet(collection, set, set, "comment of " + set);
    return collection;
  }

  /// Stores the collections as an earlier session of the manager would have, with `more`.
  void StoreCollections(const std::vector<StoredCollection>& collections,
                        const HostContainer& more = HostContainer()) {
    HostContainer data = more;
    data.SetInt32(1207, static_cast<Int32>(collections.size()));
    for (size_t i = 0; i < collections.size(); ++i) {
      const Int32 key = 1250 + 2 * static_cast<Int32>(i);
      data.SetFilename(key, HostFilename(String::FromUtf8(collections[i].folder)));
      data.SetString(key + 1, String::FromUtf8(collections[i].name));
    }
    ASSERT_TRUE(StorePluginPreferences(kLumivanePluginId, data, PrefsStoreMode::kReplace));
  }
  const HostContainer* Stored() const { return GetPluginPreferences(kLumivanePluginId); }

  // A person's actions; each must be possible.
  void Menu(Int32 id) {
    String why;
    ASSERT_TRUE(user::ChooseMenu(*dialog_, id, &why)) << why.ToUtf8();
  }
  void Press(Int32 id) {
    String why;
    ASSERT_TRUE(user::Press(*dialog_, id, &why)) << why.ToUtf8();
  }
  void Set(Int32 id, const std::string& text) {
    String why;
    ASSERT_TRUE(user::SetGadget(*dialog_, id, String::FromUtf8(text), &why)) << why.ToUtf8();
  }
  void ClickThumbnail(Int32 index) {
    String why;
    ASSERT_TRUE(user::ClickButtonIn(*dialog_, gadget::kThumbnailGroup,
                                    gadget::kFirstThumbnail + index, &why))
        << why.ToUtf8();
  }
  /// Queues the add-collection dialog's answer: name and folder typed in, then `press`.
  static void AnswerAddCollection(const std::string& name, const fs::path& folder,
                                  Int32 press = kDialogOk) {
    user::QueueModalAnswer(
        {{{10089, String::FromUtf8(name)}, {10090, HostFilename::FromNative(folder).GetString()}},
         press});
  }

  // What the window shows.
  bool GadgetBool(Int32 id) const {
    bool value = false;
    EXPECT_TRUE(dialog_->GetBool(id, value)) << id;
    return value;
  }
  Int32 GadgetInt(Int32 id) const {
    Int32 value = 0;
    EXPECT_TRUE(dialog_->GetInt32(id, value)) << id;
    return value;
  }
  Float GadgetFloat(Int32 id) const {
    Float value = 0.0;
    EXPECT_TRUE(dialog_->GetFloat(id, value)) << id;
    return value;
  }
  String GadgetText(Int32 id) const {
    String value;
    EXPECT_TRUE(dialog_->GetString(id, value)) << id;
    return value;
  }
  bool Enabled(Int32 id) const { return dialog_->IsEnabled(id); }
  std::vector<std::string> ComboEntries(Int32 id) const {
    std::vector<std::string> entries;
    for (const auto& [entryId, text] : std::as_const(*dialog_).FindGadget(id)->children) {
      entries.push_back(std::to_string(entryId) + " " + text.ToUtf8());
    }
    return entries;
  }
  std::vector<std::string> RowNames() {
    std::vector<std::string> names;
    for (const auto& [id, row] : dialog_->FindListView(gadget::kPresetList)->rows) {
      names.push_back(row.GetString(kPresetColumnName).ToUtf8());
    }
    return names;
  }
  std::set<Int32> SelectedRows() { return dialog_->FindListView(gadget::kPresetList)->selection; }
  size_t ThumbnailCount() const { return dialog_->GroupMembers(gadget::kThumbnailGroup).size(); }
  std::string CurrentName() const {
    const PresetRecord* current = dialog_->CurrentRecord();
    return current == nullptr ? std::string("(none)") : current->name.ToUtf8();
  }
  std::vector<std::string> CollectionNames() const {
    std::vector<std::string> names;
    for (const CollectionEntry& entry : dialog_->collections) names.push_back(entry.name.ToUtf8());
    return names;
  }
  std::vector<std::string> MessageTexts() const {
    std::vector<std::string> texts;
    for (const ShownMessage& message : ShownMessages()) texts.push_back(message.text.ToUtf8());
    return texts;
  }

 private:
  TempFolder folder_;
  std::unique_ptr<SIBLDialog> dialog_;
};

}  // namespace manager_test
