#include "widgets/SecretClipboard.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

namespace quillcast {

SecretClipboard::SecretClipboard(std::chrono::milliseconds delay, QObject* parent)
    : QObject(parent), m_delay(delay)
{
    m_timer.setSingleShot(true);
    connect(&m_timer, &QTimer::timeout, this, &SecretClipboard::expire);
}

SecretClipboard::~SecretClipboard()
{
    // The program may be ending: the secret must not outlive it on the
    // clipboard. A clipboard manager may own the data by now, so clearing
    // here is the only chance.
    clearIfOurs();
}

void SecretClipboard::copy(const QString& secret)
{
    auto* data = new QMimeData;
    data->setText(secret);
    data->setData(passwordHintType(), passwordHintValue());
    QGuiApplication::clipboard()->setMimeData(data, QClipboard::Clipboard);
    m_secret = secret;
    m_timer.start(m_delay);
}

bool SecretClipboard::holdsSecret() const
{
    // Without the application (it went first) there is no clipboard to ask.
    if (m_secret.isEmpty() || !qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        return false;
    const QMimeData* data = QGuiApplication::clipboard()->mimeData(QClipboard::Clipboard);
    return data && data->hasText() && data->text() == m_secret;
}

bool SecretClipboard::clearIfOurs()
{
    const bool ours = holdsSecret();
    if (ours)
        QGuiApplication::clipboard()->clear(QClipboard::Clipboard);
    // Nothing of the secret is kept once its time is over.
    m_secret.clear();
    return ours;
}

void SecretClipboard::expire()
{
    const bool wasOurs = clearIfOurs();
    emit expired();
    if (wasOurs)
        emit cleared();
}

} // namespace quillcast
