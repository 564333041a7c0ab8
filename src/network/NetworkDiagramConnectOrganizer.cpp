#include "NetworkDiagramConnectOrganizer.h"

#include "NDTaskView.h"
#include "NetworkDiagramOrganizer.h"

// Interim: no lines until the line organiser replaces this file.

NetworkDiagramConnectOrganizer::NetworkDiagramConnectOrganizer(NetworkDiagramOrganizer* organizer)
    : m_organizer(organizer)
{
}

NetworkDiagramConnectOrganizer::~NetworkDiagramConnectOrganizer() = default;

void NetworkDiagramConnectOrganizer::drawTaskConnections()
{
    m_taskConnections.clear();
    for (const auto& box : m_organizer->taskViews()) {
        box->fromConnections.clear();
        box->toConnections.clear();
    }
}

void NetworkDiagramConnectOrganizer::drawGroupConnections()
{
    m_taskGroupToChild.clear();
}

void NetworkDiagramConnectOrganizer::routeAll()
{
}
