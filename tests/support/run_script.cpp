/*
 * Starts programs as child processes for the tests and gathers their exit code and output. Each
 * kind of run ends in Run, which forks, points the child's output at files in a fresh temporary
 * folder, waits for it and reads the files back. RunNumtrail builds on that: it writes the script
 * to disk, settles the data folder and parses the JSON lines of stdout. The folders sit in one
 * process-wide list that is emptied at exit.
 */
#include "tests/support/run_script.h"

#include <fcntl.h>
#include <grp.h>
#include <gtest/gtest.h>
#include <pwd.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <sstream>

std::string ReadFileText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

// Cells [[0,1],[0,2]] give the line "trace 0 1 0 2".
std::string TraceScript(const nlohmann::json& cells) {
  std::string s = "trace";
  for (const auto& c : cells) s += " " + std::to_string(c[0].get<int>()) + " " + std::to_string(c[1].get<int>());
  return s + "\n";
}

namespace {

// The folders this test program made. A test may hand a folder on to a later
// run in the same test, so they go when the program exits, passed or failed.
class TempDirs {
 public:
  TempDirs() = default;
  TempDirs(const TempDirs&) = delete;
  TempDirs& operator=(const TempDirs&) = delete;
  ~TempDirs() {
    // A forked child that exits normally must not take its parent's folders.
    if (getpid() != owner_) return;
    for (const std::string& d : dirs_) {
      std::error_code ec;
      // The error_code form keeps a failed removal from throwing out of the destructor; a folder
      // that Run has already deleted is no error.
      std::filesystem::remove_all(d, ec);
    }
  }
  void Add(std::string dir) {
    std::lock_guard<std::mutex> lock(mutex_);
    dirs_.push_back(std::move(dir));
  }

 private:
  // Taken when the list is first used; a forked child inherits this value while its own getpid()
  // differs.
  const pid_t owner_ = getpid();
  std::mutex mutex_;
  std::vector<std::string> dirs_;
};

TempDirs& MadeDirs() {
  static TempDirs dirs;
  return dirs;
}
}  // namespace

namespace {
// Splits on whitespace alone, with no quoting, so a path containing a space would come out as two
// words.
std::vector<std::string> Words(const std::string& text) {
  std::vector<std::string> words;
  std::istringstream in(text);
  for (std::string w; in >> w;) words.push_back(w);
  return words;
}
}  // namespace

std::vector<std::string> ProgramCommand() {
  const char* run = std::getenv("NUMTRAIL_RUN");
  if (!run || !*run) return {NUMTRAIL_BINARY};
  return Words(run);
}

std::vector<std::string> EmulatorCommand() { return Words(NUMTRAIL_EMULATOR); }

namespace {
// With NUMTRAIL_RUN_LOG set, each run of the program adds a line naming the
// test program, the test, the command's first word and the exit code, so a
// run of the tests on another build of the game (NUMTRAIL_RUN) can show which
// tests really started that build. One write per line: tests run side by side.
void NoteRun(const std::string& command, int exitCode) {
  const char* log = std::getenv("NUMTRAIL_RUN_LOG");
  if (!log || !*log) return;
  // Null when no test is running; the line then shows "-" in place of the test's name.
  const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
  std::error_code ec;
  const std::string program = std::filesystem::read_symlink("/proc/self/exe", ec).filename().string();
  const std::string line = program + ' ' + (test ? std::string(test->test_suite_name()) + '.' + test->name() : "-") +
                           ' ' + command + " exit=" + std::to_string(exitCode) + '\n';
  const int fd = open(log, O_WRONLY | O_CREAT | O_APPEND, 0644);
  if (fd < 0) return;
  if (write(fd, line.data(), line.size()) != static_cast<ssize_t>(line.size()))
    ADD_FAILURE() << "cannot note the run in " << log;
  close(fd);
}
}  // namespace

std::string MakeTempDir() {
  std::error_code ec;
  const std::filesystem::path root = std::filesystem::temp_directory_path(ec);
  std::string tmpl = ((ec ? std::filesystem::path("/tmp") : root) / "numtrail-test-XXXXXX").string();
  // mkdtemp overwrites the X's in place, so from here on tmpl holds the real folder name.
  if (!mkdtemp(tmpl.data())) {
    ADD_FAILURE() << "cannot make a temporary folder from " << tmpl;
    return tmpl;
  }
  MadeDirs().Add(tmpl);
  return tmpl;
}

