/*
 * Implements the Add Collection modal dialog. BuildLayout loads layout 10088 and keeps the folder
 * field's custom GUI. SetInitialValues clears the accepted flag on each opening. OnCommand reads
 * the folder and name only on OK, and accepts and closes the dialog only when both are non-empty.
 */
#include "manager/addcoll.h"

#include "host/messagebox.h"

namespace lumivane {
namespace {

/// The module that this dialog's diagnostics name.
constexpr const char* kModule = "addcoll";
constexpr Int32 kAddCollectionLayout = 10088;
constexpr Int32 kCollectionNameField = 10089;
constexpr Int32 kCollectionFolderField = 10090;

}  // namespace

AddCollDialog::~AddCollDialog() = default;

bool AddCollDialog::BuildLayout() {
  GeModalDialog::BuildLayout();
  resource.Init(GetPluginFolder());
  if (!LoadDialogResource(kAddCollectionLayout, &resource, 0)) {
    Diagnostic(kModule, "Lumivane: could not load resource file for Add Collection dialog box.");
    return false;
  }
  SetTitle("Add an sIBL collection");
  folderGui = FindCustomGui<FilenameCustomGui>(kCollectionFolderField);
  return true;
}

bool AddCollDialog::SetInitialValues() {
  if (!GeModalDialog::SetInitialValues()) return false;
  ok = false;
  return true;
}

bool AddCollDialog::OnCommand(Int32 id, const HostContainer&) {
  // Any command other than OK leaves the answer unaccepted and reports the command as unhandled.
  if (id != kDialogOk) {
    ok = false;
    return false;
  }
  if (folderGui != nullptr) folder = folderGui->GetFilename();
  GetString(kCollectionNameField, collectionName);
  // An empty folder or name keeps the dialog open behind a warning, so ok stays false.
  if (folder.GetString().IsEmpty() || collectionName.IsEmpty()) {
    MessageDialog(kGembOkExclamation,
                  "Please enter a path to an sIBL collection folder, and give the collection a "
                  "name.");
    ok = false;
    return false;
  }
  ok = true;
  SetResult(true);
  Close();
  return true;
}

}  // namespace lumivane
