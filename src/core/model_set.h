#pragma once
// Compile-time builders for the per-model tables, so that each table reads as
// a list of model ordinals ("2-20, 22, 23") with its values. A malformed list,
// an ordinal out of range or an ordinal given two values fails the build.
#include <array>
#include <cstddef>
#include <initializer_list>
#include <string_view>

#include "core/logger_type.h"

namespace velmora {

template <typename T>
using PerModel = std::array<T, kLoggerTypeCount>;

namespace model_set_detail {

// Calls visit(ordinal) for every ordinal of a list such as "1, 19-23, 25".
template <typename Visit>
consteval void ForEachModel(std::string_view list, Visit visit) {
  std::size_t i = 0;
  auto skipBlanks = [&] {
    while (i < list.size() && list[i] == ' ') ++i;
  };
  auto number = [&] {
    skipBlanks();
    if (i >= list.size() || list[i] < '0' || list[i] > '9') throw "model list: number expected";
    int value = 0;
    while (i < list.size() && list[i] >= '0' && list[i] <= '9') value = value * 10 + (list[i++] - '0');
    if (!IsLoggerTypeOrdinal(value)) throw "model list: ordinal out of range";
    return value;
  };
  while (true) {
    const int first = number();
    int last = first;
    skipBlanks();
    if (i < list.size() && list[i] == '-') {
      ++i;
      last = number();
      if (last < first) throw "model list: descending range";
    }
    for (int m = first; m <= last; ++m) visit(m);
    skipBlanks();
    if (i == list.size()) return;
    if (list[i] != ',') throw "model list: comma expected";
    ++i;
  }
}

}  // namespace model_set_detail

// True for the listed models, false for the others.
consteval PerModel<bool> ModelsIn(std::string_view list) {
  PerModel<bool> result{};
  model_set_detail::ForEachModel(list, [&](int m) {
    if (result[m]) throw "model list: ordinal given twice";
    result[m] = true;
  });
  return result;
}

template <typename T>
struct ModelValue {
  std::string_view models;
  T value;
};

// `others` for every model not listed; each listed model gets its value once.
template <typename T>
consteval PerModel<T> ValuesFor(T others, std::initializer_list<ModelValue<T>> entries) {
  PerModel<T> result{};
  PerModel<bool> given{};
  for (const auto& entry : entries) {
    model_set_detail::ForEachModel(entry.models, [&](int m) {
      if (given[m]) throw "model list: ordinal given twice";
      given[m] = true;
      result[m] = entry.value;
    });
  }
  for (std::size_t m = 0; m < kLoggerTypeCount; ++m)
    if (!given[m]) result[m] = others;
  return result;
}

// Every model must be listed exactly once.
template <typename T>
consteval PerModel<T> ValuesForAll(std::initializer_list<ModelValue<T>> entries) {
  PerModel<T> result{};
  PerModel<bool> given{};
  for (const auto& entry : entries) {
    model_set_detail::ForEachModel(entry.models, [&](int m) {
      if (given[m]) throw "model list: ordinal given twice";
      given[m] = true;
      result[m] = entry.value;
    });
  }
  for (bool g : given)
    if (!g) throw "model list: a model has no value";
  return result;
}

// True when `model` is one of `models`: for the short lists that name a few models inline.
constexpr bool IsOneOf(int model, std::initializer_list<int> models) {
  for (int m : models)
    if (m == model) return true;
  return false;
}

}  // namespace velmora
