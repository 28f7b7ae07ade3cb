// What a session prints: each as readable text, or as one JSON object on its own line whose
// key "print" names what it shows.
#pragma once

#include <iosfwd>

#include "host/document.h"

namespace lumivane {
class LumiVane;
}

namespace headless {

/// The manager window of `command` (null: the plug-in is not loaded): open, title, the
/// collections and the one selected, the page shown, the list's rows, the current set, whether
/// the filter is on, the status line, the thumbnails and every gadget's value and enabling.
void PrintWindow(std::ostream& out, const lumivane::LumiVane* command, bool json);
/// Every modal dialog opened, as it showed when it had opened.
void PrintDialogs(std::ostream& out, bool json);
/// Every console line since the program started.
void PrintConsole(std::ostream& out, bool json);
/// Every message box shown, with its kind and the answer it got.
void PrintMessages(std::ostream& out, bool json);
/// The document, as `apply` prints it.
void PrintScene(std::ostream& out, const host::Document& document, bool json);
/// The preferences stored for `pluginId`, each key with its type and value.
void PrintPrefs(std::ostream& out, host::Int32 pluginId, bool json);
/// The programs started and the files opened.
void PrintLaunches(std::ostream& out, bool json);
/// The faults still armed, each with the calls it lets pass and the calls it fails; a fault
/// that failed all it was armed for is no longer listed.
void PrintFaults(std::ostream& out, bool json);

}  // namespace headless
