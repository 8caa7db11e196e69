/*
 * Sends a print job to a device, a file or the standard input of a shell command. open() reduces
 * all three to one descriptor, so write() treats them alike; only close() tells a command apart,
 * by child_, and waits for it. A command's failure may show only there, so a job has succeeded
 * only when close() returns true too.
 */
#include "platform/printer.hpp"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

#include "platform/paths.hpp"

namespace pelto {

namespace {

// Starts "/bin/sh -c command" reading from a pipe; returns the pipe's writing end, or -1.
int startCommand(const std::string& command, pid_t& child) {
    int ends[2];
    // With O_CLOEXEC the shell does not inherit the writing end; holding it, the command would
    // never see the end of its input.
    if (pipe2(ends, O_CLOEXEC) != 0) return -1;
    child = fork();
    if (child == 0) {
        // An ignored signal stays ignored across exec, so the default is put back for the command.
        signal(SIGPIPE, SIG_DFL);
        dup2(ends[0], 0);
        const int null = ::open("/dev/null", O_WRONLY);
        if (null >= 0) {
            dup2(null, 1);
            dup2(null, 2);
        }
        execl("/bin/sh", "sh", "-c", command.c_str(), static_cast<char*>(nullptr));
        // Skips the exit handlers and stdio buffers copied from the parent; 127 makes close()
        // report failure.
        _exit(127);
    }
    ::close(ends[0]);
    if (child < 0) {
        ::close(ends[1]);
        return -1;
    }
    return ends[1];
}

}  // namespace

PrinterTarget printerTarget(int port) {
    const char* variable = port == 0 ? "PELTO_LPT1" : "PELTO_LPT2";
    // A variable set to nothing counts as unset.
    if (const char* value = std::getenv(variable); value != nullptr && *value != '\0')
        return {value, true};
    return {port == 0 ? "/dev/lp0" : "/dev/lp1", false};
}

PrinterOutput::~PrinterOutput() {
    close();
}

bool PrinterOutput::open(const PrinterTarget& target) {
    close();
    if (!target.name.empty() && target.name[0] == '|') {
        fd_ = startCommand(systemPath(target.name.substr(1)), child_);
    } else {
        // A missing device is not made into a file: only a path the user named is created.
        const int flags =
            O_WRONLY | O_APPEND | O_CLOEXEC | O_NOCTTY | (target.namedByUser ? O_CREAT : 0);
        fd_ = ::open(systemPath(target.name).c_str(), flags, 0644);
    }
    return fd_ >= 0;
}

bool PrinterOutput::write(const void* data, size_t n) {
    if (fd_ < 0) return false;
    // A command that went away must fail the write, not end the program.
    struct sigaction ignore {
    }, previous{};
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    sigaction(SIGPIPE, &ignore, &previous);
    const auto* bytes = static_cast<const char*>(data);
    bool ok = true;
    while (n > 0) {
        const ssize_t done = ::write(fd_, bytes, n);
        if (done < 0 && errno == EINTR) continue;
        // Zero counts as failure too, or the loop might never end.
        if (done <= 0) {
            ok = false;
            break;
        }
        // A pipe or device may take only part: 100 of 300 bytes leaves 200 for the next round.
        bytes += done;
        n -= static_cast<size_t>(done);
    }
    sigaction(SIGPIPE, &previous, nullptr);
    return ok;
}

bool PrinterOutput::close() {
    if (fd_ < 0) return true;
    // Must come before waitpid(): the command reads until this end closes, so waiting first could
    // hang forever.
    bool ok = ::close(fd_) == 0;
    fd_ = -1;
    if (child_ > 0) {
        int status = 0;
        pid_t done;
        while ((done = waitpid(child_, &status, 0)) < 0 && errno == EINTR) {
        }
        ok = ok && done == child_ && WIFEXITED(status) && WEXITSTATUS(status) == 0;
        child_ = -1;
    }
    return ok;
}

}  // namespace pelto
