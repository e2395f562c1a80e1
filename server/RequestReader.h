#pragma once
// What one connection has received, read request by request: the head, then
// (once it is admitted) the body. It holds no socket, so the event loop feeds
// it the bytes that arrive and a fuzz target can feed it any bytes at all.
//
// A head whose body may be large is not followed by its body at once: the
// reader stops at CheckBody, takes no more bytes, and waits for admit() (or
// for the caller to refuse the request). Bodies are bounded per request by
// the limit the caller's policy gives for the head.

#include "server/HttpRequest.h"

#include <functional>
#include <string>
#include <string_view>

namespace kelvo::server {

// How a request's body is taken: at most `maxBody` bytes, and with
// `check` set only after the caller admitted it.
struct BodyPolicy {
  std::size_t maxBody = 0;
  bool check = false;
};
using BodyPolicyOf = std::function<BodyPolicy(const HttpRequestHead &head)>;

class RequestReader {
public:
  enum class Event {
    NeedMore,  // nothing complete yet
    Error,     // a malformed or refused head: answer errorStatus and close
    CheckBody, // a head whose body waits for admit(); head() tells which
    Request,   // a whole request: takeRequest()
  };

  explicit RequestReader(BodyPolicyOf policy) : policy_(std::move(policy)) {}

  // Bytes that arrived. The caller keeps to room().
  void append(std::string_view bytes) { in_.append(bytes); }
  // How many more bytes the reader takes now: none while a body waits to be
  // admitted or a whole request is waiting to be taken; up to the end of the
  // body while one comes in; up to the head limit otherwise.
  std::size_t room() const;

  // Reads what has arrived.
  Event next();
  // After Error.
  int errorStatus() const { return errorStatus_; }
  const std::string &error() const { return error_; }
  // After CheckBody and Request, and while a body comes in.
  const HttpRequestHead &head() const { return head_; }
  // After CheckBody: the body may come.
  void admit();
  // After Request: the head and body of the request; the reader goes on
  // with the bytes after it (a pipelined request).
  void takeRequest(HttpRequestHead &head, std::string &body);

  // Some bytes of a request (not only line ends between requests) arrived.
  bool started() const;
  // The head is complete and the body is coming in (admitted or needing no check).
  bool inBody() const { return state_ == State::Body; }
  bool waitingForAdmission() const { return state_ == State::Checking; }
  // Bytes of the body received so far.
  std::size_t bodyReceived() const;
  // The client asked for "100 Continue" before its body, which has not been sent yet.
  bool wantsContinue() const { return state_ == State::Body && head_.expectContinue && !continueSent_; }
  void continueSent() { continueSent_ = true; }
  // Bytes held.
  std::size_t buffered() const { return in_.size(); }
  const std::string &bufferedBytes() const { return in_; }

private:
  enum class State { Head, Checking, Body };
  Event fail(int status, std::string text);

  BodyPolicyOf policy_;
  std::string in_;
  State state_ = State::Head;
  HttpRequestHead head_;
  std::size_t headLength_ = 0;
  bool continueSent_ = false;
  int errorStatus_ = 0;
  std::string error_;
};

} // namespace kelvo::server
