/*
 * Implements the reader's state machine: Head until a complete head parses, then Checking when the
 * policy asks for a check, then Body until all of the body has arrived, and back to Head once
 * takeRequest() cuts the request out of the buffer. append() only stores bytes; next() advances
 * the state from what is stored, and room() tells the event loop how much it may read in each
 * state.
 */
#include "server/RequestReader.h"

#include <algorithm>
#include <limits>

namespace kelvo::server {

RequestReader::Event RequestReader::fail(int status, std::string text) {
  errorStatus_ = status;
  error_ = std::move(text);
  return Event::Error;
}

std::size_t RequestReader::room() const {
  switch (state_) {
  case State::Checking: return 0;
  case State::Body: {
    // The request ends at headLength_ + contentLength: with a 200-byte head, a 1000-byte body and
    // 700 bytes held, 500 more are taken; once that much or more is held (pipelined bytes
    // included), none.
    const std::size_t want = headLength_ + head_.contentLength;
    return in_.size() < want ? want - in_.size() : 0;
  }
  case State::Head: break;
  }
  // One byte past the limit is enough to tell a head that is too large.
  return in_.size() <= kMaxRequestHead ? kMaxRequestHead + 1 - in_.size() : 0;
}

bool RequestReader::started() const {
  // Bytes that are only CR and LF, as sent between pipelined requests, do not count as a started
  // request.
  return state_ != State::Head || in_.find_first_not_of("\r\n") != std::string::npos;
}

std::size_t RequestReader::bodyReceived() const {
  if (state_ == State::Head || in_.size() < headLength_)
    return 0;
  // Capped at the body's length, so bytes of a following pipelined request already held are not
  // counted.
  return std::min(in_.size() - headLength_, head_.contentLength);
}

RequestReader::Event RequestReader::next() {
  if (state_ == State::Head) {
    int status = 0;
    std::string text;
    // The head is parsed without a body limit; the policy gives the limit.
    const auto parsed = ParseRequestHead(in_, std::numeric_limits<std::size_t>::max(), head_, headLength_, status, text);
    if (parsed == HeadStatus::NeedMore)
      return Event::NeedMore;
    if (parsed == HeadStatus::Error)
      return fail(status, std::move(text));
    // Without a policy the default BodyPolicy applies, whose maxBody of 0 refuses any head with a
    // body.
    const BodyPolicy policy = policy_ ? policy_(head_) : BodyPolicy{};
    if (head_.contentLength > policy.maxBody)
      return fail(413, "request body too large");
    // A pipelined request starts with no "100 Continue" sent for it.
    continueSent_ = false;
    if (head_.contentLength > 0 && policy.check) {
      state_ = State::Checking;
      return Event::CheckBody;
    }
    state_ = State::Body;
  }
  if (state_ == State::Checking)
    return Event::CheckBody;
  // Reached from a head just parsed or on later calls in Body; complete once the bytes after the
  // head cover the body.
  return in_.size() - headLength_ >= head_.contentLength ? Event::Request : Event::NeedMore;
}

void RequestReader::admit() {
  if (state_ != State::Checking)
    return;
  state_ = State::Body;
  // The body's room at once, rather than growing (and copying) it on the way.
  in_.reserve(headLength_ + head_.contentLength);
}

void RequestReader::takeRequest(HttpRequestHead &head, std::string &body) {
  head = std::move(head_);
  // Only this request's bytes are cut from the buffer; any bytes after them stay for the next call
  // to next().
  body = in_.substr(headLength_, head.contentLength);
  in_.erase(0, headLength_ + head.contentLength);
  head_ = HttpRequestHead{};
  headLength_ = 0;
  state_ = State::Head;
  continueSent_ = false;
}

} // namespace kelvo::server
