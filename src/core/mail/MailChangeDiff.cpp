// A unified diff of one settings file change, for people to read before they
// let the change happen. Lines are compared whole (line end included); the
// shortest edit script is found with the O(ND) greedy method on the part
// between the common first and last lines.

#include "core/mail/MailProgramSetup.h"

#include <algorithm>
#include <string_view>
#include <vector>

namespace kelvo {

namespace {

// Past this many differing lines the middle is shown as removed and added
// whole: the tables of the search grow with the square of the difference.
constexpr long kMaxEditDistance = 4000;
constexpr std::size_t kContext = 3;

std::vector<std::string_view> splitLines(std::string_view text) {
  std::vector<std::string_view> lines;
  while (!text.empty()) {
    const std::size_t nl = text.find('\n');
    const std::size_t size = nl == std::string_view::npos ? text.size() : nl + 1;
    lines.push_back(text.substr(0, size));
    text.remove_prefix(size);
  }
  return lines;
}

enum class Op { Same, Removed, Added };
struct Step {
  Op op;
  std::size_t a;  // line in the old text (Same, Removed)
  std::size_t b;  // line in the new text (Same, Added)
};

// The steps that turn a[aBegin, aEnd) into b[bBegin, bEnd), appended to out.
void editScript(const std::vector<std::string_view> &a, const std::vector<std::string_view> &b,
                std::size_t aBegin, std::size_t aEnd, std::size_t bBegin, std::size_t bEnd,
                std::vector<Step> &out) {
  const long n = static_cast<long>(aEnd - aBegin);
  const long m = static_cast<long>(bEnd - bBegin);
  auto same = [&](long x, long y) { return a[aBegin + x] == b[bBegin + y]; };
  auto wholeReplacement = [&] {
    for (long x = 0; x < n; ++x)
      out.push_back({Op::Removed, aBegin + x, 0});
    for (long y = 0; y < m; ++y)
      out.push_back({Op::Added, 0, bBegin + y});
  };
  // trace[d] holds the furthest x on each diagonal k = -d..d after d edits.
  std::vector<std::vector<long>> trace;
  std::vector<long> v(3, 0);  // diagonals -1..1 before the first edit
  const long maxD = std::min(n + m, kMaxEditDistance);
  long found = -1;
  for (long d = 0; d <= maxD && found < 0; ++d) {
    std::vector<long> next(static_cast<std::size_t>(2 * d + 1));
    auto prev = [&](long k) { return v[static_cast<std::size_t>(k + d)]; };  // v spans -(d)..d shifted
    for (long k = -d; k <= d; k += 2) {
      long x;
      if (d == 0)
        x = 0;
      else if (k == -d || (k != d && prev(k - 1) < prev(k + 1)))
        x = prev(k + 1);
      else
        x = prev(k - 1) + 1;
      long y = x - k;
      while (x < n && y < m && same(x, y)) {
        ++x;
        ++y;
      }
      next[static_cast<std::size_t>(k + d)] = x;
      if (x >= n && y >= m) {
        found = d;
        break;
      }
    }
    trace.push_back(next);
    // Widen for the next round: diagonals -(d+1)..(d+1), read as prev(k) at k+d+1.
    v.assign(static_cast<std::size_t>(2 * d + 3), 0);
    for (long k = -d; k <= d; ++k)
      v[static_cast<std::size_t>(k + d + 1)] = next[static_cast<std::size_t>(k + d)];
  }
  if (found < 0) {
    wholeReplacement();
    return;
  }
  // Walk back from the end to the start, collecting steps in reverse.
  std::vector<Step> reversed;
  long x = n, y = m;
  for (long d = found; d > 0; --d) {
    const std::vector<long> &before = trace[static_cast<std::size_t>(d - 1)];
    auto at = [&](long k) { return before[static_cast<std::size_t>(k + d - 1)]; };
    const long k = x - y;
    long prevK;
    if (k == -d || (k != d && at(k - 1) < at(k + 1)))
      prevK = k + 1;
    else
      prevK = k - 1;
    const long prevX = at(prevK);
    const long prevY = prevX - prevK;
    while (x > prevX && y > prevY) {
      --x;
      --y;
      reversed.push_back({Op::Same, aBegin + x, bBegin + y});
    }
    if (prevK == k + 1)
      reversed.push_back({Op::Added, 0, bBegin + --y});
    else
      reversed.push_back({Op::Removed, aBegin + --x, 0});
  }
  while (x > 0 && y > 0) {
    --x;
    --y;
    reversed.push_back({Op::Same, aBegin + x, bBegin + y});
  }
  out.insert(out.end(), reversed.rbegin(), reversed.rend());
}

void appendLine(std::string &out, char mark, std::string_view line) {
  out += mark;
  if (!line.empty() && line.back() == '\n') {
    out += line;
  } else {
    out += line;
    out += "\n\\ No newline at end of file\n";
  }
}

std::string range(std::size_t start, std::size_t count) {
  // A range of no lines names the line before it.
  const std::size_t first = count == 0 ? start : start + 1;
  return std::to_string(first) + (count == 1 ? std::string() : "," + std::to_string(count));
}

} // namespace

std::string mailChangeDiff(const MailFileChange &change) {
  const std::string before = change.before.value_or(std::string());
  const std::string after = change.after.value_or(std::string());
  const auto a = splitLines(before);
  const auto b = splitLines(after);

  std::size_t head = 0;
  while (head < a.size() && head < b.size() && a[head] == b[head])
    ++head;
  std::size_t tail = 0;
  while (tail < a.size() - head && tail < b.size() - head &&
         a[a.size() - 1 - tail] == b[b.size() - 1 - tail])
    ++tail;
  std::vector<Step> steps;
  for (std::size_t i = 0; i < head; ++i)
    steps.push_back({Op::Same, i, i});
  editScript(a, b, head, a.size() - tail, head, b.size() - tail, steps);
  for (std::size_t i = 0; i < tail; ++i)
    steps.push_back({Op::Same, a.size() - tail + i, b.size() - tail + i});

  std::string out;
  out += "--- " + (change.before ? "a" + change.path : std::string("/dev/null")) + "\n";
  out += "+++ " + (change.after ? "b" + change.path : std::string("/dev/null")) + "\n";
  std::size_t i = 0;
  while (i < steps.size()) {
    while (i < steps.size() && steps[i].op == Op::Same)
      ++i;
    if (i == steps.size())
      break;
    // A hunk: context before, changes, and context after, joining changes
    // that are at most twice the context apart.
    std::size_t start = i >= kContext ? i - kContext : 0;
    while (start < i && steps[start].op != Op::Same)
      ++start;
    std::size_t end = i;
    for (;;) {
      while (end < steps.size() && steps[end].op != Op::Same)
        ++end;
      std::size_t run = end;
      while (run < steps.size() && steps[run].op == Op::Same)
        ++run;
      if (run < steps.size() && run - end <= 2 * kContext) {
        end = run;
        continue;
      }
      end = std::min(run, end + kContext);
      break;
    }
    std::size_t aStart = 0, bStart = 0, aCount = 0, bCount = 0;
    bool aSet = false, bSet = false;
    std::string body;
    for (std::size_t s = start; s < end; ++s) {
      const Step &step = steps[s];
      if (step.op != Op::Added) {
        if (!aSet) {
          aStart = step.a;
          aSet = true;
        }
        ++aCount;
      }
      if (step.op != Op::Removed) {
        if (!bSet) {
          bStart = step.b;
          bSet = true;
        }
        ++bCount;
      }
      if (step.op == Op::Same)
        appendLine(body, ' ', a[step.a]);
      else if (step.op == Op::Removed)
        appendLine(body, '-', a[step.a]);
      else
        appendLine(body, '+', b[step.b]);
    }
    // A side with no lines in the hunk starts where the other side's lines
    // sit in it.
    if (!aSet) {
      std::size_t removedBefore = 0, sameBefore = 0;
      for (std::size_t s = 0; s < start; ++s) {
        if (steps[s].op == Op::Removed)
          ++removedBefore;
        if (steps[s].op == Op::Same)
          ++sameBefore;
      }
      aStart = sameBefore + removedBefore;
    }
    if (!bSet) {
      std::size_t addedBefore = 0, sameBefore = 0;
      for (std::size_t s = 0; s < start; ++s) {
        if (steps[s].op == Op::Added)
          ++addedBefore;
        if (steps[s].op == Op::Same)
          ++sameBefore;
      }
      bStart = sameBefore + addedBefore;
    }
    out += "@@ -" + range(aStart, aCount) + " +" + range(bStart, bCount) + " @@\n";
    out += body;
    i = end;
  }
  return out;
}

} // namespace kelvo
