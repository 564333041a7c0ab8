#pragma once

#include "CWColorGridViewDefaultDelegate.h"
#include "Color.h"
#include "SafeObservable.h"

#include <QPointer>
#include <QWidget>

#include <optional>

class CWColorGridView;
class QPainter;

// The bar-colour well of the inspectors: shows the current colour as a rounded
// swatch and, on a click (or Space, Return or Down), opens a popup grid of the
// delegate's preset colours. Every colour set, picked or given by the owner,
// is announced under the key "color" and sent as `colorWellAction`.
class CWColorWell : public QWidget, public SafeObservable {
    Q_OBJECT
public:
    explicit CWColorWell(QWidget* parent = nullptr);
    ~CWColorWell() override;

    std::optional<Color> color() const { return m_color; }
    // Ignored without a colour.
    void setColor(const std::optional<Color>& color);

    CWColorWellDelegate* delegate() const { return m_delegate; }
    void setDelegate(CWColorWellDelegate* delegate) { m_delegate = delegate; }
    const CWColorGridViewDefaultDelegate& defaultDelegate() const { return m_defaultDelegate; }

    CWColorGridView* colorGridView() const { return m_colorGridView; }
    QWidget* popover() const { return m_popover; }
    bool isPopoverShown() const;
    void closePopover();

    QSize intrinsicContentSize() const { return size(); }
    QSize sizeHint() const override { return intrinsicContentSize(); }
    // The rounded outline of the swatch and of its border.
    QRectF swatchRect() const;

    QVariant valueForKey(const QString& key) const override;

    // One preset bar: a rounded bar in the colour with a completed part of
    // 1/d of its width, d drawn anew at random on every call (1 to 9).
    static void drawColorSwatch(QPainter& painter, const QRectF& frame, const Color& color,
                                const std::optional<Color>& borderColor, bool shouldDrawBorder);
    // The same with the random draw k (0 to 9) given.
    static void drawColorSwatch(QPainter& painter, const QRectF& frame, const Color& color,
                                const std::optional<Color>& borderColor, bool shouldDrawBorder, int k);
    // The completed share of a bar for the draw k: 1/k from 2 up, the whole bar below.
    static double completedFraction(int k);

signals:
    void colorWellAction(const Color& color);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void showPopover(const QPoint& anchor);

    std::optional<Color> m_color;
    CWColorWellDelegate* m_delegate = nullptr;
    CWColorGridViewDefaultDelegate m_defaultDelegate;
    CWColorGridView* m_colorGridView = nullptr;
    QPointer<QWidget> m_popover;
    // A release counts as a click only after a press on the well: the press
    // that closed the popup is swallowed, and its release must not reopen it.
    bool m_pressed = false;
};
