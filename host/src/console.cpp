#include "host/console.h"

namespace host {
namespace {

std::vector<ConsoleEntry>& Entries() {
  static std::vector<ConsoleEntry> entries;
  return entries;
}

}  // namespace

String ConsoleEntry::Formatted() const {
  switch (kind) {
    case Kind::kPlain:
      return text;
    case Kind::kDiagnostic:
      return String(module) + "(" + String::FromInt(line) + "): " + text;
    case Kind::kHostError:
      return String("[host] ") + text;
  }
  return text;
}

void ConsoleLine(const String& text) {
  Entries().push_back({ConsoleEntry::Kind::kPlain, text});
}

void ConsoleDiagnostic(const char* module, Int32 line, const String& text) {
  Entries().push_back({ConsoleEntry::Kind::kDiagnostic, text, module, line});
}

void ShowHostError(const String& text) {
  Entries().push_back({ConsoleEntry::Kind::kHostError, text});
}

const std::vector<ConsoleEntry>& ConsoleEntries() {
  return Entries();
}

void ClearConsole() {
  Entries().clear();
}

}  // namespace host
