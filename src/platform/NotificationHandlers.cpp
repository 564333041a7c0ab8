#include "NotificationHandlers.h"

#include "Notification.h"
#include "NotificationCenter.h"
#include "NotificationCenterState.h"

#include <utility>

NotificationHandlers::NotificationHandlers(const DocumentIdentity* document)
    : m_document(document)
{
}

NotificationHandlers::~NotificationHandlers() = default;

void NotificationHandlers::on(const QString& name, Handler handler)
{
    m_declared.push_back({name, std::move(handler), false});
    if (isRegistered())
        registerOne(m_declared.back());
}

void NotificationHandlers::onEveryDocument(const QString& name, Handler handler)
{
    m_declared.push_back({name, std::move(handler), true});
    if (isRegistered())
        registerOne(m_declared.back());
}

void NotificationHandlers::add()
{
    remove();
    m_tokens.reserve(m_declared.size());
    for (const Declared& declared : m_declared)
        registerOne(declared);
    m_registered = true;
}

void NotificationHandlers::remove()
{
    m_tokens.clear();
    m_registered = false;
}

void NotificationHandlers::registerOne(const Declared& declared)
{
    NotificationCenter& center = NotificationCenter::defaultCenter();
    // Each registration holds its own copy of the handler: declaring more
    // moves the declared list, never what a post is calling.
    if (declared.everyDocument) {
        m_tokens.push_back(center.addObserver(declared.name, this, declared.handler));
        return;
    }
    // The centre passes the other documents' posts by without calling it.
    m_tokens.push_back(center.addObserver(declared.name, this, DocumentHandler{m_document, declared.handler}));
}
