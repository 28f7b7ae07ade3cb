#include "session.h"

#include <charconv>
#include <map>
#include <ostream>

#include "host/document.h"
#include "host/faults.h"
#include "host/messagebox.h"
#include "host/prefs.h"
#include "host/program.h"
#include "host/redshift.h"
#include "host/registry.h"
#include "host/scenefile.h"
#include "host/system.h"
#include "host/user.h"
#include "manager/command.h"
#include "manager/gadget_ids.h"
#include "session_print.h"

namespace headless {
namespace {

using namespace host;
namespace fs = std::filesystem;
using Words = std::vector<std::string>;

// A whole decimal Int32, nothing before or after it.
bool ParseInt(const std::string& text, Int32& value) {
  const char* end = text.data() + text.size();
  const auto result = std::from_chars(text.data(), end, value);
  return !text.empty() && result.ec == std::errc() && result.ptr == end;
}

std::string OneOf(const std::string& word, std::initializer_list<const char*> choices) {
  std::string list;
  for (const char* choice : choices) {
    if (word == choice) return {};
    list += list.empty() ? "" : "|";
    list += choice;
  }
  return "expected " + list + ", not \"" + word + "\"";
}

std::string WholeNumber(const std::string& word, const char* what) {
  Int32 value = 0;
  return ParseInt(word, value) ? std::string() : std::string(what) + " must be a whole number";
}

// The faults a script can arm, by name.
const std::map<std::string, faults::Fault>& FaultNames() {
  static const std::map<std::string, faults::Fault> names = {
      {"base-file", faults::Fault::kBaseFileAlloc},
      {"file-open", faults::Fault::kFileOpen},
      {"memory-block", faults::Fault::kMemoryBlock},
      {"array-grow", faults::Fault::kArrayGrow},
      {"browse", faults::Fault::kBrowseAlloc},
      {"element", faults::Fault::kElementAlloc},
      {"scene-load", faults::Fault::kSceneLoad},
      {"selection", faults::Fault::kSelectionAlloc},
      {"bitmap", faults::Fault::kBitmapAlloc},
      {"prefs-store", faults::Fault::kPrefsStore},
      {"node-graph", faults::Fault::kNodeGraph},
      {"parameter-write", faults::Fault::kParameterWrite},
      {"register", faults::Fault::kPluginRegister},
  };
  return names;
}

// The argument checks of the commands: why the arguments are wrong, or empty.
using Check = std::string (*)(const Words& args);

std::string NoArguments(const Words& args) {
  return args.empty() ? std::string() : "takes no arguments";
}
std::string OneArgument(const Words& args) {
  return args.size() == 1 ? std::string() : "takes one argument";
}
std::string OneId(const Words& args) {
  return args.size() == 1 ? WholeNumber(args[0], "the id") : "takes one id";
}
std::string OneRow(const Words& args) {
  Int32 row = 0;
  if (args.size() != 1 || !ParseInt(args[0], row) || row < 0) return "takes one row number from 0";
  return {};
}

struct Verb {
  const char* usage;
  Check check;
  std::string (Session::*run)(const Words& args);
};

}  // namespace

struct VerbTable {
  static const std::map<std::string, Verb>& Verbs() {
    static const std::map<std::string, Verb> verbs = {
        {"os",
         {"os windows|other",
          [](const Words& a) {
            return a.size() == 1 ? OneOf(a[0], {"windows", "other"}) : "takes windows or other";
          },
          &Session::SetOs}},
        {"redshift",
         {"redshift on|off",
          [](const Words& a) {
            return a.size() == 1 ? OneOf(a[0], {"on", "off"}) : "takes on or off";
          },
          &Session::SetRedshift}},
        {"prefs", {"prefs FILE", OneArgument, &Session::SetPrefs}},
        {"plugin-folder", {"plugin-folder DIR", OneArgument, &Session::SetPluginFolder}},
        {"document",
         {"document new|none|load FILE",
          [](const Words& a) -> std::string {
            if (a.size() == 2 && a[0] == "load") return {};
            if (a.size() == 1) return OneOf(a[0], {"new", "none"});
            return "takes new, none or load FILE";
          },
          &Session::SetDocument}},
        {"start", {"start", NoArguments, &Session::Start}},
        {"run", {"run", NoArguments, &Session::RunCommand}},
        {"restart", {"restart", NoArguments, &Session::Restart}},
        {"quit", {"quit", NoArguments, &Session::Quit}},
        {"menu", {"menu ID", OneId, &Session::Menu}},
        {"press", {"press ID", OneId, &Session::Press}},
        {"set",
         {"set ID VALUE",
          [](const Words& a) {
            return a.size() == 2 ? WholeNumber(a[0], "the id") : "takes an id and a value";
          },
          &Session::Set}},
        {"row", {"row N", OneRow, &Session::Row}},
        {"thumb", {"thumb N", OneRow, &Session::Thumb}},
        {"close", {"close", NoArguments, &Session::Close}},
        {"answer",
         {"answer yes|no|ok",
          [](const Words& a) {
            return a.size() == 1 ? OneOf(a[0], {"yes", "no", "ok"}) : "takes yes, no or ok";
          },
          &Session::Answer}},
        {"modal",
         {"modal ID=VALUE ... press ID",
          [](const Words& a) -> std::string {
            if (a.size() < 2 || a[a.size() - 2] != "press") return "must end with press ID";
            for (size_t i = 0; i + 2 < a.size(); ++i) {
              const size_t equals = a[i].find('=');
              Int32 id = 0;
              if (equals == std::string::npos || !ParseInt(a[i].substr(0, equals), id)) {
                return "\"" + a[i] + "\" is no ID=VALUE";
              }
            }
            return WholeNumber(a.back(), "the pressed id");
          },
          &Session::Modal}},
        {"undo", {"undo", NoArguments, &Session::Undo}},
        {"save", {"save FILE", OneArgument, &Session::Save}},
        {"fault",
         {"fault NAME [SKIP [COUNT [QUALIFIER]]]",
          [](const Words& a) -> std::string {
            if (a.empty() || a.size() > 4) return "takes a name and up to three numbers";
            if (FaultNames().count(a[0]) == 0) return "there is no fault \"" + a[0] + "\"";
            for (size_t i = 1; i < a.size(); ++i) {
              if (const std::string why = WholeNumber(a[i], "each number"); !why.empty()) {
                return why;
              }
            }
            return {};
          },
          &Session::Fault}},
        {"print",
         {"print window|dialogs|console|messages|scene|prefs|launches [--json]",
          [](const Words& a) -> std::string {
            if (a.empty() || a.size() > 2) return "takes what to print and --json";
            if (a.size() == 2 && a[1] != "--json") return "takes only --json after what to print";
            return OneOf(
                a[0], {"window", "dialogs", "console", "messages", "scene", "prefs", "launches"});
          },
          &Session::Print}},
    };
    return verbs;
  }
};

std::string CheckSessionLine(const ScriptLine& line) {
  const auto& verbs = VerbTable::Verbs();
  const auto it = verbs.find(line.words[0]);
  if (it == verbs.end()) return "unknown command \"" + line.words[0] + "\"";
  const Words args(line.words.begin() + 1, line.words.end());
  const std::string why = it->second.check(args);
  return why.empty() ? why : line.words[0] + " " + why + " (usage: " + it->second.usage + ")";
}

Session::Session(fs::path pluginFolder, fs::path prefsFile, std::ostream& out)
    : pluginFolder_(std::move(pluginFolder)), prefsFile_(std::move(prefsFile)), out_(out) {
  SetActiveDocument(Document::Alloc());
}

Session::~Session() {
  if (!quit_) Unload();
  SetActiveDocument(nullptr);
}

std::string Session::Run(const ScriptLine& line) {
  const Verb& verb = VerbTable::Verbs().at(line.words[0]);
  return (this->*verb.run)(Words(line.words.begin() + 1, line.words.end()));
}

namespace {

const char* const kOnlyBeforeStart = "can be set only while the plug-in is not loaded";
const char* const kNotLoaded = "the plug-in is not loaded";

}  // namespace

std::string Session::SetOs(const Words& args) {
  if (module_) return kOnlyBeforeStart;
  SetReportedOS(args[0] == "windows" ? kOperatingSystemWin : kOperatingSystemLinux);
  return {};
}

std::string Session::SetRedshift(const Words& args) {
  if (args[0] == "on") {
    redshift::Install();
  } else {
    redshift::Remove();
  }
  return {};
}

std::string Session::SetPrefs(const Words& args) {
  if (module_) return kOnlyBeforeStart;
  prefsFile_ = args[0];
  return {};
}

std::string Session::SetPluginFolder(const Words& args) {
  if (module_) return kOnlyBeforeStart;
  pluginFolder_ = args[0];
  return {};
}

std::string Session::SetDocument(const Words& args) {
  if (args[0] == "new") {
    SetActiveDocument(Document::Alloc());
  } else if (args[0] == "none") {
    SetActiveDocument(nullptr);
  } else {
    String error;
    std::unique_ptr<Document> document =
        LoadDocument(HostFilename::FromNative(args[1]), kSceneFilterAll, &error);
    if (!document) return error.ToUtf8();
    SetActiveDocument(std::move(document));
  }
  return {};
}

std::string Session::Load() {
  if (prefsFile_.empty()) {
    ForgetPreferences();
  } else {
    // The store's folder is made on first use, so that the first store can be written.
    std::error_code ignored;
    fs::create_directories(prefsFile_.parent_path(), ignored);
    SetPreferencesFile(prefsFile_);
  }
  String why;
  module_ = PluginModule::Load(pluginFolder_, why);
  if (!module_) return "cannot load the plug-in: " + why.ToUtf8();
  // A start that answers false has said why on the console; the host goes on without the
  // command, as the application does.
  module_->Start();
  return {};
}

void Session::Unload() {
  // The window closes as when the person closes it, so that it stores what it keeps.
  const std::vector<GeDialog*> open = OpenWindows();
  for (auto it = open.rbegin(); it != open.rend(); ++it) (*it)->Close();
  module_.reset();
  // Programs that the plug-in started have done their work before the host is gone.
  WaitForStartedPrograms();
}

std::string Session::Start(const Words&) {
  if (module_) return "the plug-in is loaded already";
  return Load();
}

std::string Session::RunCommand(const Words&) {
  if (!module_) return kNotLoaded;
  if (FindCommandPlugin(lumivane::kLumivanePluginId) == nullptr) {
    return "no command " + std::to_string(lumivane::kLumivanePluginId) + " is registered";
  }
  // What the command did (a window that could not be built, say) shows in the prints.
  host::RunCommand(lumivane::kLumivanePluginId);
  return {};
}

std::string Session::Restart(const Words&) {
  if (!module_) return kNotLoaded;
  Unload();
  return Load();
}

std::string Session::Quit(const Words&) {
  Unload();
  quit_ = true;
  return {};
}

const lumivane::LumiVane* Session::Command() const {
  const CommandPlugin* plugin = FindCommandPlugin(lumivane::kLumivanePluginId);
  // The program is built with the plug-in's headers, and the host holds the object the
  // plug-in registered: its members can be read without any symbol of the library.
  return plugin == nullptr ? nullptr : static_cast<const lumivane::LumiVane*>(plugin->command);
}

namespace {

// Runs a person's action on the window in front; empty when it was done, else why not.
template <typename Action>
std::string OnFrontWindow(Action action) {
  if (OpenWindows().empty()) return "no window is open";
  String refused;
  return action(*OpenWindows().back(), &refused) ? std::string() : refused.ToUtf8();
}

Int32 Number(const std::string& word) {
  Int32 value = 0;
  ParseInt(word, value);
  return value;
}

}  // namespace

std::string Session::Menu(const Words& args) {
  return OnFrontWindow(
      [&](GeDialog& w, String* refused) { return user::ChooseMenu(w, Number(args[0]), refused); });
}

std::string Session::Press(const Words& args) {
  return OnFrontWindow(
      [&](GeDialog& w, String* refused) { return user::Press(w, Number(args[0]), refused); });
}

std::string Session::Set(const Words& args) {
  return OnFrontWindow([&](GeDialog& w, String* refused) {
    return user::SetGadget(w, Number(args[0]), String::FromUtf8(args[1]), refused);
  });
}

std::string Session::Row(const Words& args) {
  return OnFrontWindow([&](GeDialog& w, String* refused) {
    return user::SelectRow(w, lumivane::gadget::kPresetList, Number(args[0]), refused);
  });
}

std::string Session::Thumb(const Words& args) {
  return OnFrontWindow([&](GeDialog& w, String* refused) {
    return user::ClickButtonIn(w, lumivane::gadget::kThumbnailGroup,
                               lumivane::gadget::kFirstThumbnail + Number(args[0]), refused);
  });
}

std::string Session::Close(const Words&) {
  return OnFrontWindow([](GeDialog& w, String* refused) { return user::CloseBox(w, refused); });
}

std::string Session::Answer(const Words& args) {
  const Int32 answer = args[0] == "yes"  ? kGembResultYes
                       : args[0] == "no" ? kGembResultNo
                                         : kGembResultOk;
  ScriptMessageAnswers({answer});
  return {};
}

std::string Session::Modal(const Words& args) {
  user::ModalAnswer answer;
  for (size_t i = 0; i + 2 < args.size(); ++i) {
    const size_t equals = args[i].find('=');
    answer.values.emplace_back(Number(args[i].substr(0, equals)),
                               String::FromUtf8(args[i].substr(equals + 1)));
  }
  answer.press = Number(args.back());
  user::QueueModalAnswer(std::move(answer));
  return {};
}

std::string Session::Undo(const Words&) {
  Document* document = GetActiveDocument();
  if (document == nullptr) return "there is no active document";
  return document->DoUndo() ? std::string() : "there is nothing to undo";
}

std::string Session::Save(const Words& args) {
  const Document* document = GetActiveDocument();
  if (document == nullptr) return "there is no active document";
  String error;
  if (!SaveDocument(*document, HostFilename::FromNative(args[0]), &error)) return error.ToUtf8();
  return {};
}

std::string Session::Fault(const Words& args) {
  const Int32 skip = args.size() > 1 ? Number(args[1]) : 0;
  const Int32 count = args.size() > 2 ? Number(args[2]) : 1;
  const Int32 qualifier = args.size() > 3 ? Number(args[3]) : 0;
  faults::Arm(FaultNames().at(args[0]), skip, count, qualifier);
  return {};
}

std::string Session::Print(const Words& args) {
  const bool json = args.size() == 2;
  const std::string& what = args[0];
  if (what == "window") {
    PrintWindow(out_, Command(), json);
  } else if (what == "dialogs") {
    PrintDialogs(out_, json);
  } else if (what == "console") {
    PrintConsole(out_, json);
  } else if (what == "messages") {
    PrintMessages(out_, json);
  } else if (what == "scene") {
    const Document* document = GetActiveDocument();
    if (document == nullptr) return "there is no active document";
    PrintScene(out_, *document, json);
  } else if (what == "prefs") {
    PrintPrefs(out_, lumivane::kLumivanePluginId, json);
  } else {
    PrintLaunches(out_, json);
  }
  out_.flush();
  return {};
}

}  // namespace headless
