/*
 * Parses dialog layout resources and loads them from a plugin's res/dialogs folder. Tokenize turns
 * the text into words, Int32 numbers, quoted texts and braces, each stamped with its line. Parser
 * walks those tokens through File, Block and Gadget, which call one another for nested groups. A
 * fault is thrown with its line and caught in ParseDialogResource, which reports it as "line:
 * what". GeResource::Load reads each .res file, up to 16 << 20 bytes, keeps the first dialog of
 * each id across files and reports every failing file without stopping.
 */
#include "host/resource.h"

#include <cctype>
#include <memory>
#include <set>

#include "host/console.h"
#include "host/file.h"
#include "safe_io.h"

namespace host {
namespace {

// Dialog resources are a few kilobytes; a file far larger is no dialog resource.
constexpr size_t kMaxResourceFileBytes = 16u << 20;

// `number` is set only for kNumber, and `text` holds the word, the unescaped string or the brace.
// The kEnd token's text is "end of file", so a fault that runs into the end names it.
struct Token {
  enum class Kind { kWord, kNumber, kText, kOpen, kClose, kEnd };
  Kind kind = Kind::kEnd;
  std::string text;
  Int32 number = 0;
  Int32 line = 0;
};

struct Fault {
  Int32 line;
  std::string what;
};

// The list always ends with exactly one kEnd token carrying the last line. '#' starts a comment
// that runs to the end of the line.
std::vector<Token> Tokenize(const std::string& text) {
  std::vector<Token> tokens;
  Int32 line = 1;
  size_t i = 0;
  while (i < text.size()) {
    const char c = text[i];
    if (c == '\n') {
      ++line, ++i;
    } else if (std::isspace(static_cast<unsigned char>(c))) {
      ++i;
    } else if (c == '#') {
      while (i < text.size() && text[i] != '\n') ++i;
    } else if (c == '{' || c == '}') {
      tokens.push_back(
          {c == '{' ? Token::Kind::kOpen : Token::Kind::kClose, std::string(1, c), 0, line});
      ++i;
    } else if (c == '"') {
      const Int32 start = line;
      std::string value;
      ++i;
      for (;;) {
        if (i >= text.size() || text[i] == '\n') throw Fault{start, "text without closing quote"};
        if (text[i] == '"') break;
        if (text[i] == '\\') {
          if (i + 1 >= text.size()) throw Fault{start, "text without closing quote"};
          const char e = text[i + 1];
          if (e == '"' || e == '\\') {
            value += e;
          } else if (e == 'n') {
            value += '\n';
          } else {
            throw Fault{line, std::string("unknown escape \\") + e};
          }
          i += 2;
        } else {
          value += text[i++];
        }
      }
      ++i;
      tokens.push_back({Token::Kind::kText, value, 0, start});
    } else {
      // A word runs until whitespace, a brace, a quote or '#', so `size{` gives the word size and
      // then an open brace. It is never empty, because its first character matched none of the
      // branches above.
      std::string word;
      while (i < text.size() && !std::isspace(static_cast<unsigned char>(text[i])) &&
             text[i] != '{' && text[i] != '}' && text[i] != '"' && text[i] != '#') {
        word += text[i++];
      }
      Token token{Token::Kind::kWord, word, 0, line};
      // A lone "-" stays a word.
      const bool numeric = (std::isdigit(static_cast<unsigned char>(word[0])) ||
                            (word[0] == '-' && word.size() > 1));
      if (numeric) {
        size_t used = 0;
        long long value = 0;
        try {
          value = std::stoll(word, &used);
        } catch (...) {
          used = 0;
        }
        // The whole word must parse and the value must fit an Int32. "12px" fails the first test
        // and "3000000000" the second. A value beyond long long makes stoll throw, which ends the
        // same way.
        if (used != word.size() || value < INT32_MIN || value > INT32_MAX) {
          throw Fault{line, "bad number '" + word + "'"};
        }
        token.kind = Token::Kind::kNumber;
        token.number = static_cast<Int32>(value);
      }
      tokens.push_back(token);
    }
  }
  tokens.push_back({Token::Kind::kEnd, "end of file", 0, line});
  return tokens;
}

struct KindName {
  const char* word;
  GadgetKind kind;
  bool idOptional;
};

// Only group and text gadgets may go without an id.
constexpr KindName kKinds[] = {
    {"group", GadgetKind::kGroup, true},          {"tabgroup", GadgetKind::kTabGroup, false},
    {"text", GadgetKind::kStaticText, true},      {"checkbox", GadgetKind::kCheckBox, false},
    {"combobox", GadgetKind::kComboBox, false},   {"radiogroup", GadgetKind::kRadioGroup, false},
    {"number", GadgetKind::kEditNumber, false},   {"edittext", GadgetKind::kEditText, false},
    {"button", GadgetKind::kButton, false},       {"statusline", GadgetKind::kStatusLine, false},
    {"listview", GadgetKind::kListView, false},   {"userarea", GadgetKind::kUserArea, false},
    {"customgui", GadgetKind::kCustomGui, false},
};

// The option loop in Gadget stops at the first word that is not listed here.
bool IsOption(const std::string& word) {
  return word == "size" || word == "type" || word == "flags" || word == "columns" ||
         word == "format";
}

class Parser {
 public:
  explicit Parser(std::vector<Token> tokens) : tokens_(std::move(tokens)) {}

