#pragma once

#include <string>

// Gives this process mounts of its own, so a test can mount a small file system without
// touching the machine's. A user who is not root becomes root of a new user namespace first,
// as `unshare --map-root-user --mount` does. Must run before any thread starts.
// Returns an empty string, or why the system refused.
std::string enterOwnMountNamespace();
