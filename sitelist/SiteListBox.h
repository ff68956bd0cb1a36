#pragma once

#include <QIcon>
#include <QListWidget>
#include <functional>

namespace quillcast {

// What an entry shows beside its text; its text stays as it is.
struct SiteMark
{
    QIcon icon;
    QString toolTip;
};

// The site list: a list box that keeps its entries in alphabetical order,
// letter case ignored, each added entry going to its sorted place (after
// its equals). Counts and indexes are 16-bit, so it holds at most 32767
// entries.
class SiteListBox : public QListWidget
{
    Q_OBJECT
public:
    static constexpr int kMaxEntries = 32767;

    explicit SiteListBox(QWidget* parent = nullptr);

    // Adds one entry at its sorted place; false when the list is full.
    bool addEntry(const QString& text);
    // Adds entries as addEntry would, in one pass when the list is empty;
    // returns how many were added (fewer when the list fills up).
    int addEntries(const QStringList& texts);
    QString entry(int index) const;
    QStringList entries() const;
    // The selected entry's index, or -1 when none is selected.
    int selectedIndex() const;
    // Selects the entry at index; -1 (or an index out of range) selects none.
    void setSelectedIndex(int index);
    void removeEntry(int index);
    // Where entries get their marks from; marks are asked for again by
    // refreshMarks().
    void setMarkSource(std::function<SiteMark(const QString& entry)> source);
    void refreshMarks();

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
    int insertPosition(const QString& text) const;
    void applyMark(QListWidgetItem* item) const;

    std::function<SiteMark(const QString&)> m_markSource;
};

// The windows key code of a Qt key release, as the site list reports it
// (46 for Delete, 110 for the keypad's decimal point, ...).
int windowsKeyCode(const QKeyEvent& event);

} // namespace quillcast
