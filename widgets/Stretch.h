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
        m_items.append({control, control->geometry(), stretch});
    }

    // Places every control for a window `extra` larger than its design;
    // a window smaller than it keeps the design.
    void apply(QSize extra) const
    {
        extra = extra.expandedTo(QSize(0, 0));
        const auto share = [](int room, qreal part) { return qRound(room * part); };
        for (const Item& item : m_items) {
            if (!item.control)
                continue;
            const QRect& d = item.design;
            const Stretch& s = item.stretch;
            item.control->setGeometry(
                d.adjusted(share(extra.width(), s.left), share(extra.height(), s.top),
                           share(extra.width(), s.right), share(extra.height(), s.bottom)));
        }
    }

private:
    struct Item
    {
        QPointer<QWidget> control;
        QRect design;
        Stretch stretch;
    };
    QList<Item> m_items;
};

} // namespace quillcast
