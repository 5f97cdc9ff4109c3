#pragma once
// Tables of cases for the per-model queries: which models answer true (all
// others false), and for the firmware-gated ones a few models and versions
// with their answers, so each rows test lists its cases as data.
#include <gtest/gtest.h>

#include <initializer_list>
#include <span>

#include "core/logger_type.h"
#include "core/model_set.h"

namespace velmora::test {

struct ModelQueryCase {
  const char* name;
  bool (*query)(int);
  PerModel<bool> expected;  // the models that answer true
};

// Every model answers as listed; values that are no model answer false.
inline void ExpectModelQueries(std::span<const ModelQueryCase> cases) {
  for (const ModelQueryCase& c : cases) {
    for (int m = 0; m < int(kLoggerTypeCount); ++m)
      EXPECT_EQ(c.query(m), c.expected[std::size_t(m)]) << c.name << ", model " << m;
    EXPECT_FALSE(c.query(-1)) << c.name;
    EXPECT_FALSE(c.query(int(kLoggerTypeCount))) << c.name;
  }
}

struct VersionAnswer {
  int type;
  int version;
  bool expected;
};
struct VersionQueryCase {
  const char* name;
  bool (*query)(int, int);
  PerModel<bool> models;  // the only models that may answer true, at some firmware
  std::initializer_list<VersionAnswer> answers;
};

// The listed answers hold; a model outside `models` answers false at any firmware.
inline void ExpectVersionQueries(std::span<const VersionQueryCase> cases) {
  for (const VersionQueryCase& c : cases) {
    for (const VersionAnswer& a : c.answers)
      EXPECT_EQ(c.query(a.type, a.version), a.expected) << c.name << ", model " << a.type << " v" << a.version;
    for (int m = 0; m < int(kLoggerTypeCount); ++m) {
      if (c.models[std::size_t(m)]) continue;
      for (int v : {0, 1, 5, 9, 30, 254}) EXPECT_FALSE(c.query(m, v)) << c.name << ", model " << m << " v" << v;
    }
    EXPECT_FALSE(c.query(-1, 10)) << c.name;
    EXPECT_FALSE(c.query(int(kLoggerTypeCount), 10)) << c.name;
  }
}

}  // namespace velmora::test
