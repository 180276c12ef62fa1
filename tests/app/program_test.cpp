// The sheenframe program as a user runs it: a separate process, its
// standard output going where the shell sends it, and the server found
// from where the program lies rather than from the environment.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "tests/app/host_test_support.h"

namespace sf::app {
namespace {

namespace fs = std::filesystem;

struct ProgramRun {
  int status = -1;
  std::string err;
};

std::string ReadText(const fs::path& path) {
  std::ifstream in(path);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// Runs "program arguments > stdoutPath" through the shell in folder,
// without SHEENFRAME_SERVER unless server is given. A program copied with
// its libraries (below) finds them in its lib/ folder first.
ProgramRun RunProgram(const fs::path& program, const std::string& arguments, const fs::path& folder,
                      const std::string& stdoutPath = "/dev/null", const std::string& server = "") {
  const fs::path errPath = folder / "stderr.txt";
  const std::string libraries = "LD_LIBRARY_PATH='" + (program.parent_path().parent_path() / "lib").string() + "'";
  const std::string environment =
      (server.empty() ? "env -u SHEENFRAME_SERVER " : "env SHEENFRAME_SERVER='" + server + "' ") + libraries;
  const std::string command = "cd '" + folder.string() + "' && " + environment + " '" + program.string() + "' " +
                              arguments + " > '" + stdoutPath + "' 2> '" + errPath.string() + "'";
  const int raw = std::system(command.c_str());
  return {WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, ReadText(errPath)};
}

// The program in a bin/ folder of its own, the platform's libraries in
// lib/ beside it, as an install lays them out (their run paths are
// relative), with the server when withServer.
fs::path CopiedProgram(const fs::path& root, bool withServer) {
  fs::create_directories(root / "bin");
  fs::create_directories(root / "lib");
  fs::copy_file(SHEEN_PROGRAM_PATH, root / "bin" / "sheenframe");
  for (const fs::directory_entry& entry : fs::directory_iterator(fs::path(SHEEN_SERVER_PATH).parent_path())) {
    const std::string name = entry.path().filename().string();
    if (name.starts_with("libsheenframe-") && name.ends_with(".so.1")) fs::copy_file(entry.path(), root / "lib" / name);
  }
  if (withServer) fs::copy_file(SHEEN_SERVER_PATH, root / "lib" / "libsheenframe.so");
  return root / "bin" / "sheenframe";
}

TEST(Program, AFailedWriteOfStandardOutputExitsWithOne) {
  const fs::path folder = TestFolder("program", "full");
  const ProgramRun r = RunProgram(SHEEN_PROGRAM_PATH, "typelib", folder, "/dev/full");
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err, "sheenframe typelib: error: cannot write to standard output\n");
  // A command that writes its picture there says so once.
  const ProgramRun render = RunProgram(
      SHEEN_PROGRAM_PATH, "render " + std::string(SHEEN_EXAMPLES_DIR) + "/toolbar.json -o -", folder, "/dev/full");
  EXPECT_EQ(render.status, 1);
  EXPECT_EQ(render.err, "sheenframe render: error: cannot write to standard output\n");
}

TEST(Program, FindsTheServerBesideItselfFromAnyFolder) {
  const fs::path root = TestFolder("program", "copied");
  const fs::path program = CopiedProgram(root / "prefix", /*withServer=*/true);
  fs::create_directories(root / "elsewhere");
  const ProgramRun r = RunProgram(program, "gallery -o gallery.png", root / "elsewhere");
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_TRUE(ReadPng(root / "elsewhere" / "gallery.png"));
}

TEST(Program, AMissingServerIsAMessageNamingWhereItLooked) {
  const fs::path root = TestFolder("program", "no-server");
  const fs::path program = CopiedProgram(root, /*withServer=*/false);
  const ProgramRun r = RunProgram(program, "gallery", root);
  EXPECT_EQ(r.status, 1);
  // Beside the program first, then in the library folder beside its own.
  EXPECT_EQ(r.err, "sheenframe gallery: error: cannot load the server libsheenframe.so; looked for it at:\n  " +
                       (root / "bin" / "libsheenframe.so").string() + " (not there)\n  " +
                       (root / "lib" / "libsheenframe.so").string() +
                       " (not there)\nSet SHEENFRAME_SERVER to the path of libsheenframe.so to choose it.\n");
  EXPECT_FALSE(fs::exists(root / "gallery.png"));
}

TEST(Program, TheEnvironmentVariableChoosesTheServerAlone) {
  const fs::path root = TestFolder("program", "override");
  const ProgramRun r = RunProgram(SHEEN_PROGRAM_PATH, "gallery", root, "/dev/null", (root / "none.so").string());
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.err.find("looked for it at:\n  " + (root / "none.so").string() + " (not there)\nSet"), std::string::npos)
      << r.err;
  // A file that is there but is no library gives the loader's reason.
  std::ofstream(root / "bad.so") << "not a library";
  const ProgramRun bad = RunProgram(SHEEN_PROGRAM_PATH, "gallery", root, "/dev/null", (root / "bad.so").string());
  EXPECT_EQ(bad.status, 1);
  EXPECT_NE(bad.err.find((root / "bad.so").string() + " ("), std::string::npos) << bad.err;
  EXPECT_EQ(bad.err.find("(not there)"), std::string::npos) << bad.err;
}

}  // namespace
}  // namespace sf::app
