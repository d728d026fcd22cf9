#include "platform/jet/jet_converter.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/automation/automation_error.h"
#include "platform/automation/settings.h"
#include "platform/jet/row_stream.h"
#include "platform/jet/sqlite_copy_writer.h"

namespace jet {

namespace {

using automation::RaiseError;
namespace aerr = automation::errors;

constexpr std::string_view kReaderPrefix = "The Jet file ";

// The sink that counts what passes to the file.
class CountingSink : public TableSink {
  public:
    explicit CountingSink(SqliteCopyWriter& writer) : writer_(writer) {}
    void BeginTable(const std::string& name, const std::vector<ColumnInfo>& columns) override {
        writer_.BeginTable(name, columns);
        ++result.tables;
    }
    void Row(const std::vector<CellValue>& values) override {
        writer_.Row(values);
        ++result.rows;
    }
    void EndTable() override { writer_.EndTable(); }
    ConversionResult result;

  private:
    SqliteCopyWriter& writer_;
};

// The child's whole life: read the Jet file into the pipe, then leave without running
// anything of the parent's (no destructors, no atexit handlers).
[[noreturn]] void RunChild(int fd, const std::string& jetPath, const ReadOptions& options) {
    ::prctl(PR_SET_PDEATHSIG, SIGKILL);
    // A crash of the reader ends the child by its signal, whatever handlers the process
    // had installed (a sanitizer's or a fuzzer's would report it as the parent's).
    for (int sig : {SIGSEGV, SIGBUS, SIGABRT, SIGFPE, SIGILL}) ::signal(sig, SIG_DFL);
    // libmdb prints its warnings about damaged pages: they are not the caller's output.
    int devNull = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
    if (devNull >= 0) {
        ::dup2(devNull, STDOUT_FILENO);
        ::dup2(devNull, STDERR_FILENO);
    }
    int status = 0;
    try {
        RowStreamWriter writer(fd);
        try {
            ReadJetFile(jetPath, options, writer);
            writer.Finish();
        } catch (const automation::AutomationError& e) {
            writer.Fail(e.Description());
        } catch (const std::exception& e) {
            writer.Fail(e.what());
        }
    } catch (...) {
        status = 1;
    }
    ::_exit(status);
}

struct Fd {
    int fd = -1;
    ~Fd() { Close(); }
    void Close() {
        if (fd >= 0) ::close(fd);
        fd = -1;
    }
};

int WaitFor(pid_t pid) {
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0) {
        if (errno != EINTR) return -1;
    }
    return status;
}

}  // namespace

ConversionResult ConvertJetFile(const std::string& jetPath, const std::string& sqlitePath,
                                const ReadOptions& given) {
    ReadOptions options = given;
    if (options.codePage.empty()) options.codePage = automation::Settings::Get().CodePage();

    int fds[2];
    if (::pipe2(fds, O_CLOEXEC) != 0) {
        RaiseError(aerr::kProviderError,
                   "The Jet file could not be read: " + std::string(std::strerror(errno)) + ".");
    }
    Fd in{fds[0]}, out{fds[1]};
    SqliteCopyWriter writer(sqlitePath);
    pid_t pid = ::fork();
    if (pid < 0) {
        RaiseError(aerr::kProviderError,
                   "The Jet file could not be read: " + std::string(std::strerror(errno)) + ".");
    }
    if (pid == 0) {
        in.Close();
        RunChild(out.fd, jetPath, options);
    }
    out.Close();

    CountingSink sink(writer);
    StreamEnd end;
    try {
        end = ReadRowStream(in.fd, sink, options.silenceLimitMs);
    } catch (...) {
        ::kill(pid, SIGKILL);
        WaitFor(pid);
        throw;
    }
    // A reader stuck on a damaged file would never end: stop it.
    if (end.kind == StreamEnd::Kind::Silent) ::kill(pid, SIGKILL);
    in.Close();
    int status = WaitFor(pid);
    if (end.kind == StreamEnd::Kind::Failed) {
        // The reader's text names no file: put the file in.
        std::string text = end.error;
        if (text.rfind(kReaderPrefix, 0) == 0)
            text = "The Jet file '" + jetPath + "' " + text.substr(kReaderPrefix.size());
        RaiseError(aerr::kProviderError, text);
    }
    if (end.kind != StreamEnd::Kind::Complete || status < 0 || !WIFEXITED(status) ||
        WEXITSTATUS(status) != 0) {
        std::string how =
            end.kind == StreamEnd::Kind::Silent ? " (its reader stopped answering)"
            : status >= 0 && WIFSIGNALED(status)
                ? " (its reader stopped on signal " + std::to_string(WTERMSIG(status)) + ")"
                : "";
        RaiseError(aerr::kProviderError,
                   "The Jet file '" + jetPath + "' is damaged and cannot be read" + how + ".");
    }
    writer.Finish();
    return sink.result;
}

}  // namespace jet
