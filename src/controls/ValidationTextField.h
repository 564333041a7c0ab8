#pragma once

#include <QLineEdit>
#include <QVariant>

#include <functional>
#include <optional>

class NumberFormatter;

// A text field whose controller may refuse any single edit before it
// happens, and which never stores a typed value that does not parse.
class ValidationTextField : public QLineEdit {
    Q_OBJECT
public:
    // The characters about to be replaced.
    struct TextRange {
        int location = 0;
        int length = 0;
        friend bool operator==(const TextRange&, const TextRange&) = default;
    };
    // Every member may be left empty; an empty one allows every edit. While
    // the delegate is asked, text() already holds the edited text; the text
    // the edit starts from is textBeforeEdit().
    struct Delegate {
        std::function<bool(ValidationTextField* field, TextRange range, const QString& replacement)>
            shouldChangeTextInRange;
    };
    // Turns the typed text into the value to store, or refuses it.
    using Parser = std::function<std::optional<QVariant>(const QString& text)>;

    explicit ValidationTextField(QWidget* parent = nullptr);

    const Delegate& vtfDelegate() const { return m_delegate; }
    void setVtfDelegate(const Delegate& delegate) { m_delegate = delegate; }

    QString textBeforeEdit() const { return m_shownText; }

    // Without a parser the text itself is the value.
    void setParser(Parser parser) { m_parser = std::move(parser); }
    // A number read strictly through `formatter`: "12 500.75" but never "abc" as 0.
    static Parser numberParser(const NumberFormatter& formatter);

    // The stored value and the text that shows it; clears any error.
    void setValue(const QVariant& value, const QString& text);
    QVariant value() const { return m_value; }
    bool hasError() const { return !m_error.isEmpty(); }
    QString errorText() const { return m_error; }

signals:
    void valueCommitted(const QVariant& value);
    // The typed text did not parse: the old value is kept and shown again.
    void valueRejected(const QString& typedText);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    friend class EditVetoValidator;
    bool allowsEdit(const QString& newText) const;
    void commit();

    Delegate m_delegate;
    Parser m_parser;
    QVariant m_value;
    QString m_valueText;
    QString m_error;
    QString m_shownText;
    bool m_settingValue = false;
};
