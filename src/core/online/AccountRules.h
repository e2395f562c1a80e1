#pragma once
// The local checks made before the service is asked about an account.

#include <string_view>

namespace kelvo {

// Sign-in (and Enter on the sign-in page): the normalised user name has at
// least 3 characters and the trimmed password at least 6.
bool SignInLengthsOk(std::string_view userName, std::string_view password);

// Register is enabled when the normalised user name has at least 3
// characters, the password normalised the same way at least 6, and the
// password equals the re-typed one (case-sensitive). Enter in the account
// boxes registers only under the same rule, so a mistyped re-type can never
// become the account's password.
bool RegisterEnabled(std::string_view userName, std::string_view password, std::string_view retyped);

} // namespace kelvo
