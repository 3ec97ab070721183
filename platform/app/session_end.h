#pragma once

// SIGTERM, SIGINT and SIGHUP, and the session manager ending the session, set the application's
// terminate flag: the shell ends with exit code 0 and no close handler runs.
void terminateOnSessionEnd();
