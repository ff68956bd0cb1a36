#pragma once

#include "models/SiteListModel.h"

#include <QListView>

namespace quillcast {

// The site list: a list box that keeps its entries in alphabetical order,
// letter case ignored, each added entry going to its sorted place (after
// its equals). Counts and indexes are 16-bit, so it holds at most 32767
// entries.
class SiteListBox : public QListView
{
    Q_OBJECT
public:
    static constexpr int kMaxEntries = 32767;

    explicit SiteListBox(QWidget* parent = nullptr);

    // Adds one entry at its sorted place; false when the list is full.
    bool addEntry(const QString& text);
    // Adds entries as addEntry would, in one pass when the list is empty;
    // returns how many were added (fewer when the list fills up).
    // `keys`: see SiteListModel::addAll().
    int addEntries(const QStringList& texts, const QStringList& keys = {});
    QString entry(int index) const;
    QStringList entries() const;
    int count() const { return m_model->count(); }
    void clear();
    // The entry's place in the model, for geometry and clicks.
    QModelIndex item(int index) const { return m_model->index(index); }
    QRect visualItemRect(const QModelIndex& item) const { return visualRect(item); }
    SiteListModel& entryModel() const { return *m_model; }
    // The selected entry's index, or -1 when none is selected.
    int selectedIndex() const;
    // Selects the entry at index; -1 (or an index out of range) selects none.
    void setSelectedIndex(int index);
    // Removes the entry; the selection stays on its entry when another one
    // goes. Removing the selected entry selects none, but the place is kept:
    // the next step forward opens the entry that followed it.
    void removeEntry(int index);
    // Removes the entries as removeEntry() would one after the other, the
    // selection and the place kept the same way, in one pass.
    void removeEntries(QList<int> indexes);

    // Where the author's next step lands: forward (Next Site) and back
    // (Previous Site), from the selected entry or from the place of a
    // removed one; -1 or count() when there is no entry there.
    int nextIndex() const;
    int previousIndex() const;
    // The position shown to the author: the selected entry's number from 1,
    // after a removal the number of the entry before the gap, otherwise 0.
    int shownPosition() const;

signals:
    void keyReleased(int keyCode);

protected:
    void keyReleaseEvent(QKeyEvent* event) override;
    // The selection is the only record of the current site: a click, press
    // or drag that hits no entry leaves it as it is.
    void mousePressEvent(QMouseEvent* event) override;
    QItemSelectionModel::SelectionFlags selectionCommand(const QModelIndex& index,
                                                         const QEvent* event) const override;

private:
    SiteListModel* m_model;
    // The row that followed a removed selected entry, while nothing else
    // has been selected; -1 when there is none.
    int m_removedAt = -1;
    bool m_removing = false;
};

// The Windows key code of a Qt key release, as the site list reports it:
// one of widgets/WindowsKeys.h (windows_keys::kDelete, kKeypadDecimal, ...).
int windowsKeyCode(const QKeyEvent& event);

} // namespace quillcast
