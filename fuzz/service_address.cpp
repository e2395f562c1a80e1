// The service address check on arbitrary addresses: the settings value or
// environment variable it reads may hold anything.

#include "core/mail/ServiceAddressCheck.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  const std::string_view url(reinterpret_cast<const char *>(data), size);
  (void)kelvo::CheckServiceAddress(url);
  (void)kelvo::IsLoopbackHost(url);
  return 0;
}
