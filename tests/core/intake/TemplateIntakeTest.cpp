// The template intake's pieces without a window: the macro, the message on
// the local socket, the socket's place and the hand-over to a listener.

#include "core/intake/IntakeMessage.h"
#include "core/intake/IntakeSocketPath.h"
#include "core/intake/TemplateHandOver.h"
#include "core/intake/TemplateMacro.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <thread>
#include <unistd.h>

using namespace kelvo;

namespace {

struct PathCase {
  const char *line;
  const char *path;
};

TEST(TemplateMacro, PathOfALine) {
  const PathCase cases[] = {
      {R"([open("C:\t\a.kt")])", R"(C:\t\a.kt)"},
      // No quote at all: the whole line is the path.
      {"/tmp/no quotes.kt", "/tmp/no quotes.kt"},
      // One quote only: the rest after it.
      {R"([open("/tmp/a.kt)", "/tmp/a.kt"},
      // Quotes inside the path: the closing quote is the last one, so the
      // path arrives whole rather than as "/tmp/My ".
      {R"([open("/tmp/My "best" card.kt")])", R"(/tmp/My "best" card.kt)"},
      {R"([open("/tmp/l'été ünd Ω.kt")])", "/tmp/l'été ünd Ω.kt"},
      {R"([open("")])", ""},
  };
  for (const auto &c : cases)
    EXPECT_EQ(MacroFilePath(c.line), c.path) << c.line;
}

TEST(TemplateMacro, BuildsWhatTheReaderTakesApart) {
  const std::string path = "/home/u/Vorlagen/My \"best\" l'été card.kt";
  EXPECT_EQ(OpenTemplateMacro(path), "[open(\"" + path + "\")]");
  EXPECT_EQ(MacroFilePath(OpenTemplateMacro(path)), path);
}

TEST(TemplateMacro, Lines) {
  struct Case {
    const char *text;
    std::vector<std::string> lines;
  };
  const Case cases[] = {
      {"", {}},
      {"one", {"one"}},
      {"one\n", {"one"}},
      {"one\r\ntwo\rthree\nfour", {"one", "two", "three", "four"}},
      {"\nsecond", {"", "second"}},
  };
  for (const auto &c : cases)
    EXPECT_EQ(MacroLines(c.text), c.lines) << c.text;
}

std::vector<std::uint8_t> bytesOf(const std::string &s) { return {s.begin(), s.end()}; }

TEST(IntakeMessage, Decoding) {
  const std::string good = EncodeIntakeMessage("[open(\"/a.kt\")]");
  std::string tooLong = "KTPL";
  const auto over = static_cast<std::uint32_t>(kIntakeMaxMacroBytes + 1);
  for (int shift = 0; shift < 32; shift += 8)
    tooLong.push_back(static_cast<char>((over >> shift) & 0xFF));
  struct Case {
    const char *name;
    std::string bytes;
    IntakeRead expected;
  };
  const Case cases[] = {
      {"nothing yet", "", IntakeRead::NeedMore},
      {"part of the tag", "KT", IntakeRead::NeedMore},
      {"header without the macro", good.substr(0, 10), IntakeRead::NeedMore},
      {"whole", good, IntakeRead::Complete},
      {"wrong tag", "GET / HTTP/1.1\r\n", IntakeRead::Bad},
      {"wrong first byte", "X", IntakeRead::Bad},
      {"length over the limit", tooLong, IntakeRead::Bad},
      {"bytes after the macro", good + "x", IntakeRead::Bad},
  };
  for (const auto &c : cases) {
    std::string macro;
    const auto bytes = bytesOf(c.bytes);
    EXPECT_EQ(DecodeIntakeMessage(bytes, macro), c.expected) << c.name;
    if (c.expected == IntakeRead::Complete) {
      EXPECT_EQ(macro, "[open(\"/a.kt\")]");
    }
  }
  EXPECT_EQ(EncodeIntakeMessage(std::string(kIntakeMaxMacroBytes + 1, 'a')), "");
}

TEST(IntakeSocketPath, RuntimeFolderOrAPrivateOneOfTheUser) {
  test::TempDir dir;
  const unsigned uid = ::getuid();
  const Environment withRuntime(Environment::Variables{{"XDG_RUNTIME_DIR", dir.path().string() + "/"}});
  EXPECT_EQ(IntakeSocketPath(withRuntime, uid), dir.file("KELVO.ZorbTemplate." + std::to_string(uid)));

  // A relative runtime folder is not one: the private folder stands in.
  const Environment relative(Environment::Variables{{"XDG_RUNTIME_DIR", "run"}});
  const std::string fallback = IntakeSocketPath(relative, uid);
  ASSERT_FALSE(fallback.empty());
  const std::filesystem::path folder = std::filesystem::path(fallback).parent_path();
  struct stat st {};
  ASSERT_EQ(::stat(folder.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 077, 0u);

  // A runtime path too long for a local socket is refused with a reason.
  const Environment deep(Environment::Variables{{"XDG_RUNTIME_DIR", "/" + std::string(120, 'd')}});
  std::string error;
  EXPECT_EQ(IntakeSocketPath(deep, uid, &error), "");
  EXPECT_NE(error.find("too long"), std::string::npos);
}

TEST(IntakeSocketPath, AFallbackFolderOthersMayEnterIsRefused) {
  // Another uid's folder name, made here open to everyone: never used.
  const unsigned other = 4000000000u;
  const std::string folder = "/tmp/kelvo-runtime-" + std::to_string(other);
  std::filesystem::remove_all(folder);
  ASSERT_EQ(::mkdir(folder.c_str(), 0777), 0);
  ::chmod(folder.c_str(), 0777);
  std::string error;
  EXPECT_EQ(IntakeSocketPath(Environment(Environment::Variables{}), other, &error), "");
  EXPECT_FALSE(error.empty());
  std::filesystem::remove_all(folder);
}

// A listener on a socket file that answers each message with `answer`.
class Listener {
public:
  Listener(const std::string &path, bool listen) : fd_(::socket(AF_UNIX, SOCK_STREAM, 0)) {
    sockaddr_un a{};
    a.sun_family = AF_UNIX;
    std::memcpy(a.sun_path, path.data(), path.size());
    EXPECT_EQ(::bind(fd_, reinterpret_cast<sockaddr *>(&a), sizeof(a)), 0);
    if (listen) {
      EXPECT_EQ(::listen(fd_, 1), 0);
    }
  }
  ~Listener() {
    if (fd_ >= 0)
      ::close(fd_);
  }
  // Takes one connection, reads one message and answers `answer`.
  std::string serveOne(char answer) {
    const int c = ::accept(fd_, nullptr, nullptr);
    std::string received;
    std::string macro;
    char buffer[512];
    for (;;) {
      const ssize_t n = ::recv(c, buffer, sizeof(buffer), 0);
      if (n <= 0)
        break;
      received.append(buffer, static_cast<std::size_t>(n));
      const auto bytes = bytesOf(received);
      if (DecodeIntakeMessage(bytes, macro) != IntakeRead::NeedMore)
        break;
    }
    if (answer) {
      ::send(c, &answer, 1, MSG_NOSIGNAL);
    }
    ::close(c);
    return macro;
  }

private:
  int fd_;
};

TEST(TemplateHandOver, OutcomeByWhatListens) {
  test::TempDir dir;
  const std::string path = dir.file("sock");
  std::string error;
  // Nothing there.
  EXPECT_EQ(HandOverMacro(path, "m", 1000, &error), HandOverResult::NoProgram);
  EXPECT_FALSE(IntakeIsAnswering(path));
  {
    // A socket file that nobody listens on (a crashed program's).
    Listener stale(path, false);
    EXPECT_EQ(HandOverMacro(path, "m", 1000, &error), HandOverResult::NoProgram);
    EXPECT_FALSE(IntakeIsAnswering(path));
  }
  std::filesystem::remove(path);
  {
    Listener live(path, true);
    std::string got;
    std::thread server([&] { got = live.serveOne(kIntakeAcknowledge); });
    EXPECT_EQ(HandOverMacro(path, "[open(\"/x y.kt\")]", 2000, &error), HandOverResult::Delivered) << error;
    server.join();
    EXPECT_EQ(got, "[open(\"/x y.kt\")]");
  }
  std::filesystem::remove(path);
  {
    // A listener that closes without its answer did not take the template.
    Listener silent(path, true);
    std::thread server([&] { silent.serveOne(0); });
    EXPECT_EQ(HandOverMacro(path, "m", 2000, &error), HandOverResult::Failed);
    server.join();
    EXPECT_FALSE(error.empty());
  }
}

} // namespace
