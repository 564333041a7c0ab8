#pragma once

// What a notification names as its "Document": the document it concerns.
// Observers compare it by identity with their own document. Documents (and
// the interfaces lower layers declare for them) derive from this so that
// every road to one document yields the same pointer.
class DocumentIdentity {
public:
    virtual ~DocumentIdentity() = default;

protected:
    DocumentIdentity() = default;
    DocumentIdentity(const DocumentIdentity&) = default;
    DocumentIdentity& operator=(const DocumentIdentity&) = default;
};
