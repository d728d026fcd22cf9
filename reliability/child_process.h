// ChildProcess: a program the harness starts with its standard output on a pipe, read
// line by line, and ends with SIGKILL or waits for. The child's standard error passes
// through to the harness's.
//
// Owns the process: the destructor kills and reaps it if it still runs. Use on one thread.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <optional>
#include <string>
#include <vector>

namespace reliability {

class ChildProcess {
  public:
    explicit ChildProcess(const std::vector<std::string>& argv);
    ~ChildProcess();
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    // The next whole line, waiting until `deadline`; nullopt at the deadline or at the end
    // of the output.
    std::optional<std::string> ReadLine(std::chrono::steady_clock::time_point deadline);
    // Whether the output has ended and every line of it was read.
    bool OutputEnded() const { return out_ < 0 && buffer_.find('\n') == std::string::npos; }
    // Every line still to come, until the output ends.
    std::vector<std::string> ReadRest();
    void Kill();
    // Waits for the end; answers the exit status (128 + signal for a signal).
    int Wait();

  private:
    pid_t pid_ = -1;
    int out_ = -1;
    bool ended_ = false;
    std::string buffer_;
    int status_ = 0;
};

// The program built beside the harness that runs the paths' steps and the writers.
std::string ChildProgram();

}  // namespace reliability
