/*
 * Runs other programs by fork and exec in two ways. A child that gets the terminal goes through
 * runChild: the terminal is suspended, the child runs while the parent waits, and the terminal is
 * resumed on the one path out, so suspend and resume stay paired. A child whose output is wanted
 * gets a pipe instead and leaves the terminal alone. Both ways reap the child with waitpid and
 * repeat the call when a signal interrupts it.
 */
#include "platform/child_process.hpp"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace pelto {

namespace {

// Like system(): Ctrl+C and Ctrl+\ typed while the child runs are meant for the child, so the
// program ignores them until it has the terminal again.
int runChild(Terminal& terminal, const char* program, const char* const* argv, const char* banner) {
    struct sigaction ignore {
    }, oldInt{}, oldQuit{};
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    terminal.suspend();
    if (banner != nullptr) {
        // Flushed before the fork, so that the line stands on the terminal before the child writes
        // there directly.
        std::fputs(banner, stdout);
        std::fflush(stdout);
    }
    // Set before the fork, so that there is no moment in which the child runs and Ctrl+C still
    // ends this program. The old handlers are kept and put back at the end.
    sigaction(SIGINT, &ignore, &oldInt);
    sigaction(SIGQUIT, &ignore, &oldQuit);
    int status = -1;
    pid_t pid = fork();
    if (pid == 0) {
        // An ignored signal stays ignored across exec; without this reset the child could not be
        // stopped with Ctrl+C.
        signal(SIGINT, SIG_DFL);
        signal(SIGQUIT, SIG_DFL);
        execv(program, const_cast<char* const*>(argv));
        // Reached only when execv failed. _exit leaves the stdio buffers and exit handlers copied
        // from the parent alone; 127 is also what a shell reports for a command it cannot find.
        _exit(127);
    }
    if (pid > 0) {
        int raw = 0;
        pid_t done;
        while ((done = waitpid(pid, &raw, 0)) < 0 && errno == EINTR) {
        }
        if (done == pid) {
            // An exit with 3 gives 3; a child killed by SIGTERM (15) gives 128 + 15 = 143.
            status = WIFEXITED(raw)     ? WEXITSTATUS(raw)
                     : WIFSIGNALED(raw) ? 128 + WTERMSIG(raw)
                                        : -1;
        }
    }
    // The child's last words (often why it failed) would vanish under the redrawn screen.
    if (status != 0) {
        std::fputs("\nWeiter mit beliebiger Taste...", stdout);
        std::fflush(stdout);
        terminal.waitForKey();
        std::fputs("\n", stdout);
        std::fflush(stdout);
    }
    sigaction(SIGINT, &oldInt, nullptr);
    sigaction(SIGQUIT, &oldQuit, nullptr);
    terminal.resume();
    return status;
}

}  // namespace

int runCommand(Terminal& terminal, std::string_view commandLine) noexcept {
    try {
        const std::string command(commandLine);
        const char* argv[] = {"sh", "-c", command.c_str(), nullptr};
        // The command string must outlive the call, since argv points into it.
        return runChild(terminal, "/bin/sh", argv, nullptr);
    } catch (...) {
        return -1;
    }
}

int runShell(Terminal& terminal) noexcept {
    const char* shell = std::getenv("SHELL");
    if (shell == nullptr || *shell == '\0') shell = "/bin/sh";
    const char* argv[] = {shell, nullptr};
    return runChild(terminal, shell, argv, "Type exit to return...\n");
}

std::optional<std::string> outputOf(const std::vector<std::string>& argv,
                                    const std::string& directory) noexcept {
    try {
        if (argv.empty()) return std::nullopt;
        std::vector<char*> args;
        // The argument array is built before the fork, so that the child need not allocate. The
        // pointers stay valid because argv is not changed meanwhile.
        for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
        args.push_back(nullptr);
        int pipeEnds[2];
        // Both ends close themselves on exec; the copy that dup2 makes as standard output does
        // not, so the new program holds just that one.
        if (pipe2(pipeEnds, O_CLOEXEC) != 0) return std::nullopt;
        const pid_t pid = fork();
        if (pid == 0) {
            const int nothing = open("/dev/null", O_RDWR);
            dup2(nothing, STDIN_FILENO);
            dup2(nothing, STDERR_FILENO);
            dup2(pipeEnds[1], STDOUT_FILENO);
            if (chdir(directory.c_str()) == 0) execvp(args[0], args.data());
            _exit(127);
        }
        // The parent must give up its writing end, or read would never report the end of the
        // output.
        close(pipeEnds[1]);
        std::string output;
        if (pid > 0) {
            char chunk[4096];
            ssize_t n;
            // Reads to the end before waiting: a child that fills the pipe blocks until someone
            // reads, so waiting first could hang both.
            while ((n = read(pipeEnds[0], chunk, sizeof chunk)) != 0) {
                if (n > 0)
                    output.append(chunk, static_cast<size_t>(n));
                else if (errno != EINTR)
                    break;
            }
        }
        close(pipeEnds[0]);
        if (pid < 0) return std::nullopt;
        int raw = 0;
        pid_t done;
        while ((done = waitpid(pid, &raw, 0)) < 0 && errno == EINTR) {
        }
        if (done != pid || !WIFEXITED(raw) || WEXITSTATUS(raw) != 0) return std::nullopt;
        return output;
    } catch (...) {
        return std::nullopt;
    }
}

}  // namespace pelto
