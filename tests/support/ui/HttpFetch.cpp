/*
 * Test helpers for plain HTTP checks. fetch blocks on one GET by running a local event loop until
 * the reply's finished signal quits it, then takes the status code and the whole body. countInLog
 * counts how often a word occurs in a text.
 */
#include "support/ui/HttpFetch.h"

#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QUrl>

namespace kelvo::test {

Fetched fetch(const std::string &url) {
  QNetworkAccessManager manager;
  QNetworkReply *reply = manager.get(QNetworkRequest(QUrl(QString::fromStdString(url))));
  QEventLoop loop;
  QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
  loop.exec();
  Fetched f;
  f.status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
  f.body = reply->readAll();
  reply->deleteLater();
  return f;
}

// Each search starts again at p + 1, so matches may overlap: "aa" in "aaa" counts 2.
int countInLog(const std::string &log, const std::string &word) {
  int n = 0;
  for (std::size_t p = log.find(word); p != std::string::npos; p = log.find(word, p + 1))
    ++n;
  return n;
}

} // namespace kelvo::test
