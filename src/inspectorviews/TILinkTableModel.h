#pragma once

#include "TIIDTableModel.h"

#include <QHash>
#include <QStringList>

class Relation;

// The rows of the task inspector's Predecessors or Successors table: one
// link id per row, in the other item's outline order. Every cell reads its
// link and item from the live plan when it is asked, so an undo (which
// replaces the plan) or an edit elsewhere shows at the next paint.
class TILinkTableModel : public TIIDTableModel {
    Q_OBJECT
public:
    enum Column { WBSStringColumn, TaskTitleColumn, ConnectColumn, DurationColumn, DeleteColumn, ColumnCount };

    TILinkTableModel(ProjectDocument* document, bool isPrerequisites, QObject* parent = nullptr);

    bool isPrerequisites() const { return m_isPrerequisites; }
    const std::vector<qint64>& relationIDs() const { return ids(); }
    qint64 relationID(int row) const { return idAt(row); }

    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

    // The type menu's titles, by type code.
    static QStringList typeTitles();

signals:
    // An edit was refused; the old value stays and this says why.
    void editRefused(const QString& why);

protected:
    std::vector<qint64> readIDs() const override;
    QString shownText(int row) const override;

private:
    // The lag as the row shows it, formatted once per value and reload.
    QString lagShown(const Relation& link) const;

    bool m_isPrerequisites;
    mutable QHash<double, QString> m_lagTexts;
};
