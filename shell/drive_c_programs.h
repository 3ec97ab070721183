#pragma once

class DriveMap;

// Puts on drive C the programs the shell starts by fixed paths, and the home note, so that each
// fixed path starts something on a new user's machine. Each is written only where its path finds
// nothing, never over a file or link of the user's; folders on the way are made as needed. Quiet:
// with drive C not ready, or a file that cannot be written, that program is simply not there.
void seedDriveC(const DriveMap& drives);
