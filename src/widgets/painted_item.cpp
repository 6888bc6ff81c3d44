/*
 * Holds a leak check scope open until paintItem() has returned.
 */
#include "widgets/painted_item.h"

#include "common/base/leak_check.h"

void PaintedItem::paint(QPainter *painter)
{
    const LeakCheck::Checked checked;
    paintItem(painter);
}
