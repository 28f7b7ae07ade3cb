// The number formatter and the message boxes with their scripted answers.
#include <gtest/gtest.h>

#include <numbers>

#include "host/messagebox.h"
#include "host/number.h"

namespace host {
namespace {

// Pi/2 radians prints as 90, followed by a degree sign only when units are asked for. 2/3 is cut
// to three decimals, and -0.0001 prints as "0" with no sign.
TEST(FormatNumber, FormatsWithUnitsAndTrimmedDecimals) {
  struct Case {
    Float value;
    Int32 format;
    bool unit;
    const char* text;
  };
  const Case cases[] = {
      {5000.0, kFormatMeter, true, "5000 cm"},
      {0.1, kFormatFloat, true, "0.1"},
      {2.0 / 3.0, kFormatFloat, true, "0.667"},
      {std::numbers::pi / 2, kFormatDegree, true, "90\u00B0"},
      {std::numbers::pi / 2, kFormatDegree, false, "90"},
      {-0.0001, kFormatFloat, true, "0"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(FormatNumber(c.value, c.format, 0, c.unit).ToUtf8(), c.text) << c.value;
  }
}

// Scripted answers are used in order. Once the script runs out, a yes/no box answers No, and a
// one-argument box records flags 48 and the answer Ok.
TEST(MessageDialog, RecordsBoxesAndAnswersFromTheScript) {
  ClearMessages();
  ScriptMessageAnswers({kGembResultYes});
  EXPECT_EQ(MessageDialog(kGembYesNoQuestion, "Remove?"), kGembResultYes);
  EXPECT_EQ(MessageDialog(kGembYesNoQuestion, "Clear?"), kGembResultNo);
  MessageDialog("Done.");
  ASSERT_EQ(ShownMessages().size(), 3u);
  EXPECT_EQ(ShownMessages()[1].text.ToUtf8(), "Clear?");
  EXPECT_EQ(ShownMessages()[2].flags, 48);
  EXPECT_EQ(ShownMessages()[2].answer, kGembResultOk);
  EXPECT_EQ(kGembYesNoQuestion, 36);
  ClearMessages();
  EXPECT_TRUE(ShownMessages().empty());
}

}  // namespace
}  // namespace host
