#pragma once

// The one way the host's answers come into the game, from any thread: on Android the
// activity's native method wraps it; elsewhere the recording host uses it.
extern "C" {
// Queues the host message `operation(value)` for the scene object named `objectName`
// ("VedioWindow" with "LoadVedioSeccessFromJava" or "ReliveFromJava", "StartMenu" with
// "ExitFromJava"); it is delivered before the next frame. A missing value is the empty
// string. Returns 1 when queued, 0 when the object or operation is missing or empty.
int RumbleLaneHostMessage(const char* objectName, const char* operation, const char* value);
}
