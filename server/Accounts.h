#pragma once
// Accounts: registration, sign-in and the credential check of every upload.
// The program sends H, the password scrambled with the normalised user name;
// the service unscrambles it and keeps only an Argon2id hash of the
// password. Repeated failures lock an account for a growing time, counted
// for each client address apart: a stranger's failures lock out the
// stranger's address, not the owner's. Only far more failures, from many
// addresses, lock the account as a whole, and never for an address the
// owner signed in from before. Registrations are throttled per address.
// The counts live in the store, so that every node of the service sees the
// same ones; only verified credentials are remembered in memory (a cache).

#include "server/Store.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <map>
#include <mutex>
#include <string>
#include <vector>

namespace kelvo::server {

inline constexpr std::size_t kMaxUserNameLength = 64;
inline constexpr std::size_t kMaxPasswordLength = 128;
// Failures allowed from one address before the account is locked for it;
// the lock then lasts 2^(failures - kFreeFailures) seconds, at most
// kMaxLockSeconds.
inline constexpr int kFreeFailures = 3;
inline constexpr int kMaxLockSeconds = 300;
// Failures from all addresses together before the account is locked for
// every address it was not signed in from (the same growing lock).
inline constexpr int kFreeAccountFailures = 100;
// Registrations one address may make in an hour (and at once).
inline constexpr int kDefaultRegistrationsPerHour = 10;
// Argon2 runs at most this many at a time (each takes tens of megabytes).
inline constexpr int kMaxConcurrentHashes = 2;

enum class SignInResult { Accepted, Refused, Locked, Failed };
enum class RegisterResult { Registered, Taken, Invalid, Throttled, Failed };

struct AccountLimits {
  int registrationsPerHour = kDefaultRegistrationsPerHour; // per client address
  // Argon2id cost of stored passwords (the fuzz targets lower it).
  unsigned long long hashOps = 0;   // 0: libsodium's interactive figure
  std::size_t hashMemory = 0;       // bytes; 0: likewise
};

class Accounts {
public:
  explicit Accounts(Store &store, AccountLimits limits = {});

  // `user` is the normalised name from the query, `scrambled` the H value,
  // `client` the address the request came from. A name without an account
  // costs the same hash work as a wrong password and is throttled the same
  // way, so neither the time nor the answer tells whether it exists.
  RegisterResult registerAccount(const std::string &user, const std::string &scrambled,
                                 const std::string &client);
  SignInResult signIn(const std::string &user, const std::string &scrambled, const std::string &client);

  // True for a name the service accepts for a new account: 3..64 letters
  // and digits, and not a prefix of the refusal answer "1653" (the program
  // would take that refusal for an accepted answer of such a user).
  static bool IsAcceptableUserName(const std::string &user);

private:
  using Clock = std::chrono::steady_clock;
  struct VerifiedEntry {
    std::string digest;
    Clock::time_point expires{};
  };

  bool takeRegistration(const std::string &client);
  // Now sometimes drops throttling rows nobody needs any more.
  void forgetOldThrottles(std::int64_t nowMs);
  bool verify(const std::string &hash, const std::string &password);
  std::string hash(const std::string &password);
  std::string credentialDigest(const std::string &user, const std::string &scrambled);
  void acquireHashSlot();
  void releaseHashSlot();

  Store &store_;
  AccountLimits limits_;
  // A hash of a password nobody has: checked against for names without an
  // account, so that they take as long as a wrong password.
  std::string dummyHash_;
  std::mutex mutex_;
  std::map<std::string, VerifiedEntry> verified_;
  std::atomic<unsigned> throttleWrites_{0};
  std::mutex hashMutex_;
  std::condition_variable hashFree_;
  int hashesRunning_ = 0;
};

} // namespace kelvo::server
