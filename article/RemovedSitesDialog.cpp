#include "article/RemovedSitesDialog.h"

#include "models/SiteList.h"
#include "widgets/WindowPlacement.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace quillcast {

RemovedSitesDialog::RemovedSitesDialog(SiteList& sites, QWidget* parent)
    : QDialog(parent), m_sites(sites)
{
    setObjectName(QStringLiteral("RemovedSitesDialog"));
    setWindowTitle(tr("Removed Sites"));
    auto* caption = new QLabel(
        tr("The feed does not add these sites again. Tick those to bring back into the list:"),
        this);
    caption->setObjectName(QStringLiteral("removedCaption"));
    caption->setWordWrap(true);
    removedList = new QListWidget(this);
    removedList->setObjectName(QStringLiteral("removedList"));
    removedList->setAccessibleName(tr("Removed sites"));
    caption->setBuddy(removedList);
    buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
    buttons->setObjectName(QStringLiteral("buttons"));
    bringBackButton = buttons->addButton(tr("&Bring Back"), QDialogButtonBox::ActionRole);
    bringBackButton->setObjectName(QStringLiteral("bringBackButton"));
    bringBackButton->setAccessibleDescription(
        tr("Puts the ticked sites back into the list; the feed may add them again"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(caption);
    layout->addWidget(removedList);
    layout->addWidget(buttons);

    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(bringBackButton, &QPushButton::clicked, this, &RemovedSitesDialog::bringBackTicked);
    connect(removedList, &QListWidget::itemChanged, this, &RemovedSitesDialog::updateBringBack);
    // Space ticks the entry that has the focus, as in any list of boxes.
    connect(&m_sites, &SiteList::removedEntriesChanged, this, &RemovedSitesDialog::showRemoved);
    showRemoved();
    resize(sizeHint().expandedTo(QSize(fontMetrics().averageCharWidth() * 60, 0)));
    centreOnOwner(this, parent);
}

void RemovedSitesDialog::showRemoved()
{
    const QSignalBlocker quiet(removedList);
    removedList->clear();
    for (const QString& entry : m_sites.removedEntries()) {
        // An entry is the feed's text: shown as it is, never as markup.
        auto* item = new QListWidgetItem(entry, removedList);
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
        item->setCheckState(Qt::Unchecked);
    }
    if (removedList->count() > 0)
        removedList->setCurrentRow(0);
    updateBringBack();
}

void RemovedSitesDialog::updateBringBack()
{
    bool any = false;
    for (int row = 0; row < removedList->count() && !any; ++row)
        any = removedList->item(row)->checkState() == Qt::Checked;
    bringBackButton->setEnabled(any);
}

void RemovedSitesDialog::bringBackTicked()
{
    QStringList ticked;
    for (int row = 0; row < removedList->count(); ++row) {
        if (removedList->item(row)->checkState() == Qt::Checked)
            ticked.append(removedList->item(row)->text());
    }
    m_sites.bringBack(ticked);
    if (m_sites.removedEntries().isEmpty())
        accept();
}

} // namespace quillcast
