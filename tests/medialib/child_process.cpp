/*
 * Runs a program as a child process and hands back its exit code with everything it wrote to
 * standard output and standard error. Both streams go to memory files that parent and child share
 * across the fork, and the parent reads them only once waitpid has returned. The lookup functions
 * then pick key=value lines out of such text.
 */
#include "child_process.h"

#include <cstdlib>
#include <sstream>
#include <stdexcept>
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

std::string read_all(int fd) {
    std::string text;
    // The child wrote through the same file offset, so it stands at the end of the output; without
    // the rewind nothing would be read.
    lseek(fd, 0, SEEK_SET);
    char buffer[4096];
    for (ssize_t got; (got = read(fd, buffer, sizeof buffer)) > 0;)
        text.append(buffer, static_cast<std::size_t>(got));
    close(fd);
    return text;
}

} // namespace

ChildResult run_child(const std::vector<std::string>& arguments, const ChildSetting& setting) {
    // Files rather than pipes: the child can write any amount to both without waiting for us.
    const int out = memfd_create("child_out", 0);
    const int err = memfd_create("child_err", 0);
    if (out < 0 || err < 0)
        throw std::runtime_error("memfd_create");
    std::vector<char*> argv;
    for (const std::string& argument : arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);

    const pid_t child = fork();
    if (child < 0)
        throw std::runtime_error("fork");
    if (child == 0) {
        // From here to execv only the child runs. It leaves by _exit, so that output buffered in
        // the parent before the fork is not flushed a second time. Code 126 means the folder could
        // not be entered, 127 that the program could not be started.
        if (!setting.folder.empty() && chdir(setting.folder.c_str()) != 0)
            _exit(126);
        for (const auto& [name, value] : setting.environment)
            setenv(name.c_str(), value.c_str(), 1);
        dup2(out, STDOUT_FILENO);
        dup2(err, STDERR_FILENO);
        execv(argv[0], argv.data());
        _exit(127);
    }
    int status = 0;
    waitpid(child, &status, 0);
    ChildResult result;
    result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    result.out = read_all(out);
    result.err = read_all(err);
    return result;
}

std::vector<std::string> values_of(const std::string& output, const std::string& key) {
    std::vector<std::string> values;
    std::istringstream lines(output);
    // The "=" belongs to the match: key "engine" skips "engines=1", and "engine=a=b" gives "a=b".
    for (std::string line; std::getline(lines, line);)
        if (line.starts_with(key + "="))
            values.push_back(line.substr(key.size() + 1));
    return values;
}

std::string value_of(const std::string& output, const std::string& key) {
    const std::vector<std::string> values = values_of(output, key);
    return values.empty() ? "<none>" : values.front();
}
