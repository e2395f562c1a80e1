#pragma once
// Accounts: registration, sign-in and the credential check of every upload.
// The program sends H, the password scrambled with the normalised user name;
// the service unscrambles it and keeps only an Argon2id hash of the
// password. Repeated failures for one account lock it for a growing time.

#include "server/Store.h"

#include <chrono>
#include <condition_variable>
#include <map>
#include <mutex>
#include <string>

namespace kelvo::server {

inline constexpr std::size_t kMaxUserNameLength = 64;
inline constexpr std::size_t kMaxPasswordLength = 128;
// Failures allowed before an account is locked; the lock then lasts
// 2^(failures - kFreeFailures) seconds, at most kMaxLockSeconds.
inline constexpr int kFreeFailures = 3;
inline constexpr int kMaxLockSeconds = 300;
// Argon2 runs at most this many at a time (each takes tens of megabytes).
inline constexpr int kMaxConcurrentHashes = 2;

enum class SignInResult { Accepted, Refused, Locked, Failed };
enum class RegisterResult { Registered, Taken, Invalid, Failed };

class Accounts {
public:
  explicit Accounts(Store &store);

  // `user` is the normalised name from the query, `scrambled` the H value.
  RegisterResult registerAccount(const std::string &user, const std::string &scrambled);
  SignInResult signIn(const std::string &user, const std::string &scrambled);

  // True for a name the service accepts for a new account: 3..64 letters
  // and digits, and not a prefix of the refusal answer "1653" (the program
  // would take that refusal for an accepted answer of such a user).
  static bool IsAcceptableUserName(const std::string &user);

private:
  using Clock = std::chrono::steady_clock;
  struct FailureState {
    int failures = 0;
    Clock::time_point lockedUntil{};
  };
  struct VerifiedEntry {
    std::string digest;
    Clock::time_point expires{};
  };

  bool verify(const std::string &hash, const std::string &password);
  std::string hash(const std::string &password);
  std::string credentialDigest(const std::string &user, const std::string &scrambled);
  void acquireHashSlot();
  void releaseHashSlot();

  Store &store_;
  std::mutex mutex_;
  std::map<std::string, FailureState> failures_;
  std::map<std::string, VerifiedEntry> verified_;
  std::mutex hashMutex_;
  std::condition_variable hashFree_;
  int hashesRunning_ = 0;
};

} // namespace kelvo::server
