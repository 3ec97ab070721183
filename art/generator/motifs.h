#pragma once

#include <QPainter>

// Icon motifs, each drawn in a 32 x 32 unit square (scale the painter for other sizes). Shapes keep
// a one-pixel margin so outlines are never cut.
namespace motif {

using Draw = void (*)(QPainter&);

void diskExplorer(QPainter& p);
void homeNote(QPainter& p);
void textEditor(QPainter& p);
void textConsole(QPainter& p);
void graphicConsole(QPainter& p);
void imageViewer(QPainter& p);
void shutdown(QPainter& p);
void desktopBackground(QPainter& p);
void mediaPlayer(QPainter& p);
void openWith(QPainter& p);
void runProgram(QPainter& p);
void programCenter(QPainter& p);
void microchip(QPainter& p);
void compactDisc(QPainter& p);
void floppyDisk(QPainter& p);

} // namespace motif
