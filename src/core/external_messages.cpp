/*
 * Keeps message numbers and handlers in two parallel vectors and answers a message by linear
 * search.
 */
#include "core/external_messages.h"

namespace velmora {

void tExternalMessages::RegisterApplicationMessage(uint32_t messageId, TMessageHandler handler) {
  messages_.push_back(messageId);
  handlers_.push_back(std::move(handler));
}

uint32_t tExternalMessages::RegisterMessage(std::string_view name, TMessageHandler handler) {
  auto found = named_.find(name);
  // The first name gets 0xC000, the second 0xC001; names are never removed, so the map size never
  // repeats a number.
  if (found == named_.end())
    found = named_.emplace(std::string(name), kFirstNamedMessage + static_cast<uint32_t>(named_.size())).first;
  RegisterApplicationMessage(found->second, std::move(handler));
  return found->second;
}

std::optional<int32_t> tExternalMessages::Dispatch(uint32_t message, uint32_t wParam, uint32_t lParam) const {
  // Registration order decides: a second handler for the same number is stored but not reached.
  for (size_t i = 0; i < messages_.size(); ++i) {
    if (messages_[i] != message) continue;
    try {
      return handlers_[i](wParam, lParam);
    } catch (...) {
      return 0;  // a failing handler answers 0 and must not take the message loop down
    }
  }
  return std::nullopt;
}

tExternalMessages& gExternalMessages() {
  static tExternalMessages registry;
  return registry;
}

}  // namespace velmora
