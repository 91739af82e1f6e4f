#pragma once

#include <QDialog>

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

// Adds or edits one permission a machine requires (UPRAWNIENIA with id_mas_upr): a name,
// in capitals in the letters a to z, at most once per machine, and a description.
class TUprawnienieForm : public QDialog {
    Q_OBJECT
public:
    explicit TUprawnienieForm(QWidget* owner = nullptr);

    // permissionId "0" or empty adds one. 1 saved or confirmed, 2 cancelled.
    int Execute(const QString& permissionId, int accessLevel, const QString& machineId,
                const QString& machineName);
    // 1 saved; -1099 refused or failed (after the message).
    int InsertPermission();
    int UpdatePermission();

    void sbOKClick();
    void sbAnulujClick();
    void Zmiany();

    platform::ui::THeaderLabel* lblHeader = nullptr;
    QLabel* lblNazwaMaszyny = nullptr;
    TXEdit* editNazwa = nullptr;
    QPlainTextEdit* memoOpis = nullptr;
    platform::ui::TFlatButton* sbOK = nullptr;
    platform::ui::TFlatButton* sbAnuluj = nullptr;

private:
    void LoadPermission();
    // The checked, upper-cased name; empty after the warning or the duplicate's error.
    QString checkedName(const QString& excludeCondition);

    QString m_permissionId = QStringLiteral("0");
    int m_accessLevel = 0;
    QString m_machineId = QStringLiteral("0");
    QString m_machineName;
    bool m_changed = false;
    // The columns the clerk changed since the form showed the stored permission.
    core::CardColumns* m_columns = nullptr;
};

}  // namespace employees
