// The knobs of the reliability tests, read from the environment so that the same tests
// run briefly in CI and for long by hand (see the README):
//   TARVELIN_KILLS            kills per path (default 30)
//   TARVELIN_KILL_WINDOW_MS   longest wait after the child is ready before the kill (100)
//   TARVELIN_WRITERS_SECONDS  how long the two writers run (3)
//   TARVELIN_SEED             the random seed (default: a fresh one, printed)
#pragma once

#include <cstdlib>
#include <random>
#include <string>

namespace reliability {

inline long EnvironmentNumber(const char* name, long fallback) {
    const char* text = std::getenv(name);
    if (!text || !*text) return fallback;
    return std::strtol(text, nullptr, 10);
}

inline unsigned Seed() {
    return static_cast<unsigned>(EnvironmentNumber("TARVELIN_SEED", std::random_device{}()));
}

}  // namespace reliability
