#include "support/ordinary_user.h"

#include <grp.h>
#include <sys/wait.h>
#include <unistd.h>

namespace pelzot::test {

int exitCodeAsOrdinaryUser(const std::function<int()> &body)
{
    if (geteuid() != 0)
        return body();
    // An exit code of its own for a child that could not become "nobody".
    constexpr int CouldNotChangeUser = 100;
    const pid_t child = fork();
    if (child < 0)
        return CannotRunAsOrdinaryUser;
    if (child == 0) {
        constexpr uid_t Nobody = 65534;
        // Root's supplementary groups go too: with them, group permission bits would let through
        // what they stop for an ordinary user.
        if (setgroups(0, nullptr) != 0 || setgid(Nobody) != 0 || setuid(Nobody) != 0)
            _exit(CouldNotChangeUser);
        _exit(body());
    }
    int status = 0;
    if (waitpid(child, &status, 0) != child || !WIFEXITED(status) ||
        WEXITSTATUS(status) == CouldNotChangeUser)
        return CannotRunAsOrdinaryUser;
    return WEXITSTATUS(status);
}

} // namespace pelzot::test
