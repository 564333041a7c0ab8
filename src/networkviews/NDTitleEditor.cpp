#include "NDTitleEditor.h"

#include "PastedTitles.h"

#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMimeData>
#include <QTextDocument>

NDTitleEditor::NDTitleEditor(QWidget* parent)
    : QPlainTextEdit(parent)
{
    setObjectName(QStringLiteral("NDTitleEditor"));
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Titles wrap at any character, as the boxes show them.
    setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    setLineWrapMode(QPlainTextEdit::WidgetWidth);
    setTabChangesFocus(true);
    document()->setDocumentMargin(2);
    connect(this, &QPlainTextEdit::textChanged, this, [this] { fitHeight(); });
}

void NDTitleEditor::begin(const QString& text, int width, int minimumHeight)
{
    m_finished = false;
    m_minimumHeight = minimumHeight;
    // An imported title may already be longer than the limit: it is kept
    // whole, and only growing it is refused.
    setPlainText(text);
    setFixedWidth(width);
    selectAll();
    fitHeight();
}

bool NDTitleEditor::acceptsEdit(int currentLength, int removed, int inserted)
{
    if (inserted == 0)
        return true;
    return currentLength - removed + inserted <= maximumLength;
}

int NDTitleEditor::selectedLength() const
{
    const QTextCursor cursor = textCursor();
    return cursor.selectionEnd() - cursor.selectionStart();
}

void NDTitleEditor::keyPressEvent(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        finish(true);
        return;
    case Qt::Key_Escape:
        finish(false);
        return;
    default:
        break;
    }
    const QString typed = event->text();
    const bool printable = !typed.isEmpty() && typed.at(0).isPrint();
    if (printable && !acceptsEdit(toPlainText().length(), selectedLength(), typed.length())) {
        event->accept();
        return;
    }
    QPlainTextEdit::keyPressEvent(event);
}

void NDTitleEditor::inputMethodEvent(QInputMethodEvent* event)
{
    const QString commit = event->commitString();
    if (commit.isEmpty()) {
        QPlainTextEdit::inputMethodEvent(event);
        return;
    }
    // What the commit replaces: the selection, or the range the input
    // method names around the cursor.
    const int removed = event->replacementLength() > 0 ? event->replacementLength() : selectedLength();
    const int room = maximumLength - (int(toPlainText().length()) - removed);
    QString fitted = commit;
    fitted.replace(QLatin1Char('\r'), QLatin1Char(' ')).replace(QLatin1Char('\n'), QLatin1Char(' '));
    fitted = PastedTitles::cut(fitted, std::max(0, room));
    if (fitted == commit) {
        QPlainTextEdit::inputMethodEvent(event);
        return;
    }
    QInputMethodEvent cut(event->preeditString(), event->attributes());
    cut.setCommitString(fitted, event->replacementStart(), event->replacementLength());
    QPlainTextEdit::inputMethodEvent(&cut);
    event->accept();
}

bool NDTitleEditor::canInsertFromMimeData(const QMimeData* source) const
{
    return source && source->hasText();
}

void NDTitleEditor::insertFromMimeData(const QMimeData* source)
{
    if (!source || !source->hasText())
        return;
    // A title is one line: line breaks pasted in become blanks.
    QString text = source->text();
    text.replace(QLatin1Char('\r'), QLatin1Char(' ')).replace(QLatin1Char('\n'), QLatin1Char(' '));
    if (!acceptsEdit(toPlainText().length(), selectedLength(), text.length()))
        return;
    textCursor().insertText(text);
}

void NDTitleEditor::focusOutEvent(QFocusEvent* event)
{
    QPlainTextEdit::focusOutEvent(event);
    // Clicking elsewhere ends the edit as the text stands, as Return does;
    // a popup (the context menu) does not.
    if (event->reason() != Qt::PopupFocusReason)
        finish(true);
}

void NDTitleEditor::fitHeight()
{
    // Measured as the box wraps it, not from the editor's lazy layout.
    const int margins = int(2 * document()->documentMargin()) + 2 * frameWidth() + 2;
    const int textWidth = std::max(1, width() - margins);
    const QString text = toPlainText().isEmpty() ? QStringLiteral(" ") : toPlainText();
    const QRect wrapped = fontMetrics().boundingRect(QRect(0, 0, textWidth, 1 << 20), Qt::TextWrapAnywhere, text);
    setFixedHeight(std::max(m_minimumHeight, wrapped.height() + margins));
}

void NDTitleEditor::finish(bool commit)
{
    if (m_finished)
        return;
    m_finished = true;
    if (commit)
        emit committed(toPlainText());
    else
        emit cancelled();
}
