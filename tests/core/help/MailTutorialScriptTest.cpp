/*
 * Plays the mail tutorial script tick by tick. At chosen ticks it checks the caption, the
 * visibility and place of six sprites, and which card picture shows. StartMailTutorial builds the
 * start state and each StepMailTutorial call runs one tick. The loop test checks that after
 * kTutorialLoopAt the script returns to kTutorialLoopFrom with the sprites back at their start
 * places, then repeats the first round's moves.
 */
#include "core/help/MailTutorialScript.h"

#include <gtest/gtest.h>

namespace kelvo {
namespace {

// The expected state of one sprite; x and y are compared only when it is visible.
struct Spot {
  bool visible;
  int x, y;
};

// What the script shows once a tick has run.
struct Moment {
  // The tick after which the row is checked.
  int tick;
  int caption;
  Spot userName, card, copy, mail, oldCard, newCard;
  int cardPicture;
};

void expectSpot(const TutorialSprite &s, const Spot &want, const char *name) {
  SCOPED_TRACE(name);
  EXPECT_EQ(s.visible, want.visible);
  if (want.visible) {
    EXPECT_EQ(s.x, want.x);
    EXPECT_EQ(s.y, want.y);
  }
}

TEST(MailTutorialScript, PicturesAndCaptionsFollowTheTicks) {
  constexpr Spot off{false, 0, 0};
  // Rows must rise in tick order because the stepping loop only moves forward. Pairs of rows
  // bracket a move: the user name goes from 34,62 at tick 9 to 174,272 at tick 79.
  const Moment moments[] = {
      {8, 0, off, off, off, off, off, off, 1},
      {9, 2601, {true, 34, 62}, off, off, off, off, off, 1},
      {79, 2601, {true, 174, 272}, off, off, off, off, off, 1},
      {90, 2602, {true, 174, 272}, {true, 64, 24}, off, off, off, off, 1},
      {160, 2602, {true, 174, 272}, {true, 204, 234}, off, off, off, off, 1},
      {161, 2603, off, {true, 204, 234}, {true, 204, 234}, {true, 64, 20}, off, off, 1},
      {226, 2603, off, {true, 204, 234}, {true, 69, 99}, {true, 64, 20}, off, off, 1},
      {238, 2604, off, {true, 204, 234}, off, {true, 64, 20}, off, off, 1},
      {305, 2604, off, {true, 204, 234}, off, {true, 198, 20}, off, off, 1},
      {306, 2604, off, {true, 204, 234}, off, {true, 199, 20}, off, off, 1},
      {319, 2605, off, {true, 204, 234}, {true, 204, 234}, {true, 199, 20}, off, off, 1},
      {363, 2605, off, {true, 204, 234}, {true, 204, 102}, {true, 199, 20}, off, off, 1},
      {399, 2606, off, {true, 204, 234}, off, {true, 199, 20}, {true, 204, 102}, {true, 64, 24}, 1},
      {469, 2606, off, {true, 204, 234}, off, {true, 199, 20}, {true, 204, 102}, {true, 204, 234}, 1},
      {489, 2607, off, {true, 204, 234}, off, {true, 199, 20}, {true, 204, 102}, {true, 204, 234}, 2},
      {533, 2607, off, {true, 204, 234}, off, {true, 199, 20}, {true, 204, 102}, {true, 204, 102}, 2},
      {558, 2607, off, {true, 204, 234}, off, {true, 199, 20}, {true, 204, 102}, {true, 204, 102}, 2},
      {559, 2607, off, off, off, off, off, off, 1},
  };
  MailTutorialState s = StartMailTutorial();
  // Starting at -1 means ticks 0 through m.tick have all run, m.tick + 1 steps in all, before a
  // row is checked.
  int ran = -1; // the last tick run
  for (const Moment &m : moments) {
    SCOPED_TRACE(m.tick);
    for (; ran < m.tick; ++ran)
      StepMailTutorial(s);
    EXPECT_EQ(s.caption, m.caption);
    expectSpot(s.userName, m.userName, "user name");
    expectSpot(s.card, m.card, "card");
    expectSpot(s.copy, m.copy, "copy");
    expectSpot(s.mail, m.mail, "mail");
    expectSpot(s.oldCard, m.oldCard, "old card");
    expectSpot(s.newCard, m.newCard, "new card");
    EXPECT_EQ(s.cardPicture, m.cardPicture);
  }
}

TEST(MailTutorialScript, LoopStartsAgainAtNinetyFromTheStartPlaces) {
  MailTutorialState s = StartMailTutorial();
  // kTutorialLoopAt + 1 steps run ticks 0 through kTutorialLoopAt, after which the tick reads
  // kTutorialLoopFrom.
  for (int t = 0; t <= kTutorialLoopAt; ++t)
    StepMailTutorial(s);
  EXPECT_EQ(s.tick, kTutorialLoopFrom);
  for (const TutorialSprite *p : {&s.mail, &s.card, &s.copy, &s.oldCard, &s.newCard})
    EXPECT_FALSE(p->visible);
  // Hidden sprites keep coordinates: mail and the new card sit at 64,20 and 64,24, where they
  // first appear at ticks 161 and 399 of the first round.
  EXPECT_EQ(s.mail.x, 64);
  EXPECT_EQ(s.mail.y, 20);
  EXPECT_EQ(s.newCard.x, 64);
  EXPECT_EQ(s.newCard.y, 24);

  // The second round plays the same moves as the first.
  while (s.tick <= 363)
    StepMailTutorial(s);
  // These values match the first-round row for tick 363.
  EXPECT_EQ(s.caption, 2605);
  EXPECT_TRUE(s.copy.visible);
  EXPECT_EQ(s.copy.x, 204);
  EXPECT_EQ(s.copy.y, 102);
  EXPECT_EQ(s.mail.x, 199);
  // The user name, shown only up to tick 160 in the first round, stays hidden in the replay.
  EXPECT_FALSE(s.userName.visible);
}

} // namespace
} // namespace kelvo
