// The .zorb mark reader of signature files: any bytes must give a plain
// yes or no, and a yes only for a "SoftwareID" line.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "core/mail/SignatureMark.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char *>(data), size);
  if (kelvo::HasSignatureMark(bytes) && bytes.find('=') == std::string_view::npos)
    std::abort();
  return 0;
}
