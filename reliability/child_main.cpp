// The child program of the reliability harness:
//   reliability_child steps <path> <folder> <first step>
//       logs in, writes "ready", then runs the path's steps from the first one on, each
//       between the lines "begin N" and "done N", until it is killed;
//   reliability_child writer <folder> <1|2> <seconds>
//       runs one of the two writers, then writes "end".
// An error ends it with a line "error <text>" and exit status 2.
#include <unistd.h>

#include <cstdlib>
#include <exception>
#include <string>

#include "core/connection.h"
#include "platform/automation/automation_error.h"
#include "platform/automation/c_number.h"
#include "reliability/path.h"
#include "reliability/writer.h"

namespace {

// One line, written at once and unbuffered, so that a kill never cuts or loses it.
void Say(const std::string& line) {
    const std::string text = line + "\n";
    size_t at = 0;
    while (at < text.size()) {
        ssize_t n = ::write(STDOUT_FILENO, text.data() + at, text.size() - at);
        if (n <= 0) std::_Exit(3);
        at += static_cast<size_t>(n);
    }
}

int Run(int argc, char** argv) {
    const std::string mode = argc > 1 ? argv[1] : "";
    if (mode == "steps" && argc == 5) {
        const reliability::Path* path = reliability::FindPath(argv[2]);
        if (!path) {
            Say(std::string("error no path ") + argv[2]);
            return 2;
        }
        reliability::Workspace ws(argv[3]);
        auto login = ws.LogIn();
        Say("ready");
        for (int64_t n = std::stoll(argv[4]);; ++n) {
            Say("begin " + std::to_string(n));
            path->step(ws, n);
            Say("done " + std::to_string(n));
        }
    }
    if (mode == "writer" && argc == 5) {
        reliability::Workspace ws(argv[2]);
        reliability::RunWriter(ws, std::stoi(argv[3]), automation::ParseDouble(argv[4]), Say);
        Say("end");
        return 0;
    }
    Say("error usage: steps <path> <folder> <first> | writer <folder> <id> <seconds>");
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    try {
        return Run(argc, argv);
    } catch (const automation::AutomationError& e) {
        Say("error " + std::to_string(e.Number()) + " " + e.Description());
    } catch (const std::exception& e) {
        Say(std::string("error ") + e.what());
    }
    return 2;
}
