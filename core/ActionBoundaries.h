#pragma once

namespace core {

// One wait per action for another workstation's lock (platform::db::forgetBusyWait), where an
// action is what the clerk began: a key or mouse button pressed, a wheel turned, a shortcut,
// while none of the core's message boxes is shown (the action that shows one goes on after
// it). Work that no clerk started (a list's rows read in slices, a timer's refresh, a paint,
// a follow-up queued on the event loop) begins no action: once a wait has run out, it meets
// another workstation's lock without waiting until the clerk's next input.
//
// Input that reached the program while a statement waited in vain (typed before the clerk
// could see why it froze) is no new action either, and never goes to the box that tells the
// failure: the keys are kept, and once no box is shown and the event loop has run dry they
// go to the window they were typed into, in order; none of them when that window is gone,
// hidden or behind a modal window then. A mouse button pressed meanwhile is dropped, and so
// are the keys typed after it (they were meant for what it would have picked).
//
// Installed once the application object exists; RemoveActionBoundaries takes them away
// (tests).
void InstallActionBoundaries();
void RemoveActionBoundaries();

}  // namespace core
