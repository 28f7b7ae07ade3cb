// What a person does in the host's windows: choosing menu entries, pressing buttons, changing
// gadgets, picking list rows and closing windows, each delivered to the dialog as the host
// delivers it (a command through the dialog's message dispatch, a close request). Modal
// dialogs are answered from a queue that a test or a session fills beforehand. Each action
// answers false, with the reason in `why`, when a person could not do it: the window is
// closed, the gadget is missing or disabled, or the value is not one the gadget takes.
#pragma once

#include <nlohmann/json.hpp>
#include <string>
#include <utility>
#include <vector>

#include "host/dialog.h"

namespace host::user {

/// How the next modal dialog is filled: values entered into its gadgets (as SetGadget takes
/// them), then the id pressed.
struct ModalAnswer {
  std::vector<std::pair<Int32, String>> values;
  Int32 press = kDialogOk;
};

/// A modal dialog as the person saw it when it had opened, before any answer: its window dump
/// (host/windowdump.h) as JSON and as text.
struct ShownModal {
  nlohmann::ordered_json window;
  std::string text;
};
/// Every modal dialog opened since the last ClearShownModals, in order.
const std::vector<ShownModal>& ShownModals();
void ClearShownModals();

/// Appends an answer for the next modal dialog. A modal dialog with no answer waiting is
/// cancelled (id 2), as a person pressing Escape would.
void QueueModalAnswer(ModalAnswer answer);
/// Forgets the answers not yet used.
void ClearModalAnswers();
/// The answers not yet used.
size_t PendingModalAnswers();

/// Chooses menu entry `id` of the window's menu bar.
bool ChooseMenu(GeDialog& window, Int32 id, String* why = nullptr);
/// Presses button `id` (a button, or a bitmap button that takes clicks).
bool Press(GeDialog& window, Int32 id, String* why = nullptr);
/// Clicks bitmap button `id` of group `group`: the buttons that a dialog adds at run time may
/// share their ids with other gadgets, so the group says which one is meant.
bool ClickButtonIn(GeDialog& window, Int32 group, Int32 id, String* why = nullptr);
/// Enters `text` into gadget `id` as a person would, then the dialog gets the command:
/// a check box takes on/off (or 1/0, true/false); a combo box or radio group the id of one of
/// its entries; a number field a decimal number, held within the field's limits; a text
/// field any text; a tab group the id of one of its pages; a file-name field a path (one
/// relative to the working folder is made whole, as the field's browse dialog gives it).
bool SetGadget(GeDialog& window, Int32 id, const String& text, String* why = nullptr);
/// Picks row `row` of list view `id`; the dialog gets the list's selection message.
bool SelectRow(GeDialog& window, Int32 id, Int32 row, String* why = nullptr);
/// Clicks the window's close box.
bool CloseBox(GeDialog& window, String* why = nullptr);

}  // namespace host::user
