/*
 * Runs one HTTP request at a time. navigate() starts it and keeps it in reply_; each progress
 * report restarts the stall timer. The reply's finished signal hands the body text, or an empty
 * string on any error, to onAnswer.
 */
#include "ui/online/ServiceChannel.h"

#include "core/service/ServiceAnswer.h"
#include "core/service/ServiceRequest.h"

#include <QNetworkReply>
#include <QNetworkRequest>
#include <QUrl>

namespace kelvo::ui {

ServiceChannel::ServiceChannel(QObject *parent) : QObject(parent) {
  stall_.setSingleShot(true);
  stall_.setInterval(kStallMilliseconds);
  // The aborted reply then finishes with an error and is answered empty.
  connect(&stall_, &QTimer::timeout, this, [this] {
    // Nothing received for the whole interval: the connection is lost.
    if (reply_)
      reply_->abort();
  });
}

bool ServiceChannel::navigate(const std::string &url, const std::optional<QByteArray> &body) {
  if (reply_)
    return false;
  // The URL is read as Latin-1 in strict mode; only a valid http or https address starts a
  // transfer.
  const QUrl target(QString::fromLatin1(url.data(), static_cast<qsizetype>(url.size())), QUrl::StrictMode);
  if (!target.isValid() || (target.scheme() != QLatin1String("http") && target.scheme() != QLatin1String("https")))
    return false;
  QNetworkRequest request(target);
  request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
  request.setAttribute(QNetworkRequest::CacheSaveControlAttribute, false);
  // Redirects are followed unless they go from https to http.
  request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
  if (body) {
    request.setHeader(QNetworkRequest::ContentTypeHeader,
                      QByteArray(kFormContentType.data(), static_cast<qsizetype>(kFormContentType.size())));
    reply_ = manager_.post(request, *body);
  } else {
    reply_ = manager_.get(request);
  }
  QNetworkReply *reply = reply_;
  auto moved = [this](qint64 done, qint64 total) {
    stall_.start();
    if (onProgress)
      onProgress(done, total);
  };
  connect(reply, &QNetworkReply::downloadProgress, this, moved);
  // Upload progress only restarts the stall timer; the gauge follows the download.
  connect(reply, &QNetworkReply::uploadProgress, this, [this](qint64, qint64) { stall_.start(); });
  connect(reply, &QNetworkReply::finished, this, [this, reply] {
    // Only the current reply answers; one stopped or replaced no longer matches reply_.
    if (reply == reply_)
      finished();
    reply->deleteLater();
  });
  stall_.start();
  return true;
}

void ServiceChannel::stop() {
  stall_.stop();
  QNetworkReply *reply = reply_;
  // reply_ is cleared before the abort, so any finished signal the abort raises finds no match and
  // gives no answer.
  reply_ = nullptr;
  if (reply) {
    reply->abort();
    reply->deleteLater();
  }
}

void ServiceChannel::finished() {
  stall_.stop();
  QNetworkReply *reply = reply_;
  reply_ = nullptr;
  std::string answer;
  if (reply->error() == QNetworkReply::NoError) {
    const QByteArray bytes = reply->readAll();
    answer = AnswerText(std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
  }
  if (onAnswer)
    onAnswer(answer);
}

} // namespace kelvo::ui
