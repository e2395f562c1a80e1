// One keystroke in an entry line on a card of 40 text items: the typing
// path (store the entry, compose and store the card text, follow the tag)
// and then the full repaint of the card, which bounds the editor's redraw of
// the item with its neighbours. Prints the median of both together.

#include "GuiBenchMain.h"
#include "MedianTime.h"
#include "core/document/EntryPageRules.h"
#include "core/document/TUserInfo.h"
#include "core/text/TLang.h"
#include "gfx/CardRenderer.h"
#include "gfx/QtTextMetrics.h"

#include <QGuiApplication>
#include <QImage>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <memory>
#include <string>

namespace {

struct Card {
  kelvo::TLang lang;
  kelvo::gfx::QtTextMetrics metrics;
  std::unique_ptr<kelvo::TUserInfo> doc;
  QImage image;
  std::string phone;

  Card() {
    lang.LoadBuiltInTable();
    doc = std::make_unique<kelvo::TUserInfo>(lang, metrics);
    doc->NewCard();
    // 40 text items: the new card's heading and rows, the other phone and
    // e-mail lines with their tags, and notes.
    const int values[] = {7, 1, 173, 15, 39, 16, 45, 18, 73, 23, 76, 51, 57, 63, 79, 82, 85};
    for (int v : values)
      kelvo::TypeLine(*doc, v, "Value of line " + std::to_string(v), true);
    for (int row = 0; doc->Items().size() < 41; ++row) // 40 texts plus the geometry item
      kelvo::TypeLine(*doc, kelvo::kFirstNoteItem + row, "Note line " + std::to_string(row), false);
    kelvo::gfx::RenderCard(*doc, image, true);
  }

  void keystroke() {
    phone = phone.size() > 20 ? std::string() : phone + '5';
    kelvo::TypeLine(*doc, 39, phone, true);
    kelvo::gfx::RenderCard(*doc, image, true);
  }
};

Card &card() {
  static Card c;
  return c;
}

void typeOneCharacter(benchmark::State &state) {
  for (auto _ : state)
    card().keystroke();
  state.counters["items"] = static_cast<double>(card().doc->Items().size());
}
BENCHMARK(typeOneCharacter)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

} // namespace

int main(int argc, char **argv) {
  return kelvo::bench::runGuiBenchmarks(argc, argv, [] {
    std::printf("one keystroke on a card of %zu items (typing path + full repaint): median %.3f ms (aim < 16 ms)\n",
                card().doc->Items().size(), kelvo::bench::medianMs(201, [] { card().keystroke(); }));
  });
}
