#pragma once

#include <QDialog>
#include <QStringList>
#include <functional>

class QKeyEvent;
class QLabel;
class QPlainTextEdit;
class TXCheckBox;
class TXEdit;
namespace platform::ui {
class THeaderLabel;
class TFlatButton;
}  // namespace platform::ui

namespace employees {

// "Przypisz Maszynę" of the employee editor's machine list: one machine (or, with
// xcbGrupa ticked, its whole group) and the duties. Writes nothing; answers five texts:
// machine id, code, name, duties, "OK" or "CANCEL".
class TMaszynaPracownikForm : public QDialog {
    Q_OBJECT
public:
    explicit TMaszynaPracownikForm(QWidget* owner = nullptr);

    // A new assignment: the dialog opens empty.
    QStringList Execute(const QString& employeeId, const QString& machineId, int accessLevel);
    // The row of the list: the machine is looked up by its code and name.
    QStringList ExecuteEntry(const QString& machineCode, const QString& machineName,
                             const QString& duties, int accessLevel);
    const QStringList& Answer() const { return m_answer; }
    // The picker's answer of the machine shown: id_mas, nazwa_mas, opis_mas, "OK".
    const QStringList& Machine() const { return m_machine; }

    void sbSzukajClick();
    void sbOKClick();
    void sbAnulujClick();

    platform::ui::THeaderLabel* lblHeader = nullptr;
    TXEdit* editMaszyna = nullptr;
    platform::ui::TFlatButton* sbSzukajMaszyny = nullptr;
    QLabel* laGrupa = nullptr;
    TXCheckBox* xcbGrupa = nullptr;
    QPlainTextEdit* memoOpis = nullptr;
    platform::ui::TFlatButton* sbOK = nullptr;
    platform::ui::TFlatButton* sbAnuluj = nullptr;

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    // Runs the dialog under caption after fill (its reads the opening's); "CANCEL" when it
    // was not shown or was cancelled.
    QStringList show(const QString& caption, const std::function<void()>& fill = {});

    int m_accessLevel = 0;
    QStringList m_machine;
    QStringList m_answer;
};

}  // namespace employees
