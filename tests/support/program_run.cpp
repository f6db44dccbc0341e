/*
 * Starts a program with fork and execve, waits for it and reads its two output files back. The
 * argument and environment arrays are complete before the fork, so the child has only to open
 * files, redirect them and execute.
 */
#include "tests/support/program_run.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <iterator>

extern char** environ;

namespace rivu::test {
namespace {

std::string ReadWhole(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The comparison includes the '=', so "A=1" replaces "A=2" but leaves "AB=2" alone. An own entry
// without '=' replaces nothing.
bool Replaced(const std::string& entry, const std::vector<std::string>& env)
{
    for (const std::string& own : env) {
        const std::size_t equals = own.find('=');
        if (equals != std::string::npos && entry.compare(0, equals + 1, own, 0, equals + 1) == 0)
            return true;
    }
    return false;
}

}  // namespace

ProgramOutcome RunProgram(const std::string& program, const std::vector<std::string>& args,
                          const std::vector<std::string>& env, const std::string& out_file,
                          const std::string& err_file)
{
    std::vector<std::string> entries = env;
    for (char** e = environ; *e != nullptr; ++e) {
        if (!Replaced(*e, env)) entries.emplace_back(*e);
    }
    std::vector<char*> argv = {const_cast<char*>(program.c_str())};
    for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);
    std::vector<char*> envp;
    // The array points into the strings of entries, so entries must not grow or change from here
    // on.
    for (std::string& entry : entries) envp.push_back(entry.data());
    envp.push_back(nullptr);
    const pid_t child = ::fork();
    if (child == 0) {
        const int in = ::open("/dev/null", O_RDONLY);
        const int o = ::open(out_file.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        const int e = ::open(err_file.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        // _exit skips the exit handlers and stream buffers inherited from the parent. Status 126
        // means a file did not open, 127 that execve returned, which it does only on failure.
        if (in < 0 || o < 0 || e < 0) ::_exit(126);
        ::dup2(in, 0);
        ::dup2(o, 1);
        ::dup2(e, 2);
        ::execve(argv[0], argv.data(), envp.data());
        ::_exit(127);
    }
    ProgramOutcome run;
    int status = 0;
    // A failed fork or a child ended by a signal leaves the status at -1.
    if (child > 0 && ::waitpid(child, &status, 0) == child && WIFEXITED(status)) {
        run.status = WEXITSTATUS(status);
    }
    run.out = ReadWhole(out_file);
    run.err = ReadWhole(err_file);
    return run;
}

}  // namespace rivu::test
