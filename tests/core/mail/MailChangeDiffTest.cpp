// The unified diff that shows a settings file change before it is made.

#include <gtest/gtest.h>

#include "core/mail/MailProgramSetup.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace kelvo {
namespace {

// mailChangeDiff takes a path and the text before and after; a missing side is nullopt and shows
// as /dev/null in the header.
TEST(MailChangeDiff, Hunks) {
  struct Case {
    const char *name;
    std::optional<std::string> before, after;
    std::string diff;  // without the two header lines
  };
  // A one-line range omits its count, as in -1, and an empty side is written 0,0.
  const Case cases[] = {
      {"a new file", std::nullopt, "a\nb\n", "@@ -0,0 +1,2 @@\n+a\n+b\n"},
      {"a removed file", "a\n", std::nullopt, "@@ -1 +0,0 @@\n-a\n"},
      {"no change", "a\nb\n", "a\nb\n", ""},
      {"a line without its line end differs from one with it", "a\nb", "a\nb\n",
       "@@ -1,2 +1,2 @@\n a\n-b\n\\ No newline at end of file\n+b\n"},
      {"changes far apart make two hunks with three lines of context",
       "1\n2\n3\n4\n5\n6\n7\n8\n9\n10\n11\n12\n", "1\nX\n3\n4\n5\n6\n7\n8\n9\n10\n11\nY\n",
       "@@ -1,5 +1,5 @@\n 1\n-2\n+X\n 3\n 4\n 5\n@@ -9,4 +9,4 @@\n 9\n 10\n 11\n-12\n+Y\n"},
      {"changes close together make one hunk", "1\n2\n3\n4\n5\n6\n7\n", "1\nX\n3\n4\n5\n6\nY\n",
       "@@ -1,7 +1,7 @@\n 1\n-2\n+X\n 3\n 4\n 5\n 6\n-7\n+Y\n"},
      {"an insertion between kept lines", "a\nb\nc\n", "a\nb\nnew\nc\n",
       "@@ -1,3 +1,4 @@\n a\n b\n+new\n c\n"},
      {"moved lines show as removed and added, the rest kept", "a\nb\nc\nd\n", "b\nc\na\nd\n",
       "@@ -1,4 +1,4 @@\n-a\n b\n c\n+a\n d\n"},
  };
  for (const auto &c : cases) {
    const std::string head = std::string("--- ") + (c.before ? "a/f" : "/dev/null") + "\n+++ " +
                             (c.after ? "b/f" : "/dev/null") + "\n";
    EXPECT_EQ(mailChangeDiff({"/f", c.before, c.after}), head + c.diff) << c.name;
  }
}

// Applies a diff made by mailChangeDiff to `before`, checking each context
// and removed line against it; nullopt when the diff does not fit.
std::optional<std::string> applyDiff(const std::string &before, const std::string &diff) {
  std::vector<std::string> lines;
  for (std::size_t at = 0; at < diff.size();) {
    const std::size_t nl = diff.find('\n', at);
    lines.push_back(diff.substr(at, nl - at + 1));
    at = nl + 1;
  }
  std::vector<std::string> old;
  // The old text is split the same way; only its last line may lack a line end.
  for (std::size_t at = 0; at < before.size();) {
    const std::size_t nl = before.find('\n', at);
    const std::size_t end = nl == std::string::npos ? before.size() : nl + 1;
    old.push_back(before.substr(at, end - at));
    at = end;
  }
  std::string out;
  std::size_t next = 0;  // next old line not yet copied
  // Starts at 2 to skip the --- and +++ header lines.
  for (std::size_t i = 2; i < lines.size(); ++i) {
    const std::string &line = lines[i];
    if (line.rfind("@@ -", 0) == 0) {
      // The old start is 1-based, so it is lowered by one to index old; an empty old range such as
      // -0,0 already names the line to insert after and stays.
      std::size_t start = std::stoul(line.substr(4));
      const std::size_t comma = line.find(',');
      const std::size_t plus = line.find(" +");
      const bool empty = comma < plus && line.substr(comma, 3) == ",0 ";
      if (!empty)
        --start;
      // Hunks must move forward and stay inside the old text, or the diff does not fit.
      if (start < next || start > old.size())
        return std::nullopt;
      // Copies the unchanged lines between the previous hunk and this one.
      for (; next < start; ++next)
        out += old[next];
      continue;
    }
    std::string text = line.substr(1);
    // "\ No newline at end of file" belongs to the line before.
    if (i + 1 < lines.size() && lines[i + 1].rfind("\\ ", 0) == 0)
      text.pop_back();
    if (line[0] == '\\')
      continue;
    // Context and removed lines must match the old text in order.
    if (line[0] == ' ' || line[0] == '-') {
      if (next >= old.size() || old[next] != text)
        return std::nullopt;
      ++next;
    }
    if (line[0] == ' ' || line[0] == '+')
      out += text;
  }
  // Copies the old lines after the last hunk.
  for (; next < old.size(); ++next)
    out += old[next];
  return out;
}

TEST(MailChangeDiff, ApplyingTheDiffGivesTheNewText) {
  // Texts made from a fixed pseudo-random sequence: lines from a small
  // alphabet so that many repeat, the way settings files repeat lines.
  std::uint32_t seed = 12345;
  // A linear congruential step from a fixed seed, so every run sees the same 300 texts; the result
  // lies in 0 to below-1.
  auto next = [&seed](std::uint32_t below) {
    seed = seed * 1103515245u + 12345u;
    return (seed >> 16) % below;
  };
  auto text = [&](std::size_t count) {
    std::string out;
    for (std::size_t i = 0; i < count; ++i)
      out += std::string(1, static_cast<char>('a' + next(5))) + "\n";
    // About one nonempty text in four loses its final line end, to exercise the no-newline marker.
    if (count > 0 && next(4) == 0)
      out.pop_back();
    return out;
  };
  for (int round = 0; round < 300; ++round) {
    const std::string before = text(next(25));
    std::string after = before;
    // A few edits: removing, adding or changing lines.
    for (std::uint32_t edit = next(6); edit > 0; --edit) {
      // A random character offset, moved back to the start of its line so that each edit works on
      // whole lines.
      const std::size_t at = after.empty() ? 0 : next(static_cast<std::uint32_t>(after.size()));
      const std::size_t lineStart = after.rfind('\n', at) == std::string::npos ? 0 : after.rfind('\n', at) + 1;
      switch (next(3)) {
      case 0: after.insert(lineStart, text(1 + next(3)) + (after.empty() ? "" : "\n")); break;
      case 1: {
        const std::size_t end = after.find('\n', lineStart);
        after.erase(lineStart, end == std::string::npos ? std::string::npos : end - lineStart + 1);
        break;
      }
      // Prepending x changes one line in place.
      default: after.insert(lineStart, "x"); break;
      }
    }
    const std::string diff = mailChangeDiff({"/f", before, after});
    EXPECT_EQ(applyDiff(before, diff), after) << "before:\n" << before << "\nafter:\n" << after
                                                << "\ndiff:\n" << diff;
    if (before == after) {
      // Equal texts give the two header lines and no hunk.
      EXPECT_EQ(diff, "--- a/f\n+++ b/f\n");
    }
  }
}

} // namespace
} // namespace kelvo
