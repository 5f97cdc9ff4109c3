/*
 * Supplies the shared state with start values, a range-checked model lookup and a replaceable
 * clock. The program's one instance is built on first use and handed out by reference, so its
 * users see each other's changes.
 */
#include "data/data_environment.h"

#include <ctime>
#include <sys/time.h>

#include "core/model_table.h"
#include "core/recorder_families.h"
#include "data/date_time_text.h"
#include "data/legacy_data_file.h"

namespace velmora {

DataEnvironment::DataEnvironment() { InitChartTitles(chartTitles); }

bool DataEnvironment::IsRowLimitedModel(int model) { return IsUsbLineModel(model); }

const ModelIdentity* DataEnvironment::Model(int ordinal) const {
  // The sign is tested before the cast, which would turn -1 into a huge index.
  if (ordinal < 0 || static_cast<size_t>(ordinal) >= models.size()) return nullptr;
  return &models[static_cast<size_t>(ordinal)];
}

TDateTime DataEnvironment::Now() const { return now ? now() : LocalNow(); }

int DataEnvironment::CurrentYear() const {
  // The qualifier reaches the free function; without it the member would call itself.
  return currentYearForTwoDigitYears ? currentYearForTwoDigitYears : velmora::CurrentYear();
}

std::vector<ModelIdentity> ModelsFromTypeTable() {
  std::vector<ModelIdentity> models;
  for (const TRec& rec : gTypeTable) models.push_back({std::string(rec.Name), std::string(rec.Letter), rec.NrCh});
  return models;
}

DataEnvironment& gDataEnvironment() {
  // Built once, even when several threads arrive together, with the models already filled in.
  static DataEnvironment environment = [] {
    DataEnvironment e;
    e.models = ModelsFromTypeTable();
    return e;
  }();
  return environment;
}

TDateTime LocalNow() {
  timeval tv{};
  gettimeofday(&tv, nullptr);
  std::tm local{};
  const time_t seconds = tv.tv_sec;
  localtime_r(&seconds, &local);
  // tm counts years from 1900 and months from 0.
  return EncodeDateTime({local.tm_year + 1900, local.tm_mon + 1, local.tm_mday},
                        {local.tm_hour, local.tm_min, local.tm_sec, static_cast<int>(tv.tv_usec / 1000)});
}

}  // namespace velmora
