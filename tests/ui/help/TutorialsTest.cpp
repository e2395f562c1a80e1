// The two animated tutorials: the scene player's buttons and captions, the
// e-mail tutorial's script as the window plays it, Close from the tutorial
// after installing, and "More information".

#include "core/help/GraphicsTutorialPlan.h"
#include "core/platform/RecordingShell.h"
#include "core/text/TLang.h"
#include "support/ui/MainWindowHarness.h"
#include "support/ui/Screenshots.h"
#include "ui/common/PanelButton.h"
#include "ui/common/QtText.h"
#include "ui/help/TTutor1.h"
#include "ui/help/TTutor2.h"
#include "core/settings/SettingsStore.h"
#include "ui/online/OnlineSession.h"
#include "ui/online/TFrame21.h"
#include "ui/service/Pages.h"
#include "ui/service/TFormX.h"
#include "ui/shell/TForm1.h"
#include "ui/shell/TPage2.h"

#include <QLabel>
#include <QtTest>

#include <optional>

using namespace kelvo;
using namespace kelvo::ui;

class TutorialsTest : public QObject {
  Q_OBJECT

  std::optional<test::MainWindowHarness> ui_;
  // Installed into the online session in init, so any opened address is recorded here and can be
  // checked.
  RecordingShell shell_;

  TForm1 &form() { return ui_->form(); }
  TFormX &formX() { return ui_->formX(); }
  QString text(int n) { return toQString(form().lang().GetText(n)); }
  // Returns null when the page shown for the mode is not of the requested type.
  template <class Page> Page *open(int mode) {
    formX().ShowMode(mode);
    return qobject_cast<Page *>(formX().page());
  }
  // Runs ticks until the one numbered `tick` has run (false when it never
  // comes within one round of the script).
  bool playTo(TTutor2 &t, int tick) {
    // The tick number is read before each call, so the function returns right after the call that
    // ran the wanted tick. For example, if the state reads 9 just before a call, then playTo(t, 9)
    // returns true once that call is done.
    for (int step = 0; step < 600; ++step) {
      const int running = t.state().tick;
      t.Timer1Timer();
      if (running == tick)
        return true;
    }
    return false;
  }

private slots:
  void initTestCase() {
    qputenv("KELVO_SERVICE_URL", QByteArray("http://127.0.0.1:9/card/"));
    QStandardPaths::setTestModeEnabled(true);
    RegisterPages();
  }
  void init() {
    ui_.emplace(QMessageBox::Ok);
    ui_->openWindows();
    ui_->showMainWindow();
    // Set after the windows open and then emptied, so each test counts only its own calls.
    OnlineSession::of(formX()).setShell(&shell_);
    shell_.clear();
  }
  void cleanup() { ui_.reset(); }

  void graphicsTutorialCaptionsFollowTheScenes() {
    auto *t = open<TTutor1>(79);
    QVERIFY(t);
    QCOMPARE(formX().windowTitle(), text(1210));
    // Pausing leaves scene changes to the test's own Timer1Timer calls.
    t->PauseClick();
    QCOMPARE(t->state().scene, 1);
    QCOMPARE(t->Caption->text(), text(1201));
    // Scene by scene, the caption shown while it plays; scene 2 keeps the
    // first scene's, the last joins two texts with a blank.
    const QString captions[] = {text(1201), text(1201), text(1202), text(1203), text(1204),
                                text(1205), text(1206), text(1207), text(1208), text(1209),
                                text(1221), text(1222), text(1223), text(1224) + ' ' + text(1225)};
    // Each scene is advanced by its own frame count. After the last scene the tutorial starts
    // again at scene 1 with the first caption.
    for (int scene = 1; scene <= kTutorialSceneCount; ++scene) {
      QCOMPARE(t->state().scene, scene);
      QCOMPARE(t->Caption->text(), captions[scene - 1]);
      for (int i = 0; i < TutorialSceneFrames(scene); ++i)
        t->Timer1Timer();
    }
    QCOMPARE(t->state().scene, 1);
    QCOMPARE(t->Caption->text(), captions[0]);
  }

