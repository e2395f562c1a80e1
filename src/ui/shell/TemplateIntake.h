#pragma once
// The running program's side of the template intake: a local socket that
// only this user can reach, where a second start of the program (or
// kelvo-cli) hands over the macro naming a template file. Every connection
// carries one message; the macro's lines go to the handler and the sender
// gets its answer byte. Connections from other users, malformed messages
// and senders that stall are dropped.

#include <QObject>

#include <functional>
#include <string>
#include <vector>

class QLocalServer;
class QLocalSocket;

namespace kelvo::ui {

class TemplateIntake : public QObject {
  Q_OBJECT
public:
  using Handler = std::function<void(const std::vector<std::string> &lines)>;

  TemplateIntake(Handler handler, QObject *parent = nullptr);
  ~TemplateIntake() override;

  // Listens on `socketPath`. A socket file that no program answers on (left
  // by a program that crashed) is removed first; false when another program
  // answers there or the socket cannot be made.
  bool listen(const std::string &socketPath);
  bool listening() const;
  std::string socketPath() const { return path_; }

private:
  void accept();
  void readFrom(QLocalSocket *socket);

  Handler handler_;
  QLocalServer *server_ = nullptr;
  std::string path_;
};

} // namespace kelvo::ui
