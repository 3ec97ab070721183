#pragma once

// Loads Qt's own translations for the locale, so the platform's dialogs speak the user's language.
void loadTranslations();
