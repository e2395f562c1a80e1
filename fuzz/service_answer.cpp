// The service's answers as the program reads them: the answer text of an
// HTTP body (the inner HTML of <body> for a page), the user-name prefix,
// the refusal, and a sign-in payload decoded from hexadecimal into the
// profile store. The input is "<user name>\n<body>".
#include "core/document/FixedTextMetrics.h"
#include "core/document/TUserInfo.h"
#include "core/service/Hex.h"
#include "core/service/ServiceAnswer.h"
#include "fuzz/BuiltInText.h"

#include <span>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
  static kelvo::FixedTextMetrics metrics;
  static kelvo::TUserInfo doc(kelvo::fuzz::builtInText(), metrics);

  const std::string_view input(reinterpret_cast<const char *>(data), size);
  const std::size_t newline = input.find('\n');
  const std::string_view user = newline == std::string_view::npos ? std::string_view() : input.substr(0, newline);
  const std::string_view body = newline == std::string_view::npos ? input : input.substr(newline + 1);

  const std::string answer = kelvo::AnswerText(body);
  if (answer.size() > body.size())
    __builtin_trap();
  (void)kelvo::IsRefusalAnswer(answer);
  if (kelvo::AnswerStartsWithUser(answer, user)) {
    const std::string payload = kelvo::AnswerPayload(answer, user);
    if (payload.size() > answer.size())
      __builtin_trap();
    const std::string block = kelvo::HexPairsToBytes(payload);
    if (block.size() > payload.size() / 2)
      __builtin_trap();
    doc.LoadProfileBlock(std::span(reinterpret_cast<const std::uint8_t *>(block.data()), block.size()));
  }
  std::string strict;
  if (kelvo::StrictHexToBytes(body, strict) && strict.size() * 2 != body.size())
    __builtin_trap();
  return 0;
}
