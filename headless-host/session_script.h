// Session scripts: one command a line, split into words as a POSIX shell splits them.
#pragma once

#include <string>
#include <vector>

namespace headless {

/// One command of a script: its line number (from 1) and its words, the command first.
struct ScriptLine {
  int number = 0;
  std::vector<std::string> words;
};

/// Splits `line` into words: blanks separate them; 'single quotes' keep everything as it
/// stands; "double quotes" keep everything but \" \\ \$ and \` (a backslash before another
/// character stays); a backslash outside quotes keeps the next character as it is; quoted and
/// unquoted parts that touch make one word (10089="Night skies" is one word); a # at the start
/// of a word comments out the rest of the line. False, with the reason in `why`, for a quote
/// that the line does not close, a backslash that ends it, or text that is not UTF-8.
bool SplitWords(const std::string& line, std::vector<std::string>& words, std::string& why);

/// Every command of `text`, blank and comment lines left out. False at the first line that
/// cannot be split, with that line's number in `failedLine` and the reason in `why`.
bool ReadScript(const std::string& text, std::vector<ScriptLine>& lines, int& failedLine,
                std::string& why);

}  // namespace headless