namespace {
std::vector<std::string> WithProgram(const std::vector<std::string>& args) {
  std::vector<std::string> argv = ProgramCommand();
  argv.insert(argv.end(), args.begin(), args.end());
  return argv;
}

// Output goes to files, not pipes, so a child that prints a lot cannot block on a full pipe while
// the parent sits in waitpid. The child leaves by _exit when something fails, which skips the exit
// handlers and static destructors copied from the test program.
ProgramRun Run(std::vector<std::string> argv, const TestUser* user) {
  const std::string dir = MakeTempDir();
  const std::string outPath = dir + "/stdout", errPath = dir + "/stderr";
  const pid_t pid = fork();
  if (pid == 0) {
    const int o = open(outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    const int e = open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    const int in = open("/dev/null", O_RDONLY);
    dup2(o, 1);
    dup2(e, 2);
    dup2(in, 0);
    // The groups go before the uid, because after setuid the process may no longer change them.
    // The output files are opened earlier, still as root, since mkdtemp makes the folder
    // accessible to its owner only.
    if (user && geteuid() == 0 && (setgroups(0, nullptr) != 0 || setgid(user->gid) != 0 || setuid(user->uid) != 0))
      _exit(126);
    std::vector<char*> cargv;
    for (auto& a : argv) cargv.push_back(a.data());
    cargv.push_back(nullptr);
    execvp(cargv[0], cargv.data());
    _exit(127);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  ProgramRun r;
  // A child killed by signal 9 is reported as 137.
  r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  NoteRun(argv.front(), r.exitCode);
  r.out = ReadFileText(outPath);
  r.err = ReadFileText(errPath);
  std::istringstream lines(r.out);
  for (std::string line; std::getline(lines, line);) r.lines.push_back(line);
  std::filesystem::remove_all(dir);
  return r;
}
}  // namespace

ProgramRun RunBinary(const std::vector<std::string>& args) { return Run(WithProgram(args), nullptr); }

ProgramRun RunBinaryAs(const std::vector<std::string>& args, const TestUser& user) {
  return Run(WithProgram(args), &user);
}

ProgramRun RunCommand(const std::vector<std::string>& argv) { return Run(argv, nullptr); }

std::optional<TestUser> UnprivilegedUser() {
  // Without root there is nothing to give up, and Run skips the switch.
  if (geteuid() != 0) return TestUser{getuid(), getgid()};
  const passwd* p = getpwnam("nobody");
  if (!p || p->pw_uid == 0) return std::nullopt;
  return TestUser{p->pw_uid, p->pw_gid};
}

ScriptRun RunNumtrail(const std::string& scriptText, std::vector<std::string> args) {
  ScriptRun r;
  const std::string dir = MakeTempDir();
  const std::string scriptPath = dir + "/run.script";
  // The unnamed stream closes at the end of this statement, so the script is fully written before
  // the program starts.
  std::ofstream(scriptPath, std::ios::binary) << scriptText;
  if (std::find(args.begin(), args.end(), "--data") == args.end()) {
    r.dataDir = dir + "/data";
    args.push_back("--data");
    args.push_back(r.dataDir);
  } else {
    auto it = std::find(args.begin(), args.end(), "--data");
    if (it + 1 != args.end()) r.dataDir = *(it + 1);
  }
  std::vector<std::string> argv{"--headless", "--script", scriptPath};
  argv.insert(argv.end(), args.begin(), args.end());
  ProgramRun p = RunBinary(argv);
  r.exitCode = p.exitCode;
  r.out = std::move(p.out);
  r.err = std::move(p.err);
  for (const std::string& line : p.lines) {
    if (line.empty() || line[0] != '{') continue;
    // With exceptions off, a line that starts with a brace but is not JSON comes back discarded
    // and is skipped.
    auto j = nlohmann::json::parse(line, nullptr, false);
    if (!j.is_discarded()) r.dumps.push_back(std::move(j));
  }
  return r;
}
