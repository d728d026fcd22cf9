#include "core/read_snapshot.h"

#include "core/global_bl.h"
#include "platform/ado/connection.h"

namespace tarvelin {

namespace {
// The innermost snapshot this thread holds.
thread_local ReadSnapshot* current = nullptr;
}  // namespace

ReadSnapshot::ReadSnapshot() : connection_(SharedConnection()), outer_(current) {
    if (connection_->State() == ado::adStateOpen && connection_->TransactionLevel() == 0) {
        connection_->ExecuteNative("BEGIN DEFERRED");
        began_ = true;
        connection_->PinSchema();
        pinned_ = true;
    }
    current = this;  // only once nothing can fail: the destructor puts the outer one back
}

ReadSnapshot::~ReadSnapshot() {
    End();
    current = outer_;
}

int32_t ReadSnapshot::Remembered(std::string_view kind, int32_t key,
                                 const std::function<int32_t()>& lookUp) {
    if (!current) return lookUp();
    const auto at = current->answers_.find({kind, key});
    if (at != current->answers_.end()) return at->second;
    const int32_t answer = lookUp();
    current->answers_.emplace(std::make_pair(kind, key), answer);
    return answer;
}

void ReadSnapshot::End() noexcept {
    if (pinned_) connection_->UnpinSchema();
    pinned_ = false;
    if (!began_) return;
    began_ = false;
    try {
        // Nothing was written: ending the read transaction only releases the snapshot.
        connection_->ExecuteNative("ROLLBACK");
    } catch (...) {
        // A connection closed under the load has ended the transaction itself.
    }
}

}  // namespace tarvelin
