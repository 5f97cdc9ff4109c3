// The retrieve action's questions in the program's words.
#include <gtest/gtest.h>

#include "core/message_box.h"
#include "shell/retrieve_action.h"

namespace velmora {
namespace {

// A default state has no data waiting, which selects the question about older data. The \r in the
// texts separates the lines of the box.
TEST(RetrieveQuestion, NothingToRetrieveAsksForOlderData) {
  RetrieveState s;
  const RetrieveQuestion q = RetrieveQuestionFor(s);
  EXPECT_EQ(q.kind, RetrieveQuestionKind::NoMeasurements);
  EXPECT_EQ(q.caption, "Retrieve Data");
  EXPECT_EQ(q.text, "There are no measurements to retrieve\rDo you want to retrieve older data?");
  EXPECT_EQ(q.flags, unsigned(MB_YESNOCANCEL | MB_ICONQUESTION));
}

TEST(RetrieveQuestion, WaitingDataIsRetrievedWithoutAQuestion) {
  RetrieveState s;
  // Waiting data that is neither retrieved yet nor limited by a user definition needs no
  // confirmation.
  s.lastUplNrData = 500;
  EXPECT_EQ(RetrieveQuestionFor(s).kind, RetrieveQuestionKind::None);
}

TEST(RetrieveQuestion, ConfirmationTexts) {
  RetrieveState retrieved;
  retrieved.lastUplNrData = 500;
  retrieved.dataRetrieved = true;
  // The estimate is text and goes into the question as it stands.
  retrieved.estimatedCount = "192";
  EXPECT_EQ(RetrieveQuestionFor(retrieved).text,
            "Data is already retrieved\rDo you want to retrieve data according to\ruser settings, i.e. 192 data.\r");
  // Only this field changes, so the note about renaming must be appended to an otherwise identical
  // text.
  retrieved.previousDataFileExists = true;
  EXPECT_EQ(RetrieveQuestionFor(retrieved).text,
            "Data is already retrieved\rDo you want to retrieve data according to\ruser settings, i.e. 192 data.\r"
            "Note that previous data-file will be renamed/numbered and saved");

  RetrieveState user;
  user.byUserDefinition = true;
  // A byte count other than 0 keeps the "no data to load" line out of the text; it is set to 0
  // further down to bring that line in.
  user.lastUplNrByte = 64;
  const RetrieveQuestion q = RetrieveQuestionFor(user);
  EXPECT_EQ(q.kind, RetrieveQuestionKind::Confirm);
  EXPECT_EQ(q.flags, unsigned(MB_OKCANCEL | MB_ICONQUESTION));
  EXPECT_EQ(q.text,
            "Data retrieval according to user definition\rDo you want to retrieve data according to\r"
            "user settings, i.e. 100 data.\r");
  // The function writes the replacement count back into the state it is given, so the caller's
  // copy changes too.
  EXPECT_EQ(user.userNrData, 100) << "a user count of 0 becomes 100";
  user.lastUplNrByte = 0;
  user.userNrData = 2500;
  // The expected first line is 25 characters long, counting its \r. The count of 2500 is not 0 and
  // therefore stays.
  EXPECT_EQ(RetrieveQuestionFor(user).text.substr(0, 25), "There is no data to load\r");
  EXPECT_NE(RetrieveQuestionFor(user).text.find("i.e. 2500 data."), std::string::npos);
}

}  // namespace
}  // namespace velmora
