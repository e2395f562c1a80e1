#pragma once
// The service's public template gallery: the starter templates kept in
// server/gallery/ (design file and preview image each), built into the
// server. Private templates that users deploy are never part of it.

#include <span>
#include <string_view>

namespace kelvo::server {

struct GalleryTemplate {
  std::string_view name;        // lower-case letters, digits and '-'; the file is name + ".kt"
  std::string_view title;
  std::string_view description;
  std::string_view design;      // the .kt bytes
  std::string_view image;       // the preview (GIF)
};

// In the order the gallery page shows them.
std::span<const GalleryTemplate> StarterTemplates();
// The template of that name; nullptr when there is none.
const GalleryTemplate *FindStarterTemplate(std::string_view name);

} // namespace kelvo::server
