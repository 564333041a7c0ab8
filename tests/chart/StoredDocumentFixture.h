#pragma once

#include "CVDocument.h"
#include "DateHelper.h"
#include "UndoRedoManager.h"
#include "UserDefaults.h"

#include <QTemporaryDir>
#include <QTimeZone>

#include <gtest/gtest.h>

#include <memory>

// A new project document with its undo history, dates in Berlin time with
// weeks starting on Monday, and the user's defaults in a folder of the
// test's own. Fixtures add their plan after this SetUp and empty the
// history when it is made.
class StoredDocumentTest : public ::testing::Test {
protected:
    QTemporaryDir folder;
    std::unique_ptr<CVDocument> document;

    void SetUp() override
    {
        ASSERT_TRUE(folder.isValid());
        DateHelper::configure(QTimeZone("Europe/Berlin"), QLocale(QLocale::English, QLocale::UnitedKingdom), 2);
        UserDefaults::useFileForStandard(folder.filePath(QStringLiteral("defaults.ini")));
        document = CVDocument::newDocument();
    }
    void TearDown() override
    {
        document.reset();
        DateHelper::configureFromSystem();
    }

    UndoRedoManager& history() const { return *document->undoRedoManager(); }
};
