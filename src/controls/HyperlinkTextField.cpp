/*
 * Shows rich text by building a fresh QTextDocument from the stored HTML whenever it paints,
 * measures or looks for links. Painting and link lookup share textView, so the link rectangles
 * match the drawn text at the current width and font. The mouse handlers test the pointer against
 * those rectangles, and a left click hands the link to m_opener.
 */
#include "HyperlinkTextField.h"

#include "ThemedPainting.h"

#include <QAbstractTextDocumentLayout>
#include <QDesktopServices>
#include <QMouseEvent>
#include <QPainter>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextLayout>

#include <cmath>

HyperlinkTextField::HyperlinkTextField(QWidget* parent)
    : QWidget(parent)
    , m_opener([](const QUrl& url) { QDesktopServices::openUrl(url); })
{
    // Without tracking, Qt sends move events only while a button is held, and the hand cursor
    // would not appear on a plain hover.
    setMouseTracking(true);
    setFocusPolicy(Qt::NoFocus);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
}

void HyperlinkTextField::setHtml(const QString& html)
{
    m_html = html;
    // The size hint and the height for a width both depend on the HTML, so the layout has to ask
    // again.
    updateGeometry();
    update();
}

std::unique_ptr<QTextDocument> HyperlinkTextField::textView() const
{
    auto document = std::make_unique<QTextDocument>();
    document->setDefaultFont(font());
    document->setDocumentMargin(0);
    document->setHtml(m_html);
    // A width of -1 means no wrapping; it stands in while the widget has no width yet.
    document->setTextWidth(width() > 0 ? width() : -1);
    // Colours follow the theme instead of the palette the HTML import used.
    QTextCursor cursor(document.get());
    // The whole document is recoloured first and the links after it. The other way round, the text
    // colour would overwrite the link colour.
    cursor.select(QTextCursor::Document);
    QTextCharFormat text;
    text.setForeground(ThemedPainting::color(QStringLiteral("ControlViewType1FontColor")));
    cursor.mergeCharFormat(text);
    for (QTextBlock block = document->begin(); block.isValid(); block = block.next()) {
        for (auto fragment = block.begin(); !fragment.atEnd(); ++fragment) {
            if (!fragment.fragment().charFormat().isAnchor())
                continue;
            QTextCursor link(document.get());
            link.setPosition(fragment.fragment().position());
            link.setPosition(fragment.fragment().position() + fragment.fragment().length(), QTextCursor::KeepAnchor);
            QTextCharFormat linked;
            linked.setForeground(ThemedPainting::color(QStringLiteral("ControlViewType2FontSelectColor")));
            link.mergeCharFormat(linked);
        }
    }
    return document;
}

// Works in two steps for each block: it joins anchor fragments into runs, then cuts each run at
// the line breaks. Anchors without an address are left out.
QList<HyperlinkTextField::HyperlinkInfo> HyperlinkTextField::hyperlinkInfos() const
{
    QList<HyperlinkInfo> infos;
    const std::unique_ptr<QTextDocument> document = textView();
    document->documentLayout();
    for (QTextBlock block = document->begin(); block.isValid(); block = block.next()) {
        const QTextLayout* layout = block.layout();
        if (!layout)
            continue;
        // Neighbouring fragments of one link (a bold word inside it) make one run.
        QList<HyperlinkInfo> runs;
        for (auto fragment = block.begin(); !fragment.atEnd(); ++fragment) {
            const QTextCharFormat format = fragment.fragment().charFormat();
            if (!format.isAnchor() || format.anchorHref().isEmpty())
                continue;
            const QUrl url(format.anchorHref());
            const int start = fragment.fragment().position();
            const int length = fragment.fragment().length();
            // In "see big red dog" with "big red dog" linked and "red" bold, the fragments start
            // at 4, 8 and 11 with lengths 4, 3 and 4. Each starts where the run ends, so they
            // become one run at 4 of length 11.
            if (!runs.isEmpty() && runs.last().url == url && runs.last().location + runs.last().length == start)
                runs.last().length += length;
            else
                runs.append(HyperlinkInfo{start, length, url, QRectF()});
        }
        const QPointF origin = layout->position();
        for (const HyperlinkInfo& run : runs) {
            // Fragment positions count from the start of the document, while line positions count
            // from the start of the block.
            const int from = run.location - block.position();
            const int to = from + run.length;
            for (int index = 0; index < layout->lineCount(); ++index) {
                const QTextLine line = layout->lineAt(index);
                const int lineFrom = std::max(from, line.textStart());
                const int lineTo = std::min(to, line.textStart() + line.textLength());
                if (lineFrom >= lineTo)
                    continue;
                const qreal left = line.cursorToX(lineFrom);
                const qreal right = line.cursorToX(lineTo);
                // Location and length stay those of the whole run; only the rectangle belongs to
                // this line.
                HyperlinkInfo entry = run;
                // In right-to-left text the end of the range lies left of its start, so the
                // smaller x and the absolute width are used.
                entry.rect = QRectF(origin.x() + std::min(left, right), origin.y() + line.y(), std::abs(right - left),
                                    line.height());
                infos.append(entry);
            }
        }
    }
    return infos;
}

QSize HyperlinkTextField::sizeHint() const
{
    // No text width is set, so this is the size of the text without wrapping; heightForWidth
    // answers for a given width.
    QTextDocument document;
    document.setDefaultFont(font());
    document.setDocumentMargin(0);
    document.setHtml(m_html);
    return document.size().toSize().expandedTo(QSize(1, 1));
}

int HyperlinkTextField::heightForWidth(int width) const
{
    QTextDocument document;
    document.setDefaultFont(font());
    document.setDocumentMargin(0);
    document.setHtml(m_html);
    document.setTextWidth(width);
    // Rounded up, so a fractional height does not cut off the last line.
    return static_cast<int>(std::ceil(document.size().height()));
}

void HyperlinkTextField::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const std::unique_ptr<QTextDocument> document = textView();
    QAbstractTextDocumentLayout::PaintContext context;
    context.palette = palette();
    context.palette.setColor(QPalette::Text, ThemedPainting::color(QStringLiteral("ControlViewType1FontColor")));
    document->documentLayout()->draw(&painter, context);
}

void HyperlinkTextField::mouseMoveEvent(QMouseEvent* event)
{
    const QPointF at = event->position();
    bool overLink = false;
    for (const HyperlinkInfo& info : hyperlinkInfos())
        overLink = overLink || info.rect.contains(at);
    if (overLink)
        setCursor(Qt::PointingHandCursor);
    else
        unsetCursor();
    QWidget::mouseMoveEvent(event);
}

void HyperlinkTextField::mouseReleaseEvent(QMouseEvent* event)
{
    // Other buttons do nothing here, so only a left click can open a link.
    if (event->button() != Qt::LeftButton)
        return;
    const QPointF at = event->position();
    // Only a point on linked text counts, not the nearest character beside it.
    for (const HyperlinkInfo& info : hyperlinkInfos()) {
        if (info.rect.contains(at)) {
            // setUrlOpener may have stored an empty function, and calling that would throw.
            if (m_opener)
                m_opener(info.url);
            return;
        }
    }
}
