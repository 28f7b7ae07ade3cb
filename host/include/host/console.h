// The host's console: plain lines and diagnostics that carry a module name and a line.
#pragma once

#include <vector>

#include "host/string.h"

namespace host {

struct ConsoleEntry {
  enum class Kind {
    kPlain,       // a line printed as it is
    kDiagnostic,  // a line printed with the module and source line that sent it
    kHostError,   // the host's own report to the user (for example a file that did not open)
  };
  Kind kind = Kind::kPlain;
  String text;
  const char* module = "";
  Int32 line = 0;

  /// The entry as the console shows it.
  String Formatted() const;
};

/// Prints `text` as a plain line.
void ConsoleLine(const String& text);
/// Prints `text` as a diagnostic of `module` (a source name such as "sibl") at `line`.
void ConsoleDiagnostic(const char* module, Int32 line, const String& text);
/// The host's own report to the user.
void ShowHostError(const String& text);

/// Everything printed since the last ClearConsole, in order.
const std::vector<ConsoleEntry>& ConsoleEntries();
void ClearConsole();

}  // namespace host
