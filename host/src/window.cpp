// The life of a window (open, fill, commands, close request) and the person who uses it.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <deque>
#include <filesystem>
#include <system_error>
#include <utility>

#include "host/console.h"
#include "host/customgui.h"
#include "host/listview.h"
#include "host/user.h"
#include "host/windowdump.h"

namespace host {
namespace {

// Dialogs currently open, in opening order: `Open` adds to the list and `MarkClosed` removes from
// it.
std::vector<GeDialog*>& Windows() {
  static std::vector<GeDialog*> windows;
  return windows;
}

// Scripted answers, first in first out. Each modal `Open` that gets past building its layout takes
// one.
std::deque<user::ModalAnswer>& ModalAnswers() {
  static std::deque<user::ModalAnswer> answers;
  return answers;
}

// Each modal as first shown, as JSON and as text, taken before any answer is applied.
std::vector<user::ShownModal>& Modals() {
  static std::vector<user::ShownModal> shown;
  return shown;
}

HostContainer GadgetCommand(Int32 group) {
  // The command a gadget's use sends, naming the group the gadget sits in.
  HostContainer message(kCommandMessage);
  message.SetInt32(kCommandSource, kCommandFromGadget);
  message.SetInt32(kCommandGroup, group);
  return message;
}

bool Refuse(String* why, const String& reason) {
  // Returns false so that callers can write `return Refuse(...)`.
  if (why != nullptr) *why = reason;
  return false;
}

String GadgetName(Int32 id) {
  return String("gadget ") + String::FromInt(id);
}

}  // namespace

const std::vector<GeDialog*>& OpenWindows() {
  return Windows();
}

void GeDialog::MarkClosed() {
  open_ = false;
  auto& windows = Windows();
  // Removes every entry of this dialog from the open list.
  windows.erase(std::remove(windows.begin(), windows.end(), this), windows.end());
}

bool GeDialog::OnCommand(Int32, const HostContainer&) {
  return false;
}

bool GeDialog::DispatchCommand(Int32 id, const HostContainer& message) {
  // The base dialog only forwards to `OnCommand`; `GeModalDialog` adds closing on OK and Cancel.
  return OnCommand(id, message);
}

bool GeDialog::Open(Int32 type, Int32 pluginId, Int32 x, Int32 y, Int32 width, Int32 height,
                    Int32 subId) {
  auto* modal = dynamic_cast<GeModalDialog*>(this);
  // Opening an open dialog runs nothing again: a modal reports its current result and any other
  // window reports true.
  if (open_) return type == kDlgTypeModal ? modal != nullptr && modal->GetResult() : true;
  ResetLayout();
  // If the layout or the initial values fail, the dialog stays closed and unlisted.
  if (!BuildLayout() || !SetInitialValues()) return false;
  open_ = true;
  placement_ = {type, pluginId, x, y, width, height, subId};
  Windows().push_back(this);
  if (type != kDlgTypeModal) return true;

  // A modal dialog runs until it closes: the person fills it as the queue says, or cancels it.
  if (modal != nullptr) modal->SetResult(false);
  Modals().push_back({WindowJson(*this), WindowText(*this)});
  if (!ModalAnswers().empty()) {
    const user::ModalAnswer answer = std::move(ModalAnswers().front());
    ModalAnswers().pop_front();
    String why;
    for (const auto& [gadget, text] : answer.values) {
      // Each value is applied in order until the dialog closes. An error is shown but does not
      // stop the values after it.
      if (open_ && !user::SetGadget(*this, gadget, text, &why)) {
        ShowHostError(String("Modal dialog: ") + why);
      }
    }
    if (open_ && !user::Press(*this, answer.press, &why)) {
      ShowHostError(String("Modal dialog: ") + why);
    }
  }
  // Cancel is sent if there was no answer or the press left the dialog open.
  if (open_) DispatchCommand(kDialogCancel, GadgetCommand(kRootGroup));
  if (open_) {
    // A dialog that does not close on Cancel is closed by the host; nothing can stay modal.
    MarkClosed();
  }
  // A modal opened from a dialog that is not a `GeModalDialog` always reports false.
  return modal != nullptr && modal->GetResult();
}

bool GeDialog::Close() {
  if (!open_) return true;
  // `OnCloseRequest` returning true keeps the window open, and `Close` then returns false.
  if (OnCloseRequest()) return false;
  MarkClosed();
  return true;
}

bool GeModalDialog::DispatchCommand(Int32 id, const HostContainer& message) {
  // Reset before each command, so `OnCommand` can clear it to keep the dialog open after OK.
  // Cancel closes whatever `OnCommand` does, with result false. `Close` may still be refused, and
  // `Open` then closes the dialog itself.
  autoClose_ = true;
  const bool handled = OnCommand(id, message);
  if ((id == kDialogOk && autoClose_) || id == kDialogCancel) {
    SetResult(id == kDialogOk);
    Close();
  }
  return handled;
}

namespace user {

void QueueModalAnswer(ModalAnswer answer) {
  ModalAnswers().push_back(std::move(answer));
}

const std::vector<ShownModal>& ShownModals() {
  return Modals();
}

void ClearShownModals() {
  Modals().clear();
}

void ClearModalAnswers() {
  ModalAnswers().clear();
}

size_t PendingModalAnswers() {
  return ModalAnswers().size();
}

bool ChooseMenu(GeDialog& window, Int32 id, String* why) {
  if (!window.IsOpen()) return Refuse(why, "the window is closed");
  for (const DialogMenu& menu : window.Menus()) {
    for (const DialogMenu::Entry& entry : menu.entries) {
      // An id of 0 never matches, and the first matching entry of any menu takes the command,
      // which names no group.
      if (entry.id != 0 && entry.id == id) {
        HostContainer message(kCommandMessage);
        message.SetInt32(kCommandSource, kCommandFromMenu);
        window.DispatchCommand(id, message);
        return true;
      }
    }
  }
  return Refuse(why, String("the menu has no entry ") + String::FromInt(id));
}

namespace {

bool TakesClicks(const Gadget& gadget) {
  // Bitmap buttons count only when their settings mark them as buttons, and a missing setting
  // counts as yes.
  if (gadget.kind == GadgetKind::kButton) return true;
  return gadget.kind == GadgetKind::kCustomGui && gadget.customGuiType == kCustomGuiBitmapButton &&
         gadget.customGui != nullptr &&
         gadget.customGui->GetSettings().GetBool(kBitmapButtonButton, true);
}

// Clicks the first gadget of `id` that `accept` takes.
template <typename Accept>
bool Click(GeDialog& window, Int32 id, String* why, const char* noun, Accept accept) {
  if (!window.IsOpen()) return Refuse(why, "the window is closed");
  // A window may hold several gadgets under one id. The first one `accept` takes decides the
  // outcome: if it is not clickable or is disabled, the click is refused without trying later
  // gadgets.
  const auto [first, last] = window.Gadgets().equal_range(id);
  for (auto it = first; it != last; ++it) {
    const Gadget& gadget = it->second;
    if (!accept(gadget)) continue;
    if (!TakesClicks(gadget)) return Refuse(why, GadgetName(id) + String(" is no button"));
    if (!gadget.enabled) return Refuse(why, GadgetName(id) + String(" is disabled"));
    window.DispatchCommand(id, GadgetCommand(gadget.parent));
    return true;
  }
  return Refuse(why, String("there is no ") + String(noun) + String(" ") + String::FromInt(id));
}

bool IsEntry(const Gadget& gadget, Int32 value) {
  // Entries are the keys of the gadget's children.
  return std::any_of(gadget.children.begin(), gadget.children.end(),
                     [value](const auto& child) { return child.first == value; });
}

// Reads a whole decimal integer; false for anything else.
bool ParseWhole(const String& text, Int32& value) {
  bool digits = false;
  const Int32 parsed = text.ParseInt32(&digits);
  // The text must read back unchanged, so "7" passes while " 7", "+7", "07" and "7.0" fail. An
  // overflowing "3000000000" parses as 0 and also fails.
  if (!digits || String::FromInt(parsed) != text) return false;
  value = parsed;
  return true;
}

// Reads a whole decimal number; false for anything else, infinities and NaN included.
bool ParseNumber(const String& text, Float& value) {
  const std::string utf8 = text.ToUtf8();
  if (utf8.empty()) return false;
  char* end = nullptr;
  value = std::strtod(utf8.c_str(), &end);
  // `strtod` skips leading blanks but must use up the rest, so " 1.5" passes and "1.5 " fails.
  // "inf" parses but fails `isfinite`.
  return end == utf8.c_str() + utf8.size() && std::isfinite(value);
}

}  // namespace

bool Press(GeDialog& window, Int32 id, String* why) {
  // Presses the first button or bitmap button with this id.
  return Click(window, id, why, "button", [](const Gadget& gadget) { return TakesClicks(gadget); });
}

bool ClickButtonIn(GeDialog& window, Int32 group, Int32 id, String* why) {
  // Takes the first gadget with this id in `group`, and refuses it if it does not take clicks.
  return Click(window, id, why, "gadget",
               [group](const Gadget& gadget) { return gadget.parent == group; });
}

bool SetGadget(GeDialog& window, Int32 id, const String& text, String* why) {
  if (!window.IsOpen()) return Refuse(why, "the window is closed");
  const Gadget* gadget = std::as_const(window).FindGadget(id);
  if (gadget == nullptr) return Refuse(why, String("there is no ") + GadgetName(id));
  if (!gadget->enabled) return Refuse(why, GadgetName(id) + String(" is disabled"));
  const String lower = text.ToLower();
  Int32 whole = 0;
  switch (gadget->kind) {
    case GadgetKind::kCheckBox:
      // Check boxes accept these words in any case, since `lower` was folded by `ToLower`.
      if (lower == String("on") || lower == String("true") || lower == String("1")) {
        window.SetBool(id, true);
      } else if (lower == String("off") || lower == String("false") || lower == String("0")) {
        window.SetBool(id, false);
      } else {
        return Refuse(why, GadgetName(id) + String(" is a check box: on or off"));
      }
      break;
    case GadgetKind::kComboBox:
    case GadgetKind::kRadioGroup:
      // The number must be one of the gadget's entries. A value the gadget does not offer is
      // refused, not clamped.
      if (!ParseWhole(text, whole) || !IsEntry(*gadget, whole)) {
        return Refuse(why, GadgetName(id) + String(" has no entry ") + text);
      }
      window.SetInt32(id, whole, gadget->minValue, gadget->maxValue, gadget->step);
      break;
    case GadgetKind::kTabGroup:
      if (!ParseWhole(text, whole) || std::find(gadget->members.begin(), gadget->members.end(),
                                                whole) == gadget->members.end()) {
        return Refuse(why, GadgetName(id) + String(" has no page ") + text);
      }
      window.SetInt32(id, whole);
      break;
    case GadgetKind::kEditNumber: {
      Float value = 0.0;
      if (!ParseNumber(text, value)) {
        return Refuse(why, GadgetName(id) + String(" takes a number, not ") + text);
      }
      // Out-of-range numbers are pulled to the limits: with limits 0 and 10, "12" stores 10.
      window.SetFloat(id, std::clamp(value, gadget->minValue, gadget->maxValue), gadget->minValue,
                      gadget->maxValue, gadget->step, gadget->format);
      break;
    }
    case GadgetKind::kEditText:
      window.SetString(id, text);
      break;
    case GadgetKind::kCustomGui:
      if (auto* field = window.FindCustomGui<FilenameCustomGui>(id)) {
        // The field's browse dialog gives whole paths; a path typed relative to the working
        // folder is taken as that whole path, so that it still names the folder tomorrow.
        const std::filesystem::path path = HostFilename(text).ToNative();
        std::error_code ec;
        const std::filesystem::path whole =
            path.empty() ? path : std::filesystem::absolute(path, ec);
        field->SetFilename(HostFilename::FromNative(ec ? path : whole));
        break;
      }
      // Custom GUIs other than filename fields fall through and are refused.
      [[fallthrough]];
    default:
      return Refuse(why, GadgetName(id) + String(" takes no input"));
  }
  // The command goes out only after a value was stored, naming the gadget's group as a person's
  // edit would.
  window.DispatchCommand(id, GadgetCommand(gadget->parent));
  return true;
}

bool SelectRow(GeDialog& window, Int32 id, Int32 row, String* why) {
  if (!window.IsOpen()) return Refuse(why, "the window is closed");
  ListViewData* list = window.FindListView(id);
  if (list == nullptr) return Refuse(why, GadgetName(id) + String(" is no list view"));
  if (!window.IsEnabled(id)) return Refuse(why, GadgetName(id) + String(" is disabled"));
  if (list->rows.count(row) == 0) {
    return Refuse(why, String("the list has no row ") + String::FromInt(row));
  }
  // Selecting a row replaces the whole selection with that one row.
  list->selection = {row};
  HostContainer message = GadgetCommand(std::as_const(window).FindGadget(id)->parent);
  message.SetInt32(kListViewEvent, kListViewSelectionChanged);
  message.SetInt32(kListViewRowId, row);
  window.DispatchCommand(id, message);
  return true;
}

bool CloseBox(GeDialog& window, String* why) {
  if (!window.IsOpen()) return Refuse(why, "the window is closed");
  // The close goes through `Close`, so a window may refuse it; true is returned either way.
  window.Close();
  return true;
}

}  // namespace user
}  // namespace host
