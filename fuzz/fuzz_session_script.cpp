// Feeds arbitrary bytes to the session-script reader as a script's text: it splits and checks
// every line, as `headless-host session` does before anything runs. A refused script names a
// line of the text and why; an accepted one holds only lines that pass the check again.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "session_script.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace headless;
  const std::string text(reinterpret_cast<const char*>(data), size);
  std::vector<ScriptLine> lines;
  int failedLine = 0;
  std::string why;
  if (!ReadScript(text, lines, failedLine, why)) {
    const auto lineCount = std::count(text.begin(), text.end(), '\n') + 1;
    if (failedLine < 1 || failedLine > lineCount || why.empty()) std::abort();
    return 0;
  }
  int previous = 0;
  for (const ScriptLine& line : lines) {
    if (line.number <= previous || line.words.empty() || !CheckScriptLine(line).empty()) {
      std::abort();
    }
    previous = line.number;
    (void)VerbOf(line);
  }
  return 0;
}
