/*
 * Gives tests two ways to exercise the player: a headless Session inside the test process, or a
 * child process whose exit code and output are collected. Child runs go through RunCommand, which
 * sends both output streams to files in a new temporary folder and reads them back once the child
 * has ended. The remaining helpers prepare input for either way: folders, files, a copy of the
 * demo and the keys that walk it.
 */
#include "support/test_session.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <vector>

#include "platform/input/scripted_input.h"
#include "platform/platform.h"

namespace talpa::test {

std::unique_ptr<Session> MakeTestSession(Options options, const std::string& keys) {
  options.headless = true;
  if (!keys.empty()) {
    // The parsed events are used only for this check, so that a typing mistake in a test throws
    // here; the session gets the text itself through the options.
    if (const Result<ScriptedEvents> parsed = ParseScriptedInput(keys); !parsed) {
      throw std::invalid_argument("bad scripted input in a test: " + parsed.error().reason);
    }
    options.keys = keys;
    options.has_keys = true;
  }
  auto platform = MakePlatform(options);
  if (!platform) throw std::runtime_error("headless platform could not be made");
  return std::make_unique<Session>(std::move(platform), options);
}

RunResult RunTalpa(const std::vector<std::string>& args, const std::string& cwd) {
  return RunCommand(TALPA_BINARY, args, cwd);
}

std::string ToolPath(const std::string& name) {
  return std::string(TALPA_TOOLS_DIR) + "/" + name;
}

// Files rather than pipes take the output, so a child that prints a lot cannot block while the
// parent is still waiting for it.
RunResult RunCommand(const std::string& program, const std::vector<std::string>& args,
                     const std::string& cwd) {
  const std::string out_path = MakeTempDir("run") + "/out";
  const std::string err_path = out_path + ".err";
  const pid_t pid = ::fork();
  if (pid == 0) {
    // _exit leaves the forked copy without running the test process's exit handlers or flushing
    // its inherited stdio buffers a second time.
    if (::chdir(cwd.c_str()) != 0) ::_exit(127);
    const int out = ::open(out_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    const int err = ::open(err_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    const int in = ::open("/dev/null", O_RDONLY);
    ::dup2(out, 1);
    ::dup2(err, 2);
    ::dup2(in, 0);
    std::vector<std::string> storage{program};
    storage.insert(storage.end(), args.begin(), args.end());
    std::vector<char*> argv;
    // Pointers are taken only after storage is complete, since a later insertion could move the
    // strings.
    for (auto& a : storage) argv.push_back(a.data());
    argv.push_back(nullptr);
    ::execv(argv[0], argv.data());
    ::_exit(127);
  }
  RunResult result;
  int status = 0;
  ::waitpid(pid, &status, 0);
  // A child killed by a signal reports 128 plus its number, so signal 11 gives 139.
  result.exit_code = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  result.out = ReadFile(out_path);
  result.err = ReadFile(err_path);
  return result;
}

std::string MakeTempDir(const std::string& tag) {
  const char* base = std::getenv("TMPDIR");
  // mkdtemp replaces the six X's in place, so the same string then holds the real path.
  std::string tmpl = std::string(base ? base : "/tmp") + "/talpa-" + tag + "-XXXXXX";
  if (!::mkdtemp(tmpl.data())) throw std::runtime_error("mkdtemp failed");
  return tmpl;
}

std::string CopyOfDemo(const std::string& tag) {
  const std::string dir = MakeTempDir(tag) + "/demo";
  std::filesystem::copy(std::filesystem::path(TALPA_SOURCE_DIR) / "demo", dir,
                        std::filesystem::copy_options::recursive);
  // A missing resume file is no error: remove just returns false.
  std::filesystem::remove(dir + "/resume");
  return dir;
}

std::string DemoWalkKeys() {
  std::string keys;
  for (int i = 0; i < 11; ++i) keys += "n";
  keys += "xxn";              // the voice screen: a key skips the chime, one the speech, then on
  keys += "<click 300 240>";  // Leave: back to the menu box
  keys += "nn<Esc>";          // the jump, then the Live Text window, closed with Esc
  keys += "n <Esc>y";         // the puzzle: a key to start, Esc and yes to give up
  keys += "nqy";              // the end, and quit
  return keys;
}

void WriteFile(const std::string& path, const std::string& bytes) {
  std::ofstream f(path, std::ios::binary);
  f << bytes;
}

std::string ReadFile(const std::string& path) {
  // A file that cannot be opened reads as an empty string.
  std::ifstream f(path, std::ios::binary);
  std::stringstream ss;
  ss << f.rdbuf();
  return ss.str();
}

}  // namespace talpa::test
