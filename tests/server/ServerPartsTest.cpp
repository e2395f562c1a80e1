// Unit tests of the service's parts: the command line, query reading, link
// and HTML safety, the GIF and mark-line checks, the layout reader and the
// vCard.

#include "TestImages.h"

#include "core/document/BmpCodec.h"
#include "core/document/DesignFile.h"
#include "core/document/FixedTextMetrics.h"
#include "core/document/TUserInfo.h"
#include "core/text/TLang.h"
#include "server/GifCheck.h"
#include "server/Html.h"
#include "server/HttpServer.h"
#include "server/HttpRequest.h"
#include "server/Layout.h"
#include "server/MarkCheck.h"
#include "server/Pages.h"
#include "server/Query.h"
#include "server/RequestReader.h"
#include "server/Service.h"
#include "server/VCard.h"
#include "support/TestSupport.h"
#include "support/BmpFixtures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

namespace kelvo::server {
namespace {

// Each row gives a target, whether it parses, and the expected first pair. The rows show that
// names are lower-cased (INFO becomes info), that %20 and + both decode to a space, that a
// fragment after # is dropped, and that a second ? stays inside the value. Bad or short escapes,
// an escaped NUL, an escaped space in a name and angle brackets in a name are all refused.
TEST(ParseTarget, Table) {
  struct Case {
    const char *target;
    bool ok;
    const char *command;
    const char *value;
  };
  const Case cases[] = {
      {"/?gifimage=ANNLEE&id=ABCD", true, "gifimage", "ANNLEE"},
      {"/?hlight73=ANNLEE&id=AB", true, "hlight73", "ANNLEE"},
      {"/?info=ann%20lee", true, "info", "ann lee"},
      {"/?info=ann+lee", true, "info", "ann lee"},
      {"/?click=ANNLEE?12,5", true, "click", "ANNLEE?12,5"},
      {"/?INFO=ANNLEE", true, "info", "ANNLEE"},
      {"/?page=1409#texttop", true, "page", "1409"},
      {"/", true, "", ""},
      {"/?info=%zz", false, "", ""},
      {"/?info=%4", false, "", ""},
      {"/?info=a%00b", false, "", ""},
      {"/?in%20fo=x", false, "", ""},
      {"/?<script>=x", false, "", ""},
  };
  for (const auto &c : cases) {
    Query q;
    std::string error;
    ASSERT_EQ(ParseTarget(c.target, q, error), c.ok) << c.target;
    // An empty command means no pair is checked. That covers "/", which parses to an empty query,
    // and every refused row.
    if (c.ok && *c.command) {
      ASSERT_FALSE(q.empty()) << c.target;
      EXPECT_EQ(q.pairs.front().name, c.command) << c.target;
      EXPECT_EQ(q.pairs.front().value, c.value) << c.target;
    }
  }
  Query q;
  std::string error;
  // The target is kMaxTargetLength + 2 characters long, so it is past the length limit and must be
  // refused.
  EXPECT_FALSE(ParseTarget("/?" + std::string(kMaxTargetLength, 'a'), q, error));
  // One pair "a=1" plus kMaxQueryPairs pairs "b=2" gives kMaxQueryPairs + 1 pairs, one more than
  // may be read.
  std::string many = "/?a=1";
  for (std::size_t i = 0; i < kMaxQueryPairs; ++i)
    many += "&b=2";
  EXPECT_FALSE(ParseTarget(many, q, error));
}

// Every row is parsed with a body limit of 1000 bytes, so a Content-Length of 1001 gives 413. The
// status is checked only for errors, and the head length only when the head is done.
TEST(ParseRequestHead, Table) {
  struct Case {
    const char *name;
    std::string bytes;
    HeadStatus state;
    int status;          // for errors
    std::size_t length;  // head length when done
  };
  // The head is 42 bytes: a 31-byte request line, the 9-byte Host line and the closing blank line.
  const std::string get = "GET /?bizcard=ANNLEE HTTP/1.1\r\nHost: x\r\n\r\n";
  // The length counts only the first head when two are pipelined, and it includes leading blank
  // lines (42 + 2 = 44). Cutting at 20 bytes ends right after the target, before the version, so
  // more is needed. The ISMAP head is 28 bytes of request line plus 2, which gives 30.
  const Case cases[] = {
      {"whole head", get, HeadStatus::Done, 0, get.size()},
      {"pipelined: only the first", get + get, HeadStatus::Done, 0, get.size()},
      {"half a head", get.substr(0, 20), HeadStatus::NeedMore, 0, 0},
      {"blank lines before", "\r\n" + get, HeadStatus::Done, 0, get.size() + 2},
      {"ISMAP target", "GET /?click=A?1,2 HTTP/1.1\r\n\r\n", HeadStatus::Done, 0, 30},
      {"no version", "GET /\r\n\r\n", HeadStatus::Error, 400, 0},
      {"HTTP/2", "GET / HTTP/2.0\r\n\r\n", HeadStatus::Error, 505, 0},
      {"header without colon", "GET / HTTP/1.1\r\nBad\r\n\r\n", HeadStatus::Error, 400, 0},
      {"two lengths", "POST / HTTP/1.1\r\nContent-Length: 1\r\nContent-Length: 2\r\n\r\n", HeadStatus::Error, 400, 0},
      {"negative length", "POST / HTTP/1.1\r\nContent-Length: -1\r\n\r\n", HeadStatus::Error, 400, 0},
      {"body over the limit", "POST / HTTP/1.1\r\nContent-Length: 1001\r\n\r\n", HeadStatus::Error, 413, 0},
      {"chunked body", "POST / HTTP/1.1\r\nTransfer-Encoding: chunked\r\n\r\n", HeadStatus::Error, 501, 0},
      {"head too large", "GET /" + std::string(kMaxRequestHead, 'a'), HeadStatus::Error, 431, 0},
      {"control byte in target", std::string("GET /\x01 HTTP/1.1\r\n\r\n"), HeadStatus::Error, 400, 0},
  };
  for (const auto &c : cases) {
    HttpRequestHead head;
    std::size_t length = 0;
    int status = 0;
    std::string error;
    EXPECT_EQ(ParseRequestHead(c.bytes, 1000, head, length, status, error), c.state) << c.name;
    if (c.state == HeadStatus::Error) {
      EXPECT_EQ(status, c.status) << c.name;
    }
    if (c.state == HeadStatus::Done) {
      EXPECT_EQ(length, c.length) << c.name;
    }
  }
  // The loop runs from 0 through kMaxHeaderLines, giving one header line more than allowed.
  std::string many = "GET / HTTP/1.1\r\n";
  for (std::size_t i = 0; i <= kMaxHeaderLines; ++i)
    many += "X: 1\r\n";
  HttpRequestHead head;
  std::size_t length = 0;
  int status = 0;
  std::string error;
  EXPECT_EQ(ParseRequestHead(many + "\r\n", 1000, head, length, status, error), HeadStatus::Error);
  // The head is done although its 12-byte body is absent. It shows an HTTP/1.0 request keeping the
  // connection when it asks for keep-alive.
  EXPECT_EQ(ParseRequestHead("POST / HTTP/1.0\r\nContent-Length: 12\r\nConnection: keep-alive\r\n\r\n", 1000,
                             head, length, status, error),
            HeadStatus::Done);
  EXPECT_EQ(head.contentLength, 12u);
  EXPECT_TRUE(head.keepAlive);
}

// The connection's reader yields the same requests however the bytes are
// split, holds an upload's body back until it is admitted, and never takes
// more than the request under way may hold.
TEST(RequestReader, SplitsAndAdmission) {
  // The body "GIF89" is exactly the 5 bytes its Content-Length announces.
  const std::string upload = "POST /?gifimage=ANNLEE&id=00 HTTP/1.1\r\nContent-Length: 5\r\n\r\nGIF89";
  // Three requests follow each other: a GET without a body, the upload, and a GET carrying the
  // 2-byte body "ab".
  const std::string stream = "GET /?info=ANNLEE HTTP/1.1\r\n\r\n" + upload + "GET / HTTP/1.1\r\nContent-Length: 2\r\n\r\nab";
  // The stream is fed one byte at a time, in 7-byte pieces, and all at once; each split must give
  // the same result.
  for (const std::size_t piece : {std::size_t{1}, std::size_t{7}, stream.size()}) {
    // The reader learns each request's body limit and whether it is an upload from the rule
    // Service gives for its target.
    RequestReader reader([](const HttpRequestHead &head) {
      const BodyRule rule = Service::BodyRuleOf(head.target);
      return BodyPolicy{rule.maxBody, rule.upload};
    });
    std::vector<std::string> seen;
    std::size_t at = 0;
    int checks = 0;
    // The guard bounds the loop, so a reader that stops making progress fails the test instead of
    // hanging it.
    for (int guard = 0; guard < 10000; ++guard) {
      const auto event = reader.next();
      if (event == RequestReader::Event::NeedMore) {
        if (at == stream.size())
          break;
        // The reader is never given more than room() allows. If it asks for more while room() is
        // 0, take is 0 and the assertion below reports the stall.
        const std::size_t take = std::min({piece, stream.size() - at, reader.room()});
        ASSERT_GT(take, 0u) << "stalled at " << at;
        reader.append(std::string_view(stream).substr(at, take));
        at += take;
      } else if (event == RequestReader::Event::CheckBody) {
        // While an upload waits to be admitted, the reader accepts no body bytes at all.
        EXPECT_EQ(reader.room(), 0u);
        ++checks;
        reader.admit();
      } else {
        ASSERT_EQ(event, RequestReader::Event::Request) << reader.error();
        HttpRequestHead head;
        std::string body;
        reader.takeRequest(head, body);
        // A request without a body leaves a trailing space after its target.
        seen.push_back(head.method + " " + head.target + " " + body);
      }
    }
    // Nothing may remain buffered once all three requests have been taken.
    EXPECT_EQ(reader.buffered(), 0u) << piece;
    // Only the gifimage upload asks for admission. The last GET's 2-byte body is read without a
    // check.
    EXPECT_EQ(checks, 1) << piece;
    EXPECT_EQ(seen, (std::vector<std::string>{"GET /?info=ANNLEE ", "POST /?gifimage=ANNLEE&id=00 GIF89", "GET / ab"}))
        << piece;
  }
  // Bodies of 1048577 and 16385 bytes are refused with 413 under the rules of their targets. A
  // head that never ends within kMaxRequestHead bytes gives 431.
  const std::pair<std::string, int> refused[] = {
      {"POST /?gifinfo=ANNLEE HTTP/1.1\r\nContent-Length: 1048577\r\n\r\n", 413},
      {"GET / HTTP/1.1\r\nContent-Length: 16385\r\n\r\n", 413},
      {"GET / HTTP/1.1\r\nX: " + std::string(kMaxRequestHead, 'x'), 431},
  };
  for (const auto &[bytes, status] : refused) {
    RequestReader reader([](const HttpRequestHead &head) {
      const BodyRule rule = Service::BodyRuleOf(head.target);
      return BodyPolicy{rule.maxBody, rule.upload};
    });
    // Only as many bytes as room() allows are appended. The error must already come from that much
    // of the request.
    reader.append(std::string_view(bytes).substr(0, reader.room()));
    EXPECT_EQ(reader.next(), RequestReader::Event::Error) << bytes.substr(0, 40);
    EXPECT_EQ(reader.errorStatus(), status) << bytes.substr(0, 40);
  }
}

// Only the last comma-separated entry counts, with spaces and tabs around it trimmed and IPv6
// letters lower-cased. If that entry is not a bare address, the result is empty; it never falls
// back to an earlier entry. "unknown", a trailing comma, an octet of 256, a port and a prefix
// length all give empty.
TEST(ForwardedClient, LastEntryWhenItIsAnAddress) {
  const struct {
    const char *header;
    const char *client;
  } cases[] = {
      {"10.0.0.1", "10.0.0.1"},
      {"203.0.113.9, 10.0.0.1", "10.0.0.1"},
      {" 1.2.3.4 ,\t10.0.0.7 ", "10.0.0.7"},
      {"2001:DB8::1", "2001:db8::1"},
      {"10.0.0.1, unknown", ""},
      {"", ""},
      {"10.0.0.1,", ""},
      {"10.0.0.256", ""},
      {"::ffff:10.0.0.1:80", ""},
      {"1.2.3.4/24", ""},
  };
  for (const auto &c : cases)
    EXPECT_EQ(ForwardedClient(c.header), c.client) << c.header;
}

// Every limit option is read into its own field. A repeated --trusted-proxy collects its addresses
// in order, and --disk-cache-mb accepts 0.
TEST(ParseServerArgs, LimitOptions) {
  std::vector<std::string> words = {"kelvo-server", "--header-timeout", "3", "--body-min-rate", "200",
                                    "--max-connections-per-client", "5", "--body-memory-mb", "9",
                                    "--registrations-per-hour", "2", "--cache-mb", "7",
                                    "--database", "postgresql:///kelvo", "--trusted-proxy", "10.0.0.1",
                                    "--trusted-proxy", "::1", "--disk-cache-mb", "0", "--disk-cache-dir", "/srv/c"};
  std::vector<char *> argv;
  for (auto &w : words)
    argv.push_back(w.data());
  ServerConfig config;
  std::string message;
  bool help = false;
  ASSERT_TRUE(ParseServerArgs(static_cast<int>(argv.size()), argv.data(), config, message, help)) << message;
  EXPECT_EQ(config.headerTimeout, 3);
  EXPECT_EQ(config.bodyMinRate, 200);
  EXPECT_EQ(config.maxConnectionsPerClient, 5);
  EXPECT_EQ(config.bodyMemoryMb, 9);
  EXPECT_EQ(config.registrationsPerHour, 2);
  EXPECT_EQ(config.cacheMb, 7);
  EXPECT_EQ(config.diskCacheMb, 0);
  EXPECT_EQ(config.diskCacheDir, "/srv/c");
  EXPECT_EQ(config.database, "postgresql:///kelvo");
  EXPECT_EQ(config.trustedProxies, (std::vector<std::string>{"10.0.0.1", "::1"}));
  // Given 0, each of these options is refused and the message names it. For --trusted-proxy, "0"
  // is not an address.
  for (const char *option : {"--header-timeout", "--body-min-rate", "--max-connections-per-client",
                             "--body-memory-mb", "--registrations-per-hour", "--cache-mb", "--trusted-proxy"}) {
    std::vector<std::string> bad = {"kelvo-server", option, "0"};
    std::vector<char *> badArgv;
    for (auto &w : bad)
      badArgv.push_back(w.data());
    // The same config is reused from the successful parse, so only the result and the message are
    // checked.
    EXPECT_FALSE(ParseServerArgs(3, badArgv.data(), config, message, help)) << option;
    EXPECT_NE(message.find(option), std::string::npos) << message;
  }
}

// Without options, idleTimeout is 30 and maxConnections is 0. Even so, an explicit
// --max-connections 0 is refused, as are a fraction, a negative number and a missing value.
TEST(ParseServerArgs, ConnectionOptions) {
  struct Case {
    std::vector<std::string> args;
    bool ok;
    int idleTimeout;
    int maxConnections;
  };
  const Case cases[] = {
      {{}, true, 30, 0},
      {{"--idle-timeout", "1"}, true, 1, 0},
      {{"--idle-timeout", "86400", "--max-connections", "3"}, true, 86400, 3},
      {{"--idle-timeout", "0"}, false, 0, 0},
      {{"--idle-timeout", "1.5"}, false, 0, 0},
      {{"--idle-timeout"}, false, 0, 0},
      {{"--max-connections", "0"}, false, 0, 0},
      {{"--max-connections", "-4"}, false, 0, 0},
  };
  for (const auto &c : cases) {
    std::vector<std::string> words = {"kelvo-server"};
    words.insert(words.end(), c.args.begin(), c.args.end());
    std::vector<char *> argv;
    for (auto &w : words)
      argv.push_back(w.data());
    ServerConfig config;
    std::string message;
    bool help = false;
    const std::string name = ::testing::PrintToString(c.args);
    ASSERT_EQ(ParseServerArgs(static_cast<int>(argv.size()), argv.data(), config, message, help), c.ok) << name;
    if (c.ok) {
      EXPECT_EQ(config.idleTimeout, c.idleTimeout) << name;
      EXPECT_EQ(config.maxConnections, c.maxConnections) << name;
    } else {
      // A refusal message names the first option given, which in every refused row is the faulty
      // one.
      EXPECT_NE(message.find(c.args.front()), std::string::npos) << name << ": " << message;
    }
  }
}

TEST(CardLineLink, OnlyHttpHttpsAndMailto) {
  const std::pair<const char *, const char *> cases[] = {
      {"ann@example.com", "mailto:ann@example.com"},
      {"  mailto:ann@example.com ", "mailto:ann@example.com"},
      {"www.example.com", "http://www.example.com"},
      {"HTTPS://example.com/a?b=1", "HTTPS://example.com/a?b=1"},
      {"javascript:alert(1)", ""},
      {"file:///etc/passwd", ""},
      {"ftp://example.com", ""},
      {"http://exa mple.com", ""},
      {"http://\"onmouseover=x", ""},
      {"ann@example.com?cc=x", ""},
      {"@", ""},
      {"", ""},
  };
  for (const auto &[in, out] : cases)
    EXPECT_EQ(CardLineLink(in).value_or(""), out) << in;
  EXPECT_EQ(BannerDestination("example.org/x", true).value_or(""), "https://example.org/x");
  EXPECT_EQ(BannerDestination("example.org", false).value_or(""), "http://example.org");
  EXPECT_EQ(BannerDestination("vbscript:x", false).value_or(""), "");
}

// Layout texts are UTF-8 already: they are escaped, never converted again.
TEST(EscapeHtml, EscapesUtf8Texts) {
  // All five HTML-special characters are replaced, with the apostrophe written as &#39;.
  EXPECT_EQ(EscapeHtml("<a href=\"x\">'&'</a>"), "&lt;a href=&quot;x&quot;&gt;&#39;&amp;&#39;&lt;/a&gt;");
  // Bytes above ASCII pass through untouched.
  EXPECT_EQ(EscapeHtml("Müller & Łukasz <王>"), "Müller &amp; Łukasz &lt;王&gt;");
}

// A generated 40×20 card must pass and report its size.
TEST(CheckGif, AcceptsWholeFilesOnly) {
  const std::string gif = test::CardGif(40, 20, "ANNLEE");
  GifInfo info;
  std::string error;
  ASSERT_TRUE(CheckGif(gif, info, error)) << error;
  EXPECT_EQ(info.width, 40);
  EXPECT_EQ(info.height, 20);
  // Every strict prefix is refused, from empty up to one byte short; the whole file is not among
  // them.
  for (std::size_t cut = 0; cut < gif.size(); ++cut)
    EXPECT_FALSE(CheckGif(gif.substr(0, cut), info, error)) << cut;
  // A GIF signature followed only by zero bytes and a PNG signature are both refused.
  EXPECT_FALSE(CheckGif("GIF89a" + std::string(100, '\0'), info, error));
  EXPECT_FALSE(CheckGif(std::string("\x89PNG\r\n\x1a\n", 8) + std::string(50, 'x'), info, error));
}

// A card marked for the user passes even with another random tail (7). One marked for someone
// else, or with no mark, fails. A 5×4 picture whose row is too short for the six-letter name still
// passes.
TEST(CheckMarkLine, Table) {
  struct Case {
    const char *name;
    std::string gif;
    std::string user;
    bool ok;
  };
  const Case cases[] = {
      {"marked for the user", test::CardGif(336, 192, "ANNLEE"), "ANNLEE", true},
      {"another random tail", test::CardGif(336, 192, "ANNLEE", 7), "ANNLEE", true},
      {"marked for someone else", test::CardGif(336, 192, "BOBBY"), "ANNLEE", false},
      {"no mark at all", test::CardGif(336, 192, ""), "ANNLEE", false},
      {"name longer than the row", test::CardGif(5, 4, "ANNLEE"), "ANNLEE", true},
  };
  for (const auto &c : cases) {
    std::string error;
    EXPECT_EQ(CheckMarkLine(c.gif, c.user, error), c.ok) << c.name << ": " << error;
  }
}

// metrics is declared before doc, so it is constructed before doc's constructor receives it.
// Swapping the two declarations would hand over an unconstructed object.
class LayoutFixture : public ::testing::Test {
protected:
  LayoutFixture() : doc(test::builtInLang(), metrics) {}
  // The bytes BuildLayoutBlock produces are copied into a string, the form CardLayout::Read is
  // given here.
  std::string block() {
    const auto bytes = BuildLayoutBlock(doc);
    return std::string(bytes.begin(), bytes.end());
  }
  FixedTextMetrics metrics;
  TUserInfo doc;
};

TEST_F(LayoutFixture, ReadsOnlyWholeBlocks) {
  doc.SetEntry(2, "Ann");
  const std::string b = block();
  std::string error;
  ASSERT_TRUE(CardLayout::Read(b, error)) << error;
  // Cuts at 0, 3, 11, half the size and one byte short of the end must all be refused.
  for (std::size_t cut : {std::size_t{0}, std::size_t{3}, std::size_t{11}, b.size() / 2, b.size() - 1})
    EXPECT_FALSE(CardLayout::Read(b.substr(0, cut), error)) << cut;
  EXPECT_FALSE(CardLayout::Read("GIF89a", error));
}

TEST_F(LayoutFixture, PictureWithAlphaFieldsInAV2HeaderIsRefusedInsideItsBytes) {
  // A layout block whose last item has a picture: a 52-byte BMP header with
  // alpha bit fields and no pixels, at the very end of the body.
  Bitmap pic(1, 1, 24);
  // Item 10000 carries a 1×1, 24-bit picture, which BuildDesignBytes writes into the design.
  doc.SetItemText(10000, "p.bmp", &pic);
  const auto file = BuildDesignBytes(doc, false);
  // The written BMP is swapped for the 52-byte header; an empty result means it could not be found
  // and swapped.
  const auto cut = kelvo::test::replacePicture(file, WriteBmp(pic), kelvo::test::alphaFieldsV2Bmp(false), true);
  ASSERT_FALSE(cut.empty());
  // The block is copied into a heap buffer of exactly its size, with nothing after the last byte.
  // A read past the end then falls outside the allocation, where memory checkers can see it.
  const std::unique_ptr<char[]> body(new char[cut.size()]);
  std::copy(cut.begin(), cut.end(), body.get());
  std::string error;
  EXPECT_FALSE(CardLayout::Read(std::string_view(body.get(), cut.size()), error));
  EXPECT_EQ(error, "picture cannot be read");
}

TEST_F(LayoutFixture, InfoPageAreasAreEscapedAndSafe) {
  doc.SetEntry(2, "Ann");
  doc.SetEntry(4, "<b>Lee</b>");
  doc.SetItemText(1, "Ann <b>Lee</b>");
  auto *mail = doc.SetItemText(73, "ann@example.com");
  // The area's corners come from left/top and left+width/top+height: 10,20 and 110,32.
  mail->Left = 10, mail->Top = 20, mail->Width = 100, mail->Height = 12, mail->KeyColor = 1;
  // The javascript: address has no allowed link, so it must not appear anywhere in the page.
  auto *web = doc.SetItemText(76, "javascript:alert(1)");
  web->Left = 10, web->Top = 40, web->Width = 100, web->Height = 12, web->KeyColor = 2;
  std::string error;
  const auto layout = CardLayout::Read(block(), error);
  ASSERT_TRUE(layout) << error;
  InfoPageInput in;
  in.user = "ANNLEE";
  in.layout = &layout->doc();
  in.hasCard = true;
  // Link 1 is highlighted, which gives a data-highlight target whose & is escaped as &amp;.
  in.highlightLinks = {1};
  const std::string html = InfoPage(in);
  EXPECT_NE(html.find("coords=\"10,20,110,32\" href=\"mailto:ann@example.com\""), std::string::npos) << html;
  EXPECT_NE(html.find("data-highlight=\"?hlimage=ANNLEE&amp;n=1\""), std::string::npos);
  EXPECT_EQ(html.find("javascript:alert"), std::string::npos);
  EXPECT_EQ(html.find("<b>Lee"), std::string::npos);
  EXPECT_NE(html.find("&lt;b&gt;Lee"), std::string::npos);
  EXPECT_NE(html.find("?vcard=ANNLEE"), std::string::npos);
}

TEST_F(LayoutFixture, VCardFields) {
  doc.SetEntry(1, "Dr.");
  doc.SetEntry(2, "Ann");
  doc.SetEntry(4, "Lee");
  doc.SetEntry(173, "Engineer");
  // The semicolon must come out as \; in ORG, since it separates vCard fields.
  doc.SetEntry(7, "Acme; Inc");
  doc.SetEntry(15, "1 Main St");
  doc.SetEntry(18, "Boston");
  doc.SetEntry(20, "MA");
  doc.SetEntry(22, "02101");
  doc.SetEntry(39, "555 1234");
  doc.SetEntry(42, "3"); // second phone line labelled "Fax"
  doc.SetEntry(45, "555 9999");
  doc.SetEntry(73, "ann@example.com");
  doc.SetEntry(76, "www.example.com");
  std::string error;
  const auto layout = CardLayout::Read(block(), error);
  ASSERT_TRUE(layout) << error;
  const std::string v = BuildVCard(layout->doc(), "ANNLEE");
  for (const char *line : {"BEGIN:VCARD\r\n", "VERSION:3.0\r\n", "N:Lee;Ann;;Dr.;\r\n", "FN:Dr. Ann Lee\r\n",
                           "TITLE:Engineer\r\n", "ORG:Acme\\; Inc\r\n",
                           "ADR;TYPE=WORK:;;1 Main St;Boston;MA;02101;\r\n", "X-ABLabel:Street Address\r\n",
                           "TEL;TYPE=WORK,VOICE:555 1234\r\n", "TEL;TYPE=WORK,FAX:555 9999\r\n",
                           "EMAIL;TYPE=INTERNET,WORK:ann@example.com\r\n",
                           "URL;TYPE=WORK:http://www.example.com\r\n", "END:VCARD\r\n"})
    EXPECT_NE(v.find(line), std::string::npos) << line << "\n" << v;
}

} // namespace
} // namespace kelvo::server