  void toolButtonsArePressedByTheScenes() {
    auto *t = open<TTutor1>(79);
    QVERIFY(t);
    t->PauseClick();
    // Twelve tool buttons; tool 7 is index 6 of this list.
    QCOMPARE(int(t->ToolButtons.size()), 12);
    // The eraser scene presses the eraser (tool 7) and nothing else.
    bool erased = false;
    // Ticks until scene 6, frame 40. On every tick at most one tool button may be pressed, and the
    // eraser must be pressed at least once during scene 6.
    while (!(t->state().scene == 6 && t->state().frame == 40)) {
      t->Timer1Timer();
      int pressed = 0;
      for (PanelButton *b : t->ToolButtons)
        pressed += b->look() == PanelButton::Look::Pressed;
      QVERIFY(pressed <= 1);
      if (t->state().scene == 6 && t->ToolButtons[6]->look() == PanelButton::Look::Pressed)
        erased = true;
    }
    QVERIFY(erased);
  }

  void pausePlayAndFaster() {
    for (int mode : {79, 80}) {
      // The comma operator shows the mode first and then takes the page, in one expression.
      auto *t = qobject_cast<TutorPlayer *>((formX().ShowMode(mode), formX().page()));
      QVERIFY(t);
      QVERIFY(t->playing());
      QCOMPARE(t->tickInterval(), 50);
      struct Step {
        void (TutorPlayer::*click)();
        bool playing;
        int interval;
      };
      // Expected intervals: each Faster halves the interval, rounding down (50, 25, 12, 6, 3, 1),
      // and never goes below 1. Pause keeps the interval, Play restores 50, and Faster while
      // paused starts playing again.
      const Step steps[] = {
          {&TutorPlayer::FasterClick, true, 25},  {&TutorPlayer::FasterClick, true, 12},
          {&TutorPlayer::PauseClick, false, 12},  {&TutorPlayer::PlayClick, true, 50},
          {&TutorPlayer::FasterClick, true, 25},  {&TutorPlayer::FasterClick, true, 12},
          {&TutorPlayer::FasterClick, true, 6},   {&TutorPlayer::FasterClick, true, 3},
          {&TutorPlayer::FasterClick, true, 1},   {&TutorPlayer::FasterClick, true, 1},
          {&TutorPlayer::PauseClick, false, 1},   {&TutorPlayer::FasterClick, true, 1},
      };
      for (const Step &s : steps) {
        (t->*s.click)();
        QCOMPARE(t->playing(), s.playing);
        QCOMPARE(t->tickInterval(), s.interval);
        // Playing: Pause offered, Play greyed; paused: the other way round.
        QCOMPARE(t->PauseButton->buttonEnabled(), s.playing);
        QCOMPARE(t->PlayButton->buttonEnabled(), !s.playing);
        QVERIFY(t->FasterButton->buttonEnabled());
      }
    }
  }

  void closeFromTheTutorialAfterInstallingOpensTheMailTutorial() {
    struct Case {
      int mode;
      int next; // 0 = the window only closes
    };
    // Only the tutorial shown after installing (mode 59) leads on, to the mail tutorial in mode
    // 81; modes 79, 80 and 81 just close.
    const Case cases[] = {{59, 81}, {79, 0}, {80, 0}, {81, 0}};
    for (const Case &c : cases) {
      formX().ShowMode(c.mode);
      auto *t = qobject_cast<TutorPlayer *>(formX().page());
      QVERIFY(t);
      t->CloseButton->click();
      QVERIFY(!formX().isVisible());
      if (c.next) {
        QTRY_COMPARE(formX().mode(), c.next);
        QVERIFY(qobject_cast<TTutor2 *>(formX().page()));
        QVERIFY(formX().isVisible());
      } else {
        QTest::qWait(formX().ActionTimer->interval() + 100);
        QCOMPARE(formX().mode(), 0);
      }
    }
  }

  void mailTutorialPlaysTheScript() {
    auto *t = open<TTutor2>(80);
    QVERIFY(t);
    t->PauseClick();
    struct Moment {
      int tick;
      int caption;
      QPoint userName, card, copy, newCard; // (-1, -1) = hidden
      bool mail;
    };
    const QPoint off(-1, -1);
    // Each moment gives a tick, its caption number, and where each sprite is then. At tick 559
    // every sprite is hidden.
    const Moment moments[] = {
        {9, 2601, {34, 62}, off, off, off, false},
        {90, 2602, {174, 272}, {64, 24}, off, off, false},
        {161, 2603, off, {204, 234}, {204, 234}, off, true},
        {238, 2604, off, {204, 234}, off, off, true},
        {319, 2605, off, {204, 234}, {204, 234}, off, true},
        {399, 2606, off, {204, 234}, off, {64, 24}, true},
        {489, 2607, off, {204, 234}, off, {204, 234}, true},
        {559, 2607, off, off, off, off, false},
    };
    // Maps a hidden sprite to (-1, -1), so visibility and position are compared in one value.
    auto where = [](const TutorialSprite &s) { return s.visible ? QPoint(s.x, s.y) : QPoint(-1, -1); };
    for (const Moment &m : moments) {
      QVERIFY(playTo(*t, m.tick));
      QCOMPARE(t->Caption->text(), text(m.caption));
      QCOMPARE(where(t->state().userName), m.userName);
      QCOMPARE(where(t->state().card), m.card);
      QCOMPARE(where(t->state().copy), m.copy);
      QCOMPARE(where(t->state().newCard), m.newCard);
      QCOMPARE(t->state().mail.visible, m.mail);
    }
    // After the loop the script goes on from tick 90.
    QCOMPARE(t->state().tick, 90);
  }