  // Each dialog is `dialog N ["title"] { gadgets }`. The id set is cleared for each dialog, so
  // gadget and item ids, which share the set, need be unique only within one dialog. A repeated
  // dialog id is caught only after its body is parsed, so a fault in the body is reported first.
  std::vector<DialogLayout> File() {
    std::vector<DialogLayout> dialogs;
    while (Peek().kind != Token::Kind::kEnd) {
      const Token& word = Next();
      if (word.kind != Token::Kind::kWord || word.text != "dialog") {
        throw Fault{word.line, "expected 'dialog', found '" + word.text + "'"};
      }
      DialogLayout dialog;
      dialog.line = word.line;
      dialog.id = Number("dialog id");
      if (Peek().kind == Token::Kind::kText) dialog.title = String::FromUtf8(Next().text);
      ids_.clear();
      dialog.gadgets = Block(GadgetKind::kGroup);
      for (const DialogLayout& other : dialogs) {
        if (other.id == dialog.id)
          throw Fault{word.line, "dialog " + std::to_string(dialog.id) + " given twice"};
      }
      dialogs.push_back(std::move(dialog));
    }
    return dialogs;
  }

 private:
  const Token& Peek() const { return tokens_[pos_]; }
  // Next never moves past kEnd, so parsing off the end keeps returning kEnd and fails the next
  // kind check instead of reading out of range. The references it returns stay valid because
  // tokens_ never changes after construction.
  const Token& Next() {
    const Token& t = tokens_[pos_];
    if (t.kind != Token::Kind::kEnd) ++pos_;
    return t;
  }
  Int32 Number(const char* what) {
    const Token& t = Next();
    if (t.kind != Token::Kind::kNumber)
      throw Fault{t.line, std::string("expected ") + what + ", found '" + t.text + "'"};
    return t.number;
  }
  void Expect(Token::Kind kind, const char* what) {
    const Token& t = Next();
    if (t.kind != kind)
      throw Fault{t.line, std::string("expected ") + what + ", found '" + t.text + "'"};
  }
  void ClaimId(Int32 id, Int32 line) {
    if (!ids_.insert(id).second) throw Fault{line, "id " + std::to_string(id) + " used twice"};
  }

  // The contents of a brace block belonging to a gadget of `owner` kind.
  std::vector<LayoutNode> Block(GadgetKind owner,
                                std::vector<std::pair<Int32, String>>* items = nullptr) {
    Expect(Token::Kind::kOpen, "'{'");
    std::vector<LayoutNode> gadgets;
    // A missing '}' ends here. Peek gives kEnd, Next returns it, and the word check throws with
    // "found 'end of file'".
    while (Peek().kind != Token::Kind::kClose) {
      const Token& word = Next();
      if (word.kind != Token::Kind::kWord)
        throw Fault{word.line, "expected a gadget kind, found '" + word.text + "'"};
      if (word.text == "item") {
        if (items == nullptr) throw Fault{word.line, "'item' belongs in a combobox or radiogroup"};
        const Int32 id = Number("item id");
        ClaimId(id, word.line);
        const Token& text = Next();
        if (text.kind != Token::Kind::kText) throw Fault{text.line, "expected the item's text"};
        items->emplace_back(id, String::FromUtf8(text.text));
        continue;
      }
      if (items != nullptr)
        throw Fault{word.line, "only 'item' lines belong in a combobox or radiogroup"};
      gadgets.push_back(Gadget(word));
      // This is checked after the gadget is parsed, so faults inside a page are reported before
      // this one.
      if (owner == GadgetKind::kTabGroup && gadgets.back().kind != GadgetKind::kGroup) {
        throw Fault{word.line, "a tabgroup holds only groups (its pages)"};
      }
    }
    Next();
    return gadgets;
  }

