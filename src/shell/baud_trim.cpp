/*
 * Turns a trim step into a baud rate.
 */
#include "shell/baud_trim.h"

namespace velmora {

BaudTrim BaudTrimOf(uint16_t choice, uint32_t nominalBaud) {
  BaudTrim t;
  if (choice >= kBaudTrimSteps || choice == kBaudTrimNominal) {
    t.preferredBaud = t.baudRate = nominalBaud;
    return t;
  }
  t.on = true;
  t.choice = choice;
  // Step 1 at 9600 gives 9600 - 200 = 9400; signed arithmetic allows the negative offset.
  t.preferredBaud = t.baudRate = uint32_t(int64_t(nominalBaud) + (int64_t(choice) - kBaudTrimNominal) * 100);
  return t;
}

}  // namespace velmora
