/*
 * Checks the help topic tables of the graphics and introduction help. It covers how a topic's body
 * is joined from numbered texts of a TLang, how a caption text is looked up, and the order in
 * which NextHelpTopic cycles. smallTable loads short rows so that every join between texts is
 * visible in the expected strings.
 */
#include "core/help/HelpTopicTable.h"

#include "core/text/TLang.h"

#include <gtest/gtest.h>

namespace kelvo {
namespace {

// A table with short texts, so that every join shows.
TLang smallTable() {
  TLang lang;
  // Rows are number=text; the empty second list adds nothing.
  lang.LoadRows({"215=Create account", "610=Move", "611=a", "612=b", "631=only", "671=e1", "672=e2", "673=e3",
                 "674=e4", "870=<#215>", "891=deploy", "921=m1", "922=m2", "923=m3", "924=m4", "925=m5",
                 "926=m6"},
                {});
  return lang;
}

struct TextCase {
  bool graphics;
  int topic;
  const char *text;
};

TEST(HelpTopicTable, BodiesJoinTheirTexts) {
  const TLang lang = smallTable();
  const TextCase cases[] = {
      {true, 1, "a b"},
      {true, 3, "only"},
      {true, 7, "e1\n\ne2 e3 e4"},
      // Text 892 has no row: the body ends in the blank before it.
      {false, 9, "deploy "},
      // A paragraph followed by a blank.
      {false, 12, "m1 m2\n\n m3 m4 m5 m6"},
  };
  for (const TextCase &c : cases) {
    SCOPED_TRACE(c.topic);
    const auto topics = c.graphics ? GraphicsHelpTopics() : IntroductionHelpTopics();
    // FindHelpTopic returns null for a number its table lacks, as topic 13 of the graphics table
    // shows below.
    const HelpTopicRow *row = FindHelpTopic(topics, c.topic);
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(HelpTopicText(lang, *row), c.text);
  }
}

TEST(HelpTopicTable, CaptionsAreTextNumbersWithMacros) {
  const TLang lang = smallTable();
  const HelpTopicRow *row = FindHelpTopic(IntroductionHelpTopics(), 7);
  ASSERT_NE(row, nullptr);
  EXPECT_EQ(lang.GetText(row->caption), "Create account");
  EXPECT_EQ(FindHelpTopic(GraphicsHelpTopics(), 13), nullptr);
}

TEST(HelpTopicTable, CycleRunsOneToTwelveThenFourteenThenOne) {
  for (auto topics : {GraphicsHelpTopics(), IntroductionHelpTopics()}) {
    std::vector<int> seen;
    int topic = 1;
    for (int i = 0; i < 14; ++i) {
      seen.push_back(topic);
      topic = NextHelpTopic(topics, topic);
    }
    // Both tables skip topic 13 going forward, and asking for the topic after 13 leads back to 1.
    EXPECT_EQ(seen, (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 14, 1}));
    EXPECT_EQ(NextHelpTopic(topics, 13), 1);
  }
}

} // namespace
} // namespace kelvo
