#pragma once

// Start-up once the application object exists: its title, the platform's translations, the
// session's end, the drive map, and the sixteen windows in order.
void StartUp();
