#pragma once
// The topics of the two help windows: each topic's caption text and the
// numbered texts its body is joined from, and the order the windows cycle
// through them.

#include <array>
#include <span>
#include <string>

namespace kelvo {

class TLang;

// Join marks inside a topic's body: one blank, or two line feeds.
inline constexpr int kJoinBlank = -1;
inline constexpr int kJoinParagraph = -2;

struct HelpTopicRow {
  int topic;   // topic number shown to the user (1..12, 14)
  int caption; // text number of the caption
  // Text numbers and join marks in reading order; 0 ends the list.
  std::array<int, 12> body;
};

// The graphics menu help and the introduction help, in showing order.
std::span<const HelpTopicRow> GraphicsHelpTopics();
std::span<const HelpTopicRow> IntroductionHelpTopics();

// The body of a topic: its texts joined as the row says (a missing text
// reads as empty).
std::string HelpTopicText(const TLang &lang, const HelpTopicRow &row);

// The topic the cycle shows after `topic`: the next row of the table, and
// after the last row the first again. An unknown topic leads to the first.
int NextHelpTopic(std::span<const HelpTopicRow> topics, int topic);

// The row of a topic number; nullptr when the table has none.
const HelpTopicRow *FindHelpTopic(std::span<const HelpTopicRow> topics, int topic);

} // namespace kelvo
