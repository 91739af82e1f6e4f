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
// failure: the keys are kept, each with the box it was typed into (its window's focus widget
// then), and once no box is shown and the event loop has run dry they are given back in
// order. A key reaches its box only while that box is shown and enabled, still has its
// window's focus, and no modal window or popup stands in front of its window; the first key
// that cannot, and any key after which the focus, the active window or the active modal
// window changed or a window was shown or hidden (an Enter that opened a dialog, an Escape
// that closed one), ends the giving back: the keys after it are dropped. A mouse button
// pressed meanwhile is dropped, and so are the keys typed after it (they were meant for what
// it would have picked).
//
// While no wait has run out and no key is kept, none of this wakes the event loop: a program
// nobody touches sleeps until input or a timer comes.
//
// Installed once the application object exists; RemoveActionBoundaries takes them away
// (tests).
void InstallActionBoundaries();
void RemoveActionBoundaries();

}  // namespace core
