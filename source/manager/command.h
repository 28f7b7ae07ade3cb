// The plug-in's one command. It owns the manager window for the life of the plug-in, so that
// the options that are not stored keep their values from one opening of the window to the next.
#pragma once

#include "host/command.h"
#include "manager/dialog.h"

namespace lumivane {

class LumiVane : public CommandData {
 public:
  /// Opens the manager window (non-modal); answers the host's result of the opening.
  bool Run(Document* doc) override;
  /// Always enabled.
  Int32 QueryState(Document* doc) override;

  SIBLDialog dialog;
};

/// Registers the command with the host, with its object built in a zero-filled block of the
/// host's allocator; answers the host's registration result.
bool RegisterLumiVane();

}  // namespace lumivane
