#include "ResourcesProtocolGSME.h"

#include "Materials.h"
#include "Staff.h"

std::unique_ptr<ResourcesProtocolGSME> ResourcesProtocolGSME::deserializedAnyResource(const ResourceArchiveData& factory,
                                                                                      ProjectDocument* document)
{
    switch (factory.typeR) {
    case StaffKind:
        return Staff::initWithFactoryObject(factory, document);
    case MaterialsKind:
        return Materials::initWithFactoryObject(factory, document);
    default:
        return nullptr;
    }
}
