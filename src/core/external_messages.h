#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace velmora {

// Booleans in message parameters: True travels as -1, and any non-zero value reads as True.
constexpr int32_t BoolToMessageParam(bool b) { return b ? -1 : 0; }
constexpr bool MessageParamToBool(int32_t p) { return p != 0; }

// The registry of application messages and their handlers: other parts of the program
// register a message number (or a name that gets a number) with a handler, and whatever
// receives application messages dispatches them here.
class tExternalMessages {
 public:
  // Gets wParam as `len` and lParam as `param`; its result answers the message.
  using TMessageHandler = std::function<int32_t(uint32_t len, uint32_t param)>;

  void RegisterApplicationMessage(uint32_t messageId, TMessageHandler handler);
  // A named message gets a number of its own, the same for the same name; returns it.
  uint32_t RegisterMessage(std::string_view name, TMessageHandler handler);

  // The first registered handler of the message answers; an error inside it answers 0.
  // No value when nothing is registered for the message.
  std::optional<int32_t> Dispatch(uint32_t message, uint32_t wParam, uint32_t lParam) const;

 private:
  static constexpr uint32_t kFirstNamedMessage = 0xC000;  // where registered window messages start

  std::vector<uint32_t> messages_;
  std::vector<TMessageHandler> handlers_;
  std::map<std::string, uint32_t, std::less<>> named_;
};

// The program's one registry.
tExternalMessages& gExternalMessages();

}  // namespace velmora
