/*
 * Measures the user name through NormalizeUserName against kMinUserNameLength and the password
 * against kMinPasswordLength; sign-in trims the password with TrimBlanks, while registration runs
 * it through NormalizeUserName.
 */
#include "core/online/AccountRules.h"

#include "core/service/UserName.h"
#include "core/text/Trim.h"

namespace kelvo {

namespace {
std::size_t trimmedLength(std::string_view s) { return TrimBlanks(s).size(); }
} // namespace

bool SignInLengthsOk(std::string_view userName, std::string_view password) {
  return NormalizeUserName(userName).size() >= kMinUserNameLength && trimmedLength(password) >= kMinPasswordLength;
}

bool RegisterEnabled(std::string_view userName, std::string_view password, std::string_view retyped) {
  // The equality test compares the raw password, before any normalising, with the re-typed text.
  return NormalizeUserName(userName).size() >= kMinUserNameLength &&
         NormalizeUserName(password).size() >= kMinPasswordLength && password == retyped;
}

} // namespace kelvo
