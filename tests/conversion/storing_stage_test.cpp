// The storing stage stores a pass's rows and statistics on a thread of its own, alone or behind
// a stage in front of one or two threads: the data file and the statistics come out as if the
// rows had been stored one by one, and an error of the storing side reaches the decoding side
// unchanged.
#include <gtest/gtest.h>

#include <array>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>

#include "conversion/data_set_rows.h"
#include "conversion/storing_stage.h"
#include "data/data_set.h"
#include "data/data_set_stream.h"
#include "data/test_support.h"

using namespace velmora;

class StoringStageTest : public velmora::test::DataFixture {
 protected:
  // Enough rows for many hand-overs and several of the stream's own blocks.
  static constexpr int kRows =
      3 * static_cast<int>(StoringStage::kBlockEntries) * static_cast<int>(StoringStage::kBlocks) + 17;

  void Prepare(TData& d, const std::string& name) {
    d.AddAxis("Temperature(°C)", clRed, false);
    d.AddSeries(0, "Temp(°C)", "Temp(°C)", clRed, 3);
    d.AddAxis("Pressure(dbar)", clBlue, false);
    d.AddSeries(1, "Pres(dbar)", "Pres(dbar)", clBlue, 2);
    d.SetRecorder(3, 2, 1234);
    d.SetChart("D1234DAT", "");
    d.SetArrays(0);
    d.SetFilePath(Path(name));
  }

  // Every row and a statistic of each through `rows`; the expected count told now and then.
  static void Feed(DataSetRows& rows, TChannelStatistics& statistics, StoringStage* stage) {
    for (int i = 1; i <= kRows; ++i) {
      const double v[] = {i * 0.125 - 3, (i % 977) * 0.01};
      rows.Add(ConvFileKind::DAT, i, v, EncodeDate(2024, 3, 5) + i / 86400.0);
      const uint16_t raw = static_cast<uint16_t>(i % 4096);
      const long double value = i * 0.001L;
      if (stage)
        stage->AddStatistic(1, raw, value);
      else
        statistics.AddChannelStatistic(1, raw, value);
      if (i % 5000 == 0) rows.ExpectRowsAtShare(static_cast<double>(i) / kRows);
    }
  }

  // A statistic of a column that does not exist, then many good ones and Finish; the message
  // of the range error the decoding side gets, empty when none reaches it.
  static std::string AddAfterABadStatistic(StoringStage& stage) {
    try {
      stage.AddStatistic(13, 1, 1.0L);
      for (int i = 0; i < kRows; ++i) stage.AddStatistic(1, 1, 1.0L);
      stage.Finish();
    } catch (const std::out_of_range& e) {
      return e.what();
    }
    return {};
  }

  enum class Way { Direct, Stage, TwoStages, TwoLanes };

  // The data file's bytes and the statistics of the rows, stored directly, through a stage, or
  // through a stage in front of another, with one thread or two taking turns.
  std::string Store(const std::string& name, Way way, TChannelStatistics& statistics) {
    TData d(env);
    Prepare(d, name);
    DataSetStream stream(d, "\t", 1000);
    stream.ExpectRows(1);
    DataSetRows rows;
    rows.Set(ConvFileKind::DAT, &stream);
    if (way == Way::Direct) {
      Feed(rows, statistics, nullptr);
    } else {
      StoringStage behind(rows, statistics);
      std::optional<StoringStage> front;
      const std::array<FormulaLane*, 2> lanes{};
      if (way == Way::TwoStages) front.emplace(behind, std::span(lanes).first(1));
      if (way == Way::TwoLanes) front.emplace(behind, lanes);
      StoringStage& stage = front ? *front : behind;
      rows.StoreThrough(&stage);
      Feed(rows, statistics, &stage);
      stage.Finish();
      rows.StoreThrough(nullptr);
    }
    stream.EndRows();
    stream.Finish();
    return velmora::test::ReadBytes(Path(name));
  }
};

TEST_F(StoringStageTest, StagedRowsAndStatisticsMatchDirectOnes) {
  TChannelStatistics direct;
  const std::string directBytes = Store("direct.dat", Way::Direct, direct);
  ASSERT_FALSE(directBytes.empty());
  for (const Way way : {Way::Stage, Way::TwoStages, Way::TwoLanes}) {
    TChannelStatistics staged;
    EXPECT_EQ(Store("staged.dat", way, staged), directBytes);
    EXPECT_EQ(staged.gStatCount[1], kRows);
    EXPECT_EQ(staged.gStatDvSum[1], direct.gStatDvSum[1]);
    EXPECT_EQ(staged.gStatUvSum[1], direct.gStatUvSum[1]);
    EXPECT_EQ(staged.gStatDvMax[1], direct.gStatDvMax[1]);
    EXPECT_EQ(staged.gStatUvTable1[1], direct.gStatUvTable1[1]);
    EXPECT_EQ(staged.gStatUvTable2[1], direct.gStatUvTable2[1]);
  }
}

// A statistic of a column that does not exist fails on the storing side. The decoding side
// gets the same error at a later hand-over (it goes on adding meanwhile, without waiting for
// ever) or at the latest at Finish; rows read back while the stage holds them are refused.
TEST_F(StoringStageTest, AStoringErrorReachesTheDecodingSide) {
  TChannelStatistics statistics;
  DataSetRows rows;
  StoringStage stage(rows, statistics);
  rows.StoreThrough(&stage);
  EXPECT_THROW(rows.Count(ConvFileKind::DAT), std::logic_error);
  const std::string message = AddAfterABadStatistic(stage);
  rows.StoreThrough(nullptr);
  EXPECT_EQ(message, "Range check error");
  EXPECT_EQ(statistics.gStatCount[1], 0);
}

// The stage behind fails; the stage in front gets its error at a hand-over and passes it on,
// with one thread in front or two taking turns.
TEST_F(StoringStageTest, AnErrorOfTheStageBehindReachesTheDecodingSide) {
  const std::array<FormulaLane*, 2> lanes{};
  for (const size_t threads : {1u, 2u}) {
    SCOPED_TRACE(std::to_string(threads) + " threads in front");
    TChannelStatistics statistics;
    DataSetRows rows;
    StoringStage behind(rows, statistics);
    StoringStage front(behind, std::span(lanes).first(threads));
    EXPECT_EQ(AddAfterABadStatistic(front), "Range check error");
    EXPECT_EQ(statistics.gStatCount[1], 0);
  }
}

// A pass that fails on its decoding side leaves the stage without Finish: it ends its thread
// and drops what is still queued.
TEST_F(StoringStageTest, AStageLeftWithoutFinishEndsItsThread) {
  TChannelStatistics statistics;
  DataSetRows rows;
  {
    StoringStage stage(rows, statistics);
    for (int i = 0; i < kRows; ++i) stage.AddStatistic(1, 1, 1.0L);
  }
  EXPECT_LE(statistics.gStatCount[1], kRows);
  const std::array<FormulaLane*, 2> lanes{};
  for (const size_t threads : {1u, 2u}) {
    TChannelStatistics chained;
    {
      StoringStage behind(rows, chained);
      StoringStage front(behind, std::span(lanes).first(threads));
      for (int i = 0; i < kRows; ++i) front.AddStatistic(1, 1, 1.0L);
    }
    EXPECT_LE(chained.gStatCount[1], kRows);
  }
}
