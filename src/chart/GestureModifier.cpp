/*
 * Stores the gesture modifier under one key as a short name and reads it back without regard to
 * case; setOption writes Alt for every modifier but Control, so reading back never yields a third
 * key.
 */
#include "GestureModifier.h"

#include "UserDefaults.h"

namespace {

const QString ctrlName = QStringLiteral("Ctrl");
const QString altName = QStringLiteral("Alt");

} // namespace

Qt::KeyboardModifier GestureModifier::option(const UserDefaults& defaults)
{
    return defaults.stringForKey(Key, altName).compare(ctrlName, Qt::CaseInsensitive) == 0 ? Qt::ControlModifier
                                                                                           : Qt::AltModifier;
}

Qt::KeyboardModifier GestureModifier::option()
{
    return option(UserDefaults::standard());
}

void GestureModifier::setOption(UserDefaults& defaults, Qt::KeyboardModifier modifier)
{
    defaults.setString(Key, modifier == Qt::ControlModifier ? ctrlName : altName);
}
