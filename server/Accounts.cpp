/*
 * Registers accounts and checks sign-ins with libsodium. The scrambled H is unscrambled with the
 * user name and then hashed or verified with Argon2id. Argon2 runs are limited to
 * kMaxConcurrentHashes at once by a mutex and a condition variable. Failure counts, locks, known
 * clients and registration tokens live in the store, and old throttle rows are swept after a set
 * number of writes. A sign-in that passes is remembered in verified_ as a keyed BLAKE2b digest of
 * the name and H, so a repeat within ten minutes skips Argon2.
 */
#include "server/Accounts.h"

#include "core/service/Hex.h"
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
// When the cache reaches this size it is emptied whole rather than trimmed.
constexpr std::size_t kMaxVerifiedEntries = 10000;
constexpr int kMaxKnownClients = 16; // remembered per account
// Failure counts untouched this long are forgotten (registration buckets
// are full again after an hour anyway); looked for every so many writes.
constexpr std::int64_t kThrottleMemoryMs = 24 * 3600 * 1000;
// Registrations and failed sign-ins share one write counter, so every 1000th write of either kind
// sweeps.
constexpr unsigned kThrottleSweepEvery = 1000;

std::int64_t nowMs() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now().time_since_epoch())
      .count();
}

// Keys of the failure counts: one per account and address, one per account.
std::string pairKey(const std::string &user, const std::string &client) { return "p " + user + " " + client; }
std::string accountKey(const std::string &user) { return "a " + user; }

const unsigned char *digestKey() {
  // The key is random and made once, on first use, so digests differ between processes and the
  // cache only works on one node.
  static const auto *key = [] {
    static unsigned char k[crypto_generichash_KEYBYTES];
    randombytes_buf(k, sizeof k);
    return k;
  }();
  return key;
}

} // namespace

Accounts::Accounts(Store &store, AccountLimits limits) : store_(store), limits_(limits) {
  // sodium_init has to succeed before randombytes_buf or crypto_pwhash is called, so the
  // constructor aborts if it fails.
  if (sodium_init() < 0)
    std::abort();
  if (limits_.hashOps == 0)
    limits_.hashOps = crypto_pwhash_OPSLIMIT_INTERACTIVE;
  if (limits_.hashMemory == 0)
    limits_.hashMemory = crypto_pwhash_MEMLIMIT_INTERACTIVE;
  unsigned char secret[32];
  randombytes_buf(secret, sizeof secret);
  // This goes through the hash slots, so constructing an Accounts may wait while other Argon2 runs
  // are in progress.
  dummyHash_ = hash(ToUpperHex(std::string_view(reinterpret_cast<const char *>(secret), sizeof secret)));
}

bool Accounts::IsAcceptableUserName(const std::string &user) {
  if (user.size() < kMinUserNameLength || user.size() > kMaxUserNameLength ||
      !IsLettersAndDigits(user))
    return false;
  // Names that begin the refusal answer are rejected. With the refusal "1653", "165" fails and
  // "166" passes.
  return std::string_view(kRefusalAnswer).substr(0, user.size()) != user;
}

void Accounts::acquireHashSlot() {
  std::unique_lock lock(hashMutex_);
  // The predicate is checked again after every wakeup, so a spurious wakeup cannot push
  // hashesRunning_ past the limit.
  hashFree_.wait(lock, [&] { return hashesRunning_ < kMaxConcurrentHashes; });
  ++hashesRunning_;
}

void Accounts::releaseHashSlot() {
  {
    std::lock_guard lock(hashMutex_);
    --hashesRunning_;
  }
  // The waiter is notified after the lock is released, so it does not wake only to block on
  // hashMutex_.
  hashFree_.notify_one();
}

std::string Accounts::hash(const std::string &password) {
  char out[crypto_pwhash_STRBYTES];
  acquireHashSlot();
  const int rc = crypto_pwhash_str(out, password.data(), password.size(), limits_.hashOps, limits_.hashMemory);
  releaseHashSlot();
  // If Argon2 fails, for example for lack of memory, the result is empty and registerAccount
  // reports Failed.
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
  // User names hold only letters and digits, so the NUL separator keeps pairs such as ("ab","c")
  // and ("a","bc") apart.
  const std::string message = user + '\0' + scrambled;
  crypto_generichash(out, sizeof out, reinterpret_cast<const unsigned char *>(message.data()),
                     message.size(), digestKey(), crypto_generichash_KEYBYTES);
  return std::string(reinterpret_cast<const char *>(out), sizeof out);
}

