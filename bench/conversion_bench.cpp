// Converts a synthetic raw data file of a temperature-depth recorder's whole memory (the
// largest of this build's temperature-depth models) and, for comparison, copies the same
// input and output bytes with cat.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>

#include "conversion/conversion_entry.h"
#include "conversion/golden_job.h"
#include "core/model_table.h"

namespace {
namespace fs = std::filesystem;

// QBX Vessa-F: the largest temperature-depth memory of the models of this build.
const int kMemoryBytes = velmora::gTypeTable[12].MaxData;

fs::path Folder() {
  const fs::path dir = fs::temp_directory_path() / "velmora_conversion_bench";
  fs::create_directories(dir);
  const fs::path dad = dir / "M1.DAD";
  if (!fs::exists(dad)) {
    std::ofstream out(dad, std::ios::binary);
    std::mt19937 random(7);
    std::string text;
    for (int i = 0; i < kMemoryBytes / 3 * 3; ++i) text += std::to_string(random() % 256) + "\r\n";
    out << text;
  }
  return dir;
}

velmora::ConversionJob Job(const fs::path& dir, velmora::DataEnvironment& env) {
  using namespace velmora;
  ConversionJob job;
  job.path = (dir / "M1.DAT").string();
  job.recorder.typeNr = 2;
  job.recorder.recVersion = 10;
  job.recorder.serialNumber = 1;
  job.recorder.recorderName = "M1";
  job.recorder.mid.assign(gTypeTable[2].MaxInd, 0);
  test::PutExtended(job.recorder.mid, 140, {-5, 0.01L});
  test::PutExtended(job.recorder.mid, 200, {0, 0.001L});
  job.settings.gUnitsT = {eCelsius, 3};
  job.settings.gUnitsP = {eMeter, 2};
  job.clock.start = {24, 1, 2, 12, 0, 0};
  job.clock.text = ClockTextFormat::FromChoices(0, 0, 0, 0, 0);
  job.intervals.gIntervalSeconds[0] = 1;
  job.intervals.gIntervalSequence[0] = 1;
  env.models = ModelsFromTypeTable();
  job.dataEnvironment = &env;
  return job;
}

void BM_ConvertWholeMemory(benchmark::State& state) {
  const fs::path dir = Folder();
  velmora::DataEnvironment env;
  const velmora::ConversionJob job = Job(dir, env);
  for (auto _ : state) {
    const velmora::ConversionResult r = velmora::ConvertDad(job);
    if (!r.ok) state.SkipWithError(r.failureText.c_str());
  }
}
BENCHMARK(BM_ConvertWholeMemory)->Unit(benchmark::kMillisecond)->Iterations(3);

// The same bytes in and out, copied by cat.
void BM_CatSameBytes(benchmark::State& state) {
  const fs::path dir = Folder();
  {
    velmora::DataEnvironment env;
    velmora::ConvertDad(Job(dir, env));
  }
  std::string cmd;
  for (const char* ext : {".DAD", ".DAT", ".DAB", ".BPD", ".DAC", ".OOR"}) {
    const fs::path f = dir / (std::string("M1") + ext);
    cmd += "cat '" + f.string() + "' > '" + f.string() + ".copy' && ";
  }
  cmd += "true";
  for (auto _ : state)
    if (std::system(cmd.c_str()) != 0) state.SkipWithError("cat failed");
}
BENCHMARK(BM_CatSameBytes)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
