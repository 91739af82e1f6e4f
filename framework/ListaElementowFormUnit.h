#pragma once

#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QString>
#include <QStringList>

class QFrame;
class QPlainTextEdit;
class TADORefreshData;
class TXComboBox;
class TXEdit;
class TxDataSet;
namespace platform::grid {
class TXDBGrid;
}
namespace platform::ui {
class TFlatButton;
}

// The add/edit dialog of one name-and-description item of a small lookup table. Names are
// stored in upper case and must be unique in the table (any letter case).
class TDodajElementForm : public QDialog {
    Q_OBJECT
public:
    // Result of a refused or failed save.
    static constexpr int SaveFailed = -1099;

    explicit TDodajElementForm(QWidget* owner = nullptr);

    // Shows the dialog for a new item: 1 saved, 2 cancelled, SaveFailed.
    int AddItem(const QString& caption, const QString& nameCaption, const QString& descCaption,
                const QString& table, const QString& nameColumn, const QString& descColumn);
    // As AddItem for the item whose keyColumn is key.
    int EditItem(const QString& caption, const QString& nameCaption, const QString& descCaption,
                 const QString& table, const QString& nameColumn, const QString& descColumn,
                 const QString& keyColumn, const QString& key, const QString& name,
                 const QString& description);

    // "&Zatwierdź".
    void btZatwierdzClick();

    QString TableName;
    QString NameColumn;
    QString DescColumn;
    bool EditMode = false;
    QString KeyColumn = QStringLiteral("0");
    QString Key = QStringLiteral("0");
    QString PresetColumn;
    QString PresetValue;

    QLabel* laHeader;
    QLabel* laNazwa;
    QLineEdit* editNazwa;
    QLabel* laOpis;
    QPlainTextEdit* memoOpis;
    QPushButton* btZatwierdz;
    QPushButton* btAnuluj;
};

// The modal pick list of a small lookup table named by its key, name and description
// columns: searches, sorts, adds, edits, deletes, and answers the chosen item.
class TListaElementowForm : public QDialog {
    Q_OBJECT
public:
    explicit TListaElementowForm(QWidget* owner = nullptr);

    // Shows the list; the answer: key, name, description, "OK" or "CANCEL". The list
    // belongs to the form.
    const QStringList& Execute(const QString& keyColumn, const QString& nameColumn,
                               const QString& descColumn, const QString& table,
                               const QString& condition, const QString& nameCaption,
                               const QString& descCaption, const QString& caption,
                               bool showActions);

    QString BuildQuery() const;
    bool OpenList();
    void ChooseCurrent();
    void AddClick();
    void EditClick();
    void DeleteClick();
    // "Pokaż Wszystko": clears the search; the caller's condition stays.
    void ShowAllClick();
    void SearchChanged();

    const QStringList& Result() const { return m_result; }

    // Every item added through this list receives this column's value.
    QString PresetColumn;
    QString PresetValue;

    QString KeyColumn;
    QString NameColumn;
    QString DescColumn;
    QString TableName;
    QString Condition;
    QString NameCaption;
    QString DescCaption;
    QString Caption;
    QString Sql;

    QLabel* laHeader;
    QFrame* paActions;
    platform::ui::TFlatButton* sbDodaj;
    platform::ui::TFlatButton* sbEdytuj;
    platform::ui::TFlatButton* sbUsun;
    TXComboBox* xcbSzukaj;
    TXEdit* xeditSzukaj;
    platform::ui::TFlatButton* sbPokazWszystko;
    platform::grid::TXDBGrid* grid;
    QPushButton* btWybierz;
    QPushButton* btAnuluj;
    TxDataSet* qListaElementow;
    TADORefreshData* rd;

private:
    void refresh();
    // Fills the search-column chooser from the grid's titles, keeping the chosen column.
    void refillSearchColumns();
    QStringList m_result;
};
