/*
 * Translates positions in the link-type menu into link-type codes, titles and window commands, and
 * posts the notifications for a choice in an assignment menu. One table holds code and title
 * together, so the two lookups agree on the order. Commands are chosen by code, not by position,
 * and the two numberings differ.
 */
#include "ToolbarMenus.h"

#include "NotificationCenter.h"
#include "NotificationNames.h"

#include <QCoreApplication>

#include <array>

namespace {

// The title is the untranslated text, marked for the translation tools and translated at each
// lookup, so the table itself can be constant.
struct LinkTypeItem {
    const char* title;
    int linkType;
};

// Menu order, not the order of the link-type codes.
constexpr std::array<LinkTypeItem, ToolbarMenus::LinkTypeCount> LinkTypeItems{{
    {QT_TRANSLATE_NOOP("MainToolBar", "Start \u27F6 Start"), 3},
    {QT_TRANSLATE_NOOP("MainToolBar", "Start \u27F6 Finish"), 2},
    {QT_TRANSLATE_NOOP("MainToolBar", "Finish \u27F6 Start"), 0},
    {QT_TRANSLATE_NOOP("MainToolBar", "Finish \u27F6 Finish"), 1},
}};

bool inMenu(int position)
{
    return position >= 0 && position < ToolbarMenus::LinkTypeCount;
}

} // namespace

namespace ToolbarMenus {

int linkTypeAtPosition(int position)
{
    // Position 1 gives code 2. Position 4 is outside and gives 0, the same code as position 2.
    return inMenu(position) ? LinkTypeItems[static_cast<std::size_t>(position)].linkType : 0;
}

QString linkTypeTitle(int position)
{
    return inMenu(position)
        ? QCoreApplication::translate("MainToolBar", LinkTypeItems[static_cast<std::size_t>(position)].title)
        : QString();
}

Command connectCommand(int linkType)
{
    switch (linkType) {
    case 1:
        return Command::ConnectFF;
    case 2:
        return Command::ConnectSF;
    case 3:
        return Command::ConnectSS;
    default:
        return Command::ConnectFS;
    }
}

void toggleAssignment(const DocumentIdentity* document, qint64 resourceID, CommandState::Mark shown)
{
    NotificationCenter& center = NotificationCenter::defaultCenter();
    // Only a full mark removes the resource; any other mark assigns it.
    center.post(shown == CommandState::Mark::On ? Notifications::WillDeleteAssignments
                                                : Notifications::WillSelectAssignments,
                resourceID, document);
    center.post(Notifications::TTAssigned, resourceID, document);
}

} // namespace ToolbarMenus
