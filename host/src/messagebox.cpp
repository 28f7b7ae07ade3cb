/*
 * Records each message dialog instead of showing it, and answers from a queue of scripted answers,
 * falling back to No for a yes/no dialog and Ok otherwise. ShownMessages reads the record, and
 * ClearMessages empties both the record and the queue.
 */
#include "host/messagebox.h"

#include <deque>

namespace host {
namespace {

struct MessageState {
  std::vector<ShownMessage> shown;
  std::deque<Int32> answers;
};

MessageState& State() {
  static MessageState state;
  return state;
}

}  // namespace

Int32 MessageDialog(Int32 flags, const String& text) {
  MessageState& state = State();
  // Used only when no answer is scripted; every yes/no bit must be set in `flags`.
  Int32 answer = (flags & kGembYesNo) == kGembYesNo ? kGembResultNo : kGembResultOk;
  if (!state.answers.empty()) {
    answer = state.answers.front();
    state.answers.pop_front();
  }
  state.shown.push_back({flags, text, answer});
  return answer;
}

void MessageDialog(const String& text) {
  MessageDialog(kGembOkExclamation, text);
}

const std::vector<ShownMessage>& ShownMessages() {
  return State().shown;
}

void ClearMessages() {
  State().shown.clear();
  State().answers.clear();
}

void ScriptMessageAnswers(const std::vector<Int32>& answers) {
  State().answers.insert(State().answers.end(), answers.begin(), answers.end());
}

}  // namespace host
