// The error half of the handler convention. An operation runs its work inside
// WithHandler; on any failure, after the work's own scope objects have unwound (the
// TransactionScope rolled back, recordsets released), the handler keeps the error's
// number and description in LastErrorNumber / LastErrorDescription, optionally replacing
// the description by a message of the class's own, and raises the same number with that
// description again through RaiseError. Errors that are not AutomationError (the
// standard library's) pass on as automation errors: 7 for memory, 51 for the rest.
//
// Typical shape, for an operation that owns its transaction when asked:
//     return WithHandler([&] {
//         TransactionScope tx(bolStartTran);
//         ... work on SharedConnection() ...
//         tx.Commit();
//         return true;
//     });
// Runs on the calling thread; keeps nothing between calls.
#pragma once

#include <cstdint>
#include <string>
#include <type_traits>
#include <utility>

namespace tarvelin {

// The error being handled, as the caller will receive it.
struct CaughtError {
    int32_t number = 0;
    std::string description;
};

// The error in flight, inside a catch block.
CaughtError CurrentError();

// Keeps the error in LastErrorNumber / LastErrorDescription and raises it again.
[[noreturn]] void KeepAndRaise(int32_t number, std::string description);

// Runs `work` and answers its result; on failure keeps and raises the error again with
// its own description.
template <class Work>
auto WithHandler(Work&& work) -> std::invoke_result_t<Work&> {
    try {
        return work();
    } catch (...) {
        CaughtError error = CurrentError();
        KeepAndRaise(error.number, std::move(error.description));
    }
}

// As above, the description being the one `rewrite(number, description)` answers.
template <class Work, class Rewrite>
auto WithHandler(Work&& work, Rewrite&& rewrite) -> std::invoke_result_t<Work&> {
    try {
        return work();
    } catch (...) {
        CaughtError error = CurrentError();
        std::string description = rewrite(error.number, error.description);
        KeepAndRaise(error.number, std::move(description));
    }
}

}  // namespace tarvelin
