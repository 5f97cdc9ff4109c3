/*
 * Turns the stored answer into yes or no; ask runs only when the state is neither 0 nor 1.
 */
#include "shell/retrieve_question.h"

namespace velmora {

bool AskRetrieveRecorderData(int& state, const std::function<RememberAnswer()>& ask,
                             const std::function<void()>& stateChanged) {
  if (state == 0) return true;
  if (state == 1) return false;
  const RememberAnswer answer = ask();
  if (answer.remember) {
    state = answer.yes ? 0 : 1;
    if (stateChanged) stateChanged();
  }
  return answer.yes;
}

}  // namespace velmora
