// Runs a program as a child process for tests that drive the host program
// from a host folder of their own.
#pragma once

#include <string>
#include <vector>

namespace rivu::test {

struct ProgramOutcome {
    int status = -1;  // the exit status; -1 when the program did not exit
    std::string out;
    std::string err;
};

// Runs program with args, stdin from /dev/null and stdout and stderr into
// the two files, which are read back. Each entry of env ("NAME=value")
// replaces the process's own variable of that name; the rest is inherited.
ProgramOutcome RunProgram(const std::string& program, const std::vector<std::string>& args,
                          const std::vector<std::string>& env, const std::string& out_file,
                          const std::string& err_file);

}  // namespace rivu::test
