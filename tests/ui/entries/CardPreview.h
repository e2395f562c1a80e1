#pragma once
// A stand-in for the graphics editor in the design page's right pane for
// tests of the entry pages: it records every call the pages make and shows
// the card as RenderCard draws it, so screenshots show what was typed.

#include "gfx/CardRenderer.h"
#include "ui/editor/entries/CardEditorLink.h"
#include "ui/service/Pages.h"
#include "ui/shell/TForm1.h"
#include "ui/shell/TPage1.h"

#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <string>
#include <vector>

namespace kelvo::test {

class CardPreview : public QLabel, public ui::CardEditorLink {
public:
  CardPreview(ui::TForm1 &main, QWidget *parent) : QLabel(parent), main_(main) {
    setObjectName(QStringLiteral("CardPreview"));
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
    setAutoFillBackground(true);
    QPalette p = palette();
    p.setColor(QPalette::Window, main.SchemeColor(3));
    setPalette(p);
    render();
  }

  void SelectItem(int number) override {
    calls.push_back("select " + std::to_string(number));
    for (const auto &item : main_.doc().Items())
      if (item->Selected && item->Number != number)
        main_.doc().SetItemSelected(item->Number, false);
    if (number)
      main_.doc().SetItemSelected(number, true);
  }
  void RedrawItem(int number, bool) override {
    calls.push_back("redraw " + std::to_string(number));
    render();
  }
  void EraseItemArea(int number) override { calls.push_back("erase " + std::to_string(number)); }
  void RepaintCard() override {
    calls.push_back("repaint");
    render();
  }
  void ShowHelp(int number) override { calls.push_back("help " + std::to_string(number)); }
  void ClearSelection() override {
    SelectItem(0);
    RepaintCard();
  }

  bool called(const std::string &call) const {
    for (const auto &c : calls)
      if (c == call)
        return true;
    return false;
  }

  std::vector<std::string> calls;

  // Registers the program's pages, then makes the design page build this
  // preview in its right pane in place of the graphics editor.
  static void install() {
    ui::RegisterPages();
    ui::TPage1::SetRightBuilder([](ui::TForm1 &main, QWidget *pane, int) -> QWidget * {
      return new CardPreview(main, pane);
    });
  }
  static CardPreview *of(ui::TForm1 &main) {
    return main.designPage() ? dynamic_cast<CardPreview *>(main.designPage()->rightFrame()) : nullptr;
  }

private:
  void render() {
    QImage card;
    gfx::RenderCard(main_.doc(), card, true);
    QPixmap canvas(card.width() + 24, card.height() + 20);
    canvas.fill(main_.SchemeColor(3));
    {
      QPainter p(&canvas);
      p.drawImage(main_.doc().CardLeft(), main_.doc().CardTop(), card);
    }
    setPixmap(canvas);
  }

  ui::TForm1 &main_;
};

} // namespace kelvo::test
