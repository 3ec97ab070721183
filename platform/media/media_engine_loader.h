#pragma once

#include "platform/media/media_engine.h"

// The multimedia system, its module loaded at the first call: the one installed beside the
// program (PREFIX/lib/orvik), else the one in the build tree. Fails with the loader's text when
// neither loads.
MediaEngine& loadMediaEngine();
