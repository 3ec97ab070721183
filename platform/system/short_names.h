#pragma once

#include <QMap>
#include <QString>
#include <QStringList>

// The short names of the entries of one folder, short name -> long name, as old programs see them:
// "Archivos de programa" is also "ARCHIV~1". Names that already are valid 8.3 names have none.
// Each differs from every other short name and from every entry's own name in any case, and a
// listing gives the same short names in whatever order it comes.
QMap<QString, QString> shortNames(const QStringList& longNames);
