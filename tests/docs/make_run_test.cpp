// `make run` on a fresh machine, without one: the package query, id, apt-get
// and cmake are stand-ins on PATH, so that the bootstrap and the make target
// can be watched deciding what to install and what to build.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "support/test_session.h"

namespace talpa {
namespace {

const std::string kSource = TALPA_SOURCE_DIR;

// The packages of a deps/ list, in order.
std::vector<std::string> Packages(const std::string& list) {
  std::istringstream in(test::ReadFile(kSource + "/deps/" + list));
  std::vector<std::string> packages;
  std::string line;
  while (std::getline(in, line)) {
    const std::size_t start = line.find_first_not_of(" \t");
    if (start == std::string::npos || line[start] == '#') continue;
    packages.push_back(line.substr(start, line.find_last_not_of(" \t") - start + 1));
  }
  return packages;
}

std::vector<std::string> Words(const std::string& text) {
  std::istringstream in(text);
  std::vector<std::string> words;
  for (std::string w; in >> w;) words.push_back(w);
  return words;
}

std::vector<std::string> Sorted(std::vector<std::string> v) {
  std::sort(v.begin(), v.end());
  return v;
}

void WriteScript(const std::string& path, const std::string& body) {
  test::WriteFile(path, "#!/bin/sh\n" + body);
  ::chmod(path.c_str(), 0755);
}

class MakeRun : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = test::MakeTempDir("make-run");
    bin_ = dir_ + "/bin";
    std::filesystem::create_directories(bin_);
    // apt-get and the player's build tools record what they were asked.
    WriteScript(bin_ + "/apt-get", "echo \"$@\" >> " + dir_ + "/apt-get.log\n");
    WriteScript(bin_ + "/cmake", "echo \"$@\" >> " + dir_ + "/cmake.log\n");
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }
  // The package query: what it lists is installed, the rest is missing.
  // Asked for every package (no name), it lists them, none providing others.
  void Installed(const std::vector<std::string>& packages) {
    std::string cases, all = "echo 'ii  '\n";
    for (const std::string& p : packages) {
      cases += "  " + p + ") echo 'install ok installed'; exit 0;;\n";
      all += "echo 'ii  '\n";
    }
    WriteScript(bin_ + "/dpkg-query", "for last; do :; done\ncase \"$last\" in\n  -f=*) " + all +
                                          "    exit 0;;\n" + cases + "esac\nexit 1\n");
  }
  void User(int uid) { WriteScript(bin_ + "/id", "echo " + std::to_string(uid) + "\n"); }
  test::RunResult Run(const std::string& program, const std::vector<std::string>& args) {
    std::vector<std::string> all{"PATH=" + bin_ + ":/usr/bin:/bin", program};
    all.insert(all.end(), args.begin(), args.end());
    return test::RunCommand("/usr/bin/env", all, kSource);
  }
  std::string dir_, bin_;
};

TEST_F(MakeRun, BootstrapAsksOnlyForWhatPlayingNeeds) {
  const std::vector<std::string> run = Packages("run.txt");
  const std::vector<std::string> tests = Packages("debian.txt");
  ASSERT_GE(run.size(), 5u);
  ASSERT_GE(tests.size(), 5u);
  const struct {
    const char* what;
    std::vector<std::string> installed;
    std::vector<std::string> missing;
  } cases[] = {
      {"nothing installed", {}, run},
      {"all but the compiler and SDL",
       [&] {
         std::vector<std::string> some;
         for (const std::string& p : run)
           if (p != "build-essential" && p != "libsdl2-dev") some.push_back(p);
         return some;
       }(),
       {"build-essential", "libsdl2-dev"}},
  };
  for (const auto& c : cases) {
    Installed(c.installed);
    // A user: one line saying what to install, and no more.
    User(1000);
    const test::RunResult user = Run(kSource + "/scripts/bootstrap", {"run"});
    EXPECT_EQ(user.exit_code, 1) << c.what;
    EXPECT_EQ(user.out, "") << c.what;
    ASSERT_EQ(std::count(user.err.begin(), user.err.end(), '\n'), 1) << c.what << ": " << user.err;
    const std::string prefix = "bootstrap: first install: sudo apt-get install ";
    ASSERT_EQ(user.err.rfind(prefix, 0), 0u) << user.err;
    EXPECT_EQ(Sorted(Words(user.err.substr(prefix.size()))), Sorted(c.missing)) << c.what;
    for (const std::string& p : tests)
      EXPECT_EQ(user.err.find(" " + p + " "), std::string::npos) << c.what << ": asks for " << p;
    EXPECT_FALSE(std::filesystem::exists(dir_ + "/apt-get.log")) << c.what;

    // Root: installs exactly those.
    User(0);
    const test::RunResult root = Run(kSource + "/scripts/bootstrap", {"run"});
    EXPECT_EQ(root.exit_code, 0) << c.what << ": " << root.err;
    const std::vector<std::string> asked = Words(test::ReadFile(dir_ + "/apt-get.log"));
    const auto install = std::find(asked.begin(), asked.end(), "install");
    ASSERT_NE(install, asked.end()) << c.what;
    std::vector<std::string> packages;
    for (auto a = install + 1; a != asked.end(); ++a)
      if ((*a)[0] != '-') packages.push_back(*a);
    EXPECT_EQ(Sorted(packages), Sorted(c.missing)) << c.what;
    std::filesystem::remove(dir_ + "/apt-get.log");
  }
  // Everything there: silent.
  Installed(run);
  User(1000);
  const test::RunResult none = Run(kSource + "/scripts/bootstrap", {"run"});
  EXPECT_EQ(none.exit_code, 0);
  EXPECT_EQ(none.err, "");
}

