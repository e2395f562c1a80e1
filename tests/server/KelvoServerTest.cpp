// Tests that run the built kelvo-server on a free loopback port with a
// temporary data folder and speak raw HTTP to it, as the program does.

#include "TestImages.h"

#include "core/document/DesignFile.h"
#include "core/document/FixedTextMetrics.h"
#include "core/document/TUserInfo.h"
#include "core/service/Hex.h"
#include "core/service/ProfileBlockWriter.h"
#include "core/service/Scrambler.h"
#include "core/service/ServiceAnswer.h"
#include "core/text/TLang.h"
#include "server/Gallery.h"
#include "support/RawHttp.h"
#include "support/ServerProcess.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

#include <atomic>
#include <thread>

namespace kelvo {
namespace {

using test::HttpReply;
using test::postAsProgram;
using test::rawHttp;
using test::ServerProcess;

// Scrambles `password` against `user`, which defaults to "ANNLEE", into the hex string the tests
// put in the `id=` parameter. A changed user name gives a different string for the same password.
std::string h(const std::string &password, const std::string &user = "ANNLEE") {
  return ScrambleHex(password, user);
}

// Builds a sign-in or register target such as "/?opaccnow=ANNLEE&id=<hex>&fc=123". The user name
// begins at offset 11, right after the 11 characters of "/?opaccnow=".
std::string signInTarget(const char *word, const std::string &user, const std::string &password) {
  return std::string("/?") + word + "=" + user + "&id=" + h(password, user) + "&fc=123";
}

// Upload target for a POST: the same command, user and scrambled id as a sign-in, but with no `fc`
// parameter.
std::string upload(const std::string &word, const std::string &user, const std::string &password) {
  return "/?" + word + "=" + user + "&id=" + h(password, user);
}

// Copies the writer's byte vector into a string so it can be posted or compared with a reply body.
std::string bytesOf(const std::vector<std::uint8_t> &v) { return std::string(v.begin(), v.end()); }

// The card layout the tests deploy: a name, an e-mail line (link 1), a Web
// line (link 2), and business address 1 (link 1001) on its city line.
std::string cardLayout(const std::function<void(TUserInfo &)> &change = {}) {
  // Builds a layout block from a fresh document. Entries hold the values, and SetItemText puts a
  // line on the card. KeyColor holds the link number that the server turns into an image-map area.
  FixedTextMetrics metrics;
  TUserInfo doc(test::builtInLang(), metrics);
  doc.SetEntry(2, "Ann");
  doc.SetEntry(4, "Lee & <Sons>");
  doc.SetItemText(1, "Ann Lee & <Sons>");
  // Sets entry `number` and card line `number` to `text`, at x 10 and height 12 and width 120.
  // With top 60 the area is 10,60 to 130,72, which DeployCardAndServeIt checks as
  // coords="10,60,130,72".
  auto place = [&](int number, const std::string &text, int top, int link) {
    doc.SetEntry(number, text);
    auto *item = doc.SetItemText(number, text);
    item->Left = 10, item->Top = top, item->Width = 120, item->Height = 12, item->KeyColor = link;
  };
  place(73, "ann@example.com", 60, 1);
  place(76, "www.example.com", 80, 2);
  doc.SetEntry(15, "1 Main St");
  doc.SetItemText(15, "1 Main St"); // on the card, so the map link may name it
  doc.SetEntry(20, "MA");
  place(18, "Boston", 100, 1001);
  // The caller's change runs last, so it can add entries (the banner settings 907 to 909) or
  // overwrite any entry set above.
  if (change)
    change(doc);
  return bytesOf(BuildLayoutBlock(doc));
}

// Each test gets its own server process, started on construction with default arguments. SetUp
// stops the test at once if it is not running and shows its log.
class KelvoServer : public ::testing::Test {
protected:
  void SetUp() override { ASSERT_TRUE(server.running()) << server.log(); }
  // A GET with no body and any extra header lines, answered by a fresh connection through rawHttp.
  HttpReply get(const std::string &target, const std::vector<std::string> &headers = {}) {
    return rawHttp(server.port(), "GET", target, {}, headers);
  }
  // Registers ANNLEE with password "secret1". Tests that sign in or upload call this first,
  // because uploads are checked against the account.
  void registerAnn() {
    const auto r = get(signInTarget("register", "ANNLEE", "secret1"));
    ASSERT_EQ(r.status, 200);
    ASSERT_TRUE(AnswerStartsWithUser(r.body, "ANNLEE")) << r.body;
  }
  void deployCard(int variant = 0) {
    const auto image = postAsProgram(server.port(), upload("gifimage", "ANNLEE", "secret1"),
                                     test::CardGif(336, 192, "ANNLEE", variant));
    ASSERT_EQ(image.body, "ANNLEE");
    const auto info = postAsProgram(server.port(), upload("gifinfo", "ANNLEE", "secret1"), cardLayout());
    ASSERT_EQ(info.body, "ANNLEE");
    const auto hl = postAsProgram(server.port(), upload("hlight73", "ANNLEE", "secret1"),
                                  test::CardGif(336, 192, "", 5));
    ASSERT_EQ(hl.body, "ANNLEE");
  }
  ServerProcess server;
};

TEST_F(KelvoServer, RegisterSignInAndProfileBlock) {
  const auto reg = get(signInTarget("register", "ANNLEE", "secret1"));
  ASSERT_EQ(reg.status, 200);
  ASSERT_TRUE(AnswerStartsWithUser(reg.body, "ann lee")) << reg.body;
  EXPECT_EQ(reg.header("Content-Type").rfind("text/plain", 0), 0u);

  FixedTextMetrics metrics;
  TUserInfo doc(test::builtInLang(), metrics);
  // The register answer carries the user name and then a hex payload. It is decoded to bytes and
  // read back as a profile block, so the server's block is checked with the program's own reader.
  const std::string block = HexPairsToBytes(AnswerPayload(reg.body, "ANNLEE"));
  std::string error;
  EXPECT_TRUE(doc.LoadProfileBlock({reinterpret_cast<const std::uint8_t *>(block.data()), block.size()}, &error))
      << error;
  ASSERT_FALSE(doc.Profiles().empty());
  EXPECT_EQ(doc.Profiles().back().Number, 1488);
  EXPECT_EQ(doc.GetProfile(kProfileUserName), "ANNLEE");
  EXPECT_EQ(doc.GetProfile(kProfileServiceUrl), server.baseUrl());
  // Only the length of the creation profile is fixed, 10 characters, since its value depends on
  // the day of the run.
  EXPECT_EQ(doc.GetProfile(kProfileCreated).size(), 10u);

  struct Case {
    const char *name;
    std::string target;
    std::string answer; // "U" = accepted with a profile block
  };
  // The cases run in order against one account. "right again" comes after a wrong password and is
  // still accepted, so one failure does not lock. RepeatedFailuresLockTheAccount shows that three
  // failures do.
  const Case cases[] = {
      {"taken name", signInTarget("register", "ANNLEE", "other12"), "1653"},
      {"right password", signInTarget("opaccnow", "ANNLEE", "secret1"), "U"},
      {"wrong password", signInTarget("opaccnow", "ANNLEE", "Secret1"), "1653"},
      {"unknown user", signInTarget("opaccnow", "NOBODY", "secret1"), "1653"},
      {"right again", signInTarget("opaccnow", "ANNLEE", "secret1"), "U"},
      {"lower-case user in the query", signInTarget("opaccnow", "annlee", "secret1").replace(11, 6, "annlee"), ""},
      {"short name", signInTarget("register", "AB", "secret1"), "-"},
      {"short password", signInTarget("register", "BOBBY", "abc12"), "-"},
      {"blank in password", "/?register=BOBBY&id=" + h("abc 123", "BOBBY") + "&fc=1", "-"},
      {"name that prefixes the refusal", signInTarget("register", "165", "secret1"), "-"},
  };
  // Every case is answered 200, even a refusal. An empty expected answer checks only the status.
  // "-" checks only that the body begins with a minus sign.
  for (const auto &c : cases) {
    const auto r = get(c.target);
    EXPECT_EQ(r.status, 200) << c.name;
    if (c.answer == "U") {
      EXPECT_TRUE(AnswerStartsWithUser(r.body, "ANNLEE") && r.body.size() > 6) << c.name << ": " << r.body;
    } else if (c.answer == "-") {
      EXPECT_EQ(r.body.rfind("-", 0), 0u) << c.name << ": " << r.body;
    } else if (!c.answer.empty()) {
      EXPECT_EQ(r.body, c.answer) << c.name;
    }
  }
  // The log names commands and users, never the scrambled password.
  const std::string log = server.log();
  // A log line holds the command, the user and the status, in that order.
  EXPECT_NE(log.find("opaccnow ANNLEE 200"), std::string::npos) << log;
  // h("secret1") scrambles against ANNLEE, the form that appeared in the requests above.
  EXPECT_EQ(log.find(h("secret1")), std::string::npos);
}

TEST_F(KelvoServer, RepeatedFailuresLockTheAccount) {
  registerAnn();
  // Three failures with three different wrong passwords, each refused with "1653".
  for (int i = 0; i < 3; ++i)
    EXPECT_EQ(get(signInTarget("opaccnow", "ANNLEE", "wrong" + std::to_string(i) + "x")).body, "1653");
  // Locked now: even the right password is refused for a while.
  EXPECT_EQ(get(signInTarget("opaccnow", "ANNLEE", "secret1")).body, "1653");
  EXPECT_NE(server.log().find("locked"), std::string::npos);
}

TEST_F(KelvoServer, DeployCardAndServeIt) {
  registerAnn();
  deployCard();
  // The expected bytes are made again from the same arguments, so the comparison relies on CardGif
  // being deterministic.
  const std::string card = test::CardGif(336, 192, "ANNLEE", 0);

  const auto bizcard = get("/?bizcard=ANNLEE");
  ASSERT_EQ(bizcard.status, 200);
  EXPECT_EQ(bizcard.body, card);
  EXPECT_EQ(bizcard.header("Content-Type"), "image/gif");
  EXPECT_EQ(bizcard.header("Cache-Control"), "no-cache");
  // The ETag is kept for the conditional requests below.
  const std::string etag = bizcard.header("ETag");
  ASSERT_FALSE(etag.empty());
  // The signature's address carries the user name as typed.
  EXPECT_EQ(get("/?bizcard=ann%20lee").body, card);

  // A matching If-None-Match gets 304 with no body.
  const auto again = get("/?bizcard=ANNLEE", {"If-None-Match: " + etag});
  EXPECT_EQ(again.status, 304);
  EXPECT_TRUE(again.body.empty());

  // A re-deployed card shows at once: new ETag, new bytes.
  const auto image = postAsProgram(server.port(), upload("gifimage", "ANNLEE", "secret1"),
                                   test::CardGif(336, 192, "ANNLEE", 9));
  ASSERT_EQ(image.body, "ANNLEE");
  // The old ETag no longer matches the new image, so the full answer comes back with 200 and a
  // fresh tag.
  const auto changed = get("/?bizcard=ANNLEE", {"If-None-Match: " + etag});
  EXPECT_EQ(changed.status, 200);
  EXPECT_NE(changed.header("ETag"), etag);

  EXPECT_EQ(get("/?hlimage=ANNLEE&n=1").body, test::CardGif(336, 192, "", 5));
  EXPECT_EQ(get("/?hlimage=ANNLEE&n=2").status, 404);
  EXPECT_EQ(get("/?icon=ANNLEE").header("Content-Type"), "image/gif");

  const auto info = get("/?info=ANNLEE");
  ASSERT_EQ(info.status, 200);
  for (const char *part : {"coords=\"10,60,130,72\" href=\"mailto:ann@example.com\"",
                           "coords=\"10,80,130,92\" href=\"http://www.example.com\"",
                           "data-highlight=\"?hlimage=ANNLEE&amp;n=1\"", "Lee &amp; &lt;Sons&gt;",
                           "openstreetmap.org/search?query=1%20Main%20St%2C%20Boston%2C%20MA", "?vcard=ANNLEE"})
    EXPECT_NE(info.body.find(part), std::string::npos) << part << "\n" << info.body;
  // The raw "<Sons>" must not appear anywhere, so every place the name is used is escaped.
  EXPECT_EQ(info.body.find("<Sons>"), std::string::npos);

  const auto vcard = get("/?vcard=ANNLEE");
  ASSERT_EQ(vcard.status, 200);
  EXPECT_EQ(vcard.header("Content-Type").rfind("text/vcard", 0), 0u);
  // The vCard N line is family name, then given name. It is plain text, so "&" and "<" stay
  // unescaped here.
  EXPECT_NE(vcard.body.find("N:Lee & <Sons>;Ann;;;\r\n"), std::string::npos) << vcard.body;
  EXPECT_NE(vcard.body.find("EMAIL;TYPE=INTERNET,WORK:ann@example.com\r\n"), std::string::npos);

  EXPECT_NE(get("/?card=ANNLEE&refresh=77", {"Accept: text/html"}).body.find("?bizcard=ANNLEE"), std::string::npos);
}

// "?card=" is the address the written mail steps give for the picture: a
// mail program or an <img> asking for an image gets the card itself, a
// browser navigating to it the test page.
TEST_F(KelvoServer, CardAddressAnswersByWhatTheRequestAccepts) {
  registerAnn();
  // Before any card is deployed, an image request to "?card=" gets 404.
  EXPECT_EQ(get("/?card=ANNLEE", {"Accept: image/*"}).status, 404);
  deployCard();
  const std::string card = get("/?bizcard=ANNLEE").body;
  ASSERT_EQ(card.substr(0, 3), "GIF");
  struct Case {
    const char *name;
    std::vector<std::string> headers;
    bool page;
  } cases[] = {
      {"browser navigation", {"Accept: text/html,application/xhtml+xml,application/xml;q=0.9,*/*;q=0.8"}, true},
      {"upper-case type", {"Accept: TEXT/HTML"}, true},
      {"img element", {"Accept: image/avif,image/webp,image/apng,image/*,*/*;q=0.8"}, false},
      {"any type", {"Accept: */*"}, false},
      {"no Accept header", {}, false},
  };
  // Both kinds of answer carry Vary: Accept, because the same address gives different content.
  for (const Case &c : cases) {
    const auto r = get("/?card=ANNLEE", c.headers);
    ASSERT_EQ(r.status, 200) << c.name;
    EXPECT_EQ(r.header("Vary"), "Accept") << c.name;
    if (c.page) {
      EXPECT_EQ(r.header("Content-Type").rfind("text/html", 0), 0u) << c.name;
      EXPECT_NE(r.body.find("?bizcard=ANNLEE"), std::string::npos) << c.name;
    } else {
      EXPECT_EQ(r.header("Content-Type"), "image/gif") << c.name;
      EXPECT_EQ(r.body, card) << c.name;
    }
  }
  // The image answer takes part in revalidation as "?bizcard=" does.
  const std::string etag = get("/?card=ANNLEE").header("ETag");
  ASSERT_FALSE(etag.empty());
  EXPECT_EQ(get("/?card=ANNLEE", {"If-None-Match: " + etag}).status, 304);
}

TEST_F(KelvoServer, UploadsAreChecked) {
  registerAnn();
  struct Case {
    const char *name;
    std::string target;
    std::string body;
  };
  const std::string card = test::CardGif(336, 192, "ANNLEE");
  // Each bad upload must not get the user name back. Three of them send the real card to a wrong
  // command, a wrong line number or a wrong password. A banner of just "GIF89a" is a header with
  // no image behind it.
  const Case refused[] = {
      {"unmarked card", upload("gifimage", "ANNLEE", "secret1"), test::CardGif(336, 192, "")},
      {"card marked for another user", upload("gifimage", "ANNLEE", "secret1"), test::CardGif(336, 192, "BOBBY")},
      {"wrong password", upload("gifimage", "ANNLEE", "wrong12"), card},
      {"not a GIF", upload("gifimage", "ANNLEE", "secret1"), "<html>error</html>"},
      {"truncated GIF", upload("gifimage", "ANNLEE", "secret1"), card.substr(0, card.size() / 2)},
      {"damaged layout", upload("gifinfo", "ANNLEE", "secret1"), cardLayout().substr(0, 40)},
      {"image as layout", upload("gifinfo", "ANNLEE", "secret1"), card},
      {"highlight number that names no line", upload("hlight74", "ANNLEE", "secret1"), card},
      {"unmarked template image", upload("tpimage", "ANNLEE", "secret1"), test::CardGif(336, 192, "")},
      {"banner that is no GIF", upload("bannerimage", "ANNLEE", "secret1"), "GIF89a"},
  };
  for (const auto &c : refused) {
    const auto r = postAsProgram(server.port(), c.target, c.body);
    EXPECT_FALSE(AnswerStartsWithUser(r.body, "ANNLEE")) << c.name << ": " << r.body;
  }
  // After all the refusals, no card was stored.
  EXPECT_EQ(get("/?bizcard=ANNLEE").status, 404);
  // A GET is not an upload.
  EXPECT_FALSE(AnswerStartsWithUser(get(upload("gifimage", "ANNLEE", "secret1")).body, "ANNLEE"));
  // Address highlights use their index 1..4.
  EXPECT_EQ(postAsProgram(server.port(), upload("hlight1", "ANNLEE", "secret1"), card).body, "ANNLEE");
  EXPECT_EQ(get("/?hlimage=ANNLEE&n=1001").status, 200);
}

TEST_F(KelvoServer, BannerAndClick) {
  registerAnn();
  // With no banner uploaded, the banner address still answers with a 43-byte transparent GIF89a.
  const std::string transparent = get("/?banner=ANNLEE").body;
  EXPECT_EQ(transparent.substr(0, 6), "GIF89a");
  EXPECT_EQ(transparent.size(), 43u);
  // Without a banner the click leads to the personal page.
  EXPECT_EQ(get("/?click=ANNLEE?3,4").header("Location"), server.baseUrl() + "?info=ANNLEE");

  const std::string banner = test::CardGif(200, 40, "");
  ASSERT_EQ(postAsProgram(server.port(), upload("bannerimage", "ANNLEE", "secret1"), banner).body, "ANNLEE");
  // Builds a layout with the banner settings. Entry 907 is the target address and 909 the scheme
  // flag. Entry 908 is set only when `notUsed` is not empty, so an empty string leaves it out.
  auto settings = [](const char *url, const char *scheme, const char *notUsed) {
    return cardLayout([&](TUserInfo &doc) {
      doc.SetEntry(907, url);
      doc.SetEntry(909, scheme);
      if (*notUsed)
        doc.SetEntry(908, notUsed);
    });
  };
  struct Case {
    const char *name;
    std::string layout;
    bool bannerShown;
    std::string location;
  };
  const Case cases[] = {
      {"https chosen", settings("example.org/x", "1", ""), true, "https://example.org/x"},
      {"http by default", settings("example.org", "0", ""), true, "http://example.org"},
      {"scheme typed", settings("HTTPS://example.org/y", "0", ""), true, "HTTPS://example.org/y"},
      {"other scheme", settings("javascript:alert(1)", "0", ""), true, server.baseUrl() + "?info=ANNLEE"},
      {"not used", settings("example.org", "1", "1"), false, server.baseUrl() + "?info=ANNLEE"},
  };
  // Each case uploads new banner settings over the last ones, while the banner image uploaded once
  // stays.
  for (const auto &c : cases) {
    ASSERT_EQ(postAsProgram(server.port(), upload("bannerinfo", "ANNLEE", "secret1"), c.layout).body, "ANNLEE");
    EXPECT_EQ(get("/?banner=ANNLEE").body == banner, c.bannerShown) << c.name;
    // The part after the second "?" is the click position. The same redirect is expected wherever
    // the click falls.
    const auto click = get("/?click=ANNLEE?10,20");
    EXPECT_EQ(click.status, 302) << c.name;
    EXPECT_EQ(click.header("Location"), c.location) << c.name;
  }
}

TEST_F(KelvoServer, PrivateTemplateAndGallery) {
  registerAnn();
  FixedTextMetrics metrics;
  TUserInfo doc(test::builtInLang(), metrics);
  // Item 902 is the line that GalleryListsTheStarterTemplates later finds as "number": 902 in a
  // dump of a starter template.
  doc.SetItemText(902, "1603");
  const std::string design = bytesOf(BuildDesignBytes(doc, true));
  ASSERT_EQ(postAsProgram(server.port(), upload("tpimage", "ANNLEE", "secret1"), test::CardGif(336, 192, "ANNLEE")).body,
            "ANNLEE");
  ASSERT_EQ(postAsProgram(server.port(), upload("tpinfo", "ANNLEE", "secret1"), design).body, "ANNLEE");
  // A private template is shown on its owner's page, never in the gallery.
  const auto gallery = get("/?page=1200");
  // The template is private, so the gallery page must not name its owner at all.
  EXPECT_EQ(gallery.body.find("ANNLEE"), std::string::npos) << gallery.body;
  const auto file = get("/?template=ANNLEE");
  EXPECT_EQ(file.header("Content-Type"), "application/x-kelvo-template");
  EXPECT_NE(file.header("Content-Disposition").find("ANNLEE.kt"), std::string::npos);
  // The downloaded template file is byte for byte the design that was uploaded.
  EXPECT_EQ(file.body, design);
  EXPECT_NE(get("/?templateinfo=ANNLEE").body.find("?tplimage=ANNLEE"), std::string::npos);
  EXPECT_NE(get("/?page=1409").body.find("id=\"texttop\""), std::string::npos);
}

TEST_F(KelvoServer, GalleryListsTheStarterTemplates) {
  const auto gallery = get("/?page=1200");
  ASSERT_EQ(gallery.status, 200);
  // The built-in list must hold at least eight templates, so the loop below checks a real set.
  ASSERT_GE(server::StarterTemplates().size(), 8u);
  test::TempDir dir;
  for (const server::GalleryTemplate &t : server::StarterTemplates()) {
    const std::string name(t.name);
    EXPECT_NE(gallery.body.find("?galleryimage=" + name + "\""), std::string::npos) << name;
    EXPECT_NE(gallery.body.find("?gallerytemplate=" + name + "\""), std::string::npos) << name;
    EXPECT_NE(gallery.body.find(std::string(t.title)), std::string::npos) << name;

    const auto preview = get("/?galleryimage=" + name);
    EXPECT_EQ(preview.header("Content-Type"), "image/gif") << name;
    EXPECT_EQ(preview.body.substr(0, 3), "GIF") << name;

    const auto file = get("/?gallerytemplate=" + name);
    EXPECT_EQ(file.status, 200) << name;
    EXPECT_EQ(file.header("Content-Type"), "application/x-kelvo-template") << name;
    EXPECT_EQ(file.header("Content-Disposition"), "attachment; filename=\"" + name + ".kt\"") << name;
    // What the browser hands over is a template the program reads.
    test::writeFile(dir.path() / (name + ".kt"), file.body);
    // The downloaded file is written to a temporary folder and read by the built kelvo-cli. A good
    // exit code and item 902 in the dump mean the browser download is a template the program
    // reads.
    const auto dump = test::runProgram(test::builtProgram("kelvo-cli"), {"design", "dump", dir.file(name + ".kt")});
    EXPECT_EQ(dump.exitCode, 0) << name << ": " << dump.err;
    EXPECT_NE(dump.out.find("\"number\": 902"), std::string::npos) << name;
  }
  const std::pair<const char *, int> unknown[] = {
      {"/?gallerytemplate=nothing", 404}, {"/?galleryimage=", 404}, {"/?gallerytemplate=../harbour", 404}};
  for (const auto &[target, status] : unknown)
    EXPECT_EQ(get(target).status, status) << target;
}

TEST_F(KelvoServer, MalformedRequestsAnswer400) {
  // A request the server cannot parse gets 400: an unknown command, a bad or unsafe escape, an
  // empty user, or a non-numeric n. A well-formed request for something that does not exist gets
  // 404.
  const std::pair<std::string, int> cases[] = {
      {"/?nonsense=1", 400},         {"/?info=%zz", 400},      {"/?info=<script>", 400},
      {"/?bizcard=", 400},           {"/?hlimage=ANNLEE&n=x", 400}, {"/?page=77", 404},
      {"/etc/passwd", 404},          {"/?info=NOBODY", 404},   {"/", 200},
  };
  for (const auto &[target, status] : cases) {
    const auto r = get(target);
    EXPECT_EQ(r.status, status) << target;
    if (status == 400) {
      EXPECT_NE(r.body.find("400"), std::string::npos) << target;
    }
  }
  std::vector<std::string> many;
  for (int i = 0; i < 80; ++i)
    many.push_back("X-Filler-" + std::to_string(i) + ": 1");
  // Eighty extra header lines are rejected with 400.
  EXPECT_EQ(get("/", many).status, 400);
  // For a 9000-byte target, only that some error comes back is fixed, not which status.
  EXPECT_GE(get("/?info=" + std::string(9000, 'A')).status, 400);
  // The server is still there.
  EXPECT_EQ(get("/").status, 200);
}

// Several requests on one kept-alive connection, the second and third sent
// together, a body arriving in two parts.
TEST_F(KelvoServer, KeepAlivePipeliningAndSplitBodies) {
  registerAnn();
  // A raw socket is used instead of rawHttp, so several requests can share one connection and be
  // timed by hand.
  const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_port = htons(static_cast<uint16_t>(server.port()));
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  ASSERT_EQ(::connect(fd, reinterpret_cast<sockaddr *>(&addr), sizeof addr), 0);
  // The 10-second receive timeout stops a recv from blocking for good if an answer never comes.
  // readUntil then returns.
  timeval tv{10, 0};
  ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof tv);
  auto sendAll = [&](const std::string &bytes) {
    ASSERT_EQ(::send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL), static_cast<ssize_t>(bytes.size()));
  };
  // Reads until `count` status lines have arrived and the text after the last one holds "ANNLEE",
  // the upload's answer body. It also returns when the server closes the connection or recv times
  // out.
  auto readUntil = [&](std::string &got, std::size_t count) {
    char buf[65536];
    while (true) {
      std::size_t n = 0;
      for (std::size_t at = got.find("HTTP/1.1 "); at != std::string::npos; at = got.find("HTTP/1.1 ", at + 1))
        ++n;
      if (n >= count && got.size() > 0 && got.find("ANNLEE", got.rfind("HTTP/1.1 ")) != std::string::npos)
        return;
      const ssize_t r = ::recv(fd, buf, sizeof buf, 0);
      if (r <= 0)
        return;
      got.append(buf, static_cast<std::size_t>(r));
    }
  };
  const std::string card = test::CardGif(336, 192, "ANNLEE");
  const std::string head = "POST " + upload("gifimage", "ANNLEE", "secret1") +
                           " HTTP/1.1\r\nHost: x\r\nContent-Type: application/x-www-form-urlencoded\r\n"
                           "Content-Length: " + std::to_string(card.size()) + "\r\n\r\n";
  // Only the first 100 body bytes go with the head. The rest follows 100 ms later, so the server
  // must wait for the full Content-Length before it answers.
  sendAll(head + card.substr(0, 100));
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  sendAll(card.substr(100));
  std::string got;
  readUntil(got, 1);
  EXPECT_NE(got.find("\r\n\r\nANNLEE"), std::string::npos) << got;
  const std::string get = "GET /?templateinfo=ANNLEE HTTP/1.1\r\nHost: x\r\n\r\n";
  // Both GETs go in one send, so the server must find the second request in the bytes left after
  // the first.
  sendAll(get + get);
  got.clear();
  readUntil(got, 2);
  EXPECT_EQ(got.rfind("HTTP/1.1 200 OK", 0), 0u);
  // The second status line is searched for from offset 10, past the first answer's own status line
  // at offset 0.
  EXPECT_NE(got.find("HTTP/1.1 200 OK", 10), std::string::npos) << got;
  ::close(fd);
}

