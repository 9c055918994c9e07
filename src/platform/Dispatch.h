#pragma once
#include <functional>

namespace platform::dispatch {

// The main queue: fn runs later on the main thread, never inside the call; dropped once the
// application object has gone.
void main(std::function<void()> fn);
// A global background queue (a thread pool).
void global(std::function<void()> fn);
// fn on the main thread after the delay, through the Scheduler.
void after(double seconds, std::function<void()> fn);
bool isMainThread();
// Waits until every block given to global() has finished (tests and shutdown).
void waitForGlobal();

} // namespace platform::dispatch