TEST_F(MakeRun, BuildsOnlyThePlayerAndPlaysTheDemo) {
  Installed(Packages("run.txt"));
  User(1000);
  // The build folder as make sees it, from the repository root; in it a
  // stand-in player that says where and how it was started.
  const std::string build = dir_ + "/build-run";
  std::filesystem::create_directories(build);
  WriteScript(build + "/talpa", "pwd > " + dir_ + "/played\necho \"$@\" >> " + dir_ + "/played\n");
  const std::string relative = std::filesystem::relative(build, kSource).string();
  const test::RunResult made = Run("make", {"run", "RUN_BUILD=" + relative, "JOBS=2"});
  ASSERT_EQ(made.exit_code, 0) << made.out << made.err;
  EXPECT_EQ(made.out.find("Entering directory"), std::string::npos) << made.out;
  EXPECT_EQ(test::ReadFile(dir_ + "/played"),
            std::filesystem::canonical(kSource + "/demo").string() + "\n\n");

  // What make asked cmake: one configure, one build of the player alone.
  std::istringstream log(test::ReadFile(dir_ + "/cmake.log"));
  std::string configure, build_line, extra;
  std::getline(log, configure);
  std::getline(log, build_line);
  EXPECT_FALSE(std::getline(log, extra)) << "more cmake calls: " << extra;
  EXPECT_NE(build_line.find("--target talpa"), std::string::npos) << build_line;
  const std::vector<std::string> args = Words(configure);
  for (const char* off : {"-DTALPA_TESTS=OFF", "-DTALPA_BENCH=OFF", "-DTALPA_TOOLS=OFF"})
    EXPECT_NE(std::find(args.begin(), args.end(), off), args.end()) << off << ": " << configure;

  // That configuration, by the real cmake: it has the player and nothing of
  // the tests, benchmarks or tools, and never looked for their libraries.
  std::vector<std::string> real{"-S", kSource, "-B", dir_ + "/configured"};
  for (const std::string& a : args)
    if (a.rfind("-D", 0) == 0) real.push_back(a);
  const test::RunResult configured = test::RunCommand("/usr/bin/cmake", real, kSource);
  ASSERT_EQ(configured.exit_code, 0) << configured.err;
  const test::RunResult help = test::RunCommand(
      "/usr/bin/cmake", {"--build", dir_ + "/configured", "--target", "help"}, kSource);
  ASSERT_EQ(help.exit_code, 0) << help.err;
  EXPECT_NE(help.out.find("... talpa\n"), std::string::npos) << help.out;
  for (const char* not_built : {"test_", "_bench", "talpa-picture", "fuzz_", "gtest"})
    EXPECT_EQ(help.out.find(not_built), std::string::npos) << not_built;
  const std::string cache = test::ReadFile(dir_ + "/configured/CMakeCache.txt");
  EXPECT_EQ(cache.find("GTest_DIR"), std::string::npos);
  EXPECT_EQ(cache.find("benchmark_DIR"), std::string::npos);
}

}  // namespace
}  // namespace talpa
