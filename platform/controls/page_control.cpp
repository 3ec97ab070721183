/*
 * Deals in TTabSheet pages over QTabWidget; ActivePage() is null when no page is current or it is
 * another type.
 */
#include "platform/controls/page_control.h"

#include "platform/controls/tab_sheet.h"

TPageControl::TPageControl(QWidget* parent, const QRect& bounds) : QTabWidget(parent)
{
    setGeometry(bounds);
}

TTabSheet* TPageControl::ActivePage() const
{
    return qobject_cast<TTabSheet*>(currentWidget());
}

void TPageControl::setActivePage(TTabSheet* page)
{
    setCurrentWidget(page);
}
