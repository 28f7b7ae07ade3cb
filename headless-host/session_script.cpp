/*
 * Reads a script into checked command lines. ReadScript splits each line with SplitWords, a
 * shell-like splitter that honours comments, backslashes and single and double quotes, drops lines
 * with no words and checks the rest against the Rules table. Rules maps each command word to its
 * Verb, a usage text and an argument check. VerbOf reads the same table later, so a handler can
 * rely on its line having passed that check. ScriptNumber both checks and converts numbers within
 * a NumberKind's range.
 */
#include "session_script.h"

#include <charconv>
#include <sstream>
#include <string_view>

namespace headless {
namespace {

bool IsBlank(char c) {
  // Newline is missing because getline has already removed it. Carriage return counts as blank, so
  // CRLF lines split the same as LF lines.
  return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f';
}

// Whether `text` is well-formed UTF-8: no stray continuation bytes, no overlong forms, no
// surrogates, nothing above U+10FFFF.
bool IsUtf8(const std::string& text) {
  // Each multi-byte sequence is decoded to its code point before the range checks. For example,
  // 0xC0 0x80 decodes to 0, which is below 0x80, so that overlong form is rejected.
  for (size_t i = 0; i < text.size();) {
    const auto lead = static_cast<unsigned char>(text[i]);
    int extra = 0;
    unsigned int code = 0;
    if (lead < 0x80) {
      ++i;
      continue;
    } else if ((lead & 0xE0) == 0xC0) {
      extra = 1;
      code = lead & 0x1F;
    } else if ((lead & 0xF0) == 0xE0) {
      extra = 2;
      code = lead & 0x0F;
    } else if ((lead & 0xF8) == 0xF0) {
      extra = 3;
      code = lead & 0x07;
    } else {
      // Continuation bytes (10xxxxxx) and bytes from 0xF8 upward cannot begin a sequence.
      return false;
    }
    // The whole sequence must lie inside the text, so a lead byte at i needs i + extra < size.
    if (i + extra >= text.size()) return false;
    for (int k = 1; k <= extra; ++k) {
      const auto next = static_cast<unsigned char>(text[i + k]);
      if ((next & 0xC0) != 0x80) return false;
      code = (code << 6) | (next & 0x3F);
    }
    // The smallest code point each length may encode; any lower value has a shorter form.
    constexpr unsigned int kSmallest[] = {0, 0x80, 0x800, 0x10000};
    if (code < kSmallest[extra] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) {
      return false;
    }
    i += extra + 1;
  }
  return true;
}

}  // namespace

bool SplitWords(const std::string& line, std::vector<std::string>& words, std::string& why) {
  words.clear();
  // The whole line is checked before splitting, so no word can hold invalid UTF-8.
  if (!IsUtf8(line)) {
    why = "the line is not UTF-8 text";
    return false;
  }
  std::string word;
  bool inWord = false;
  for (size_t i = 0; i < line.size(); ++i) {
    const char c = line[i];
    if (IsBlank(c)) {
      if (inWord) words.push_back(word);
      word.clear();
      inWord = false;
    } else if (c == '#' && !inWord) {
      break;
    } else if (c == '\\') {
      if (++i == line.size()) {
        why = "a backslash ends the line";
        return false;
      }
      word += line[i];
      inWord = true;
    } else if (c == '\'') {
      // Single quotes take everything up to the next single quote literally; a backslash inside
      // them is plain text.
      const size_t close = line.find('\'', i + 1);
      if (close == std::string::npos) {
        why = "a single quote is not closed";
        return false;
      }
      // Quoted text joins the current word, so ab'c d'e gives the one word "abc de".
      word.append(line, i + 1, close - i - 1);
      i = close;
      // inWord is set even for empty quotes, so '' on its own yields an empty word.
      inWord = true;
    } else if (c == '"') {
      for (++i;; ++i) {
        if (i == line.size()) {
          why = "a double quote is not closed";
          return false;
        }
        if (line[i] == '"') break;
        // Inside double quotes a backslash escapes only ", \, $ and `. Before anything else it
        // stays, so "a\n" keeps both the backslash and the n.
        if (line[i] == '\\' && i + 1 < line.size() &&
            std::string_view("\"\\$`").find(line[i + 1]) != std::string_view::npos) {
          ++i;
        }
        word += line[i];
      }
      inWord = true;
    } else {
      word += c;
      inWord = true;
    }
  }
  if (inWord) words.push_back(word);
  return true;
}

namespace {

// Empty when the word is one of the choices. Otherwise the choices are joined with '|', as in:
// expected on|off, not "maybe".
std::string OneOf(const std::string& word, std::initializer_list<const char*> choices) {
  std::string list;
  for (const char* choice : choices) {
    if (word == choice) return {};
    list += list.empty() ? "" : "|";
    list += choice;
  }
  return "expected " + list + ", not \"" + word + "\"";
}

// "takes one row number from 0 to 2147483647": what a command wants where a number of `kind`
// stands.
std::string Takes(const NumberKind& kind) {
  return "takes " + std::string(kind.noun) + " from " + std::to_string(kind.low) + " to " +
         std::to_string(kind.high);
}

// Why `word` is no number of `kind`, or empty.
std::string WrongNumber(const std::string& word, const NumberKind& kind) {
  std::string why;
  ScriptNumber(word, kind, &why);
  return why;
}

// The argument checks of the commands: why the arguments are wrong, or empty.
using Words = std::vector<std::string>;
using Check = std::string (*)(const Words& args);

std::string NoArguments(const Words& args) {
  return args.empty() ? std::string() : "takes no arguments";
}
std::string OneArgument(const Words& args) {
  return args.size() == 1 ? std::string() : "takes one argument";
}
template <const NumberKind& kind>
std::string OneNumber(const Words& args) {
  // A wrong count names what the command takes; otherwise the number's own reason, or empty.
  return args.size() == 1 ? WrongNumber(args[0], kind) : Takes(kind);
}

struct Rule {
  Verb verb;
  const char* usage;
  Check check;
};

const std::map<std::string, Rule>& Rules() {
  static const std::map<std::string, Rule> rules = {
      {"os",
       {Verb::kOs, "os windows|other",
        [](const Words& a) {
          return a.size() == 1 ? OneOf(a[0], {"windows", "other"}) : "takes windows or other";
        }}},
      {"redshift",
       {Verb::kRedshift, "redshift on|off",
        [](const Words& a) {
          return a.size() == 1 ? OneOf(a[0], {"on", "off"}) : "takes on or off";
        }}},
      {"prefs", {Verb::kPrefs, "prefs FILE", OneArgument}},
      {"plugin-folder", {Verb::kPluginFolder, "plugin-folder DIR", OneArgument}},
      {"document",
       {Verb::kDocument, "document new|none|load FILE",
        [](const Words& a) -> std::string {
          if (a.size() == 2 && a[0] == "load") return {};
          if (a.size() == 1) return OneOf(a[0], {"new", "none"});
          return "takes new, none or load FILE";
        }}},
      {"start", {Verb::kStart, "start", NoArguments}},
      {"run", {Verb::kRun, "run", NoArguments}},
      {"restart", {Verb::kRestart, "restart", NoArguments}},
      {"quit", {Verb::kQuit, "quit", NoArguments}},
      {"menu", {Verb::kMenu, "menu ID", OneNumber<kIdNumber>}},
      {"press", {Verb::kPress, "press ID", OneNumber<kIdNumber>}},
      {"set",
       {Verb::kSet, "set ID VALUE",
        [](const Words& a) {
          // Only the id is checked; the value may be any word.
          return a.size() == 2 ? WrongNumber(a[0], kIdNumber) : "takes an id and a value";
        }}},
      {"row", {Verb::kRow, "row N", OneNumber<kRowNumber>}},
      {"thumb", {Verb::kThumb, "thumb N", OneNumber<kThumbnailNumber>}},
      {"close", {Verb::kClose, "close", NoArguments}},
      {"answer",
       {Verb::kAnswer, "answer yes|no|ok",
        [](const Words& a) {
          return a.size() == 1 ? OneOf(a[0], {"yes", "no", "ok"}) : "takes yes, no or ok";
        }}},
      {"modal",
       {Verb::kModal, "modal ID=VALUE ... press ID",
        [](const Words& a) -> std::string {
          // The last two words must be "press" and an id. Every word before them is an ID=VALUE
          // pair, and there may be none.
          if (a.size() < 2 || a[a.size() - 2] != "press") return "must end with press ID";
          for (size_t i = 0; i + 2 < a.size(); ++i) {
            const size_t equals = a[i].find('=');
            if (equals == std::string::npos) return "\"" + a[i] + "\" is no ID=VALUE";
            // Only the id before the first '=' is checked; the value after it may be any text,
            // even empty.
            if (std::string why = WrongNumber(a[i].substr(0, equals), kIdNumber); !why.empty()) {
              return why;
            }
          }
          return WrongNumber(a.back(), kIdNumber);
        }}},
      {"undo", {Verb::kUndo, "undo", NoArguments}},
      {"save", {Verb::kSave, "save FILE", OneArgument}},
      {"fault",
       {Verb::kFault, "fault NAME [SKIP [COUNT [QUALIFIER]]]",
        [](const Words& a) -> std::string {
          if (a.empty() || a.size() > 4) return "takes a name and up to three numbers";
          if (FaultNames().count(a[0]) == 0) return "there is no fault \"" + a[0] + "\"";
          // The numbers are positional: SKIP, COUNT and QUALIFIER, each checked against its own
          // range.
          const NumberKind* const kinds[] = {&kFaultSkip, &kFaultCount, &kFaultQualifier};
          for (size_t i = 1; i < a.size(); ++i) {
            if (std::string why = WrongNumber(a[i], *kinds[i - 1]); !why.empty()) return why;
          }
          return {};
        }}},
      {"print",
       {Verb::kPrint, "print window|dialogs|console|messages|scene|prefs|launches|faults [--json]",
        [](const Words& a) -> std::string {
          if (a.empty() || a.size() > 2) return "takes what to print and --json";
          if (a.size() == 2 && a[1] != "--json") return "takes only --json after what to print";
          return OneOf(a[0], {"window", "dialogs", "console", "messages", "scene", "prefs",
                              "launches", "faults"});
        }}},
  };
  return rules;
}

}  // namespace

std::optional<Int32> ScriptNumber(const std::string& word, const NumberKind& kind,
                                  std::string* why) {
  Int32 value = 0;
  const char* const end = word.data() + word.size();
  // from_chars accepts a leading minus but no plus sign or blanks, and values beyond Int32 fail.
  // The ptr test then requires the whole word to be used, so "12x" is rejected.
  const auto result = std::from_chars(word.data(), end, value);
  if (!word.empty() && result.ec == std::errc() && result.ptr == end && value >= kind.low &&
      value <= kind.high) {
    return value;
  }
  if (why != nullptr) {
    *why = Takes(kind) + ", not \"" + word + "\"";
  }
  return std::nullopt;
}

const std::map<std::string, host::faults::Fault>& FaultNames() {
  using host::faults::Fault;
  static const std::map<std::string, Fault> names = {
      {"base-file", Fault::kBaseFileAlloc},  {"file-open", Fault::kFileOpen},
      {"memory-block", Fault::kMemoryBlock}, {"array-grow", Fault::kArrayGrow},
      {"browse", Fault::kBrowseAlloc},       {"element", Fault::kElementAlloc},
      {"scene-load", Fault::kSceneLoad},     {"selection", Fault::kSelectionAlloc},
      {"bitmap", Fault::kBitmapAlloc},       {"prefs-store", Fault::kPrefsStore},
      {"node-graph", Fault::kNodeGraph},     {"parameter-write", Fault::kParameterWrite},
      {"register", Fault::kPluginRegister},
  };
  return names;
}

std::string CheckScriptLine(const ScriptLine& line) {
  const auto it = Rules().find(line.words[0]);
  if (it == Rules().end()) return "unknown command \"" + line.words[0] + "\"";
  const std::string why = it->second.check(Words(line.words.begin() + 1, line.words.end()));
  // The reason is prefixed with the command word and followed by its usage, as in "row takes …
  // (usage: row N)".
  return why.empty() ? why : line.words[0] + " " + why + " (usage: " + it->second.usage + ")";
}

Verb VerbOf(const ScriptLine& line) {
  // at() always finds the word for a line that passed CheckScriptLine.
  return Rules().at(line.words[0]).verb;
}

bool ReadScript(const std::string& text, std::vector<ScriptLine>& lines, int& failedLine,
                std::string& why) {
  lines.clear();
  std::istringstream in(text);
  std::string line;
  // Every line is numbered, blank and comment-only lines included, so failedLine matches the line
  // in the text.
  for (int number = 1; std::getline(in, line); ++number) {
    ScriptLine command{number, {}};
    if (!SplitWords(line, command.words, why)) {
      failedLine = number;
      return false;
    }
    // Lines with no words are dropped before the check.
    if (command.words.empty()) continue;
    why = CheckScriptLine(command);
    // Reading stops at the first bad line; the lines already collected remain in `lines`.
    if (!why.empty()) {
      failedLine = number;
      return false;
    }
    lines.push_back(std::move(command));
  }
  return true;
}

}  // namespace headless
