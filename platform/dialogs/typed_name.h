#pragma once

#include <QString>
#include <optional>

// What a file dialog's name field names, read as the platform's dialogs read it: the blanks around
// it go, and one pair of double quotes enclosing it goes too, so `  "C:\cartas\a b.txt" ` names
// C:\cartas\a b.txt. Empty when it names nothing (blanks, `""`). Nothing when it holds several
// quoted names (`"a.txt" "b.txt"`), which a dialog of one file does not take. Quotes anywhere else
// are part of the name.
std::optional<QString> typedName(const QString& field);
