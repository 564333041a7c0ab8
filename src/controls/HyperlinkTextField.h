#pragma once

#include <QList>
#include <QRectF>
#include <QUrl>
#include <QWidget>

#include <functional>
#include <memory>

class QTextDocument;

// A read-only label whose linked words show the pointing hand and open
// their link when clicked. The text is rich text; links are <a href>.
class HyperlinkTextField : public QWidget {
    Q_OBJECT
public:
    // One rectangle of linked text: a link that wraps has one entry per line.
    struct HyperlinkInfo {
        int location = 0;
        int length = 0;
        QUrl url;
        QRectF rect;
    };

    explicit HyperlinkTextField(QWidget* parent = nullptr);

    void setHtml(const QString& html);
    QString html() const { return m_html; }

    // Computed anew on each call from the text laid out at the current width.
    QList<HyperlinkInfo> hyperlinkInfos() const;
    std::unique_ptr<QTextDocument> textView() const;

    // Opens a clicked link; the desktop's default handler unless replaced.
    void setUrlOpener(std::function<void(const QUrl&)> opener) { m_opener = std::move(opener); }

    QSize sizeHint() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    QString m_html;
    std::function<void(const QUrl&)> m_opener;
};
