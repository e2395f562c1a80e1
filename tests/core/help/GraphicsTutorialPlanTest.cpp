/*
 * Checks the graphics tutorial plan: which caption texts each scene shows and that each scene has
 * frames. Stepping a GraphicsTutorialState walks each scene's frames in order and wraps from the
 * last scene back to scene 1.
 */
#include "core/help/GraphicsTutorialPlan.h"

#include <gtest/gtest.h>

namespace kelvo {
namespace {

TEST(GraphicsTutorialPlan, CaptionOfEveryScene) {
  const std::vector<int> captions[] = {
      {1201}, {}, {1202}, {1203}, {1204}, {1205}, {1206}, {1207}, {1208}, {1209}, {1221}, {1222}, {1223}, {1224, 1225},
  };
  for (int scene = 1; scene <= kTutorialSceneCount; ++scene) {
    SCOPED_TRACE(scene);
    // Scenes count from 1, so captions is indexed by scene - 1. The second scene has no caption
    // and the last shows two.
    EXPECT_EQ(TutorialSceneCaption(scene), captions[scene - 1]);
    EXPECT_GT(TutorialSceneFrames(scene), 0);
  }
  EXPECT_TRUE(TutorialSceneCaption(15).empty());
}

TEST(GraphicsTutorialPlan, ScenesFollowEachOtherAndStartAgain) {
  GraphicsTutorialState s;
  for (int scene = 1; scene <= kTutorialSceneCount; ++scene) {
    SCOPED_TRACE(scene);
    ASSERT_EQ(s.scene, scene);
    for (int i = 1; i < TutorialSceneFrames(scene); ++i) {
      StepGraphicsTutorial(s);
      ASSERT_EQ(s.scene, scene);
      ASSERT_EQ(s.frame, i);
    }
    // The final step of a scene sets frame back to 0 and moves on to the next scene.
    StepGraphicsTutorial(s);
    EXPECT_EQ(s.frame, 0);
  }
  EXPECT_EQ(s.scene, 1);
}

} // namespace
} // namespace kelvo
