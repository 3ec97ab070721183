#pragma once

#include <QStringList>

// Settles the accelerator letters of one menu level, as each time the level opens: an entry
// keeps the letter or digit its "&" marks unless an earlier entry took it, in which case it
// loses the mark; then each entry without a mark, in order, gets one on its first letter or
// digit not yet taken, compared without regard to case. "&&" is a plain ampersand.
QStringList settleAccelerators(const QStringList& captions);
