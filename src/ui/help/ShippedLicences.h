#pragma once
// The libraries the program and its reference service are built with, each
// with the licence it comes under: the about box lists them.

#include <span>

namespace kelvo::ui {

struct ShippedLibrary {
  const char *name;
  const char *use;     // what the program does with it
  const char *licence;
};

std::span<const ShippedLibrary> ShippedLibraries();

} // namespace kelvo::ui
