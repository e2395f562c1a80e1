#pragma once
// Reading the service's answers: an accepted request answers the normalised
// user name followed by a payload; a refused sign-in or registration answers
// "1653"; anything else is a failure.

#include <string>
#include <string_view>

namespace kelvo {

// The answer text of an HTTP body: the inner HTML of <body> when the body is
// an HTML page, otherwise the body itself.
std::string AnswerText(std::string_view httpBody);

// Takes as many characters from the start of the answer as the normalised
// user name has, normalises them and compares with the normalised name.
bool AnswerStartsWithUser(std::string_view answer, std::string_view userName);

// The trimmed answer is exactly "1653".
bool IsRefusalAnswer(std::string_view answer);

// What follows the user-name prefix (call after AnswerStartsWithUser).
std::string AnswerPayload(std::string_view answer, std::string_view userName);

} // namespace kelvo
