// Unit Showavi: the busy animation shown while a server call or query blocks the user interface.
// Starts and stops pair up and nest (a fetch may run inside a save); the innermost kind shows.
#pragma once

class TForm;

// The animation kinds; the numbers are the ones the host's animation expects.
enum class TShowAvi : int {
    Connecting = 0,
    SendingChanges = 1,
    Fetching = 6,
};

namespace Showavi {

// Starts an animation of that kind over the form (the host's main window) and tells the
// application's services. Every start counts one level.
void ActiveShowAvi(TForm* over, TShowAvi kind);
// Undoes the innermost start and tells the services. With nothing running it does nothing at
// all, so a failure path may stop an animation that was already stopped.
void DeactiveShowAvi();
// How many starts are not yet undone.
int Depth();

}  // namespace Showavi
