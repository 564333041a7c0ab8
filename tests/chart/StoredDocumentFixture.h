#pragma once

#include "CVDocument.h"
#include "UndoRedoManager.h"


#include <gtest/gtest.h>

#include <memory>

// A new project document with its undo history (dates in Berlin time with
// weeks starting on Monday, and the user's defaults in a folder of the
// test's own, as every test has them). Fixtures add their plan after this SetUp and empty the
// history when it is made.
class StoredDocumentTest : public ::testing::Test {
protected:
    std::unique_ptr<CVDocument> document;

    void SetUp() override
    {
        document = CVDocument::newDocument();
    }
    void TearDown() override
    {
        document.reset();
    }

    UndoRedoManager& history() const { return *document->undoRedoManager(); }
};
