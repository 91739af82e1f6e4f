#pragma once

#include <QDialog>
#include <QStringList>

class QKeyEvent;
class QLabel;
class QPlainTextEdit;
class TXCheckBox;
class TXDateTimePicker;
class TXEdit;
namespace core {
class CardColumns;
}
namespace platform::ui {
class THeaderLabel;
class TFlatButton;
}  // namespace platform::ui

namespace employees {

// Adds or edits one permission of an employee (UPRAWNIENIA with id_pra_upr): its name
// (stored in capitals by the database), description and expiry date, or no expiry.
class TPraUprawnienieForm : public QDialog {
    Q_OBJECT
public:
    explicit TPraUprawnienieForm(QWidget* owner = nullptr);

    // permissionId "0" or empty adds one. 1 saved or confirmed, 2 cancelled.
    int Execute(const QString& permissionId, int accessLevel, const QString& employeeId,
                const QString& surname, const QString& firstName);
    // 1 saved; -7099 refused by the validation, -1099 duplicate or failed (after the message).
    int InsertPermission();
    int UpdatePermission();
    // The key of the permission this editor added, else empty.
    const QString& AddedId() const { return m_addedId; }

    void sbOKClick();
    void sbAnulujClick();
    void Zmiany();
    void xcbUprawnienieClick();

    bool Changed() const { return m_changed; }

    platform::ui::THeaderLabel* lblHeader = nullptr;
    QLabel* lblPracownik = nullptr;
    TXEdit* editNazwa = nullptr;
    QPlainTextEdit* memoOpis = nullptr;
    TXCheckBox* xcbUprawnienie = nullptr;
    TXDateTimePicker* dtpWygasniecie = nullptr;
    platform::ui::TFlatButton* sbOK = nullptr;
    platform::ui::TFlatButton* sbAnuluj = nullptr;

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void ClearFields();
    void LoadPermission();
    // The duplicate test, then the flag text with the picker moved to the no-expiry date
    // when ticked. False after the duplicate's error.
    bool prepare(const QString& excludeCondition, QString& flag);
    // The UPDATE's assignments of what the fields show.
    QStringList assignments() const;

    QString m_permissionId = QStringLiteral("0");
    QString m_employeeId = QStringLiteral("0");
    QString m_addedId;
    int m_accessLevel = 0;
    bool m_changed = false;
    // The columns the clerk changed since the card showed the stored permission.
    core::CardColumns* m_columns = nullptr;
};

}  // namespace employees
