#pragma once

#include <QDialog>
#include <QPair>
#include <QVector>
#include <functional>

#include "platform/grid/GridFilter.h"

class QComboBox;
class QLabel;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

namespace platform::grid {

// "Własny filtr": the custom filter of a grid, edited as a tree (the filter builder). The
// root group "<szczyt>" and the inner groups each join their rows with an operator ("ORAZ",
// "LUB", "ORAZ NIE", "LUB NIE"); a condition row is a field (one of the grid's columns),
// an operator and the values the operator takes (a list: values separated by ";").
// "Dodaj Warunek" and "Dodaj Grupę" add to the group of the chosen row (the root when
// none), "Usuń warunek" removes the chosen row, "Wyczyść wszystko" empties the root;
// "Otwórz..." and "Zapisz jako..." read and write ".flt" files (GridFilter.h); "Zastosuj"
// hands the filter to the grid without closing, "OK" hands it over and closes.
class TFilterDialog : public QDialog {
    Q_OBJECT
public:
    // fields: the field names and titles offered, in this order.
    TFilterDialog(const QVector<QPair<QString, QString>>& fields, QWidget* parent = nullptr);

    void SetFilter(const FilterGroup& filter);
    FilterGroup Filter() const;
    // What "Zastosuj" and "OK" call with the filter.
    void SetOnApply(std::function<void(const FilterGroup&)> apply) { m_apply = std::move(apply); }

    // The commands of the buttons, for the buttons and for tests.
    QTreeWidgetItem* AddCondition(const FilterCondition& condition = {});
    QTreeWidgetItem* AddGroup(FilterBoolOperator op = FilterBoolOperator::And);
    void RemoveCurrent();
    void ClearAll();
    bool SaveToFile(const QString& path) const;
    // False, with the message "Nie można utworzyć filtru ze źródła", when the file holds
    // no filter of ours.
    bool LoadFromFile(const QString& path);
    // The file dialogs of "Otwórz..." and "Zapisz jako...".
    void OpenClick();
    void SaveClick();

    QTreeWidget* Tree() const { return m_tree; }

private:
    QTreeWidgetItem* targetGroup() const;
    QTreeWidgetItem* addGroupItem(QTreeWidgetItem* parent, FilterBoolOperator op);
    QTreeWidgetItem* addConditionItem(QTreeWidgetItem* parent, const FilterCondition& c);
    void fillGroup(QTreeWidgetItem* item, const FilterGroup& group);
    FilterGroup readGroup(QTreeWidgetItem* item) const;
    void operatorChanged(QTreeWidgetItem* item);
    // Qt's form of the file filter "Filtry (*.flt)|*.flt".
    static QString nameFilter();

    QVector<QPair<QString, QString>> m_fields;
    QTreeWidget* m_tree;
    QTreeWidgetItem* m_root;
    std::function<void(const FilterGroup&)> m_apply;
};

}  // namespace platform::grid
