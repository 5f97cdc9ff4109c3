#pragma once
// "Connection Options": the checks made while talking to a recorder, the cable
// option of the port-powered models and what a connection does when the recorder
// holds data.
#include <cstdint>

namespace velmora {

// The items of "If data is in the recorder then:", top to bottom.
enum class AutoRetrieveItem { DontRetrieve = 0, Automatic = 1, Ask = 2 };

// The stored state (0 retrieve automatically, 1 do not retrieve, 2 ask) as the
// item it selects: any state but 0 and 1 asks.
AutoRetrieveItem AutoRetrieveItemOf(int32_t state);
// The item back as the state stored; no item asks.
int32_t AutoRetrieveStateOf(int item);

struct ConnectionOptions {
  bool crcTestOnRid = true;
  bool compareRidInSnms = true;
  bool flashErasePostTest = true;
  bool checkDataEcho = true;  // both echo checks, set from one box
  bool useCable = false;
  int32_t autoDataRetrieve = 2;
};

// What the dialog shows of the model and the link.
struct ConnectionOptionsContext {
  bool smartErase = false;   // the recorder supports smart erase
  bool portPowered = false;  // the model is powered from the port lines
  bool connected = false;
  bool productionMode = false;
  int model = 0;
};

// The cable option is offered only off-line, for a port-powered model, in
// production mode or for the models that may run on the BrinCom cable.
bool CableOptionShown(const ConnectionOptionsContext& context);

}  // namespace velmora
