#include "core/read_snapshot.h"

#include "core/global_bl.h"
#include "platform/ado/connection.h"

namespace tarvelin {

ReadSnapshot::ReadSnapshot() : connection_(SharedConnection()) {
    if (connection_->State() != ado::adStateOpen || connection_->TransactionLevel() > 0) return;
    connection_->ExecuteNative("BEGIN DEFERRED");
    began_ = true;
}

ReadSnapshot::~ReadSnapshot() {
    End();
}

void ReadSnapshot::End() noexcept {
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
