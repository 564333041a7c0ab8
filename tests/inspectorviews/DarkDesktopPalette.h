#pragma once

#include <QColor>
#include <QPalette>

// A palette of the kind the desktop hands a dark session.
inline QPalette darkDesktopPalette()
{
    QPalette palette;
    palette.setColor(QPalette::Window, QColor(0x25, 0x26, 0x28));
    palette.setColor(QPalette::WindowText, QColor(0xE6, 0xE7, 0xE9));
    palette.setColor(QPalette::Base, QColor(0x2B, 0x2B, 0x2D));
    palette.setColor(QPalette::Text, QColor(0xE6, 0xE7, 0xE9));
    palette.setColor(QPalette::Button, QColor(0x3A, 0x3B, 0x3E));
    palette.setColor(QPalette::ButtonText, QColor(0xE6, 0xE7, 0xE9));
    return palette;
}
