#pragma once
// A Shell for tests: remembers every request in order and answers with a
// chosen result instead of starting anything.

#include <string>
#include <vector>

#include "core/platform/Shell.h"

namespace kelvo {

class RecordingShell : public Shell {
public:
  enum class Kind { Url, File };
  struct Call {
    Kind kind;
    std::string target;
    bool operator==(const Call &) const = default;
  };

  bool openUrl(const std::string &url) override;
  bool openFile(const std::string &path) override;

  const std::vector<Call> &calls() const { return calls_; }
  void clear() { calls_.clear(); }
  // What the next requests return (true unless set).
  void setResult(bool result) { result_ = result; }

private:
  std::vector<Call> calls_;
  bool result_ = true;
};

} // namespace kelvo
