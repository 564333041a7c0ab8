#pragma once

#include <QString>
#include <QStringList>

#include <cstddef>

// The titles of the tasks a pasted text makes, the same in every view.
namespace PastedTitles {

// The longest title an item takes.
inline constexpr int MaxTitleLength = 200;
// The most lines one paste turns into tasks.
inline constexpr std::size_t MaxLines = 200'000;

// The first `length` characters of a title (all of a shorter one), one
// fewer when the cut would split a surrogate pair.
QString cut(const QString& title, qsizetype length = MaxTitleLength);

// One title per line: every kind of line break ends a line, tabs become
// spaces, other control characters go, each line is trimmed and cut to
// MaxTitleLength (never inside a surrogate pair), empty lines are left out,
// and at most MaxLines lines are taken.
QStringList fromText(const QString& text);

} // namespace PastedTitles
