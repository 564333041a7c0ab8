/*
 * Checks that a report cut into runs of rows loses, repeats and reorders nothing. The cases build
 * a report from marker strings, cut it at a given size, strip the frame from each cut and compare
 * what is left, joined in order, with the text of the whole report. Parts carry the same head and
 * tail throughout, while print pieces change to a continued frame where the table runs on.
 */
#include "HTMLReport.h"

#include <gtest/gtest.h>

namespace {

// Row i is the text [i], so one opening bracket stands for one row and the numbers betray a
// swapped or repeated row. The frame strings hold no bracket, and the continued frame stays unset.
HTMLReport reportWithRows(int count)
{
    HTMLReport report;
    report.head = QStringLiteral("<head>");
    report.tail = QStringLiteral("<tail>");
    for (int i = 0; i < count; ++i)
        report.rows.push_back(QStringLiteral("[%1]").arg(i));
    return report;
}

TEST(HTMLReportParts, PartsOfAGivenSizeFrameRunsOfRowsThatTogetherHoldEveryRowOnce)
{
    struct Case {
        int rows;
        int perPart;
        int parts;
        int rowsInLastPart;
    };
    // Without rows there is still one part, holding just the frame. 1234 rows at 500 give 500, 500
    // and 234.
    const Case cases[] = {
        {0, 500, 1, 0}, {1, 500, 1, 1}, {500, 500, 1, 500}, {501, 500, 2, 1}, {1000, 500, 2, 500}, {1234, 500, 3, 234},
        {7, 3, 3, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.rows << " rows in parts of " << c.perPart);
        const HTMLReport report = reportWithRows(c.rows);
        ASSERT_EQ(report.partCount(c.perPart), c.parts);
        QString joined;
        for (int p = 0; p < c.parts; ++p) {
            const QString part = report.part(p, c.perPart);
            ASSERT_TRUE(part.startsWith(report.head));
            ASSERT_TRUE(part.endsWith(report.tail));
            const QString rows = part.mid(report.head.size(), part.size() - report.head.size() - report.tail.size());
            const int inPart = static_cast<int>(rows.count(QLatin1Char('[')));
            EXPECT_EQ(inPart, p + 1 < c.parts ? c.perPart : c.rowsInLastPart);
            joined += rows;
        }
        EXPECT_EQ(report.head + joined + report.tail, report.text());
        // An index past the end or below zero yields an empty string, not an empty frame.
        EXPECT_TRUE(report.part(c.parts, c.perPart).isEmpty());
        EXPECT_TRUE(report.part(-1, c.perPart).isEmpty());
    }
}

} // namespace

namespace {

TEST(HTMLReportParts, PrintPiecesOpenAndCloseTheirTablesAndTogetherHoldEveryRowOnce)
{
    struct Case {
        int rows;
        int perPiece;
        int pieces;
    };
    const Case cases[] = {{0, 200, 1}, {200, 200, 1}, {201, 200, 2}, {600, 200, 3}, {7, 3, 3}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.rows << " rows in pieces of " << c.perPiece);
        HTMLReport report = reportWithRows(c.rows);
        report.continuedHead = QStringLiteral("<continued>");
        report.continuedTail = QStringLiteral("</continued>");
        ASSERT_EQ(report.pieceCount(c.perPiece), c.pieces);
        QString rows;
        for (int p = 0; p < c.pieces; ++p) {
            const QString piece = report.piece(p, c.perPiece);
            // The report's own head opens the first piece and its own tail closes the last; with
            // 600 rows at 200 the middle piece has the continued frame at both ends.
            const QString& head = p == 0 ? report.head : report.continuedHead;
            const QString& tail = p + 1 == c.pieces ? report.tail : report.continuedTail;
            ASSERT_TRUE(piece.startsWith(head));
            ASSERT_TRUE(piece.endsWith(tail));
            rows += piece.mid(head.size(), piece.size() - head.size() - tail.size());
        }
        EXPECT_EQ(report.head + rows + report.tail, report.text());
        EXPECT_TRUE(report.piece(c.pieces, c.perPiece).isEmpty());
    }
    // Without a frame to continue a table in, the report prints whole.
    const HTMLReport whole = reportWithRows(600);
    EXPECT_EQ(whole.pieceCount(200), 1);
    EXPECT_EQ(whole.piece(0, 200), whole.text());
}

} // namespace
