#pragma once

// How the window spends a generator wait between two readings of the clock: asleep in the event
// loop until an event comes, which is handled at once, or until kEventWaitSliceMs have passed.
// Sleeping in the loop rather than for a fixed time keeps the window prompt and the processor idle.
constexpr int kEventWaitSliceMs = 2;

void WaitForEventsOneSlice();
