#pragma once

#include <QString>

#include <optional>

// Which titles the inspectors store, and the project title's rename of the
// document package.
namespace TitleRules {

// The reason an item, link-row or resource title is refused: empty, over
// 200 characters, or holding a control character. None when it may be stored.
std::optional<QString> titleError(const QString& title);

// The reason a project title cannot name the package: empty, "/", NUL, a
// leading "." (so "." and ".."), control characters, or a package name
// (title and extension) over 255 bytes of UTF-8.
std::optional<QString> projectTitleError(const QString& title, const QString& extension);

struct RenameResult {
    bool renamed = false;
    QString path;  // the package's path afterwards (the old one when not renamed)
    QString error; // why it was not renamed; empty when renamed or unchanged
};

// Renames the package at `packagePath` to `title` with `extension` in the same
// folder. The package is moved first and never onto an existing file or
// folder; only when the move succeeded may the caller change the document's
// location and the project's title. The same name renames nothing.
RenameResult renamePackage(const QString& packagePath, const QString& title, const QString& extension);

} // namespace TitleRules
