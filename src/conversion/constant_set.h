#pragma once
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "conversion/calibration_polynomial.h"

namespace velmora {

// A calibration constant set as the formulas use it, whatever its storage form.
class IConstants {
 public:
  virtual ~IConstants() = default;
  virtual double Convert(double value) const = 0;
  virtual double ConvertTCorrect(double value, double t) const = 0;
  virtual bool IsOK() const = 0;
  virtual int Count() const = 0;
  virtual long double Constant(int index) const = 0;
  virtual THC GetHC() const = 0;
  virtual void SetTReference(double reference) = 0;
};

using IConstantsPtr = std::shared_ptr<IConstants>;

// Constants stored as little-endian IEEE single-precision values in a register image.
// The image is indexed from register 1: register r is image[r - 1].
class TConstantsSingle : public IConstants {
 public:
  TConstantsSingle(std::span<const uint8_t> image, uint16_t firstRegister, uint16_t count);

  double Convert(double value) const override;
  double ConvertTCorrect(double value, double t) const override;
  bool IsOK() const override { return FOK; }
  int Count() const override { return static_cast<int>(FConstants.size()); }
  long double Constant(int index) const override;
  THC GetHC() const override;
  void SetTReference(double reference) override { FTReference = reference; }
  double TReference() const { return FTReference; }

 private:
  std::vector<float> FConstants;
  bool FOK = true;
  double FTReference = 0.0;
};

// Logarithmic light sensors: ten to the power of the polynomial.
class TConstantsSingleLogarithm : public TConstantsSingle {
 public:
  using TConstantsSingle::TConstantsSingle;
  double Convert(double value) const override;
};

}  // namespace velmora
