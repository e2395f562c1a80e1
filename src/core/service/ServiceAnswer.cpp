/*
 * Extracts the answer text from an HTTP body, tests it for the user-name prefix or the refusal
 * code, and splits off the payload. AnswerPayload only cuts by length, so it relies on
 * AnswerStartsWithUser having matched first.
 */
#include "core/service/ServiceAnswer.h"

#include "core/service/ServiceRequest.h"
#include "core/service/UserName.h"
#include "core/text/Trim.h"

#include <algorithm>
#include <cctype>

namespace kelvo {

namespace {

std::string lower(std::string_view text) {
  std::string out(text);
  std::transform(out.begin(), out.end(), out.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return out;
}

} // namespace

std::string AnswerText(std::string_view httpBody) {
  // Searching a lower-cased copy finds <BODY> in any case, and because tolower keeps one byte per
  // byte, its indexes fit httpBody. "<body x>hi</BODY>" gives "hi"; with no closing tag, the rest
  // of the body is returned.
  const std::string low = lower(httpBody);
  const auto open = low.find("<body");
  if (open == std::string::npos)
    return std::string(httpBody);
  const auto start = low.find('>', open);
  if (start == std::string::npos)
    return std::string(httpBody);
  auto end = low.find("</body", start + 1);
  if (end == std::string::npos)
    end = low.size();
  return std::string(httpBody.substr(start + 1, end - start - 1));
}

bool AnswerStartsWithUser(std::string_view answer, std::string_view userName) {
  const std::string u = NormalizeUserName(userName);
  if (u.empty())
    return false;
  return NormalizeUserName(answer.substr(0, std::min(answer.size(), u.size()))) == u;
}

bool IsRefusalAnswer(std::string_view answer) { return TrimControls(answer) == kRefusalAnswer; }

std::string AnswerPayload(std::string_view answer, std::string_view userName) {
  const std::size_t n = NormalizeUserName(userName).size();
  return n >= answer.size() ? std::string() : std::string(answer.substr(n));
}

} // namespace kelvo
