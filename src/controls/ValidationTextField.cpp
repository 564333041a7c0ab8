/*
 * Lets a delegate refuse single edits and a parser judge the finished text. Each change goes
 * through a validator, which compares the new text with the last one shown to find what was
 * replaced. When editing finishes, commit either stores and announces the value or puts the stored
 * text back and marks the field. m_settingValue is raised around the field's own setText calls,
 * because QLineEdit validates those too and the delegate must not be asked about them.
 */
#include "ValidationTextField.h"

#include "NumberFormatter.h"
#include "ThemedPainting.h"

#include <QKeyEvent>
#include <QPainter>
#include <QValidator>

#include <algorithm>

// Asks the field's delegate about each edit: the validator sees the whole
// new text, from which the replaced range and the replacement are recovered.
class EditVetoValidator : public QValidator {
public:
    explicit EditVetoValidator(ValidationTextField* field)
        : QValidator(field)
        , m_field(field)
    {
    }

    State validate(QString& input, int&) const override
    {
        // Acceptable rather than Intermediate, because QLineEdit withholds editingFinished from
        // text that is not acceptable, and commit would then not run.
        return m_field->allowsEdit(input) ? Acceptable : Invalid;
    }

private:
    ValidationTextField* m_field;
};

ValidationTextField::ValidationTextField(QWidget* parent)
    : QLineEdit(parent)
{
    setValidator(new EditVetoValidator(this));
    // textChanged comes after validation, so while an edit is being judged m_shownText still holds
    // the text before it.
    connect(this, &QLineEdit::textChanged, this, [this](const QString& shown) { m_shownText = shown; });
    connect(this, &QLineEdit::editingFinished, this, &ValidationTextField::commit);
    // textEdited fires for the user's edits but not for setText. With textChanged instead, the
    // setText in commit that restores the stored text would wipe the error just set.
    connect(this, &QLineEdit::textEdited, this, [this] {
        if (!m_error.isEmpty()) {
            m_error.clear();
            setToolTip(QString());
            update();
        }
    });
}

bool ValidationTextField::allowsEdit(const QString& newText) const
{
    if (m_settingValue || !m_delegate.shouldChangeTextInRange)
        return true;
    // The line edit holds the new text already when it asks; the text before
    // the edit is the last one it reported.
    const QString& oldText = m_shownText;
    const qsizetype shorter = std::min(oldText.size(), newText.size());
    qsizetype prefix = 0;
    while (prefix < shorter && oldText.at(prefix) == newText.at(prefix))
        ++prefix;
    // The suffix may not reach into the prefix. For "aa" becoming "aaa" the prefix is 2 and the
    // suffix must stay 0, giving range {2, 0} and replacement "a"; without the bound the range
    // length would be negative.
    qsizetype suffix = 0;
    while (suffix < shorter - prefix
           && oldText.at(oldText.size() - 1 - suffix) == newText.at(newText.size() - 1 - suffix))
        ++suffix;
    // QLineEdit also validates text that has not changed, for instance before editingFinished; the
    // delegate is not asked then.
    if (oldText == newText)
        return true;
    const TextRange range{static_cast<int>(prefix), static_cast<int>(oldText.size() - prefix - suffix)};
    const QString replacement = newText.mid(prefix, newText.size() - prefix - suffix);
    return m_delegate.shouldChangeTextInRange(const_cast<ValidationTextField*>(this), range, replacement);
}

ValidationTextField::Parser ValidationTextField::numberParser(const NumberFormatter& formatter)
{
    // The formatter is captured by copy, so the parser does not depend on the caller's object
    // staying alive.
    return [formatter](const QString& text) -> std::optional<QVariant> {
        if (const auto number = formatter.numberFromString(text))
            return QVariant(*number);
        return std::nullopt;
    };
}

// Value and text are stored as given, without running the parser or emitting valueCommitted; the
// caller must pass a text that matches the value.
void ValidationTextField::setValue(const QVariant& value, const QString& text)
{
    m_value = value;
    m_valueText = text;
    m_error.clear();
    setToolTip(QString());
    m_settingValue = true;
    setText(text);
    m_settingValue = false;
    update();
}

void ValidationTextField::commit()
{
    const QString typed = text();
    // Unchanged text (the stored value shown again after an error included)
    // stores nothing.
    if (typed == m_valueText)
        return;
    if (!m_parser) {
        m_value = typed;
        m_valueText = typed;
        emit valueCommitted(m_value);
        return;
    }
    const std::optional<QVariant> parsed = m_parser(typed);
    if (!parsed) {
        // The stored value stays; the field shows it again and says why.
        m_error = tr("\"%1\" is not a valid value").arg(typed);
        setToolTip(m_error);
        m_settingValue = true;
        setText(m_valueText);
        m_settingValue = false;
        update();
        emit valueRejected(typed);
        return;
    }
    m_value = *parsed;
    m_valueText = typed;
    emit valueCommitted(m_value);
}

void ValidationTextField::keyPressEvent(QKeyEvent* event)
{
    // Escape goes back to the last stored text; when that is already shown, the key is left to the
    // base class.
    if (event->key() == Qt::Key_Escape && text() != m_valueText) {
        m_settingValue = true;
        setText(m_valueText);
        m_settingValue = false;
        event->accept();
        return;
    }
    QLineEdit::keyPressEvent(event);
}

void ValidationTextField::paintEvent(QPaintEvent* event)
{
    QLineEdit::paintEvent(event);
    if (m_error.isEmpty())
        return;
    QPainter painter(this);
    ThemedPainting::paintFrame(painter, QRectF(rect()), std::nullopt,
                               ThemedPainting::color(QStringLiteral("ControlViewErrorBorderColor")), 2.0);
}
