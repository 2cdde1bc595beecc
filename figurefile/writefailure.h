#pragma once

#include "model/pinelumeerror.h"

// The errors of the safe writer, before it names the file: Write errors whose message is the
// reason alone ("permission denied").

// A system call failed with `systemError`. The failures a user can act on also get the
// original program's save code; every one keeps its errno.
PinelumeError writeFailure(int systemError);

// The writer refused, for the reason `saveCode` names, whatever the system said
// (`systemError`, 0 when it was not asked).
PinelumeError writeRefusal(int saveCode, int systemError = 0);
