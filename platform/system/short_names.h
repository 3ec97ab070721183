#pragma once

#include <QMap>
#include <QString>
#include <QStringList>

// The short names of the entries of one folder, short name -> long name, as old programs see them:
// "Archivos de programa" is also "ARCHIV~1". Names that already are valid 8.3 names have none.
QMap<QString, QString> shortNames(const QStringList& longNames);
