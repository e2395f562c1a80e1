#pragma once
// Small helpers for GUI tests that talk to a real kelvo-server: one GET
// through Qt's network stack, and counting requests in the server's log.

#include <QByteArray>

#include <string>

namespace kelvo::test {

struct Fetched {
  int status = 0; // 0 when nothing answered
  QByteArray body;
};

// GETs the address and waits for the whole answer.
Fetched fetch(const std::string &url);

// How many times the word stands in the log.
int countInLog(const std::string &log, const std::string &word);

} // namespace kelvo::test
