#pragma once
// The transport of the service requests: one request at a time over
// QNetworkAccessManager on the UI thread, with the flags of the program's
// hidden browser (no cache read or write), the raw body bytes and the one
// form header. The answer is the body text (the inner HTML of <body> for an
// HTML page); a refused connection or an HTTP error arrives at once as an
// empty (failing) answer, and so does a transfer that has received nothing
// for the stall interval (60 s): a request left running behind Close would
// otherwise block every later request without a word.

#include <QByteArray>
#include <QNetworkAccessManager>
#include <QObject>
#include <QPointer>
#include <QTimer>
#include <functional>
#include <optional>
#include <string>

#include <QNetworkReply>

namespace kelvo::ui {

class ServiceChannel : public QObject {
  Q_OBJECT
public:
  static constexpr int kStallMilliseconds = 60000;

  explicit ServiceChannel(QObject *parent = nullptr);

  // Starts a GET (no body) or a POST with the body. False when a transfer
  // is running or the URL is not valid.
  bool navigate(const std::string &url, const std::optional<QByteArray> &body);
  // Ends the running transfer without an answer.
  void stop();
  bool busy() const { return reply_ != nullptr; }

  // Tests shorten the stall interval.
  void setStallMilliseconds(int ms) { stall_.setInterval(ms); }

  std::function<void(const std::string &answer)> onAnswer;
  std::function<void(qint64 received, qint64 total)> onProgress;

private:
  void finished();

  QNetworkAccessManager manager_;
  QPointer<QNetworkReply> reply_;
  QTimer stall_;
};

} // namespace kelvo::ui
