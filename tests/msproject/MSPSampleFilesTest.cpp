#include "MSPTestData.h"
#include "MSPXml.h"

#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <pugixml.hpp>

namespace {

// Counted straight from the text, without the element classes.
qsizetype countElements(const QByteArray& xml)
{
    pugi::xml_document document;
    if (!document.load_buffer(xml.constData(), size_t(xml.size())))
        return -1;
    qsizetype count = 0;
    struct Counter : pugi::xml_tree_walker {
        qsizetype* count;
        bool for_each(pugi::xml_node& node) override
        {
            if (node.type() == pugi::node_element)
                ++*count;
            return true;
        }
    } counter;
    counter.count = &count;
    document.traverse(counter);
    return count;
}

bool schemaAccepts(const QString& schema, const QString& file, QString* output)
{
    QProcess xmllint;
    xmllint.setProcessChannelMode(QProcess::MergedChannels);
    xmllint.start(QStringLiteral(CORVANE_XMLLINT),
                  {QStringLiteral("--noout"), QStringLiteral("--nonet"), QStringLiteral("--schema"), schema, file});
    xmllint.waitForFinished(60000);
    *output = QString::fromUtf8(xmllint.readAll());
    return xmllint.exitStatus() == QProcess::NormalExit && xmllint.exitCode() == 0;
}

} // namespace

TEST(MSPSampleFiles, EveryFileKeepsEveryElementThroughReadingAndWriting)
{
    const QStringList files = MSPTestData::files();
    if (files.isEmpty())
        GTEST_SKIP() << "No MSPDI sample files at " << MSPTestData::folder().toStdString();
    for (const QString& path : files) {
        SCOPED_TRACE(path.toStdString());
        const QByteArray original = MSPTestData::contents(path);
        const qsizetype inFile = countElements(original);
        ASSERT_GT(inFile, 1);

        const MSPXmlReadResult read = MSPXml::read(original);
        ASSERT_TRUE(read.project) << read.message.toStdString();
        EXPECT_EQ(MSPXml::elementCount(*read.project), inFile);

        const QByteArray written = MSPXml::write(*read.project);
        EXPECT_EQ(countElements(written), inFile);
        const MSPXmlReadResult again = MSPXml::read(written);
        ASSERT_TRUE(again.project) << again.message.toStdString();
        EXPECT_TRUE(*again.project == *read.project);
        // Writing is a function of the element model alone.
        EXPECT_EQ(MSPXml::write(*again.project), written);
    }
}

TEST(MSPSampleFiles, WhatTheSchemaAcceptsIsStillAcceptedWhenWrittenAgain)
{
    const QStringList files = MSPTestData::files();
    const QString schema = MSPTestData::schema();
    if (files.isEmpty() || schema.isEmpty())
        GTEST_SKIP() << "No MSPDI sample files or schema";
    if (QStringLiteral(CORVANE_XMLLINT).isEmpty())
        GTEST_SKIP() << "xmllint is not installed";
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    int checked = 0;
    for (const QString& path : files) {
        SCOPED_TRACE(path.toStdString());
        QString output;
        // Several files were written by versions whose elements the schema
        // does not know; only those it accepts as they are can be compared.
        if (!schemaAccepts(schema, path, &output))
            continue;
        const MSPXmlReadResult read = MSPXml::read(MSPTestData::contents(path));
        ASSERT_TRUE(read.project) << read.message.toStdString();
        const QString writtenPath = folder.filePath(QFileInfo(path).fileName());
        QFile written(writtenPath);
        ASSERT_TRUE(written.open(QIODevice::WriteOnly));
        written.write(MSPXml::write(*read.project));
        written.close();
        EXPECT_TRUE(schemaAccepts(schema, writtenPath, &output)) << output.toStdString();
        ++checked;
    }
    EXPECT_GT(checked, 0);
}
