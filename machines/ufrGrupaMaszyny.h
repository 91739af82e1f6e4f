#pragma once

#include <QDialog>
#include <QList>
#include <QString>

class QLabel;
class QPlainTextEdit;
class QPushButton;
class TXEdit;
namespace core {
class CardColumns;
}  // namespace core

// The editor of one machine group: its name (stored trimmed and upper-cased, unique
// without regard to case), description and the names of its ten features; a blank feature
// name is stored as its default "Cecha I".."Cecha X". Opened only from the group picker.
class TfrGrupaMaszyny : public QDialog {
    Q_OBJECT
public:
    // Result of a refused or failed save.
    static constexpr int SaveFailed = -1099;

    explicit TfrGrupaMaszyny(QWidget* owner = nullptr);

    // Shows the editor for group id, or for a new group when id is blank: 1 saved, 2
    // cancelled, SaveFailed (a name that exists already or a failed statement).
    int Execute(const QString& id);

    void sbOKClick();
    void sbAnulujClick();

    QLabel* lblHeader;
    TXEdit* editNazwa;
    QPlainTextEdit* memoOpis;
    QList<TXEdit*> xedCecha;  // xedCecha1 .. xedCecha10
    QPushButton* sbOK;
    QPushButton* sbAnuluj;

private:
    void loadGroup();

    QString m_id;
    bool m_editMode = false;
    // The columns the clerk changed since the form showed the stored group.
    core::CardColumns* m_columns = nullptr;
};
