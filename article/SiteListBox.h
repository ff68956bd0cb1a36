#pragma once

#include "models/SiteList.h"

#include <QListView>

namespace quillcast {

// The site list's box: shows a SiteList, its entries with their marks and
// its place as the selection, which it shares with the list. Every entry
// and the place live in the list; the box only shows them and keeps its
// scrolling sensible as they change.
class SiteListBox : public QListView
{
    Q_OBJECT
public:
    static constexpr int kMaxEntries = SiteList::kMaxEntries;

    explicit SiteListBox(SiteList& list, QWidget* parent = nullptr);

    SiteList& list() const { return m_list; }
    SiteListModel& entryModel() const { return m_list.entries(); }

    // The list's own operations, for the window's code and its tests.
    bool addEntry(const QString& text) { return m_list.add({text}) == 1; }
    int addEntries(const QStringList& texts, const QStringList& keys = {})
    {
        return m_list.add(texts, keys);
    }
    QString entry(int index) const { return m_list.entry(index); }
    QStringList entries() const { return m_list.entryTexts(); }
    int count() const { return m_list.count(); }
    void clear() { m_list.clear(); }
    int selectedIndex() const { return m_list.selectedIndex(); }
    // Selects the entry at index and scrolls it into view; -1 (or an index
    // out of range) selects none.
    void setSelectedIndex(int index);
    void removeEntry(int index) { m_list.remove(index); }
    void removeEntries(const QList<int>& indexes) { m_list.remove(indexes); }
    int nextIndex() const { return m_list.nextIndex(); }
    int previousIndex() const { return m_list.previousIndex(); }
    int shownPosition() const { return m_list.shownPosition(); }

    // Shows only the entries that contain `text`, letter case aside (all of
    // them when it is empty), as the list changes too. The entries, their
    // order and the place stay as they are: hidden rows are only not shown,
    // and the arrow keys pass over them.
    void setFilterText(const QString& text);
    QString filterText() const { return m_filter; }
    bool isEntryShown(int index) const { return !isRowHidden(index); }

    // The entry's place in the model, for geometry and clicks.
    QModelIndex item(int index) const { return m_list.entries().index(index); }
    QRect visualItemRect(const QModelIndex& item) const { return visualRect(item); }

signals:
    void keyReleased(int keyCode);
    // Enter on an entry: the author chose it, as with a double-click.
    void entryChosen();

protected:
    // Enter chooses the entry; Shift+F10 and the Menu key ask for the menu.
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    // The selection is the only record of the current site: a click, press
    // or drag that hits no entry leaves it as it is.
    void mousePressEvent(QMouseEvent* event) override;
    QItemSelectionModel::SelectionFlags selectionCommand(const QModelIndex& index,
                                                         const QEvent* event) const override;

private:
    void applyFilter();
    // The place as screen readers say it: "Site 5 of 300, http://...".
    void describePlace();

    SiteList& m_list;
    QString m_filter;
    // Rows were hidden by the filter and must be shown again when it goes.
    bool m_rowsHidden = false;
    // The row at the top before several rows went in one pass.
    int m_topBeforeRemoval = -1;
};

// The Windows key code of a Qt key release, as the site list reports it:
// one of widgets/WindowsKeys.h (windows_keys::kDelete, kKeypadDecimal, ...).
int windowsKeyCode(const QKeyEvent& event);

} // namespace quillcast
