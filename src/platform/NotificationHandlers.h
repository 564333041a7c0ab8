#pragma once

#include "ObserverToken.h"

#include <QString>

#include <functional>
#include <vector>

class DocumentIdentity;
class Notification;

// The bus handlers of one object: one handler per name, declared once and
// registered and removed together, for the object's whole life or while its
// view is shown (ShownNotificationHandlers). A handler hears only the
// notifications of the object's own document, except those declared for
// every document (the names posted without a payload).
class NotificationHandlers {
public:
    using Handler = std::function<void(const Notification&)>;

    explicit NotificationHandlers(const DocumentIdentity* document = nullptr);
    ~NotificationHandlers();
    NotificationHandlers(const NotificationHandlers&) = delete;
    NotificationHandlers& operator=(const NotificationHandlers&) = delete;

    // Declares the handler of a name; while the handlers are registered it
    // is registered at once, after the others.
    void on(const QString& name, Handler handler);
    void onEveryDocument(const QString& name, Handler handler);

    // Registers every handler anew, in the order declared: handlers of one
    // name run in the order of their registration, so an object added
    // after another hears each name after it.
    void add();
    void remove();
    bool isRegistered() const { return m_registered; }

private:
    struct Declared {
        QString name;
        Handler handler;
        bool everyDocument = false;
    };
    void registerOne(const Declared& declared);

    const DocumentIdentity* m_document;
    std::vector<Declared> m_declared;
    std::vector<ObserverToken> m_tokens;
    bool m_registered = false;
};
