#pragma once

#include <QDialog>
#include <QString>
#include <utility>
#include <vector>

class QCheckBox;
class QLabel;
class QPlainTextEdit;
class TXComboBox;
class TXEdit;
namespace core {
class CardColumns;
}
namespace platform::ui {
class TFlatButton;
}

namespace analyses {

// The activity editor "Działania": one activity of a register machine (DZIALANIA), in new
// mode for MachineId or in edit mode for ActivityId. The caller sets the mode and the id
// and shows the dialog modally: Accepted when the record was written.
class TfrCzasDzialanie : public QDialog {
    Q_OBJECT
public:
    explicit TfrCzasDzialanie(QWidget* owner);

    // The seven checks in order; the first that fails warns and answers false.
    bool Validate();
    bool InsertActivity();
    bool UpdateActivity();
    void LoadActivity(const QString& activityId);
    void ShowMachine(const QString& machineId);

    void FormShow();
    // FormShow's reads before the editor is shown, as one opening (core::ReadWhole): false,
    // the cause told once, when one failed, and the caller does not show the editor then.
    bool Open();
    void ckOkresoweClick();
    void cbbJednostkaChange();
    void sbSzukajWytworceClick();
    void sbOKClick();
    void sbAnulujClick();

    bool EditMode = false;
    QString MachineId;
    QString ActivityId;

    QLabel* laHeader = nullptr;
    QLabel* laKodMas = nullptr;
    QLabel* laNazwaMas = nullptr;
    TXEdit* xedTyp = nullptr;
    platform::ui::TFlatButton* sbSzukajWytworce = nullptr;
    QCheckBox* ckOkresowe = nullptr;
    QLabel* Label2 = nullptr;
    TXEdit* xedPo = nullptr;
    TXComboBox* cbbJednostka = nullptr;
    TXEdit* xedOd = nullptr;
    QLabel* laJedn1 = nullptr;
    TXEdit* xedDo = nullptr;
    QLabel* laJedn2 = nullptr;
    QCheckBox* ckWyk = nullptr;
    QPlainTextEdit* meOpis = nullptr;
    QLabel* paZmiany = nullptr;
    platform::ui::TFlatButton* sbOK = nullptr;
    platform::ui::TFlatButton* sbAnuluj = nullptr;

protected:
    void showEvent(QShowEvent* event) override;

private:
    // Runs the insert or update; a failure shows the database's reason.
    bool write(const QString& sql);
    // The columns an update writes, each with its value as the editor shows it.
    std::vector<std::pair<QString, QString>> activityColumns() const;
    bool m_shown = false;
    // The columns the clerk changed since the editor showed the stored activity: an update
    // writes these alone.
    core::CardColumns* m_columns = nullptr;
};

}  // namespace analyses
