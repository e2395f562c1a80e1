/*
 * Runs the listening side of the template intake on a local socket. listen refuses a path where
 * another program answers, clears a leftover socket file and restricts the new socket to this
 * user. accept checks each connection's peer user and gives it 5000 ms; readFrom gathers bytes in
 * a property on the socket until one whole message decodes, then acknowledges, disconnects and
 * passes the macro's lines to the handler.
 */
#include "ui/shell/TemplateIntake.h"

#include "core/intake/IntakeMessage.h"
#include "core/intake/TemplateHandOver.h"
#include "core/intake/TemplateMacro.h"
#include "ui/common/QtText.h"

#include <QLocalServer>
#include <QLocalSocket>
#include <QTimer>
#include <QVariant>

#include <sys/socket.h>
#include <unistd.h>

namespace kelvo::ui {

namespace {
// A sender has this long to deliver its message.
constexpr int kSenderMilliseconds = 5000;
// Holds the bytes received so far on each socket, so a message split over several readyRead
// signals is assembled per connection.
const char *const kBufferProperty = "intakeBytes";

bool fromThisUser(const QLocalSocket &socket) {
  ucred peer{};
  socklen_t size = sizeof(peer);
  const auto fd = static_cast<int>(socket.socketDescriptor());
  // Asks the kernel for the peer's credentials; an invalid descriptor or a failing call counts as
  // another user.
  return fd >= 0 && ::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &peer, &size) == 0 && peer.uid == ::getuid();
}
} // namespace

TemplateIntake::TemplateIntake(Handler handler, QObject *parent) : QObject(parent), handler_(std::move(handler)) {
  setObjectName(QStringLiteral("ZorbTemplate"));
}

TemplateIntake::~TemplateIntake() {
  if (server_)
    server_->close();
}

bool TemplateIntake::listening() const { return server_ && server_->isListening(); }

bool TemplateIntake::listen(const std::string &socketPath) {
  // An empty path or a second listen fails without touching the existing server.
  if (socketPath.empty() || listening())
    return false;
  // A program answering there keeps its socket; its file is not removed.
  if (IntakeIsAnswering(socketPath))
    return false;
  // Nobody answers there: whatever file holds the name is left over.
  QLocalServer::removeServer(toQString(socketPath));
  auto *server = new QLocalServer(this);
  server->setSocketOptions(QLocalServer::UserAccessOption);
  if (!server->listen(toQString(socketPath))) {
    // On failure server_ stays null, so listening() stays false.
    delete server;
    return false;
  }
  server_ = server;
  path_ = socketPath;
  connect(server_, &QLocalServer::newConnection, this, &TemplateIntake::accept);
  return true;
}

void TemplateIntake::accept() {
  while (QLocalSocket *socket = server_->nextPendingConnection()) {
    // Every socket, including aborted ones, deletes itself once disconnected.
    connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
    if (!fromThisUser(*socket)) {
      socket->abort();
      socket->deleteLater();
      continue;
    }
    // The timer is owned by the socket, so it cannot fire after the socket is gone.
    QTimer::singleShot(kSenderMilliseconds, socket, [socket] { socket->abort(); });
    connect(socket, &QLocalSocket::readyRead, this, [this, socket] { readFrom(socket); });
    // Bytes that arrived before readyRead was connected raise no new signal, so they are read
    // here.
    if (socket->bytesAvailable() > 0)
      readFrom(socket);
  }
}

void TemplateIntake::readFrom(QLocalSocket *socket) {
  QByteArray bytes = socket->property(kBufferProperty).toByteArray();
  // Never more than one message's worth is kept.
  const qint64 room = static_cast<qint64>(kIntakeHeaderBytes + kIntakeMaxMacroBytes + 1) - bytes.size();
  // The buffer stays within one header plus the largest macro plus one byte; when full, one byte
  // is still read so the decoder sees the overflow.
  bytes += socket->read(room > 0 ? room : 1);
  std::string macro;
  const auto read = DecodeIntakeMessage(
      std::span(reinterpret_cast<const std::uint8_t *>(bytes.constData()), static_cast<std::size_t>(bytes.size())),
      macro);
  // Incomplete: the bytes are kept for the next readyRead.
  if (read == IntakeRead::NeedMore) {
    socket->setProperty(kBufferProperty, bytes);
    return;
  }
  if (read == IntakeRead::Bad) {
    socket->abort();
    return;
  }
  socket->setProperty(kBufferProperty, QByteArray());
  // One message per connection: later bytes are ignored, and the answer byte is flushed before the
  // disconnect.
  disconnect(socket, &QLocalSocket::readyRead, this, nullptr);
  socket->write(QByteArray(1, kIntakeAcknowledge));
  socket->flush();
  socket->disconnectFromServer();
  // The handler runs only after the sender has been answered.
  if (handler_)
    handler_(MacroLines(macro));
}

} // namespace kelvo::ui