  LayoutNode Gadget(const Token& word) {
    const KindName* kind = nullptr;
    for (const KindName& k : kKinds) {
      if (word.text == k.word) kind = &k;
    }
    if (kind == nullptr) throw Fault{word.line, "unknown gadget kind '" + word.text + "'"};
    LayoutNode node;
    node.kind = kind->kind;
    node.line = word.line;
    if (Peek().kind == Token::Kind::kNumber) {
      node.id = Next().number;
      ClaimId(node.id, word.line);
    } else if (kind->idOptional) {
      node.anonymous = true;
    } else {
      throw Fault{word.line, "a " + word.text + " needs an id"};
    }
    if (Peek().kind == Token::Kind::kText) node.label = String::FromUtf8(Next().text);
    // Options may come in any order and may repeat; a repeated option overwrites the earlier
    // value.
    while (Peek().kind == Token::Kind::kWord && IsOption(Peek().text)) {
      const Token& option = Next();
      if (option.text == "size") {
        node.minWidth = Number("a width");
        node.minHeight = Number("a height");
      } else if (option.text == "type") {
        node.customGuiType = Number("a custom GUI type");
      } else if (option.text == "flags") {
        node.layoutFlags = Number("layout flags");
      } else if (option.text == "columns") {
        node.columns = Number("a column count");
      } else if (option.text == "format") {
        const Token& f = Next();
        if (f.text == "frea")
          node.format = kFormatFloat;
        else if (f.text == "fmet")
          node.format = kFormatMeter;
        else if (f.text == "fdgr")
          node.format = kFormatDegree;
        else
          throw Fault{f.line, "unknown number format '" + f.text + "'"};
      }
    }
    // A customgui whose type is still 0 after the options, `type 0` included, is refused.
    if (node.kind == GadgetKind::kCustomGui && node.customGuiType == 0) {
      throw Fault{word.line, "a customgui needs 'type N'"};
    }
    // Only these four kinds may have a block. Combobox and radiogroup fill items, and group and
    // tabgroup fill child gadgets.
    if (Peek().kind == Token::Kind::kOpen) {
      if (node.kind == GadgetKind::kComboBox || node.kind == GadgetKind::kRadioGroup) {
        // With items given, Block allows only item lines and returns no gadgets, so its result is
        // dropped.
        Block(node.kind, &node.items);
      } else if (node.kind == GadgetKind::kGroup || node.kind == GadgetKind::kTabGroup) {
        node.gadgets = Block(node.kind);
      } else {
        throw Fault{Peek().line, "a " + word.text + " holds nothing"};
      }
    }
    return node;
  }

  std::vector<Token> tokens_;
  size_t pos_ = 0;
  std::set<Int32> ids_;
};

}  // namespace

bool ParseDialogResource(const std::string& text, std::vector<DialogLayout>& dialogs,
                         String& error) {
  // On failure `dialogs` is left untouched; on success `error` is.
  try {
    Parser parser(Tokenize(text));
    dialogs = parser.File();
    return true;
  } catch (const Fault& fault) {
    error = String::FromInt(fault.line) + String(": ") + String::FromUtf8(fault.what);
    return false;
  }
}

bool GeResource::Init(const HostFilename& pluginFolder) {
  // The holder loads once; later calls answer from that load, as the window is built again.
  if (initialized_) return loaded_;
  // This is set before Load runs, so even a failed load is never retried.
  initialized_ = true;
  loaded_ = Load(pluginFolder);
  return loaded_;
}

bool GeResource::Load(const HostFilename& pluginFolder) {
  // dialogs_ is emptied and folder_ is set before any check, so a missing res folder leaves no
  // dialogs and answers false.
  dialogs_.clear();
  folder_ = pluginFolder + HostFilename("res");
  if (!GeFExist(folder_, true)) return false;

  bool whole = true;
  const HostFilename dialogFolder = folder_ + HostFilename("dialogs");
  std::unique_ptr<BrowseFiles> browse = BrowseFiles::Alloc();
  if (!browse) return false;
  browse->Init(dialogFolder, 0);
  while (browse->GetNext()) {
    const HostFilename name = browse->GetFilename();
    if (browse->IsDir() || !name.CheckSuffix("res")) continue;
    const HostFilename path = dialogFolder + name;
    std::string text;
    std::string reason;
    std::vector<DialogLayout> parsed;
    String error;
    if (!internal::ReadRegularFile(path.ToNative(), text, kMaxResourceFileBytes, reason)) {
      error = String::FromUtf8(" cannot be read: " + reason);
    }
    // After a read failure the error is already set, so the || skips parsing. Either way the
    // message joins the path, a colon and the error, such as "Dialog resource <path>:12: unknown
    // gadget kind 'x'".
    if (!error.IsEmpty() || !ParseDialogResource(text, parsed, error)) {
      ShowHostError(String("Dialog resource ") + path.GetString() + String(":") + error);
      whole = false;
      continue;
    }
    for (DialogLayout& dialog : parsed) {
      // The first file browsed that holds a dialog id keeps it. A later file's duplicate is
      // dropped with a message, while that file's other dialogs are still kept.
      if (FindDialog(dialog.id) != nullptr) {
        ShowHostError(String("Dialog resource ") + path.GetString() + String(":") +
                      String::FromInt(dialog.line) + String(": dialog ") +
                      String::FromInt(dialog.id) + String(" is given in another file too"));
        whole = false;
        continue;
      }
      dialog.file = path;
      dialogs_.push_back(std::move(dialog));
    }
  }
  // True only when every .res file was read and parsed and none of its dialogs clashed with an
  // earlier file's.
  return whole;
}

const DialogLayout* GeResource::FindDialog(Int32 id) const {
  // Linear search; the next Load clears dialogs_, and the pointers returned before it no longer
  // hold.
  for (const DialogLayout& dialog : dialogs_) {
    if (dialog.id == id) return &dialog;
  }
  return nullptr;
}

}  // namespace host
