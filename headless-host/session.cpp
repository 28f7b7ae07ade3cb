/*
 * Carries out one checked script line at a time against a host that loads the plug-in, plays the
 * person using its window and prints what happened. Run maps each line's verb to a handler, and
 * each handler returns an empty string when done or the reason it could not be done. Whether
 * module_ is set tells whether the plug-in is loaded. OS, preferences-file and plug-in-folder
 * settings are refused while it is loaded, and run and restart need it loaded. Load and Unload
 * bracket the plug-in's life and are shared by start, restart, quit and the destructor.
 */
#include "session.h"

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

}  // namespace

Session::Session(fs::path pluginFolder, fs::path prefsFile, std::ostream& out)
    : pluginFolder_(std::move(pluginFolder)), prefsFile_(std::move(prefsFile)), out_(out) {
  // The session begins with a new empty document active, so scene commands work before any
  // document line.
  SetActiveDocument(Document::Alloc());
}

Session::~Session() {
  // A script that said quit has already unloaded, so unloading again is skipped. Clearing the
  // active document afterwards releases the last one.
  if (!quit_) Unload();
  SetActiveDocument(nullptr);
}

std::string Session::Run(const ScriptLine& line) {
  // The first word is the verb, and the handlers see only the words after it. ReadScript never
  // keeps an empty line, so words[0] exists.
  const Words args(line.words.begin() + 1, line.words.end());
  switch (VerbOf(line)) {
    case Verb::kOs:
      return SetOs(args);
    case Verb::kRedshift:
      return SetRedshift(args);
    case Verb::kPrefs:
      return SetPrefs(args);
    case Verb::kPluginFolder:
      return SetPluginFolder(args);
    case Verb::kDocument:
      return SetDocument(args);
    case Verb::kStart:
      return Start(args);
    case Verb::kRun:
      return RunCommand(args);
    case Verb::kRestart:
      return Restart(args);
    case Verb::kQuit:
      return Quit(args);
    case Verb::kMenu:
      return Menu(args);
    case Verb::kPress:
      return Press(args);
    case Verb::kSet:
      return Set(args);
    case Verb::kRow:
      return Row(args);
    case Verb::kThumb:
      return Thumb(args);
    case Verb::kClose:
      return Close(args);
    case Verb::kAnswer:
      return Answer(args);
    case Verb::kModal:
      return Modal(args);
    case Verb::kUndo:
      return Undo(args);
    case Verb::kSave:
      return Save(args);
    case Verb::kFault:
      return Fault(args);
    case Verb::kPrint:
      return Print(args);
  }
  // Not reached: every command has its case.
  return "unknown command \"" + line.words[0] + "\"";
}

namespace {

const char* const kOnlyBeforeStart = "can be set only while the plug-in is not loaded";
const char* const kNotLoaded = "the plug-in is not loaded";

}  // namespace

std::string Session::SetOs(const Words& args) {
  if (module_) return kOnlyBeforeStart;
  // Any word but "windows" reports Linux; the line's check admits only windows or other.
  SetReportedOS(args[0] == "windows" ? kOperatingSystemWin : kOperatingSystemLinux);
  return {};
}

std::string Session::SetRedshift(const Words& args) {
  // Unlike the other settings, redshift is not refused while the plug-in is loaded.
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
  // "load FILE" arrives as two words, so the file name is args[1]. A failed load returns before
  // SetActiveDocument and leaves the previous document active.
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
  // With no preferences file, stored preferences are forgotten. Otherwise the file is named before
  // PluginModule::Load runs, so it is in place when the plug-in starts.
  if (prefsFile_.empty()) {
    ForgetPreferences();
  } else {
    // The store's folder is made on first use, so that the first store can be written.
    std::error_code ignored;
    // Errors are ignored here; folders that already exist are not an error for create_directories.
    fs::create_directories(prefsFile_.parent_path(), ignored);
    SetPreferencesFile(prefsFile_);
  }
  String why;
  module_ = PluginModule::Load(pluginFolder_, why);
  // On failure module_ stays null, so the session remains unloaded and a later start may try
  // again.
  if (!module_) return "cannot load the plug-in: " + why.ToUtf8();
  // A start that answers false has said why on the console; the host goes on without the
  // command, as the application does.
  module_->Start();
  return {};
}

void Session::Unload() {
  // The window closes as when the person closes it, so that it stores what it keeps.
  const std::vector<GeDialog*> open = OpenWindows();
  // Open windows are closed from the last one backwards, and all of them are closed before module_
  // is reset.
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
  // Registration is checked first, so a module that loaded without registering the command gets a
  // message instead of a run.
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
  // Unload closes the windows first, so what they store on closing is in place before Load reads
  // the preferences again.
  return Load();
}

