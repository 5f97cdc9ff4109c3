#pragma once
// The recorder the program works on, as an object each session owns. Kept apart
// from current_logger.h because the session's header needs the class.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/dialog_model_rows.h"
#include "core/logger_type.h"
#include "core/recorder_families.h"

namespace velmora {

struct RecorderSession;
// Defined with the session; the default argument of the readers below.
inline RecorderSession& ProgramSession();

// The old-firmware flags of one recorder: firmware whose register image is shorter.
struct OldFirmwareFlags {
  bool oldFwType1 = false, oldFwType5 = false, oldFwType16 = false, oldFwType19 = false;
};

// Registers of a register image of `type`, allowing for the old firmware that
// `session` identified.
uint16_t MaxIndSize(TLoggerType type, const RecorderSession& session = ProgramSession());
// The same for a recorder with the old-firmware flags `old`.
uint16_t MaxIndSize(TLoggerType type, const OldFirmwareFlags& old);

// The recorder the program works on: its model, serial, firmware and
// sequence, and what that model can do. What depends on the identified
// recorder (variant flags, the RID) is read from the session passed in; a
// worker passes its own.
class TCurrentLogger {
 public:
  explicit TCurrentLogger(RArrayOfLoggerType validLoggerTypes);

  // Model: always one of the valid models; an invalid one gives the first.
  TLoggerType TypeNr() const { return FTypeNr; }
  void SetTypeNr(TLoggerType value);
  TLoggerType GetValidType(int i) const;  // std::out_of_range outside the list
  bool IsValidType(TLoggerType type) const;
  int ValidTypeCount() const { return int(FValidLoggerTypes.size()); }
  const RArrayOfLoggerType& ValidLoggerTypes() const { return FValidLoggerTypes; }

  bool SubTypeActive(const RecorderSession& session = ProgramSession()) const;
  void SetSubTypeActive(bool value) { FSubTypeActive = value; }

  int32_t SerialNumber() const { return FSerialNr; }
  void SetSerialNumber(int32_t value) { FSerialNr = value; }
  uint8_t RecVersion() const { return FRecVersion; }
  void SetRecVersion(uint8_t value) { FRecVersion = value; }
  int32_t SequenceNumber() const { return FSequenceNr; }
  void SetSequenceNumber(int32_t value) { FSequenceNr = value; }
  bool UserDefOn() const { return FUserDefOn; }
  void SetUserDefOn(bool value);

  // Where SetUserDefOn reports its changes (the event log).
  std::function<void(const std::string&)> EventSink;

  // Sizes.
  uint16_t GetMaxIndSize(const RecorderSession& session = ProgramSession()) const {
    return MaxIndSize(FTypeNr, session);
  }
  uint16_t GetHIndSize() const;
  uint16_t GetRAMSize() const;
  TLoggerTypeExtended GetExtendedType(const RecorderSession& session = ProgramSession()) const;

  // Capabilities of the current model and firmware.
  bool HasTemperatureSensor() const { return !LacksTemperatureSensor(FTypeNr); }
  bool HasPressureSensor() const { return IsSatelliteTagModel(FTypeNr); }
  bool HasCompassSensor() const { return IsSatelliteTagModel(FTypeNr); }
  bool HasLightSensor() const { return IsLightModel(FTypeNr); }
  bool HasLoadCellSensor() const { return IsLoadModel(FTypeNr); }
  bool HasTiSensor() const;
  bool IsTiltCompType() const;
  bool IsBatteryReplaceable() const;
  bool IsReChargeableType() const;
  bool IsHeartType() const;
  bool IsRFType() const;
  bool MustBeStartedInAGroup() const { return IsRFType(); }
  bool IsATType() const { return HasAcousticTransmitter(FTypeNr); }
  bool IsSalinityType() const;
  bool IsPuType() const;
  bool IsMsoType() const;
  bool IsRstType() const;
  bool SupportsNullInterval() const;
  bool IsTarvikZellFreeze(const RecorderSession& session = ProgramSession()) const;  // register 1 of the RID
  bool SupportsBurst(const RecorderSession& session = ProgramSession()) const {
    return GetBurstCountList(session).size() > 1;
  }
  bool SequenceSelected() const { return FSequenceNr >= 0; }

