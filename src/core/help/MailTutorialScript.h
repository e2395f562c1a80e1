#pragma once
// The script of the animated e-mail tutorial: which caption shows and where
// each moving picture stands after every tick. The picture area shows the
// user's computer (top left), the correspondent's computer (top right) and
// the server (below); positions are the top-left corners of the pictures in
// that area's pixels.

namespace kelvo {

struct TutorialSprite {
  int x = 0;
  int y = 0;
  bool visible = false;
};

struct MailTutorialState {
  int tick = 0;    // the tick the next step runs
  int caption = 0; // text number of the caption shown; 0 = none yet
  TutorialSprite userName; // the "Your user-name" label
  TutorialSprite card;     // the card deployed into the server
  TutorialSprite copy;     // a copy of the card on its way to a computer
  TutorialSprite mail;     // the message
  TutorialSprite oldCard;  // the card an old message shows (second card picture)
  TutorialSprite newCard;  // the changed card on its way
  // The picture the server's card shows: 1 = the first card, 2 = the
  // changed one.
  int cardPicture = 1;
};

// Start places (the table's reset puts the mail and the cards back here).
inline constexpr int kTutorialMailX = 64, kTutorialMailY = 20;
inline constexpr int kTutorialCardX = 64, kTutorialCardY = 24;
inline constexpr int kTutorialUserNameX = 34, kTutorialUserNameY = 62;
// The tick the script loops from and the tick that loops.
inline constexpr int kTutorialLoopFrom = 90;
inline constexpr int kTutorialLoopAt = 559;

// Everything at its start place and hidden, tick 0.
MailTutorialState StartMailTutorial();
// Runs the current tick and moves on to the next one (after the loop tick
// the next one is the loop's first).
void StepMailTutorial(MailTutorialState &state);

} // namespace kelvo
