#pragma once
// The running order of the animated graphics tutorial: fourteen scenes,
// each with its length in ticks and its caption, played one after the
// other and from the first again after the last.

#include <vector>

namespace kelvo {

inline constexpr int kTutorialSceneCount = 14;

struct GraphicsTutorialState {
  int scene = 1; // 1..14
  int frame = 0; // ticks played of the scene
};

// Ticks a scene lasts (scene 1..14; 0 for another number).
int TutorialSceneFrames(int scene);
// The text numbers of a scene's caption, joined by a blank; empty when the
// scene keeps the caption of the scene before it.
std::vector<int> TutorialSceneCaption(int scene);
// One tick: the scene's next frame, or the next scene once its last frame
// has been played (after scene 14, scene 1).
void StepGraphicsTutorial(GraphicsTutorialState &state);

} // namespace kelvo