  // Bursts.
  std::vector<uint8_t> GetBurstCountList(const RecorderSession& session = ProgramSession()) const;
  std::vector<uint8_t> GetBurstITCList() const;
  uint8_t GetBurstIndexToMeasurements(uint8_t index, const RecorderSession& session = ProgramSession()) const;
  uint16_t GetBurstITC(uint8_t index, const RecorderSession& session = ProgramSession()) const;
  uint8_t GetBurstIndexFromITCV(uint8_t itcv, const RecorderSession& session = ProgramSession()) const;

  // Names.
  static std::string GetRecorderLetter(TLoggerType type, uint16_t serial);
  static std::string GetRecorderSerial(uint16_t serial);
  static std::string GetRecorderLetterAndSerial(TLoggerType type, uint16_t serial);
  static std::string ApplicationTypeName(TLoggerType type, bool subtype);
  static std::string RecIniFileName(TLoggerType type, uint16_t serial);
  std::string SerialNrString() const { return GetRecorderSerial(uint16_t(FSerialNr)); }
  void SetRecorderName() { RecorderName = GetRecorderLetterAndSerial(FTypeNr, uint16_t(FSerialNr)); }
  std::string ProductionNumber() const;
  // May read register 1 of the session's RID (model 0).
  std::string LoggerTypeName(const RecorderSession& session = ProgramSession()) const;
  std::string RecIniFileName() const;

  // Recorder files: data path + RecorderName + "." + extension. Files of a
  // measurement sequence put the sequence number of the RID image (registers
  // 44 high, 43 low) in front of the name. The data path ends with a separator.
  std::string RecorderFilePath(std::string_view dataPath, std::string_view extension) const;
  std::string SequenceFilePath(std::string_view dataPath, std::string_view extension,
                               const RecorderSession& session = ProgramSession()) const;

  std::string RecorderName;
  bool RecorderNotSelected = false;
  bool TempOnly = false;  // temperature-only variant wanted while no recorder is selected

 private:
  TLoggerType FTypeNr = TarvikZellNr;
  bool FSubTypeActive = false;
  RArrayOfLoggerType FValidLoggerTypes;
  bool FUserDefOn = false;
  int32_t FSerialNr = 0;
  int32_t FSequenceNr = 0;
  uint8_t FRecVersion = 1;
};

// A session's hold on its current recorder. A copy of a session is a session of its own,
// so copying the hold copies the object rather than sharing it.
class CurrentLoggerSlot : public std::unique_ptr<TCurrentLogger> {
 public:
  using std::unique_ptr<TCurrentLogger>::unique_ptr;
  CurrentLoggerSlot() = default;
  CurrentLoggerSlot(const CurrentLoggerSlot& other) : unique_ptr(Copy(other)) {}
  CurrentLoggerSlot(CurrentLoggerSlot&&) noexcept = default;
  CurrentLoggerSlot& operator=(const CurrentLoggerSlot& other) {
    if (this != &other) unique_ptr::operator=(Copy(other));
    return *this;
  }
  CurrentLoggerSlot& operator=(CurrentLoggerSlot&&) noexcept = default;
  CurrentLoggerSlot& operator=(std::unique_ptr<TCurrentLogger>&& logger) noexcept {
    unique_ptr::operator=(std::move(logger));
    return *this;
  }
  ~CurrentLoggerSlot() = default;

 private:
  static std::unique_ptr<TCurrentLogger> Copy(const CurrentLoggerSlot& other) {
    return other ? std::make_unique<TCurrentLogger>(*other) : nullptr;
  }
};

}  // namespace velmora
