#pragma once
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "core/logger_type.h"
#include "core/model_set.h"

namespace velmora {

// One row of the model table: the constants of one recorder model.
struct TRec {
  std::string_view Name;    // display name
  std::string_view Letter;  // serial-number prefix of the recorder name
  uint8_t NrCh;             // measurement channels in data-file headers
  int32_t Baud;             // serial baud rate
  uint16_t MaxInd;          // registers of the register image
  uint16_t HInd;            // leading registers of the header write of newer firmware
  uint16_t MaxRam;          // bytes of the RAM image
  int32_t MaxData;          // bytes of measurement memory
  uint16_t TCA;             // first register of the temperature calibration constants
  uint16_t PCA;             // first register of the pressure (light, load) constants
  uint16_t PTCA;            // first register of the pressure sensor's temperature reference
  uint16_t FEEnd;           // end data address of the older models
  uint8_t CRCA;             // register of the settings checksum's low byte (high byte follows)
  uint8_t RSACA;            // register that receives RSACN when a setup is encoded
  uint8_t RSACN;
  uint8_t SVP;                         // register 49 of an empty memory pointer
  uint8_t SVA;                         // register 50 of an empty memory pointer
  uint8_t FlagA;                       // register of the settings flag byte
  uint32_t MaxMeas;                    // maximum number of measurements
  uint8_t ABA;                         // register of the ambient pressure in mbar (high byte first)
  uint8_t CmVNr;                       // command that reads the firmware version
  uint8_t CmHNr;                       // command that writes the settings header
  uint8_t DT;                          // default of Communication/NmsDD
  float ADecay, ASleep, AWake, AMeas;  // battery calculator currents
  int32_t TLife;                       // battery life constant
  uint16_t TMMBVA;                     // register of the temperature calibration count range
  uint16_t PMMBVA;                     // register of the pressure (light) calibration count range
  uint16_t PSensAdr;                   // register of the pressure sensor's range constant
};

// The model table as built in; gTypeTable starts as a copy. Start-up changes a
// few names for one edition (see ApplyEditionAdjustments); after that the table
// is read-only, and the workers read it from their threads without a lock.
extern const PerModel<TRec> kTypeTableDefaults;
extern const PerModel<TRec>& gTypeTable;
// The table's one writable view, for start-up alone.
PerModel<TRec>& StartupTypeTable();

extern const PerModel<std::string_view> gTypeFileNames;  // short name in per-type file names
extern const PerModel<uint8_t> gTypeCodesOld;            // identity type codes, older set
extern const PerModel<uint8_t> gTypeCodesNew;            // identity type codes, newer set
extern const PerModel<uint8_t> gLatestFwVersion;         // newest firmware known per model

// The first model whose entry in `codes` equals `code`.
std::optional<TLoggerType> FindTypeCode(uint8_t code, std::span<const uint8_t, kLoggerTypeCount> codes);

// The model of an identity type code: the older code set is searched first.
// No value when neither set holds the code; callers then keep their model.
std::optional<TLoggerType> TypeFromTypeCode(uint8_t code);

// Display name of the first model whose older or newer code is `code`,
// otherwise "Unknown type".
std::string RecorderTypeName(uint8_t code);

// Consistency check run at start-up: throws std::runtime_error when a row
// could not be handled by the rest of the program.
void CheckModelTable();

// Puts back the built-in model table and per-model tables (tests, and a
// second start-up in the same process).
void RestoreModelTableDefaults();

}  // namespace velmora
