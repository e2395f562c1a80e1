/*
 * Keeps each library the program is built with, with what it is used for and its licence, in one
 * constant table, and hands that table out as a read-only span.
 */
#include "ui/help/ShippedLicences.h"

namespace kelvo::ui {

namespace {

// Keep in step with what the build links (src/*/CMakeLists.txt,
// server/CMakeLists.txt) and scripts/install-deps.sh.
constexpr ShippedLibrary kLibraries[] = {
    {"Qt 6 (Core, Gui, Widgets, Network, PrintSupport, Svg)", "windows, drawing, printing, network",
     "GNU Lesser General Public License, version 3"},
    {"giflib", "reading and writing GIF pictures", "MIT License"},
    {"libwmf", "reading Windows metafiles (WMF)", "GNU Lesser General Public License, version 2 or later"},
    {"libemf2svg", "reading enhanced metafiles (EMF)", "GNU General Public License, version 2"},
    {"libUEMF", "enhanced metafile records", "GNU General Public License, version 2"},
    {"SQLite", "the reference service's database", "public domain"},
    {"libsodium", "the reference service's password hashing (Argon2id)", "ISC License"},
    {"libpq", "the reference service's PostgreSQL store", "PostgreSQL License"},
};

} // namespace

// The span views static storage, so it stays valid for the whole run and lists the rows in table
// order; the about box builds its licence table from it.
std::span<const ShippedLibrary> ShippedLibraries() { return kLibraries; }

} // namespace kelvo::ui