TEST_F(KelvoServer, RestartKeepsAccountsAndImages) {
  registerAnn();
  deployCard(3);
  const std::string before = get("/?bizcard=ANNLEE").body;
  // A clean stop must exit with 0. The server then starts again on the same data folder.
  EXPECT_EQ(server.stop(), 0);
  ASSERT_TRUE(server.start());
  EXPECT_EQ(get("/?bizcard=ANNLEE").body, before);
  EXPECT_EQ(get("/?hlimage=ANNLEE&n=1").status, 200);
  EXPECT_TRUE(AnswerStartsWithUser(get(signInTarget("opaccnow", "ANNLEE", "secret1")).body, "ANNLEE"));
  // The account survived the restart, so registering the name again is refused with "1653".
  EXPECT_EQ(get(signInTarget("register", "ANNLEE", "secret1")).body, "1653");
}

TEST_F(KelvoServer, KillDuringUploadsLosesNoCommittedUpload) {
  registerAnn();
  // Holds the index of the last upload the server accepted. It starts at -1, before any upload.
  std::atomic<int> accepted{-1};
  std::atomic<bool> stopNow{false};
  std::thread uploader([&] {
    // Each upload sends a different variant, so the card that is served shows which upload was
    // stored last.
    for (int i = 0; i < 2000 && !stopNow; ++i) {
      const auto r = postAsProgram(server.port(), upload("gifimage", "ANNLEE", "secret1"),
                                   test::CardGif(336, 192, "ANNLEE", i));
      if (r.body == "ANNLEE")
        accepted = i;
    }
  });
  // Waits until at least upload 5 has been accepted, then kills the server with SIGKILL in the
  // middle of the stream of uploads.
  while (accepted < 5)
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  server.kill9();
  stopNow = true;
  uploader.join();
  // Read after the join, so the uploader can no longer change it.
  const int last = accepted;
  ASSERT_TRUE(server.start());
  const std::string served = get("/?bizcard=ANNLEE").body;
  // The last accepted upload, or the one in flight when the server died.
  EXPECT_TRUE(served == test::CardGif(336, 192, "ANNLEE", last) ||
              served == test::CardGif(336, 192, "ANNLEE", last + 1))
      << "last accepted " << last;
}

} // namespace
} // namespace kelvo

namespace kelvo {
namespace {

// A disk cache folder given on the command line that cannot take the
// cache's files stops the start with a message naming it.
TEST(KelvoServerStart, ADiskCacheFolderThatCannotTakeItsFilesIsReported) {
  test::TempDir dir;
  // The folder is never created, so the server has nowhere to make its cache files.
  const auto missing = dir.path() / "no-such-folder";
  test::ServerProcess server(dir.path() / "data", {"--disk-cache-dir", missing.string()});
  // The server must fail to start, and its log must name the folder it could not use.
  EXPECT_FALSE(server.running());
  EXPECT_NE(server.log().find("cannot make a cache file in " + missing.string()), std::string::npos) << server.log();
}

} // namespace
} // namespace kelvo
