#pragma once
// The pictures of the graphics tutorial: a card being edited in miniature,
// scene by scene and frame by frame, with the mouse pointer doing the work,
// and which of the editor's tool buttons each frame shows pressed.

#include <QRect>
#include <QString>

class QPainter;

namespace kelvo::ui {

// The picture area the scenes are drawn for.
inline constexpr int kTutorSceneWidth = 460;
inline constexpr int kTutorSceneHeight = 260;

// The tool button (0 = Move .. 11 = Position, the editor's order) shown
// pressed at a frame of a scene; -1 = none.
int TutorScenePressedTool(int scene, int frame);

// Draws frame `frame` of scene `scene` (1..14) into `area`; `title` is the
// product title the last scene shows.
void DrawTutorScene(QPainter &p, const QRect &area, int scene, int frame, const QString &title);

} // namespace kelvo::ui
