#pragma once
#include <sys/types.h>

#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

// Runs the real numtrail binary headless on a script, as a player or an outside
// check would, and collects what it printed.
struct ScriptRun {
  int exitCode = -1;
  std::string out;                    // stdout
  std::string err;                    // stderr (log lines, script errors)
  std::vector<nlohmann::json> dumps;  // every stdout line that parsed as JSON
  std::string dataDir;                // the --data folder used
  bool ErrHas(const std::string& s) const { return err.find(s) != std::string::npos; }
};

// Any run of the binary: its exit code (128 + signal when killed) and what it
// printed; standard input is /dev/null.
struct ProgramRun {
  int exitCode = -1;
  std::string out;
  std::string err;
  std::vector<std::string> lines;  // stdout, line by line
};
ProgramRun RunBinary(const std::vector<std::string>& args);
// Any other program: argv[0] is looked up on PATH.
ProgramRun RunCommand(const std::vector<std::string>& argv);

// Someone without root's powers: the user running the tests when that is not
// root, else `nobody` (CI runs as root, and root reads and writes any
// folder whatever its mode). Empty when there is no such user.
struct TestUser {
  uid_t uid;
  gid_t gid;
};
std::optional<TestUser> UnprivilegedUser();
// RunBinary as that user: the child gives up root before it starts the
// program. What the program reads and writes must be open to that user.
ProgramRun RunBinaryAs(const std::vector<std::string>& args, const TestUser& user);

// The command that runs the game: the numtrail binary, or the words of
// NUMTRAIL_RUN when set (e.g. "node build/web/numtrail_cli.js", the same game
// built for the browser), so the scenario tests can check that build too.
std::vector<std::string> ProgramCommand();

// The words that start a program built here, before its path: none natively;
// in a cross build the emulator, since the host may not run foreign binaries
// by itself. A test that starts a program of its own (itself, say) puts these
// first.
std::vector<std::string> EmulatorCommand();

// `args` are extra command-line words. Unless they hold --data, a fresh empty
// temporary folder is used (and kept in ScriptRun::dataDir for a second run).
ScriptRun RunNumtrail(const std::string& scriptText, std::vector<std::string> args = {});

// A fresh empty folder under the temporary folder ($TMPDIR, else /tmp),
// removed with everything in it when the test program exits.
std::string MakeTempDir();

// A file's whole text; empty when it cannot be read.
std::string ReadFileText(const std::string& path);

// The script line that traces through the given [row, col] cells.
std::string TraceScript(const nlohmann::json& cells);

// The script lines that go from the title to the built board of a level.
inline const std::string kToBoardScript = "frames 2\nclick btnPlay\nwait 0.5\n";
