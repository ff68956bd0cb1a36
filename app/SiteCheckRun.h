#pragma once

#include "sitecheck/SiteChecker.h"

#include <QObject>
#include <QPointer>
#include <QProgressDialog>
#include <QTimer>
#include <array>

namespace quillcast {

class App;

// Check Sites: checks every entry of the site list in the background,
// with a progress dialog that can cancel, and stores each outcome in the
// journal as it comes, so that a cancelled check keeps what it found.
class SiteCheckRun : public QObject
{
    Q_OBJECT
public:
    explicit SiteCheckRun(App& app);
    ~SiteCheckRun() override;

    void start();
    bool isRunning() const { return m_checker.isRunning(); }
    SiteChecker& checker() { return m_checker; }
    QProgressDialog* progressDialog() const { return m_progress.data(); }

private:
    void onChecked(const SiteCheckResult& result);
    void onProgress(int done, int total);
    void onFinished(bool cancelled);

    App& m_app;
    SiteChecker m_checker;
    QPointer<QProgressDialog> m_progress;
    // Results are stored and their marks redrawn now and then, not at every
    // one of a thousand results.
    QTimer m_markRefresh;
    std::array<int, 4> m_counts{}; // by SiteState
};

} // namespace quillcast
