#pragma once

// The most the shell's peak memory may be, in millions of bytes, whatever it is given to do; the
// sanitizers add their own.
#if defined(__SANITIZE_ADDRESS__)
inline constexpr double kMaxShellMegabytes = 1200;
#else
inline constexpr double kMaxShellMegabytes = 600;
#endif
