#pragma once

class QObject;
class QWebEngineProfile;

namespace quillcast {

// The browser's profile: cookies and site data kept across runs in the
// per-user data folder, as a browser keeps them. It must outlive its pages.
QWebEngineProfile* createBrowserProfile(QObject* parent);

} // namespace quillcast
