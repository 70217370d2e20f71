#pragma once

#include <functional>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace zelvorin::test {

struct ChildEnd {
    int status = 0;     // as waitpid() gives it
    std::string output; // what the work gave back
    bool livedOn() const { return WIFEXITED(status) && WEXITSTATUS(status) == 0; }
};

// Runs `work` in a child process of its own, for what must not touch this
// one: a signal's default action, a file-size limit, a user without rights.
inline ChildEnd inChildProcess(const std::function<std::string()> &work)
{
    int pipeEnds[2];
    if (pipe(pipeEnds) != 0)
        return {-1, "no pipe"};
    const pid_t pid = fork();
    if (pid == 0) {
        close(pipeEnds[0]);
        const std::string output = work();
        const bool sent = write(pipeEnds[1], output.data(), output.size()) == ssize_t(output.size());
        _exit(sent ? 0 : 1);
    }
    close(pipeEnds[1]);
    ChildEnd end;
    char buffer[4096];
    for (ssize_t got; (got = read(pipeEnds[0], buffer, sizeof buffer)) > 0;)
        end.output.append(buffer, size_t(got));
    close(pipeEnds[0]);
    if (pid < 0 || waitpid(pid, &end.status, 0) != pid)
        end.status = -1;
    return end;
}

// In a child process run as root: become an ordinary user, whom file
// permissions bind.
inline bool dropRootRights()
{
    constexpr uid_t nobody = 65534;
    return geteuid() != 0 || (setgid(nobody) == 0 && setuid(nobody) == 0);
}

} // namespace zelvorin::test
