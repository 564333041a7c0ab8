#pragma once

#include "NotificationCenter.h"
#include "NotificationNames.h"

#include <QStringList>

// The error messages the program tells the user about one document, in the
// order they are posted, for as long as this lives.
class ErrorsTold {
public:
    explicit ErrorsTold(const DocumentIdentity* document)
        : m_watching(NotificationCenter::defaultCenter().addObserver(
              Notifications::ShowErrorMessage, this, [this, document](const Notification& notification) {
                  if (notification.document() == document)
                      told.append(notification.object().toString());
              }))
    {
    }
    ErrorsTold(const ErrorsTold&) = delete;
    ErrorsTold& operator=(const ErrorsTold&) = delete;

    QStringList told;

private:
    ObserverToken m_watching;
};