  void moreInformationOpensTheServiceHomePage() {
    auto *t = open<TTutor2>(81);
    QVERIFY(t);
    // More information hides the window and opens the session's base address through the shell
    // exactly once.
    t->MoreInformationButton->click();
    QVERIFY(!formX().isVisible());
    QCOMPARE(shell_.calls().size(), std::size_t(1));
    QCOMPARE(shell_.calls()[0].target, OnlineSession::of(formX()).baseUrl());
  }

  void installingLaterLeadsToTheGraphicsTutorial() {
    // In both modes the Panel5 button leads to mode 59, whose page is the graphics tutorial.
    for (int mode : {38, 62}) {
      formX().ShowMode(mode);
      auto *later = formX().page()->findChild<PanelButton *>(QStringLiteral("Panel5"));
      QVERIFY(later);
      later->click();
      QTRY_COMPARE(formX().mode(), 59);
      QVERIFY(qobject_cast<TTutor1 *>(formX().page()));
    }
  }

  void stepOneOpensTheMailTutorialForNewcomers() {
    struct Case {
      const char *remembered;
      int mode; // the secondary window's mode once the deployment page shows
    };
    // The remembered sign-in decides: with an empty name or "ab" the mail tutorial opens by
    // itself; with "ann" the secondary window stays at mode 0.
    const Case cases[] = {{"", 80}, {"ab", 80}, {"ann", 0}};
    for (const Case &c : cases) {
      // Goes back to the design page, closes the secondary window and frees its pages, so each
      // case starts with no tutorial shown.
      form().BackToDesignPage();
      formX().CloseWindow();
      formX().FreePages();
      form().settingsStore().WriteRememberedSignIn(c.remembered, "", false);
      form().ShowDeploymentPage();
      QCOMPARE(formX().mode(), c.mode);
      if (c.mode)
        QVERIFY(qobject_cast<TTutor2 *>(formX().page()));
      // The Tutorial button opens it at any time.
      formX().CloseWindow();
      auto *step = TFrame21::of(form());
      QVERIFY(step);
      // Panel3 opens mode 80 in every case, including the one where it did not open on its own.
      step->Panel3->click();
      QCOMPARE(formX().mode(), 80);
      QVERIFY(formX().isVisible());
    }
  }

  void screenshots() {
    auto *t1 = open<TTutor1>(79);
    QVERIFY(t1);
    t1->PauseClick();
    QVERIFY(QTest::qWaitForWindowExposed(&formX()));
    const struct {
      int scene, frame;
      const char *name;
    } scenes[] = {{1, 44, "tutorial-graphics-move.png"},
                  {9, 40, "tutorial-graphics-tag.png"},
                  {14, 60, "tutorial-graphics-title.png"}};
    for (const auto &s : scenes) {
      // Ticks the paused tutorial until it reaches the chosen scene and frame, so each screenshot
      // shows a fixed moment.
      while (!(t1->state().scene == s.scene && t1->state().frame == s.frame))
        t1->Timer1Timer();
      QVERIFY(test::saveScreenshot(formX(), s.name));
    }
    // Showing mode 80 replaces the graphics tutorial page with the mail tutorial, which is paused
    // the same way.
    auto *t2 = open<TTutor2>(80);
    QVERIFY(t2);
    t2->PauseClick();
    QVERIFY(QTest::qWaitForWindowExposed(&formX()));
    const struct {
      int tick;
      const char *name;
    } moments[] = {{40, "tutorial-mail-username.png"},
                   {200, "tutorial-mail-writing.png"},
                   {340, "tutorial-mail-opening.png"},
                   {510, "tutorial-mail-latest-card.png"}};
    for (const auto &m : moments) {
      QVERIFY(playTo(*t2, m.tick));
      QVERIFY(test::saveScreenshot(formX(), m.name));
    }
  }
};

QTEST_MAIN(TutorialsTest)
#include "TutorialsTest.moc"
