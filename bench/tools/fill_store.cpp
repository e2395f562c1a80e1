// Fills a service database with many accounts, each with a card of its own,
// for the server benchmarks. Registering through the protocol costs an
// Argon2id hash per account (about a tenth of a second), far too slow for
// 100,000 accounts, so this takes the store's bulk path: every account gets
// the same stored hash of the password "benchpass1" (so signing in works and
// costs what it costs), and the card GIF given, made distinct per user by a
// comment block naming the user. Accounts are PREFIX + number. With
// IDS_FILE, each account's line "USER H" (H: the scrambled password the
// program sends to sign in) is written there, for sign-in benchmarks.
//
//   bench_fill_store DATABASE COUNT CARD.gif [PREFIX [IDS_FILE]]

#include "core/service/Scrambler.h"
#include "server/Service.h"
#include "server/Store.h"

#include <sodium.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

constexpr std::size_t kBatch = 2000;

// The GIF with a comment extension after its header and global colour
// table; empty when the bytes are not a GIF with whole header and table.
std::string withComment(const std::string &gif, const std::string &text) {
  constexpr std::size_t kHeader = 13; // signature, screen size, flags, background, aspect
  if (gif.size() < kHeader || gif.compare(0, 3, "GIF") != 0 || text.size() > 255)
    return {};
  const auto flags = static_cast<unsigned char>(gif[10]);
  const std::size_t table = (flags & 0x80) ? 3u << ((flags & 7) + 1) : 0;
  if (gif.size() < kHeader + table + 1)
    return {};
  std::string block = "\x21\xfe";
  block += static_cast<char>(text.size());
  block += text;
  block += '\0';
  std::string out = gif;
  out.insert(kHeader + table, block);
  return out;
}

} // namespace

int main(int argc, char **argv) {
  if (argc < 4 || argc > 6) {
    std::fprintf(stderr, "usage: %s DATABASE COUNT CARD.gif [PREFIX [IDS_FILE]]\n", argv[0]);
    return 2;
  }
  const std::string database = argv[1];
  const long count = std::strtol(argv[2], nullptr, 10);
  const std::string prefix = argc >= 5 ? argv[4] : "BENCH";
  std::ofstream ids;
  if (argc == 6)
    ids.open(argv[5]);
  std::ifstream in(argv[3], std::ios::binary);
  const std::string card((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (count <= 0 || card.empty() || withComment(card, "x").empty()) {
    std::fprintf(stderr, "fill_store: need a positive COUNT and a GIF file\n");
    return 2;
  }
  if (sodium_init() < 0)
    return 1;
  char hash[crypto_pwhash_STRBYTES];
  const std::string password = "benchpass1";
  if (crypto_pwhash_str(hash, password.data(), password.size(), crypto_pwhash_OPSLIMIT_INTERACTIVE,
                        crypto_pwhash_MEMLIMIT_INTERACTIVE) != 0)
    return 1;
  std::string error;
  const auto store = kelvo::server::OpenStore(database, error);
  if (!store) {
    std::fprintf(stderr, "fill_store: %s\n", error.c_str());
    return 1;
  }
  std::vector<kelvo::server::AccountWithFile> batch;
  for (long i = 0; i < count; ++i) {
    kelvo::server::AccountWithFile a;
    a.account = {prefix + std::to_string(i), hash, 1700000000};
    a.data = withComment(card, a.account.user);
    a.etag = kelvo::server::Service::EtagOf(a.data);
    if (ids.is_open())
      ids << a.account.user << ' ' << kelvo::ScrambleHex(password, a.account.user) << '\n';
    batch.push_back(std::move(a));
    if (batch.size() == kBatch || i + 1 == count) {
      if (!store->addAccountsWithFiles(batch)) {
        std::fprintf(stderr, "fill_store: storing accounts up to %ld failed\n", i);
        return 1;
      }
      batch.clear();
    }
  }
  return 0;
}
