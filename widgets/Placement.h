#pragma once

#include "widgets/Twips.h"

#include <QWidget>

namespace quillcast {

// Names a control after its member, so that tests and accessibility tools
// find it, and puts it at its design place, given in twips.
template <typename W>
W* placed(W* control, const char* name, int left, int top, int width, int height)
{
    control->setObjectName(QLatin1String(name));
    control->setGeometry(twipsRect(left, top, width, height));
    return control;
}

// Tab moves through the controls in the order given.
inline void setTabOrderChain(const QList<QWidget*>& order)
{
    for (qsizetype i = 1; i < order.size(); ++i)
        QWidget::setTabOrder(order.at(i - 1), order.at(i));
}

} // namespace quillcast
