#pragma once

#include <QWidget>

class TPageControl;

// One page of a page control, on the next tab: the parent of the controls on it, whose places
// are within the page area.
class TTabSheet : public QWidget {
    Q_OBJECT
public:
    TTabSheet(TPageControl* pageControl, const QString& caption);
};
