#pragma once

#include <QTabWidget>

class TTabSheet;

// Pages on tabs, one page on show at a time: the one whose tab the user picks (a click, Ctrl+Tab,
// the arrow keys on the focused tabs) or the window makes active. The first page added is active
// until then.
class TPageControl : public QTabWidget {
    Q_OBJECT
public:
    TPageControl(QWidget* parent, const QRect& bounds);

    TTabSheet* ActivePage() const;
    void setActivePage(TTabSheet* page);
};
