#include "host/console.h"

#include <set>
#include <string>

namespace host {
namespace {

// A module name as the console keeps it: the plug-in's own text goes with its library when
// the library is unloaded, the console's lines stay.
const char* KeptModuleName(const char* module) {
  static std::set<std::string, std::less<>> names;
  return names.emplace(module).first->c_str();
}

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
  Entries().push_back({ConsoleEntry::Kind::kDiagnostic, text, KeptModuleName(module), line});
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
