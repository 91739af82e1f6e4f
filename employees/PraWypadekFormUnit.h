#pragma once

#include <QDialog>
#include <QStringList>

class QPlainTextEdit;
class TXEdit;
namespace platform::ui {
class THeaderLabel;
class TFlatButton;
}  // namespace platform::ui

namespace employees {

// "Przypisz Pracownika do Wypadku": one employee involved in an accident and his part in
// it. Writes nothing; answers five texts: employee id, surname, first name, note and "OK",
// or "CANCEL" (also when confirmed without an employee).
class TPraWypadekForm : public QDialog {
    Q_OBJECT
public:
    explicit TPraWypadekForm(QWidget* owner = nullptr);

    // A new involved employee: the dialog opens empty.
    QStringList Execute();
    // A listed employee: the dialog opens with him and his note.
    QStringList ExecuteEdit(const QString& employeeId, const QString& surname,
                            const QString& firstName, const QString& note);
    const QStringList& Answer() const { return m_answer; }

    void sbSzukajClick();
    void sbOKClick();
    void sbAnulujClick();

    platform::ui::THeaderLabel* lblHeader = nullptr;
    TXEdit* editPracownik = nullptr;
    platform::ui::TFlatButton* sbSzukaj = nullptr;
    QPlainTextEdit* memoOpis = nullptr;
    platform::ui::TFlatButton* sbOK = nullptr;
    platform::ui::TFlatButton* sbAnuluj = nullptr;

private:
    QStringList show();

    QStringList m_answer;
};

}  // namespace employees
