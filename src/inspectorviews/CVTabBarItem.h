#pragma once

#include "CVTabBarFlippedView.h"

#include <QIcon>
#include <QPointer>

class CVTabBarController;

// One tab of the pane's strip: an icon above a title. It draws nothing
// behind them, so the strip's outline shows through; a click shows its
// inspector.
class CVTabBarItem : public CVTabBarFlippedView {
    Q_OBJECT
public:
    CVTabBarItem(const QString& title, const QRect& frame, CVTabBarController* tabController, QWidget* parent);

    bool selected() const { return m_selected; }
    // Marking it selected shows its inspector in the pane.
    void setSelected(bool selected);
    const QString& title() const { return m_title; }
    int number() const { return m_number; }
    void setNumber(int number) { m_number = number; }
    QWidget* viewController() const { return m_viewController; }
    void setViewController(QWidget* inspector) { m_viewController = inspector; }
    CVTabBarController* tabController() const { return m_tabController; }

    // The icons' resource names while not selected and while selected.
    void setItemImage(const QString& name);
    void setItemSelectImage(const QString& name);
    const QString& itemImage() const { return m_itemImage; }
    const QString& itemSelectImage() const { return m_itemSelectImage; }
    // What the tab shows now: the icon and the theme colour of its title.
    const QString& shownImage() const { return m_selected ? m_itemSelectImage : m_itemImage; }
    QString titleColorName() const;

    static constexpr int iconSize = 20;
    static constexpr int titleHeight = 20;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    bool m_selected = false;
    QString m_title;
    int m_number = 0;
    QPointer<QWidget> m_viewController;
    CVTabBarController* m_tabController;
    QString m_itemImage;
    QString m_itemSelectImage;
    QIcon m_icon;
    QIcon m_selectIcon;
};
