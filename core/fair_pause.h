// FairPause: the room a long run (one that commits many units of work back to back on the
// application database) leaves for other users' saves. SQLite gives the write lock to
// whoever asks at the right moment, and a run that begins its next unit microseconds
// after committing the last one would keep a waiting save out until the run ends. After
// a unit is committed, AfterUnit sleeps a few milliseconds once every kWork of running:
// long enough for a writer that waits on the lock (the data layer's connection looks for
// it every millisecond) to take it, short enough to cost the run about 4 % of its time.
//
// Lives on the stack of one run, on the run's thread; call AfterUnit with no transaction
// open.
#pragma once

#include <chrono>
#include <thread>

namespace tarvelin {

class FairPause {
  public:
    using Clock = std::chrono::steady_clock;
    static constexpr std::chrono::milliseconds kWork{250};
    static constexpr std::chrono::milliseconds kPause{10};

    void AfterUnit() {
        if (Clock::now() - since_ < kWork) return;
        std::this_thread::sleep_for(kPause);
        since_ = Clock::now();
    }

  private:
    Clock::time_point since_ = Clock::now();
};

}  // namespace tarvelin
