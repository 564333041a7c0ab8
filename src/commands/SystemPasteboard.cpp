/*
 * Passes pasteboard calls on to the desktop clipboard, looked up at each call; without one,
 * reading gives null and the other calls do nothing.
 */
#include "SystemPasteboard.h"

#include <QClipboard>
#include <QGuiApplication>

const QMimeData* SystemPasteboard::mimeData() const
{
    QClipboard* clipboard = QGuiApplication::clipboard();
    return clipboard ? clipboard->mimeData() : nullptr;
}

void SystemPasteboard::setMimeData(std::unique_ptr<QMimeData> data)
{
    // The clipboard takes ownership of the released data; without a clipboard the unique pointer
    // frees it.
    if (QClipboard* clipboard = QGuiApplication::clipboard())
        clipboard->setMimeData(data.release());
}

void SystemPasteboard::clear()
{
    if (QClipboard* clipboard = QGuiApplication::clipboard())
        clipboard->clear();
}
