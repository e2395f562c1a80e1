#pragma once
// Helpers shared by the tests: temporary folders, files, loopback ports,
// and running the project's programs.

#include <filesystem>
#include <string>
#include <vector>

namespace kelvo {
class TLang;
}

namespace kelvo::test {

// The program's built-in text table, loaded once for the whole test program.
const TLang &builtInLang();

// A fresh folder under the system temp folder, removed with everything in it
// when the object goes away.
class TempDir {
public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir &) = delete;
  TempDir &operator=(const TempDir &) = delete;
  const std::filesystem::path &path() const { return path_; }
  std::string file(const std::string &name) const { return (path_ / name).string(); }

private:
  std::filesystem::path path_;
};

std::string readFile(const std::filesystem::path &path);
void writeFile(const std::filesystem::path &path, const std::string &bytes);

// A TCP port on 127.0.0.1 that was free a moment ago.
int freeLoopbackPort();

// Path of a program built in this build tree (e.g. "kelvo-cli").
std::string builtProgram(const std::string &name);

struct RunResult {
  int exitCode = -1;
  std::string out;
  std::string err;
};
// Runs a program with arguments (no shell), optional extra environment
// entries "NAME=value", and returns its exit code and both outputs.
RunResult runProgram(const std::string &program, const std::vector<std::string> &args,
                     const std::vector<std::string> &env = {}, const std::string &input = {});

} // namespace kelvo::test
