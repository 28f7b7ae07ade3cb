// Reading one set folder the way the collection scan reads a set, for the probe commands.
#pragma once

#include <cstddef>
#include <string>

#include "manager/dialog.h"

namespace headless {

/// Reads the description file of the set in `folder` (made absolute) into g_presets, as its
/// only record, with `dialog`'s options. On failure it says why on stderr, leaves g_presets
/// empty and answers kExitNothing; else kExitOk.
int ReadSetIntoPresets(const std::string& folder, lumivane::SIBLDialog& dialog);

/// Prints the console lines from entry `from` on to stderr.
void PrintDiagnostics(std::size_t from);

}  // namespace headless
