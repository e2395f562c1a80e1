/*
 * Plays the e-mail tutorial as a script keyed by tick. Each StepMailTutorial call runs what the
 * current tick names, then moves on one tick, and ticks that no branch names are pauses. At the
 * loop tick the pictures go back to their start places and the script resumes at
 * kTutorialLoopFrom. The user-name label, hidden at tick 161, therefore stays hidden.
 */
#include "core/help/MailTutorialScript.h"

namespace kelvo {

namespace {

void moveBy(TutorialSprite &s, int dx, int dy) {
  s.x += dx;
  s.y += dy;
}

void showAt(TutorialSprite &s, const TutorialSprite &place) {
  s.x = place.x;
  s.y = place.y;
  s.visible = true;
}

// The user-name label is left out, and every card sprite starts at the card's place.
void resetPictures(MailTutorialState &s) {
  s.mail = {kTutorialMailX, kTutorialMailY, false};
  s.card = {kTutorialCardX, kTutorialCardY, false};
  s.copy = s.card;
  s.oldCard = s.card;
  s.newCard = s.card;
  s.cardPicture = 1;
}

} // namespace

MailTutorialState StartMailTutorial() {
  MailTutorialState s;
  resetPictures(s);
  s.userName = {kTutorialUserNameX, kTutorialUserNameY, false};
  return s;
}

void StepMailTutorial(MailTutorialState &s) {
  // Read before the increment, so the loop tick's reset of tick is not undone.
  const int t = s.tick;
  ++s.tick;
  if (t == 9) {
    s.caption = 2601;
    s.userName.visible = true;
  } else if (t >= 10 && t <= 79) {
    // 70 ticks of (2,3) carry the label from (34,62) to (174,272).
    moveBy(s.userName, 2, 3);
  } else if (t == 90) {
    s.caption = 2602;
    s.card.visible = true;
  } else if (t >= 91 && t <= 160) {
    moveBy(s.card, 2, 3);
  } else if (t == 161) {
    s.caption = 2603;
    s.userName.visible = false;
    s.mail.visible = true;
    showAt(s.copy, s.card);
  } else if (t >= 182 && t <= 226) {
    // 45 ticks carry the copy from the card's place (204,234) back to (69,99).
    moveBy(s.copy, -3, -3);
  } else if (t == 238) {
    s.caption = 2604;
    s.copy.visible = false;
  } else if (t >= 239 && t <= 305) {
    moveBy(s.mail, 2, 0);
  } else if (t == 306) {
    moveBy(s.mail, 1, 0);
  } else if (t == 319) {
    s.caption = 2605;
    showAt(s.copy, s.card);
  } else if (t >= 320 && t <= 363) {
    moveBy(s.copy, 0, -3);
  } else if (t == 399) {
    // The correspondent's computer keeps showing the first card where the
    // copy arrived, while the changed card sets off for the server.
    s.caption = 2606;
    s.copy.visible = false;
    showAt(s.oldCard, s.copy);
    s.newCard.visible = true;
  } else if (t >= 400 && t <= 469) {
    moveBy(s.newCard, 2, 3);
  } else if (t == 489) {
    s.caption = 2607;
    s.mail.visible = true;
    s.cardPicture = 2;
  } else if (t >= 490 && t <= 533) {
    moveBy(s.newCard, 0, -3);
  } else if (t == kTutorialLoopAt) {
    resetPictures(s);
    s.tick = kTutorialLoopFrom;
  }
}

} // namespace kelvo
