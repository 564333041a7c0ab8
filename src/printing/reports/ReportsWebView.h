#pragma once

#include <QTextBrowser>

// Shows one report. A report is a finished page: its links go nowhere and
// it loads nothing from outside (no images, no style sheets, no files).
class ReportsWebView : public QTextBrowser {
    Q_OBJECT
public:
    explicit ReportsWebView(QWidget* parent = nullptr);

    QVariant loadResource(int type, const QUrl& name) override;
};
