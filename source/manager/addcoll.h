// The modal dialog that asks for a new collection: its folder and its display name.
#pragma once

#include "host/customgui.h"
#include "host/resource.h"
#include "library/host_api.h"

namespace lumivane {

class AddCollDialog : public GeModalDialog {
 public:
  ~AddCollDialog() override;
  /// Builds the dialog from layout 10088; false when the layout cannot be loaded.
  bool BuildLayout() override;
  /// A fresh opening has no accepted answer yet.
  bool SetInitialValues() override;
  /// OK (id 1) takes the folder and the name; only an OK with both is accepted.
  bool OnCommand(Int32 id, const HostContainer& message) override;

  GeResource resource;
  FilenameCustomGui* folderGui = nullptr;  // gadget 10090; owned by the window
  HostFilename folder;
  String collectionName;
  /// True only after an accepted OK; the manager adds the collection then.
  bool ok = false;
};

}  // namespace lumivane
