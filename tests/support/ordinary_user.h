#pragma once
// Runs a piece of a test as a user whom the permission bits stop, as they stop every user but root.

#include <functional>

namespace pelzot::test {

// What exitCodeAsOrdinaryUser gives when it found no such user to run as.
constexpr int CannotRunAsOrdinaryUser = -1;

// The exit code (0 to 99) of body, run as an unprivileged user: in this process when it is one, else
// in a child process as "nobody", in no group but nobody's own. body may read the test's objects;
// in a child, what it changes there stays there.
int exitCodeAsOrdinaryUser(const std::function<int()> &body);

} // namespace pelzot::test
