#pragma once

#include <QDialog>

class QDialogButtonBox;
class QListWidget;
class QPushButton;

namespace quillcast {

class SiteList;

// The sites the author removed from the list, which the feed no longer
// adds: the author ticks those to bring back into the list.
class RemovedSitesDialog : public QDialog
{
    Q_OBJECT
public:
    RemovedSitesDialog(SiteList& sites, QWidget* parent);

    QListWidget* removedList;
    QPushButton* bringBackButton;
    QDialogButtonBox* buttons;

private:
    void showRemoved();
    void bringBackTicked();
    void updateBringBack();

    SiteList& m_sites;
};

} // namespace quillcast
