// Session scripts: one command a line, split into words as a POSIX shell splits them, and
// every line checked before any runs.
#pragma once

#include <limits>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "host/faults.h"
#include "host/types.h"
#include "manager/gadget_ids.h"

namespace headless {

using host::Int32;

/// One command of a script: its line number (from 1) and its words, the command first.
struct ScriptLine {
  int number = 0;
  std::vector<std::string> words;
};

/// The commands of the script language.
enum class Verb {
  kOs,
  kRedshift,
  kPrefs,
  kPluginFolder,
  kDocument,
  kStart,
  kRun,
  kRestart,
  kQuit,
  kMenu,
  kPress,
  kSet,
  kRow,
  kThumb,
  kClose,
  kAnswer,
  kModal,
  kUndo,
  kSave,
  kFault,
  kPrint,
};

/// A number that a command takes: how its errors name it, and the range it must lie in.
struct NumberKind {
  const char* noun;
  Int32 low;
  Int32 high;
};

inline constexpr Int32 kInt32Min = std::numeric_limits<Int32>::min();
inline constexpr Int32 kInt32Max = std::numeric_limits<Int32>::max();
inline constexpr NumberKind kIdNumber{"an id", kInt32Min, kInt32Max};
inline constexpr NumberKind kRowNumber{"one row number", 0, kInt32Max};
// Thumbnail N is the gadget kFirstThumbnail + N, which must be an Int32 as well.
inline constexpr NumberKind kThumbnailNumber{"one thumbnail number", 0,
                                             kInt32Max - lumivane::gadget::kFirstThumbnail};
inline constexpr NumberKind kFaultSkip{"SKIP", 0, kInt32Max};
inline constexpr NumberKind kFaultCount{"COUNT", 0, kInt32Max};
inline constexpr NumberKind kFaultQualifier{"QUALIFIER", kInt32Min, kInt32Max};

/// `word` as a whole decimal number in the range of `kind`; nothing when it is not one, with
/// the reason in `why` ("takes one row number from 0 to 2147483647, not \"-1\"").
std::optional<Int32> ScriptNumber(const std::string& word, const NumberKind& kind,
                                  std::string* why = nullptr);

/// The faults a script can arm, by name.
const std::map<std::string, host::faults::Fault>& FaultNames();

/// Splits `line` into words: blanks separate them; 'single quotes' keep everything as it
/// stands; "double quotes" keep everything but \" \\ \$ and \` (a backslash before another
/// character stays); a backslash outside quotes keeps the next character as it is; quoted and
/// unquoted parts that touch make one word (10089="Night skies" is one word); a # at the start
/// of a word comments out the rest of the line. False, with the reason in `why`, for a quote
/// that the line does not close, a backslash that ends it, or text that is not UTF-8.
bool SplitWords(const std::string& line, std::vector<std::string>& words, std::string& why);

/// Why the arguments of `line` are wrong for its command (an unknown command and a number out
/// of its range included); empty when they are right.
std::string CheckScriptLine(const ScriptLine& line);

/// Every command of `text`, blank and comment lines left out, each checked with
/// CheckScriptLine. False at the first line that cannot be split or is wrong, with that line's
/// number in `failedLine` and the reason in `why`.
bool ReadScript(const std::string& text, std::vector<ScriptLine>& lines, int& failedLine,
                std::string& why);

/// The command of a line that CheckScriptLine accepted.
Verb VerbOf(const ScriptLine& line);

}  // namespace headless
