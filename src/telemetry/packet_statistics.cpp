/*
 * Judges received packets by byte pattern, ID sequence and arrival time, and counts the outcomes.
 * CheckMES4Error does the first two, then calls CountLostWindows for the third; it leaves the
 * packet's ID and time as the basis for the next call. One mutex guards the state, and since it is
 * not recursive, CountLostWindows relies on its caller's lock and ToString goes through Counters
 * without taking one itself.
 */
#include "telemetry/packet_statistics.h"

#include <cmath>
#include <stdexcept>

#include "core/mes_packet.h"

namespace velmora {

namespace {

// A gap up to this many expected intervals is still taken as one late packet.
constexpr double kLostWindowRatio = 1.75;

}  // namespace

void TStatistics::ResetAndSetMethod(int method) {
  // This range check is what lets CheckMES4Error index kMesPatterns by FID unchecked.
  if (method < 0 || method >= int(kMesPatterns.size()))
    throw std::invalid_argument("Unknown packet check method " + std::to_string(method));
  std::lock_guard lock(FCritical);
  FID = method;
  c_.FOK = c_.FErrors = 0;
  c_.FError = {};
  c_.FLastCount = 0;
  c_.FPackLostError = c_.FPackLostCountError = 0;
  FFirst = true;
  FLastPackageOK = false;
}

void TStatistics::CheckMES4Error(std::span<const uint8_t, 6> b, TDateTime timeStamp) {
  std::lock_guard lock(FCritical);
  const TMesPattern& pattern = kMesPatterns[std::size_t(FID)];
  bool error = false;
  for (std::size_t i = 0; i < 6; ++i) {
    uint8_t expected = pattern.expected[i];
    // The first byte carries the marker bit and the recorder ID in its low four bits.
    if (FID == kMethodMat && i == 0) expected = uint8_t(expected + FRecID);
    // In the MAT method, recorder ID 5 makes the first expected byte 0x80 + 5 = 0x85, and mask
    // 0x8F ignores the three bits between marker and ID. Several wrong bytes raise their own
    // counters, but the packet counts as one error.
    if ((b[i] & pattern.mask[i]) != (expected & pattern.mask[i])) {
      ++c_.FError[i];
      error = true;
    }
  }
  const TMesPacket packet = DecodeMesPacket(b);
  // The sequence is compared just after a good packet, because the ID of a faulty one is no basis.
  // After 100, an ID of 102 is an error.
  if (FID == kMethodMat && FLastPackageOK) {
    const uint32_t m = packet.MeasId, last = c_.FLastCount;
    // A smaller ID is a wrap of the counter or a restart of the transmitter; a repeat is fine.
    if (m < last)
      error = error || !(last == kLastMeasurementId || m == 1);
    else if (m > last + 1)
      error = true;
  }
  c_.FLastCount = packet.MeasId;
  c_.FLastID = packet.RecId;
  c_.FLastTemp = packet.Temp;
  c_.FLastPress = packet.Press;
  if (error)
    ++c_.FErrors;
  else
    ++c_.FOK;
  FLastPackageOK = !error;
  // Must run before FLastMeasurement is overwritten, since the gap is measured from it.
  CountLostWindows(timeStamp);
  FLastMeasurement = timeStamp;
}

void TStatistics::CountLostWindows(TDateTime timeStamp) {
  if (FFirst) {
    FFirst = false;
    return;
  }
  const double interval = FMeasurementInterval;
  if (!(interval > 0)) return;  // no interval chosen yet: nothing to compare with
  const double d = timeStamp - FLastMeasurement;
  if (d < interval) return;
  const double r = d / interval;
  if (r <= kLostWindowRatio) return;
  ++c_.FPackLostError;
  // With a 10 s interval, a gap of 30 s has r = 3, so trunc(1.25) + 1 = 2 packets are lost in one
  // lost window.
  c_.FPackLostCountError += uint32_t(std::trunc(r - kLostWindowRatio)) + 1;
}

void TStatistics::SetRecID(int id) {
  std::lock_guard lock(FCritical);
  FRecID = id;
}

void TStatistics::SetMeasurementInterval(double days) {
  std::lock_guard lock(FCritical);
  FMeasurementInterval = days;
}

double TStatistics::MeasurementInterval() const {
  std::lock_guard lock(FCritical);
  return FMeasurementInterval;
}

int TStatistics::Method() const {
  std::lock_guard lock(FCritical);
  return FID;
}

uint32_t TStatistics::Total() const {
  std::lock_guard lock(FCritical);
  return c_.FOK + c_.FErrors + c_.FPackLostCountError;
}

TStatisticsCounters TStatistics::Counters() const {
  std::lock_guard lock(FCritical);
  return c_;
}

std::string TStatistics::ToString() const {
  const TStatisticsCounters c = Counters();
  std::string text = "Total received: " + std::to_string(c.FOK + c.FErrors) + "\r\n";
  text += "Packs with errors: " + std::to_string(c.FErrors) + "\r\n";
  text += "Lost windows: " + std::to_string(c.FPackLostError) + "\r\n";
  text += "Lost packs: " + std::to_string(c.FPackLostCountError) + "\r\n";
  for (std::size_t k = 0; k < 6; ++k)
    text += "Error byte " + std::to_string(k + 1) + ": " + std::to_string(c.FError[k]) + "\r\n";
  return text;
}

}  // namespace velmora
