// The host interface as the plug-in sees it, and the console voice of the sibl module.
#pragma once

#include <source_location>

#include "host/array.h"
#include "host/console.h"
#include "host/container.h"
#include "host/dialog.h"
#include "host/file.h"
#include "host/filename.h"
#include "host/string.h"
#include "host/system.h"

namespace lumivane {

using namespace host;

/// A console diagnostic of the sibl module, with the line that sent it.
inline void SiblDiagnostic(const String& text,
                           std::source_location where = std::source_location::current()) {
  ConsoleDiagnostic("sibl", static_cast<Int32>(where.line()), text);
}

}  // namespace lumivane
