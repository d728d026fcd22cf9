#include "platform/com/thread_state.h"

namespace com {

ThreadState& CurrentThreadState() {
    thread_local ThreadState state;
    return state;
}

}  // namespace com
