/*
 * Reads uploaded design bytes into a TUserInfo owned by CardLayout through the core's
 * ParseDesignContent and ApplyDesignContent. Every document shares one built-in language table and
 * one fixed text metrics object, both created on first use. read is the common path of size check,
 * parse, clear and apply. ReadShown then blanks personal entries that the card does not show.
 * CheckTemplate only parses, and FilterTemplate parses as a card and writes the result back out in
 * template form.
 */
#include "server/Layout.h"

#include "core/document/DesignFile.h"
#include "core/document/EntryNumbering.h"
#include "core/document/FixedTextMetrics.h"
#include "core/text/TLang.h"

namespace kelvo::server {

namespace {

// Allocated once and never deleted, so the table stays valid for any document still alive while
// statics are destroyed.
const TLang &sharedLang() {
  static const TLang *lang = [] {
    auto *l = new TLang;
    l->LoadBuiltInTable();
    return l;
  }();
  return *lang;
}

const TextMetrics &sharedMetrics() {
  static const FixedTextMetrics metrics;
  return metrics;
}

// A view over the caller's bytes, not a copy; it is valid only while those bytes live.
std::span<const std::uint8_t> span(std::string_view bytes) {
  return {reinterpret_cast<const std::uint8_t *>(bytes.data()), bytes.size()};
}

} // namespace

CardLayout::CardLayout() : doc_(sharedLang(), sharedMetrics()) {}

// Hands back a const layout; read keeps it mutable so that ReadShown can still blank entries.
std::unique_ptr<const CardLayout> CardLayout::Read(std::string_view bytes, std::string &error) {
  return read(bytes, error);
}

std::unique_ptr<CardLayout> CardLayout::read(std::string_view bytes, std::string &error) {
  // The size limit is checked before any parsing is done.
  if (bytes.size() > kMaxLayoutBytes) {
    error = "layout too large";
    return nullptr;
  }
  // The false flag reads the bytes as a layout; CheckTemplate passes true to read them as a
  // template.
  DesignContent content = ParseDesignContent(span(bytes), false);
  if (!content.ok) {
    error = content.error.empty() ? "not a layout block" : content.error;
    return nullptr;
  }
  std::unique_ptr<CardLayout> layout(new CardLayout);
  layout->doc_.ClearDocument(true);
  if (!ApplyDesignContent(layout->doc_, std::move(content), false)) {
    error = "layout not accepted";
    return nullptr;
  }
  return layout;
}

bool CardLayout::CheckTemplate(std::string_view bytes, std::string &error) {
  if (bytes.size() > kMaxTemplateBytes) {
    error = "template too large";
    return false;
  }
  const DesignContent content = ParseDesignContent(span(bytes), true);
  if (!content.ok)
    error = content.error.empty() ? "not a design file" : content.error;
  return content.ok;
}

std::string CardLayout::FilterTemplate(std::string_view bytes, std::string &error) {
  if (bytes.size() > kMaxTemplateBytes) {
    error = "template too large";
    return {};
  }
  // Read as a card, written as a template: the program's own way of
  // saving a template from a card.
  DesignContent content = ParseDesignContent(span(bytes), false);
  if (!content.ok) {
    error = content.error.empty() ? "not a design file" : content.error;
    return {};
  }
  CardLayout card;
  card.doc_.ClearDocument(true);
  if (!ApplyDesignContent(card.doc_, std::move(content), false)) {
    error = "template not accepted";
    return {};
  }
  // The true flag writes template form, which is what strips the personal values from the output.
  const std::vector<std::uint8_t> filtered = BuildDesignBytes(card.doc_, true);
  return std::string(filtered.begin(), filtered.end());
}

std::unique_ptr<const CardLayout> CardLayout::ReadShown(std::string_view bytes, std::string &error) {
  std::unique_ptr<CardLayout> layout = read(bytes, error);
  if (!layout)
    return nullptr;
  TUserInfo &doc = layout->doc_;
  // True only for an existing, unhidden item with at least one byte above a space, so text such as
  // " \t" counts as blank.
  auto onCard = [&](int value) {
    const TCardItem *item = doc.FindItem(CardItemOf(value));
    if (!item || item->Hidden)
      return false;
    for (char c : item->Text)
      if (static_cast<unsigned char>(c) > ' ')
        return true;
    return false;
  };
  std::vector<std::int32_t> unshown;
  for (const auto &e : doc.Entries()) {
    // Entry numbers may be negative; the lookups use the absolute value, while SetEntry gets the
    // original number.
    const int value = e.Number < 0 ? -e.Number : e.Number;
    // An entry counts as personal when a template would not keep it, and country values always
    // count.
    const bool personal = !TUserInfo::TemplateKeeps(value) || IsCountryValue(value);
    if (personal && !onCard(value))
      unshown.push_back(e.Number);
  }
  // Numbers are collected first and cleared afterwards, so Entries is not changed while it is
  // being iterated.
  for (const std::int32_t n : unshown)
    doc.SetEntry(n, std::string());
  return layout;
}

} // namespace kelvo::server
