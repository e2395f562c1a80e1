#include "server/Layout.h"

#include "core/document/DesignFile.h"
#include "core/document/FixedTextMetrics.h"
#include "core/text/TLang.h"

namespace kelvo::server {

namespace {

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

std::span<const std::uint8_t> span(std::string_view bytes) {
  return {reinterpret_cast<const std::uint8_t *>(bytes.data()), bytes.size()};
}

} // namespace

CardLayout::CardLayout() : doc_(sharedLang(), sharedMetrics()) {}

std::unique_ptr<const CardLayout> CardLayout::Read(std::string_view bytes, std::string &error) {
  if (bytes.size() > kMaxLayoutBytes) {
    error = "layout too large";
    return nullptr;
  }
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
  if (bytes.size() > kMaxDesignBytes) {
    error = "template too large";
    return false;
  }
  const DesignContent content = ParseDesignContent(span(bytes), true);
  if (!content.ok)
    error = content.error.empty() ? "not a design file" : content.error;
  return content.ok;
}

} // namespace kelvo::server
