#pragma once

#include <QDialog>
#include <QStringList>

class QKeyEvent;
class QLabel;
class QPlainTextEdit;
class TXEdit;
namespace platform::ui {
class THeaderLabel;
class TFlatButton;
}  // namespace platform::ui

namespace core {
class CardColumns;
}  // namespace core

namespace employees {

// Adds or edits one stored assignment of an employee to a machine (PRA2MAS) with its
// duties and remarks.
class TPokazMaszynePraForm : public QDialog {
    Q_OBJECT
public:
    explicit TPokazMaszynePraForm(QWidget* owner = nullptr);

    // assignmentId "0" or empty adds one. 1 when closed through "&Zatwierdź", 2 cancelled.
    int Execute(const QString& assignmentId, int accessLevel, const QString& employeeId,
                const QString& surname, const QString& firstName);
    // 1 saved; -7099 refused by the validation, -1099 failed (after their message).
    int InsertAssignment();
    int UpdateAssignment();

    void sbSzukajClick();
    void sbOKClick();
    void sbAnulujClick();
    void Zmiany();

    bool Changed() const { return m_changed; }
    const QStringList& Machine() const { return m_machine; }

    platform::ui::THeaderLabel* lblHeader = nullptr;
    QLabel* lblPracownik = nullptr;
    TXEdit* editMaszyna = nullptr;
    platform::ui::TFlatButton* sbSzukajMaszyny = nullptr;
    QPlainTextEdit* memoOpis = nullptr;
    QPlainTextEdit* meUwagi = nullptr;
    platform::ui::TFlatButton* sbOK = nullptr;
    platform::ui::TFlatButton* sbAnuluj = nullptr;

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void load();
    // The machine id and the texts checked; empty after the validation's message.
    bool validate(QString& machineId);

    QString m_assignmentId = QStringLiteral("0");
    QString m_employeeId;
    int m_accessLevel = 0;
    bool m_changed = false;
    QStringList m_machine;
    // The columns the clerk changed since the form showed the stored assignment.
    core::CardColumns* m_columns = nullptr;
};

}  // namespace employees
