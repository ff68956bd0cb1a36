#pragma once

#include <QList>
#include <QPointer>
#include <QRect>
#include <QSize>
#include <QWidget>

namespace quillcast {

// How a control's edges follow a window made larger than its design: each
// edge moves by its share (0 to 1) of the extra width or height.
struct Stretch
{
    qreal left = 0;
    qreal top = 0;
    qreal right = 0;
    qreal bottom = 0;

    // Stays where it is drawn.
    static constexpr Stretch none() { return {}; }
    // Moves with the window's right and bottom edges.
    static constexpr Stretch corner() { return {1, 1, 1, 1}; }
};

// Controls placed at their design places in a window that may grow: the
// design is kept exactly at the design size, and a larger window moves and
// widens each control by its Stretch.
class StretchLayout
{
public:
    // Takes the control's geometry now as its design place.
    void add(QWidget* control, Stretch stretch)
    {
        m_items.append({control, control->geometry(), stretch, control->geometry()});
    }

    // Places every control for a window `extra` larger than its design;
    // a window smaller than it keeps the design. A control that was moved
    // since it was last placed (a long text given room beside it) keeps
    // that move.
    void apply(QSize extra)
    {
        extra = extra.expandedTo(QSize(0, 0));
        const auto share = [](int room, qreal part) { return qRound(room * part); };
        for (Item& item : m_items) {
            if (!item.control)
                continue;
            const QRect now = item.control->geometry();
            if (now != item.placed)
                item.design.adjust(now.left() - item.placed.left(), now.top() - item.placed.top(),
                                   now.right() - item.placed.right(),
                                   now.bottom() - item.placed.bottom());
            const QRect& d = item.design;
            const Stretch& s = item.stretch;
            item.placed =
                d.adjusted(share(extra.width(), s.left), share(extra.height(), s.top),
                           share(extra.width(), s.right), share(extra.height(), s.bottom));
            item.control->setGeometry(item.placed);
        }
    }

private:
    struct Item
    {
        QPointer<QWidget> control;
        QRect design;
        Stretch stretch;
        QRect placed; // where apply() put it last
    };
    QList<Item> m_items;
};

} // namespace quillcast
