#pragma once

// SIGTERM, SIGINT and SIGHUP, and the session manager ending the session, set the application's
// terminate flag: the shell ends with exit code 0 and no close handler runs, once the panels it hid
// are shown again. After a signal the process ends within half a second even when the event loop
// is held (a device that does not answer), with the same code, but for a save under way, which is
// let finish first (30 s at most); the panel watcher then shows the panels.
void terminateOnSessionEnd();
