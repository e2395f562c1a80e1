#include "core/help/GraphicsTutorialPlan.h"

namespace kelvo {

namespace {

struct SceneRow {
  int frames;
  int caption1;
  int caption2;
};

// At 50 ms a tick, 80 ticks are four seconds: enough to read a caption.
constexpr SceneRow kScenes[kTutorialSceneCount] = {
    {80, 1201, 0},  // a text is dragged across the card
    {70, 0, 0},     // the logo is dragged (the caption stays)
    {80, 1202, 0},  // Font: the name changes style and colour
    {80, 1203, 0},  // Solid / Transparent
    {90, 1204, 0},  // Bring to front, Send to back
    {80, 1205, 0},  // the eraser
    {80, 1206, 0},  // Insert picture
    {80, 1207, 0},  // card colour
    {80, 1208, 0},  // tag
    {80, 1209, 0},  // card size
    {80, 1221, 0},  // card position
    {90, 1222, 0},  // the red lock brings an erased text back
    {80, 1223, 0},  // the lists above the card
    {100, 1224, 1225}, // the product title
};

} // namespace

int TutorialSceneFrames(int scene) {
  if (scene < 1 || scene > kTutorialSceneCount)
    return 0;
  return kScenes[scene - 1].frames;
}

std::vector<int> TutorialSceneCaption(int scene) {
  std::vector<int> numbers;
  if (scene < 1 || scene > kTutorialSceneCount)
    return numbers;
  const SceneRow &row = kScenes[scene - 1];
  if (row.caption1)
    numbers.push_back(row.caption1);
  if (row.caption2)
    numbers.push_back(row.caption2);
  return numbers;
}

void StepGraphicsTutorial(GraphicsTutorialState &state) {
  if (state.scene < 1 || state.scene > kTutorialSceneCount) {
    state = GraphicsTutorialState{};
    return;
  }
  ++state.frame;
  if (state.frame >= TutorialSceneFrames(state.scene)) {
    state.frame = 0;
    state.scene = state.scene == kTutorialSceneCount ? 1 : state.scene + 1;
  }
}

} // namespace kelvo
