#pragma once
// The built-in command groups; each file adds its own to the driver's table.

namespace bolt::app {

class Driver;

/// load, scene, advance, time.
void addTimeCommands(Driver& d);
/// find, tree, move, spawn, create, add, remove.
void addObjectCommands(Driver& d);
/// get, set, call, message.
void addValueCommands(Driver& d);
/// logs, quit, and the placeholders of commands whose systems are not there yet.
void addServiceCommands(Driver& d);
/// network, urls.
void addNetCommands(Driver& d);
/// ads.
void addAdsCommands(Driver& d);
/// toasts.
void addToastCommands(Driver& d);
/// prefs.get, prefs.set, prefs.has.
void addPrefsCommands(Driver& d);

/// screenshot.
void addRenderCommands(Driver& d);

/// click, type, key, axis, button, and the reference views of Text, Image and Button.
void addUiCommands(Driver& d);

/// focus: reports a window focus change to the engine, or reads the focus.
void addFocusCommands(Driver& d);

/// autoplay: the autopilot plays the running level to its end.
void addAutoplayCommands(Driver& d);

/// The reference views of AudioSource ({"path", "playing"}) and Animator ({"path", "state"}).
void addMediaViews(Driver& d);

}  // namespace bolt::app
