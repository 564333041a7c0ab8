/*
 * Carries a link between its live and its archived form. initWithRelation takes the values out of
 * a live link and encodeWithCoder writes them; initWithCoder reads them again and
 * deserializedResource makes a new link from them.
 */
#pragma once

#include "ArchiveDecoder.h"
#include "Relation.h"

#include <memory>

class ProjectDocument;

// The archive object of a link.
class RelationSerializingFactory {
public:
    explicit RelationSerializingFactory(RelationArchiveData data = {}, ProjectDocument* document = nullptr)
        : m_data(data)
        , m_document(document)
    {
    }
    static RelationSerializingFactory initWithRelation(const Relation& relation, ProjectDocument* document)
    {
        return RelationSerializingFactory(relation.archiveData(), document);
    }
    // Builds a link, under the name the format's readers know it by.
    std::unique_ptr<Relation> deserializedResource() const
    {
        return Relation::initWithFactoryObject(m_data, m_document);
    }
    const RelationArchiveData& data() const { return m_data; }
    ProjectDocument* document() const { return m_document; }
    void setDocument(ProjectDocument* document) { m_document = document; }

    KeyedValue encodeWithCoder() const;
    static RelationSerializingFactory initWithCoder(const ArchiveDecoder& coder);

private:
    RelationArchiveData m_data;
    // Not owned. It is null after initWithCoder, so setDocument comes before deserializedResource
    // when the link needs its document.
    ProjectDocument* m_document = nullptr;
};
