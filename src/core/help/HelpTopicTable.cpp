/*
 * Holds two constant help-topic tables, graphics and introduction. Each row gives a topic number,
 * a caption text number and a body of text numbers mixed with join markers. HelpTopicText builds a
 * body through TLang, and NextHelpTopic and FindHelpTopic walk a table by topic number. Neither
 * table has a row for topic 13.
 */
#include "core/help/HelpTopicTable.h"

#include "core/text/TLang.h"

namespace kelvo {

namespace {

// Short aliases for the join markers keep the rows readable.
constexpr int B = kJoinBlank;
constexpr int P = kJoinParagraph;

constexpr HelpTopicRow kGraphics[] = {
    {1, 610, {611, B, 612}},
    {2, 620, {621, B, 622}},
    {3, 630, {631}},
    {4, 640, {641, P, 642}},
    {5, 650, {651, P, 652}},
    {6, 660, {661, P, 662}},
    {7, 670, {671, P, 672, B, 673, B, 674}},
    {8, 680, {681, P, 682, B, 683}},
    {9, 690, {691, B, 692}},
    {10, 700, {701, B, 702, P, 703, P, 704}},
    {11, 710, {711, B, 712}},
    {12, 720, {721, B, 722}},
    {14, 740, {741, B, 742, P, 743}},
};

// Captions 870..920 are macros naming the account and deployment buttons;
// texts 892, 902 and 912 have no row and read as empty.
constexpr HelpTopicRow kIntroduction[] = {
    {1, 810, {811, B, 812, B, 813, P, 814, B, 815}},
    {2, 820, {821, B, 822, P, 823}},
    {3, 830, {831, P, 832, B, 833}},
    {4, 840, {841, P, 842}},
    {5, 850, {851, P, 852}},
    {6, 860, {861, P, 862}},
    {7, 870, {871}},
    {8, 880, {881}},
    {9, 890, {891, B, 892}},
    {10, 900, {901, B, 902}},
    {11, 910, {911, B, 912}},
    {12, 920, {921, B, 922, P, B, 923, B, 924, B, 925, B, 926}},
    {14, 930, {931, P, 932, B, 933}},
};

} // namespace

std::span<const HelpTopicRow> GraphicsHelpTopics() { return kGraphics; }

std::span<const HelpTopicRow> IntroductionHelpTopics() { return kIntroduction; }

std::string HelpTopicText(const TLang &lang, const HelpTopicRow &row) {
  std::string text;
  for (int piece : row.body) {
    // A 0 entry ends the body; any entries after it are ignored.
    if (piece == 0)
      break;
    if (piece == kJoinBlank)
      text += ' ';
    else if (piece == kJoinParagraph)
      text += "\n\n";
    else
      text += lang.GetText(piece);
  }
  return text;
}

// After the last row comes the first again; an unknown topic gives the first topic, and an empty
// table gives 0. Example: in the graphics table, 12 leads to 14 and 14 leads to 1.
int NextHelpTopic(std::span<const HelpTopicRow> topics, int topic) {
  if (topics.empty())
    return 0;
  for (std::size_t i = 0; i < topics.size(); ++i) {
    if (topics[i].topic == topic)
      return topics[(i + 1) % topics.size()].topic;
  }
  return topics.front().topic;
}

// The pointer points into the span's own storage; nullptr means the topic has no row.
const HelpTopicRow *FindHelpTopic(std::span<const HelpTopicRow> topics, int topic) {
  for (const HelpTopicRow &row : topics) {
    if (row.topic == topic)
      return &row;
  }
  return nullptr;
}

} // namespace kelvo
