#pragma once

#include <QUrl>

#include <functional>

// Opens addresses in the user's own programs: web pages in the browser,
// "mailto:" links in the mail program. Tests install an opener that
// records the address instead.
class DesktopLinks {
public:
    using Opener = std::function<bool(const QUrl&)>;

    // Nothing restores the desktop's own opener.
    static void setOpener(Opener opener);
    static bool open(const QUrl& url);
    // Pages that belong in the browser, not inside a window of ours.
    static bool isExternal(const QUrl& url);
};
