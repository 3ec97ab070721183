#pragma once

#include <QString>
#include <QStringList>

// The mount points of removable media in the text of a mountinfo file, sorted: those directly under
// a media root ("/media/PEN") or one level deeper ("/run/media/ana/PEN").
QStringList mediaMountPoints(const QString& mountInfoText, const QStringList& mediaRoots);
