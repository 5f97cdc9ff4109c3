// "Retrieve Data Options": what it shows and what a confirmed choice sets.
#include <gtest/gtest.h>

#include "core/logger_type.h"
#include "shell/retrieve_options.h"

namespace velmora {
namespace {

// Stands in for the two message boxes of the options: the question is answered with `yes`, and
// both kinds of text are kept in the order they came.
struct Boxes {
  bool yes = true;
  std::vector<std::string> asked, told;
  RetrieveOptionsBoxes Get() {
    // Both callbacks hold `this`, so the Boxes object must stay alive and in place for as long as
    // they are used.
    return {[this](std::string_view caption, std::string_view text) {
              asked.push_back(std::string(caption) + "|" + std::string(text));
              return yes;
            },
            [this](std::string_view text) { told.emplace_back(text); }};
  }
};

// The figures agree at three bytes a measurement: 1200 / 3 = 400 and 65214 / 3 = 21738.
TEST(RetrieveOptions, OpensWithTheLastSavedOrTheUsersChoiceNeverTheWholeMemory) {
  RetrieveOptionsState state{.byUserDefinition = true, .userNrData = 65000};
  RetrieveOptionsView v = RetrieveOptionsViewFor(state, 1200, "400", 21738, 65214, false);
  EXPECT_EQ(v.choice, RetrieveCountChoice::UserDefined);
  EXPECT_EQ(v.userCount, 65000);
  EXPECT_EQ(v.lastSavedBytes, "1200");
  EXPECT_EQ(v.lastSavedMeasurements, "400");
  state.byUserDefinition = false;
  // Zero bytes outrank the measurement text passed in: "400" goes in, yet "0" is shown.
  v = RetrieveOptionsViewFor(state, 0, "400", 21738, 65214, false);
  EXPECT_EQ(v.choice, RetrieveCountChoice::LastSaved);
  EXPECT_EQ(v.lastSavedBytes, "0");
  EXPECT_EQ(v.lastSavedMeasurements, "0") << "nothing found at connection";
}

TEST(RetrieveOptions, AConfirmedChoiceSetsTheCountAsksAboveTheCapacityAndKeepsThePageRule) {
  struct Case {
    const char* name;
    // `typed` counts only for UserDefined; the 10 in the other two choices must leave no trace in
    // the result.
    RetrieveCountChoice choice;
    int64_t typed;
    bool yes;
    bool byUser;
    int32_t count;
    std::size_t questions;
    std::vector<std::string> told;
  };
  // The capacity is 65214 and the limit is inclusive, so 65215 is the first count that asks. Yes
  // keeps it, No cuts it to 65214, and both remain a user definition. A negative count becomes 0
  // without a question.
  const std::vector<Case> cases = {
      {"equal to the capacity", RetrieveCountChoice::UserDefined, 65214, true, true, 65214, 0, {}},
      {"one more, Yes", RetrieveCountChoice::UserDefined, 65215, true, true, 65215, 1, {"Using 65215"}},
      {"one more, No",
       RetrieveCountChoice::UserDefined,
       65215,
       false,
       true,
       65214,
       1,
       {"Number of data changed to 65214"}},
      {"negative typed", RetrieveCountChoice::UserDefined, -5, true, true, 0, 0, {}},
      {"whole memory", RetrieveCountChoice::WholeMemory, 10, true, true, 65214, 0, {}},
      {"last saved keeps the count", RetrieveCountChoice::LastSaved, 10, true, false, 777, 0, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The starting count 777 and page 9 differ from what the other choices and the page rule give,
    // so a value left unset shows up.
    RetrieveOptionsState state{.byUserDefinition = false, .userNrData = 777, .retrievePageNr = 9};
    Boxes boxes;
    boxes.yes = c.yes;
    ApplyRetrieveOptions(state, c.choice, c.typed, 65214, false, 40, boxes.Get());
    EXPECT_EQ(state.byUserDefinition, c.byUser);
    EXPECT_EQ(state.userNrData, c.count);
    EXPECT_EQ(boxes.asked.size(), c.questions);
    if (c.questions) {
      EXPECT_EQ(boxes.asked[0], "User data definition > max defined data|Do you want to use your definition");
    }
    EXPECT_EQ(boxes.told, c.told);
    EXPECT_EQ(state.retrievePageNr, 1) << "without the page field the retrieval starts at page 1";
  }
  RetrieveOptionsState state;
  Boxes boxes;
  // With the page field, the typed page 40 is taken even though the count choice is LastSaved.
  ApplyRetrieveOptions(state, RetrieveCountChoice::LastSaved, 0, 65214, true, 40, boxes.Get());
  EXPECT_EQ(state.retrievePageNr, 40);
}

// Both conditions must hold: 27 fails off the production line, and 33 fails on it.
TEST(RetrieveOptions, ThePageIsChosenOnlyOnTheProductionLineForItsModels) {
  EXPECT_TRUE(RetrievePageChoosable(27, true));
  EXPECT_TRUE(RetrievePageChoosable(43, true));
  EXPECT_FALSE(RetrievePageChoosable(27, false));
  EXPECT_FALSE(RetrievePageChoosable(33, true));
  EXPECT_FALSE(RetrievePageChoosable(QBXVessaNr, true));
}

}  // namespace
}  // namespace velmora
