/*
 * Both requests append their kind and target to calls_ and return the preset result_.
 */
#include "core/platform/RecordingShell.h"

namespace kelvo {

bool RecordingShell::openUrl(const std::string &url) {
  calls_.push_back({Kind::Url, url});
  return result_;
}

bool RecordingShell::openFile(const std::string &path) {
  calls_.push_back({Kind::File, path});
  return result_;
}

} // namespace kelvo
