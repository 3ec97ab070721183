/*
 * Makes the page a child of its page control and adds its tab.
 */
#include "platform/controls/tab_sheet.h"

#include "platform/controls/page_control.h"

TTabSheet::TTabSheet(TPageControl* pageControl, const QString& caption) : QWidget(pageControl)
{
    pageControl->addTab(this, caption);
}
