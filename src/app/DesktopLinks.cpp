/*
 * Hands an address to the installed opener if there is one, otherwise to the desktop service.
 */
#include "DesktopLinks.h"

#include <QDesktopServices>

namespace {

DesktopLinks::Opener& installed()
{
    // Built on first use, so it is ready whenever setOpener() or open() first runs.
    static DesktopLinks::Opener opener;
    return opener;
}

} // namespace

void DesktopLinks::setOpener(Opener opener)
{
    installed() = std::move(opener);
}

bool DesktopLinks::open(const QUrl& url)
{
    if (installed())
        return installed()(url);
    return QDesktopServices::openUrl(url);
}

bool DesktopLinks::isExternal(const QUrl& url)
{
    const QString scheme = url.scheme().toLower();
    return scheme == QLatin1String("http") || scheme == QLatin1String("https") || scheme == QLatin1String("mailto");
}