std::string Session::Quit(const Words&) {
  // Quit unloads whether or not the plug-in is loaded. Setting quit_ keeps the destructor from
  // unloading a second time.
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
  // Only the last entry of OpenWindows is acted on; with none open, the action never runs.
  if (OpenWindows().empty()) return "no window is open";
  String refused;
  // The action fills `refused` when it declines, and that text becomes the result.
  return action(*OpenWindows().back(), &refused) ? std::string() : refused.ToUtf8();
}

// A number of a line that the script's check accepted, read by the conversion that checked it.
Int32 Number(const std::string& word, const NumberKind& kind) {
  // value() holds a number here because CheckScriptLine already accepted this word with the same
  // kind.
  return ScriptNumber(word, kind).value();
}

}  // namespace

std::string Session::Menu(const Words& args) {
  return OnFrontWindow([&](GeDialog& w, String* refused) {
    return user::ChooseMenu(w, Number(args[0], kIdNumber), refused);
  });
}

std::string Session::Press(const Words& args) {
  return OnFrontWindow([&](GeDialog& w, String* refused) {
    return user::Press(w, Number(args[0], kIdNumber), refused);
  });
}

std::string Session::Set(const Words& args) {
  return OnFrontWindow([&](GeDialog& w, String* refused) {
    return user::SetGadget(w, Number(args[0], kIdNumber), String::FromUtf8(args[1]), refused);
  });
}

std::string Session::Row(const Words& args) {
  return OnFrontWindow([&](GeDialog& w, String* refused) {
    return user::SelectRow(w, lumivane::gadget::kPresetList, Number(args[0], kRowNumber), refused);
  });
}

std::string Session::Thumb(const Words& args) {
  return OnFrontWindow([&](GeDialog& w, String* refused) {
    // Thumbnail N is the button whose id is kFirstThumbnail plus N inside the thumbnail group; N 0
    // is the first one.
    return user::ClickButtonIn(
        w, lumivane::gadget::kThumbnailGroup,
        lumivane::gadget::kFirstThumbnail + Number(args[0], kThumbnailNumber), refused);
  });
}

std::string Session::Close(const Words&) {
  return OnFrontWindow([](GeDialog& w, String* refused) { return user::CloseBox(w, refused); });
}

std::string Session::Answer(const Words& args) {
  // Every word but yes and no becomes the OK result; the check admits only yes, no or ok.
  const Int32 answer = args[0] == "yes"  ? kGembResultYes
                       : args[0] == "no" ? kGembResultNo
                                         : kGembResultOk;
  // The answer is queued for a message box that comes later, not one already shown.
  ScriptMessageAnswers({answer});
  return {};
}

std::string Session::Modal(const Words& args) {
  user::ModalAnswer answer;
  // The last two words are "press" and its id, so the pairs are the words before them. "5=on 6=off
  // press 9" gives two values and press 9.
  for (size_t i = 0; i + 2 < args.size(); ++i) {
    const size_t equals = args[i].find('=');
    // The id is the text before the first '=' and the value is everything after it, so a value may
    // itself contain '='.
    answer.values.emplace_back(Number(args[i].substr(0, equals), kIdNumber),
                               String::FromUtf8(args[i].substr(equals + 1)));
  }
  answer.press = Number(args.back(), kIdNumber);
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
  // Missing numbers default to skip 0, count 1 and qualifier 0. So "fault file-open" lets no call
  // pass and fails one.
  const Int32 skip = args.size() > 1 ? Number(args[1], kFaultSkip) : 0;
  const Int32 count = args.size() > 2 ? Number(args[2], kFaultCount) : 1;
  const Int32 qualifier = args.size() > 3 ? Number(args[3], kFaultQualifier) : 0;
  // at() finds the name because the check rejects unknown fault names.
  faults::Arm(FaultNames().at(args[0]), skip, count, qualifier);
  return {};
}

std::string Session::Print(const Words& args) {
  // A second word can only be --json, since the check rejects any other.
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
  } else if (what == "launches") {
    PrintLaunches(out_, json);
  } else {
    // Only "faults" reaches this branch, because the check admits no other word.
    PrintFaults(out_, json);
  }
  // Flushing makes each print appear before later output, even when out_ is buffered.
  out_.flush();
  return {};
}

}  // namespace headless
