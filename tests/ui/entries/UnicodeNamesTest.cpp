// Names in any script typed into the entry pages: the card, the saved file
// (as kelvo-cli dumps it) and the reopened file keep them exactly, in a
// version 2001 file; a card whose texts all fit Windows-1252 is still saved
// as version 2000 with Windows-1252 texts.

#include "core/document/DesignFile.h"
#include "ui/common/FileDialogs.h"
#include "ui/editor/entries/EntryPages.h"
#include "ui/editor/entries/TFrame2.h"
#include "ui/editor/entries/TFrame7.h"
#include "ui/editor/entries/TabBar.h"
#include "ui/editor/entries/TabButton.h"
#include "ui/entries/CardPreview.h"
#include "ui/shell/TForm1.h"
#include "support/ui/MainWindowHarness.h"
#include "support/ui/Screenshots.h"

#include <QLineEdit>
#include <QtTest>

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

using namespace kelvo;
using namespace kelvo::ui;

namespace {

std::int32_t fileVersion(const std::string &bytes) {
  if (bytes.size() < 8)
    return -1;
  const auto *p = reinterpret_cast<const unsigned char *>(bytes.data()) + 4;
  return static_cast<std::int32_t>(p[0] | p[1] << 8 | p[2] << 16 | static_cast<std::uint32_t>(p[3]) << 24);
}

// Types a text one character at a time as key presses that carry it, as a
// keyboard layout of its script gives them (QTest::keyClicks takes Latin-1).
void typeText(QWidget *widget, const QString &text) {
  QVERIFY(widget);
  for (const QChar c : text)
    QTest::sendKeyEvent(QTest::Click, widget, Qt::Key_unknown, QString(c), Qt::NoModifier);
}

} // namespace

class UnicodeNamesTest : public QObject {
  Q_OBJECT
  std::optional<test::MainWindowHarness> ui_;
  std::optional<test::TempDir> files_; // outlives the windows' own folders
  QString nextFile_;

  TForm1 &form() { return ui_->form(); }
  TFrame2 *pages() { return EntryPagesOf(form()); }

  void openWindow() {
    ui_.emplace(QMessageBox::Cancel);
    QVERIFY(ui_->showMainWindow());
  }

  // Types the name on the name page and the company on the company page.
  void typeCard(const QString &first, const QString &last, const QString &company) {
    TFrame7 *name = pages()->linesFrame();
    QVERIFY(name);
    typeText(name->Edit2, first);
    typeText(name->Edit4, last);
    pages()->Panel1->button(2)->click();
    TFrame7 *firm = pages()->linesFrame();
    QVERIFY(firm);
    typeText(firm->Edit1, company);
  }

  std::string saveCard(const char *fileName) {
    nextFile_ = QString::fromStdString(files_->file(fileName));
    if (!form().SaveDesignAs())
      return {};
    return form().currentFile();
  }

private slots:
  void initTestCase() { test::CardPreview::install(); }
  void init() {
    files_.emplace();
    nextFile_.clear();
    FileDialogs::setAnswerer([this](const FileDialogs::Request &) { return nextFile_; });
  }
  void cleanup() {
    ui_.reset();
    files_.reset();
    FileDialogs::clearAnswerer();
  }

  void namesKeepEveryLetter_data() {
    QTest::addColumn<QString>("first");
    QTest::addColumn<QString>("last");
    QTest::addColumn<QString>("company");
    QTest::newRow("polish") << QStringLiteral(u"Łukasz") << QStringLiteral(u"Żółć")
                            << QStringLiteral(u"Źródło Spółka");
    QTest::newRow("greek") << QStringLiteral(u"Ἀλέξανδρος") << QStringLiteral(u"Παπαδόπουλος")
                           << QStringLiteral(u"Ὀλυμπία Α.Ε.");
    QTest::newRow("cyrillic") << QStringLiteral(u"Иван") << QStringLiteral(u"Петров")
                              << QStringLiteral(u"Север и Юг");
    QTest::newRow("chinese") << QStringLiteral(u"小明") << QStringLiteral(u"王")
                             << QStringLiteral(u"北京文具有限公司");
    QTest::newRow("arabic") << QStringLiteral(u"محمد") << QStringLiteral(u"العلي")
                            << QStringLiteral(u"شركة النخيل");
    QTest::newRow("hindi") << QStringLiteral(u"अर्जुन") << QStringLiteral(u"शर्मा")
                           << QStringLiteral(u"भारत ट्रेडर्स");
  }

  void namesKeepEveryLetter() {
    QFETCH(QString, first);
    QFETCH(QString, last);
    QFETCH(QString, company);
    const std::string fullName = (first + QLatin1Char(' ') + last).toStdString();
    const std::string firm = company.toStdString();

    openWindow();
    typeCard(first, last, company);
    QCOMPARE(form().doc().FindItem(1)->Text, fullName);
    QCOMPARE(form().doc().FindItem(7)->Text, firm);
    QCOMPARE(form().doc().GetEntry(7), firm);
    QVERIFY(test::saveScreenshot(form(), ("entries-unicode-" + std::string(QTest::currentDataTag()) + ".png").c_str()));

    const std::string path = saveCard("card.kc");
    QVERIFY(!path.empty());
    const std::string bytes = test::readFile(path);
    QCOMPARE(fileVersion(bytes), kDesignUtf8Version);

    const test::RunResult dump = test::runProgram(test::builtProgram("kelvo-cli"), {"design", "dump", path});
    QCOMPARE(dump.exitCode, 0);
    QVERIFY2(dump.out.find("\"" + fullName + "\"") != std::string::npos, dump.out.c_str());
    QVERIFY2(dump.out.find("\"" + firm + "\"") != std::string::npos, dump.out.c_str());

    // The reopened file shows the same letters on the card and on the page.
    openWindow();
    QVERIFY(form().OpenDesignFile(path));
    QCOMPARE(form().doc().FindItem(1)->Text, fullName);
    QCOMPARE(form().doc().FindItem(7)->Text, firm);
    QCOMPARE(form().doc().GetEntry(7), firm);
    form().RebuildEntryPages();
    QCOMPARE(pages()->linesFrame()->Edit2->text(), first);
    QCOMPARE(pages()->linesFrame()->Edit4->text(), last);
  }

  // Texts that Windows-1252 holds keep the file as earlier programs wrote it.
  void windows1252NamesKeepVersion2000() {
    openWindow();
    typeCard(QStringLiteral(u"Jürgen"), QStringLiteral(u"Müller"), QStringLiteral(u"Müller & Søn"));
    const std::string path = saveCard("card.kc");
    QVERIFY(!path.empty());
    const std::string bytes = test::readFile(path);
    QCOMPARE(fileVersion(bytes), kDesignVersion);
    QVERIFY(bytes.find("M\xFCller & S\xF8n") != std::string::npos);
    QVERIFY(bytes.find("J\xFCrgen M\xFCller") != std::string::npos);
    QVERIFY(bytes.find("\xC3\xBC") == std::string::npos); // no UTF-8 in the file
    openWindow();
    QVERIFY(form().OpenDesignFile(path));
    QCOMPARE(form().doc().GetEntry(7), std::string("M\xC3\xBCller & S\xC3\xB8n"));
    const std::vector<std::uint8_t> again = BuildDesignBytes(form().doc(), false);
    QCOMPARE(std::string(again.begin(), again.end()), bytes);
  }
};

QTEST_MAIN(UnicodeNamesTest)
#include "UnicodeNamesTest.moc"
