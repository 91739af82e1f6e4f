#pragma once

#include <QDialog>
#include <QString>
#include <QStringList>

class QCheckBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class TXEdit;
namespace core {
class CardColumns;
}
namespace platform::ui {
class TFlatButton;
}

// Assigns an employee to a machine or edits an assignment (PRA2MAS) from the machine's
// side: the employee, the range of duties, remarks and whether the employee is the one
// responsible for the machine (at most one per machine after a save).
class TPra2MasForm : public QDialog {
    Q_OBJECT
public:
    explicit TPra2MasForm(QWidget* owner = nullptr);

    // assignmentId "0": a new assignment, which needs an employee to be chosen. -1099
    // without a machine (nothing shown); else 1 saved or closed through "&Zatwierdź", 2
    // cancelled.
    int Execute(const QString& assignmentId, const QString& machineId, const QString& machineName,
                const QString& employeeId, const QString& surname, const QString& firstName,
                int accessLevel);
    // The saved assignment's id (the new one after an insert).
    QString AssignmentId() const { return m_assignmentId; }

    void sbSzukajPracownikaClick();
    void sbOKClick();
    void sbAnulujClick();

    QLabel* lblHeader;
    TXEdit* editPracownik;
    platform::ui::TFlatButton* sbSzukajPracownika;
    QPlainTextEdit* memoOpis;
    QPlainTextEdit* meUwagi;
    QCheckBox* ckOdp;
    QPushButton* sbOK;
    QPushButton* sbAnuluj;

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void loadAssignment();
    // 1 saved; -7099 no employee; -1099 the statement failed (each reported).
    int save();
    // The UPDATE's assignments of what the fields show.
    QStringList assignments() const;

    QString m_assignmentId = QStringLiteral("0");
    QString m_machineId;
    QString m_machineName;
    QStringList m_employee;  // id, surname, first name
    // The columns the clerk or a handler changed since the assignment was shown.
    core::CardColumns* m_columns;
};
