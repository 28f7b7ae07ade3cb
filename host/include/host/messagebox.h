// Message boxes. The headless host shows none: it records each box with its text and answers
// it from a script of answers that a test or a session sets beforehand.
#pragma once

#include <vector>

#include "host/string.h"

namespace host {

/// Box kinds (GEMB flags): buttons plus icon.
constexpr Int32 kGembOk = 0;
constexpr Int32 kGembYesNo = 4;
constexpr Int32 kGembIconQuestion = 32;
constexpr Int32 kGembIconExclamation = 48;
constexpr Int32 kGembOkExclamation = kGembOk | kGembIconExclamation;  // 48
constexpr Int32 kGembYesNoQuestion = kGembYesNo | kGembIconQuestion;  // 36

/// Answers (GEMB_R values).
constexpr Int32 kGembResultOk = 1;
constexpr Int32 kGembResultYes = 6;
constexpr Int32 kGembResultNo = 7;

/// Shows a box of kind `flags` and answers the button chosen: the next scripted answer, or,
/// when the script is used up, OK for a box with an OK button and No for a Yes/No question.
Int32 MessageDialog(Int32 flags, const String& text);
/// Shows an OK box with an exclamation icon (kGembOkExclamation).
void MessageDialog(const String& text);

struct ShownMessage {
  Int32 flags = kGembOk;
  String text;
  Int32 answer = kGembResultOk;
};

/// Every box shown since the last ClearMessages, in order.
const std::vector<ShownMessage>& ShownMessages();
/// Forgets the shown boxes and the answers not yet used.
void ClearMessages();
/// Appends answers for the next boxes, in order.
void ScriptMessageAnswers(const std::vector<Int32>& answers);

}  // namespace host
