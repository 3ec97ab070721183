#pragma once

class QFileDialog;

// Makes a non-native file dialog present the shell's drives rather than the Linux tree: its
// sidebar lists the ready drives as "C:", "D:", ... (each opening its folder), and its "look in"
// list names folders by their Windows paths.
void presentDrives(QFileDialog& dialog);
