#include "server/Accounts.h"

#include "core/service/Scrambler.h"
#include "core/service/ServiceRequest.h"
#include "core/service/UserName.h"

#include <sodium.h>

#include <algorithm>
#include <cstdlib>
#include <ctime>

namespace kelvo::server {

namespace {

// A verified H is remembered (as a keyed digest, never in clear) so that the
// uploads of one deployment cost one Argon2 run, not one each.
constexpr auto kVerifiedLifetime = std::chrono::minutes(10);
constexpr std::size_t kMaxVerifiedEntries = 10000;
constexpr std::size_t kMaxFailureEntries = 100000;

const unsigned char *digestKey() {
  static const auto *key = [] {
    static unsigned char k[crypto_generichash_KEYBYTES];
    randombytes_buf(k, sizeof k);
    return k;
  }();
  return key;
}

} // namespace

Accounts::Accounts(Store &store) : store_(store) {
  if (sodium_init() < 0)
    std::abort();
}

bool Accounts::IsAcceptableUserName(const std::string &user) {
  if (user.size() < kMinUserNameLength || user.size() > kMaxUserNameLength ||
      !IsLettersAndDigits(user))
    return false;
  return std::string_view(kRefusalAnswer).substr(0, user.size()) != user;
}

void Accounts::acquireHashSlot() {
  std::unique_lock lock(hashMutex_);
  hashFree_.wait(lock, [&] { return hashesRunning_ < kMaxConcurrentHashes; });
  ++hashesRunning_;
}

void Accounts::releaseHashSlot() {
  {
    std::lock_guard lock(hashMutex_);
    --hashesRunning_;
  }
  hashFree_.notify_one();
}

std::string Accounts::hash(const std::string &password) {
  char out[crypto_pwhash_STRBYTES];
  acquireHashSlot();
  const int rc = crypto_pwhash_str(out, password.data(), password.size(),
                                   crypto_pwhash_OPSLIMIT_INTERACTIVE,
                                   crypto_pwhash_MEMLIMIT_INTERACTIVE);
  releaseHashSlot();
  return rc == 0 ? std::string(out) : std::string();
}

bool Accounts::verify(const std::string &hashText, const std::string &password) {
  acquireHashSlot();
  const bool ok = crypto_pwhash_str_verify(hashText.c_str(), password.data(), password.size()) == 0;
  releaseHashSlot();
  return ok;
}

std::string Accounts::credentialDigest(const std::string &user, const std::string &scrambled) {
  unsigned char out[32];
  const std::string message = user + '\0' + scrambled;
  crypto_generichash(out, sizeof out, reinterpret_cast<const unsigned char *>(message.data()),
                     message.size(), digestKey(), crypto_generichash_KEYBYTES);
  return std::string(reinterpret_cast<const char *>(out), sizeof out);
}

RegisterResult Accounts::registerAccount(const std::string &user, const std::string &scrambled) {
  if (!IsAcceptableUserName(user))
    return RegisterResult::Invalid;
  const std::string password = UnhexUnscramble(scrambled, user);
  if (password.size() < kMinPasswordLength || password.size() > kMaxPasswordLength ||
      !IsLettersAndDigits(password))
    return RegisterResult::Invalid;
  if (store_.account(user))
    return RegisterResult::Taken;
  const std::string h = hash(password);
  if (h.empty())
    return RegisterResult::Failed;
  switch (store_.addAccount({user, h, static_cast<std::int64_t>(std::time(nullptr))})) {
  case Store::AddResult::Added: {
    std::lock_guard lock(mutex_);
    if (verified_.size() >= kMaxVerifiedEntries)
      verified_.clear();
    verified_[user] = {credentialDigest(user, scrambled), Clock::now() + kVerifiedLifetime};
    return RegisterResult::Registered;
  }
  case Store::AddResult::Taken: return RegisterResult::Taken;
  case Store::AddResult::Failed: break;
  }
  return RegisterResult::Failed;
}

SignInResult Accounts::signIn(const std::string &user, const std::string &scrambled) {
  const auto start = Clock::now();
  const std::string digest = credentialDigest(user, scrambled);
  {
    std::lock_guard lock(mutex_);
    if (auto f = failures_.find(user); f != failures_.end() && f->second.lockedUntil > start)
      return SignInResult::Locked;
    if (auto v = verified_.find(user);
        v != verified_.end() && v->second.expires > start && v->second.digest == digest)
      return SignInResult::Accepted;
  }
  const auto account = store_.account(user);
  const std::string password = UnhexUnscramble(scrambled, user);
  bool ok = false;
  if (account && !password.empty() && password.size() <= kMaxPasswordLength)
    ok = verify(account->passwordHash, password);

  std::lock_guard lock(mutex_);
  if (ok) {
    failures_.erase(user);
    if (verified_.size() >= kMaxVerifiedEntries)
      verified_.clear();
    verified_[user] = {digest, Clock::now() + kVerifiedLifetime};
    return SignInResult::Accepted;
  }
  if (!account)
    return SignInResult::Refused; // unknown names are not tracked
  if (failures_.size() >= kMaxFailureEntries)
    failures_.clear();
  auto &f = failures_[user];
  ++f.failures;
  if (f.failures >= kFreeFailures) {
    const int exponent = std::min(f.failures - kFreeFailures, 9);
    const int seconds = std::min(1 << exponent, kMaxLockSeconds);
    f.lockedUntil = Clock::now() + std::chrono::seconds(seconds);
  }
  verified_.erase(user);
  return SignInResult::Refused;
}

} // namespace kelvo::server
