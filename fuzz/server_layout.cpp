// Feeds arbitrary bytes to what the service does with an upload: the GIF
// and mark-line checks, the layout reader, and the personal page and vCard
// built from an accepted layout.

#include "server/GifCheck.h"
#include "server/Layout.h"
#include "server/MarkCheck.h"
#include "server/Pages.h"
#include "server/VCard.h"

#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char *>(data), size);
  std::string error;
  kelvo::server::GifInfo info;
  if (kelvo::server::CheckGif(bytes, info, error))
    kelvo::server::CheckMarkLine(bytes, "ANNLEE", error);
  kelvo::server::CardLayout::CheckTemplate(bytes, error);
  if (const auto layout = kelvo::server::CardLayout::Read(bytes, error)) {
    kelvo::server::InfoPageInput in;
    in.user = "ANNLEE";
    in.layout = &layout->doc();
    in.hasCard = true;
    in.highlightLinks = {1, 2, 1001};
    kelvo::server::InfoPage(in);
    kelvo::server::BuildVCard(layout->doc(), "ANNLEE");
  }
  return 0;
}
