#pragma once

#include "platform/media/media_engine.h"

// The multimedia system, its module loaded at the first call from its one place relative to the
// program's folder (LIBDIR/orvik beside BINDIR), in the build tree as installed: never from a fixed
// path, where an installed program would load whatever stood there. Fails with the loader's text
// when it does not load.
MediaEngine& loadMediaEngine();
