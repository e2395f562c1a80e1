/*
 * Finds a starter template by exact name with a linear search of the built-in list.
 */
#include "server/Gallery.h"

namespace kelvo::server {

const GalleryTemplate *FindStarterTemplate(std::string_view name) {
  for (const GalleryTemplate &t : StarterTemplates())
    if (t.name == name)
      return &t;
  return nullptr;
}

} // namespace kelvo::server
