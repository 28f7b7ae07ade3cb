// The host interface as the plug-in sees it, and the console voice of the sibl module.
#pragma once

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

/// A console diagnostic of `module` (the source file that reports), with the line that sent
/// it. (__builtin_LINE as a default argument gives the caller's line with both GCC and clang.)
inline void Diagnostic(const char* module, const String& text, Int32 line = __builtin_LINE()) {
  ConsoleDiagnostic(module, line, text);
}

/// A console diagnostic of the sibl module, where nearly all of the plug-in reports.
inline void SiblDiagnostic(const String& text, Int32 line = __builtin_LINE()) {
  Diagnostic("sibl", text, line);
}

}  // namespace lumivane
