#pragma once
// Waiting for a condition in a test: polled until it holds, with a bound far beyond what any
// machine needs, so that only a broken build ever reaches it.
#include <chrono>
#include <thread>

namespace velmora::sim {

inline constexpr std::chrono::seconds kOnlyABrokenBuild{60};

// Polls `done` until it holds; false only after the generous bound.
template <class Done>
bool WaitUntil(Done done, std::chrono::milliseconds bound = kOnlyABrokenBuild) {
  const auto deadline = std::chrono::steady_clock::now() + bound;
  while (!done()) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return true;
}

}  // namespace velmora::sim
