// Raw data (.DAD) through a whole conversion of the recorders of models 2, 5, 14, 22 and 28,
// set up as the golden conversions set them up. The first byte picks the recorder, the rest
// is the raw data file.
#include <exception>
#include <memory>

#include "conversion/conversion_entry.h"
#include "conversion/heart_golden_cases.h"
#include "conversion/model2_job.h"
#include "conversion/sat_tag_golden_cases.h"
#include "core/message_box.h"
#include "fuzz_input.h"

using namespace velmora;

namespace {

// As the golden conversion's recorders: one measurement a minute from 02.01.2024 12:00:00.
ConversionJob Job(const std::filesystem::path& dir, DataEnvironment& env, int type, int recVersion, uint16_t serial,
                  const std::string& name) {
  ConversionJob job;
  job.path = (dir / (name + ".DAT")).string();
  job.recorder.typeNr = type;
  job.recorder.recVersion = recVersion;
  job.recorder.serialNumber = serial;
  job.recorder.sequenceNr = 2;
  job.recorder.recorderName = name;
  job.recorder.sequenceNrText = "2-";
  job.recorder.mid.assign(gTypeTable[static_cast<size_t>(type)].MaxInd, 0);
  test::SetGoldenSettings(job, env, 3);
  return job;
}

ConversionJob RecorderJob(uint8_t pick, const std::filesystem::path& dir, DataEnvironment& env) {
  switch (pick % 5) {
    case 0: return test::Model2Job(dir, env);
    case 1: return test::Model5Ct(Job(dir, env, 5, 5, 501, "S501"));
    case 2: return test::Model14Bursts(Job(dir, env, 14, 5, 140, "H140"));
    case 3: return test::Model22Reconversion(Job(dir, env, 22, 10, 220, "UHT220"));
    default: return test::Model28(Job(dir, env, 28, 10, 28, "Z28"));
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const std::filesystem::path dir = fuzz::Scratch() / "conversion";
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  static DataEnvironment env;
  test::SetGoldenEnvironment(env);
  env.versionText = "1.0";
  SetMessageBoxService(std::make_shared<HeadlessMessageBox>());
  const ConversionJob job = RecorderJob(data[0], dir, env);
  std::filesystem::path raw = job.path;
  raw.replace_extension(".DAD");
  fuzz::WriteFile(std::filesystem::relative(raw, fuzz::Scratch()), fuzz::AsText(data + 1, size - 1));
  try {
    const ConversionResult result = ConvertDad(job);
    // A conversion that succeeds has at least one measurement it could read.
    if (result.ok) fuzz::Require(result.rawRead.validRecords > 0);
  } catch (const std::exception&) {
    // Told to the user in the conversion's box.
  }
  return 0;
}