void Accounts::forgetOldThrottles(std::int64_t now) {
  if (++throttleWrites_ % kThrottleSweepEvery == 0)
    store_.forgetThrottlesBefore(now - kThrottleMemoryMs);
}

bool Accounts::takeRegistration(const std::string &client) {
  const std::int64_t now = nowMs();
  forgetOldThrottles(now);
  return store_.takeToken(client, limits_.registrationsPerHour, now);
}

RegisterResult Accounts::registerAccount(const std::string &user, const std::string &scrambled,
                                         const std::string &client) {
  if (!IsAcceptableUserName(user))
    return RegisterResult::Invalid;
  const std::string password = UnhexUnscramble(scrambled, user);
  if (password.size() < kMinPasswordLength || password.size() > kMaxPasswordLength ||
      !IsLettersAndDigits(password))
    return RegisterResult::Invalid;
  // Every well-formed attempt counts, a taken name too: the answers would
  // otherwise list who has an account at any speed.
  if (!takeRegistration(client))
    return RegisterResult::Throttled;
  if (store_.account(user))
    return RegisterResult::Taken;
  const std::string h = hash(password);
  if (h.empty())
    return RegisterResult::Failed;
  // Another request may add the same name between account() and here, so the store's Taken answer
  // is handled as well.
  switch (store_.addAccount({user, h, static_cast<std::int64_t>(std::time(nullptr))})) {
  case Store::AddResult::Added: {
    store_.addKnownClient(user, client, nowMs(), kMaxKnownClients);
    std::lock_guard lock(mutex_);
    if (verified_.size() >= kMaxVerifiedEntries)
      verified_.clear();
    // The new credential is cached, so the first upload after registering does not run Argon2.
    verified_[user] = {credentialDigest(user, scrambled), Clock::now() + kVerifiedLifetime};
    return RegisterResult::Registered;
  }
  case Store::AddResult::Taken: return RegisterResult::Taken;
  case Store::AddResult::Failed: break;
  }
  return RegisterResult::Failed;
}

SignInResult Accounts::signIn(const std::string &user, const std::string &scrambled, const std::string &client) {
  const auto start = Clock::now();
  const std::int64_t now = nowMs();
  const std::string digest = credentialDigest(user, scrambled);
  const std::string pair = pairKey(user, client);
  // The lock on this name and address always applies. The account-wide lock is skipped for an
  // address the owner signed in from before.
  if (store_.lockedUntil(pair) > now)
    return SignInResult::Locked;
  if (store_.lockedUntil(accountKey(user)) > now && !store_.isKnownClient(user, client))
    return SignInResult::Locked;
  {
    std::lock_guard lock(mutex_);
    // Expiry is compared with the time the call began, not with the current time.
    if (auto v = verified_.find(user);
        v != verified_.end() && v->second.expires > start && v->second.digest == digest)
      return SignInResult::Accepted;
  }
  const auto account = store_.account(user);
  const std::string password = UnhexUnscramble(scrambled, user);
  bool ok = false;
  // An empty or over-long password skips Argon2 and is counted as a failure.
  if (!password.empty() && password.size() <= kMaxPasswordLength)
    ok = verify(account ? account->passwordHash : dummyHash_, password) && account;

  if (ok) {
    store_.clearFailures(pair);
    store_.addKnownClient(user, client, now, kMaxKnownClients);
    std::lock_guard lock(mutex_);
    if (verified_.size() >= kMaxVerifiedEntries)
      verified_.clear();
    verified_[user] = {digest, Clock::now() + kVerifiedLifetime};
    return SignInResult::Accepted;
  }
  // Names without an account are counted like the others, so that a lock
  // does not tell them apart either.
  const std::int64_t failedAt = nowMs();
  forgetOldThrottles(failedAt);
  // Both counts grow on every failure. The pair count locks after kFreeFailures failures, the
  // account count after kFreeAccountFailures.
  store_.countFailure(pair, kFreeFailures, kMaxLockSeconds, failedAt);
  store_.countFailure(accountKey(user), kFreeAccountFailures, kMaxLockSeconds, failedAt);
  return SignInResult::Refused;
}

} // namespace kelvo::server
