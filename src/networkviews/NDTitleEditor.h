#pragma once

#include "NDTaskView.h"

#include <QPlainTextEdit>

// The in-place editor of a box title: wraps at any character, grows with its
// text, refuses an edit that would leave more than `maximumLength`
// characters, commits on Return (or when it loses the focus) and cancels on
// Escape. It says so once; whoever opened it closes it.
class NDTitleEditor : public QPlainTextEdit {
    Q_OBJECT
public:
    static constexpr int maximumLength = NDTaskView::maximumTitleLength;

    explicit NDTitleEditor(QWidget* parent = nullptr);

    // Starts on a title with the text selected; `width` is fixed, the height
    // follows the wrapped text and never goes below `minimumHeight`.
    void begin(const QString& text, int width, int minimumHeight);
    bool isFinished() const { return m_finished; }
    // Whether an edit that replaces `removed` characters with `inserted`
    // ones keeps the title within the limit.
    static bool acceptsEdit(int currentLength, int removed, int inserted);

signals:
    void committed(const QString& text);
    void cancelled();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    // An input method's committed text is cut to what the limit leaves.
    void inputMethodEvent(QInputMethodEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void insertFromMimeData(const QMimeData* source) override;
    bool canInsertFromMimeData(const QMimeData* source) const override;

private:
    void fitHeight();
    void finish(bool commit);
    int selectedLength() const;

    int m_minimumHeight = 0;
    bool m_finished = false;
};
