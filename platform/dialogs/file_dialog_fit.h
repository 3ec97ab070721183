#pragma once

class QFileDialog;

// Widens a file dialog that is about to show so that what it shows reads whole: each column of its
// detail view as wide as the texts it can hold (a size, a date) or holds (the file types, once its
// folder is listed), and its file-type list as wide as its longest entry. It grows no wider than
// its screen; the columns stay the user's to resize.
void fitToItsTexts(QFileDialog& dialog);
