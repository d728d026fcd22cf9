/*
 * Starts a program with fork and execv, its standard output sent into a pipe. It reads that output
 * into a buffer and hands it out one line at a time, with an optional deadline. It can also kill
 * the child, and reap it to get its exit status. `out_` is the pipe's read end and is set to -1
 * once the output has ended. `buffer_` holds bytes that have been read but not yet returned.
 * `ended_` and `status_` are set once, by the first Wait. The destructor kills and reaps a child
 * that has not been reaped yet.
 */
#include "reliability/child_process.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <stdexcept>

namespace reliability {

ChildProcess::ChildProcess(const std::vector<std::string>& argv) {
    int fds[2];
    // With O_CLOEXEC, both original pipe ends close in the child at execv; only the dup2 copy on
    // standard output survives.
    if (::pipe2(fds, O_CLOEXEC) != 0)
        throw std::runtime_error("pipe: " + std::string(strerror(errno)));
    std::vector<char*> args;
    // The argument array is built before fork, so the child only calls dup2, execv and _exit.
    for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    pid_ = ::fork();
    if (pid_ < 0) throw std::runtime_error("fork: " + std::string(strerror(errno)));
    // In the child, a failed execv exits with 127, which Wait then reports as 127.
    if (pid_ == 0) {
        ::dup2(fds[1], STDOUT_FILENO);
        ::execv(args[0], args.data());
        ::_exit(127);
    }
    ::close(fds[1]);
    // The write end must be closed here, or read would never see the end of output after the child
    // exits.
    out_ = fds[0];
}

ChildProcess::~ChildProcess() {
    if (!ended_) {
        Kill();
        Wait();
    }
    if (out_ >= 0) ::close(out_);
}

// A line already in the buffer is returned without polling; a final piece with no '\n' is never
// returned.
std::optional<std::string> ChildProcess::ReadLine(std::chrono::steady_clock::time_point deadline) {
    for (;;) {
        size_t eol = buffer_.find('\n');
        if (eol != std::string::npos) {
            std::string line = buffer_.substr(0, eol);
            buffer_.erase(0, eol + 1);
            return line;
        }
        if (out_ < 0) return std::nullopt;
        int timeout = -1;
        if (deadline != std::chrono::steady_clock::time_point::max()) {
            auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                deadline - std::chrono::steady_clock::now());
            if (left.count() < 0) return std::nullopt;
            // For example, 250 ms left gives a poll timeout of 250; an unbounded deadline keeps -1
            // and waits indefinitely.
            timeout = static_cast<int>(std::min<int64_t>(left.count(), 1'000'000));
        }
        pollfd p{out_, POLLIN, 0};
        int ready = ::poll(&p, 1, timeout);
        // After a signal, the loop recomputes the remaining time.
        if (ready < 0 && errno == EINTR) continue;
        if (ready <= 0) return std::nullopt;
        char chunk[4096];
        ssize_t n = ::read(out_, chunk, sizeof chunk);
        if (n < 0 && errno == EINTR) continue;
        // End of file or a read error ends the output; the loop then still returns any whole lines
        // left in the buffer.
        if (n <= 0) {
            ::close(out_);
            out_ = -1;
            continue;
        }
        buffer_.append(chunk, static_cast<size_t>(n));
    }
}

// Blocks until the child closes its standard output.
std::vector<std::string> ChildProcess::ReadRest() {
    std::vector<std::string> lines;
    const auto never = std::chrono::steady_clock::time_point::max();
    while (auto line = ReadLine(never)) lines.push_back(*line);
    return lines;
}

void ChildProcess::Kill() {
    // Once the child is reaped, its pid may belong to another process, so no signal is sent then.
    if (!ended_) ::kill(pid_, SIGKILL);
}

int ChildProcess::Wait() {
    if (ended_) return status_;
    int status = 0;
    while (::waitpid(pid_, &status, 0) < 0 && errno == EINTR) {
    }
    ended_ = true;
    // For example, exit(3) gives 3, and a SIGKILL (signal 9) gives 137.
    status_ = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    return status_;
}

std::string ChildProgram() {
    return TARVELIN_RELIABILITY_CHILD;
}

}  // namespace reliability
