// kelvo-cli design insert-qr: the code is placed as an ordinary picture
// item, and a card rendered by kelvo-cli render scans back to what the code
// holds with a real decoder (zbarimg).

#include "core/platform/RegistryHive.h"
#include "core/settings/SettingsStore.h"
#include "core/text/TLang.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

namespace {

using kelvo::test::builtProgram;
using kelvo::test::runProgram;
using kelvo::test::TempDir;

// A registry file that remembers `user` from the last sign-in.
std::string registryRemembering(const TempDir &dir, const std::string &user) {
  const std::string path = dir.file("registry.reg");
  kelvo::RegistryHive hive(path);
  kelvo::SettingsStore(hive, kelvo::test::builtInLang().GetText(0)).WriteRememberedSignIn(user, "", true);
  return path;
}

std::string newCard(const TempDir &dir) {
  const std::string card = dir.file("card.kc");
  const auto r = runProgram(builtProgram("kelvo-cli"), {"design", "new", "-o", card});
  EXPECT_EQ(r.exitCode, 0) << r.err;
  return card;
}

TEST(InsertQrCommand, RenderedCardScansBackToTheCodesText) {
  struct Case {
    const char *what;
    std::vector<std::string> options;
    const char *rememberedUser; // nullptr: an empty registry file
    std::string scanned;
  } cases[] = {
      {"typed address", {"--content", "https://acme.example/contact?ref=card"}, nullptr,
       "https://acme.example/contact?ref=card"},
      {"bare address", {"--content", "acme.example"}, nullptr, "http://acme.example"},
      {"personal page of the remembered user", {}, "Jane Smith", "http://cards.example/?info=JANESMITH"},
      {"vCard of the named user", {"--content", "vcard", "--user", "jsmith"}, "Jane Smith",
       "http://cards.example/?vcard=JSMITH"},
  };
  for (const auto &c : cases) {
    TempDir dir;
    const std::string registry = c.rememberedUser ? registryRemembering(dir, c.rememberedUser) : dir.file("none.reg");
    const std::vector<std::string> env = {"KELVO_REGISTRY=" + registry, "KELVO_SERVICE_URL=http://cards.example/"};
    const std::string card = newCard(dir);
    const std::string withQr = dir.file("qr.kc");
    std::vector<std::string> args = {"design", "insert-qr", card, "-o", withQr};
    args.insert(args.end(), c.options.begin(), c.options.end());
    const auto placed = runProgram(builtProgram("kelvo-cli"), args, env);
    ASSERT_EQ(placed.exitCode, 0) << c.what << ": " << placed.err;
    const std::string png = dir.file("qr.png");
    const auto rendered = runProgram(builtProgram("kelvo-cli"), {"render", withQr, "-o", png});
    ASSERT_EQ(rendered.exitCode, 0) << c.what << ": " << rendered.err;
    const auto scan = runProgram("/usr/bin/zbarimg", {"--quiet", "--raw", "-Sdisable", "-Sqrcode.enable", png});
    ASSERT_EQ(scan.exitCode, 0) << c.what << ": " << scan.err;
    EXPECT_EQ(scan.out, c.scanned + "\n") << c.what;
  }
}

// The code is a picture item at (1, 1) with its unscaled copy, which records
// the whole multiple (Box) the shown picture was made with.
TEST(InsertQrCommand, PlacedAsAPictureItemWithItsUnscaledCopy) {
  TempDir dir;
  const std::string card = newCard(dir);
  const std::string withQr = dir.file("qr.kc");
  const std::string url = "https://acme.example/";
  ASSERT_EQ(runProgram(builtProgram("kelvo-cli"), {"design", "insert-qr", card, "-o", withQr, "--content", url}).exitCode,
            0);
  const auto dump = runProgram(builtProgram("kelvo-cli"), {"design", "dump", withQr});
  ASSERT_EQ(dump.exitCode, 0) << dump.err;
  // 25 modules (version 2) and the quiet zone of 4 on each side: 33
  // modules, 3 pixels each on the default card, and one blank pixel column
  // and row.
  EXPECT_NE(dump.out.find("{\"number\": 10000, \"left\": 1, \"top\": 1, \"width\": 100, \"height\": 100"),
            std::string::npos)
      << dump.out;
  EXPECT_NE(dump.out.find("{\"number\": 20000, \"left\": 300, \"top\": 0, \"width\": 33, \"height\": 33"),
            std::string::npos)
      << dump.out;
  EXPECT_NE(dump.out.find("\"text\": \"" + url + "\""), std::string::npos);
}

TEST(InsertQrCommand, RefusedInput) {
  struct Case {
    const char *what;
    std::vector<std::string> options;
    int exitCode;
    const char *message;
  } cases[] = {
      {"no signed-in user", {}, 1, "no signed-in user"},
      {"another scheme", {"--content", "javascript:alert(1)"}, 1, "not a web or e-mail address"},
      {"too long for a code", {"--content", "https://acme.example/" + std::string(3000, 'a')}, 1, "too long"},
      {"no output", {"-o"}, 2, "-o OUT is required"},
      {"unknown option", {"--size", "3"}, 2, "unknown option --size"},
  };
  for (const auto &c : cases) {
    TempDir dir;
    const std::string card = newCard(dir);
    const std::string out = dir.file("qr.kc");
    std::vector<std::string> args = {"design", "insert-qr", card};
    if (c.options.empty() || c.options[0] != "-o")
      args.insert(args.end(), {"-o", out});
    args.insert(args.end(), c.options.begin(), c.options.end());
    const auto r = runProgram(builtProgram("kelvo-cli"), args, {"KELVO_REGISTRY=" + dir.file("none.reg")});
    EXPECT_EQ(r.exitCode, c.exitCode) << c.what;
    EXPECT_NE(r.err.find(c.message), std::string::npos) << c.what << ": " << r.err;
    EXPECT_FALSE(std::filesystem::exists(out)) << c.what;
  }
}

} // namespace
