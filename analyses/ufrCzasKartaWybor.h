#pragma once

#include <QDialog>
#include <QStringList>

class QLabel;
class QTreeWidget;
class TXEdit;
namespace platform::ui {
class TFlatButton;
}

namespace analyses {

// "Karta roboczogodzin": chooses an employee and up to nine machines and previews their
// blank hours card.
class TfrCzasKartaWybor : public QDialog {
    Q_OBJECT
public:
    explicit TfrCzasKartaWybor(QWidget* owner);

    // Refills the list view from the chosen ids, in their order; not read (the cause told
    // once), every chosen machine is shown as "(nie odczytano)".
    void FillMachineList();
    // Warns and answers false without a machine or an employee.
    bool CanPrint();

    void sbWybierzPracClick();
    void sbDodajMasClick();
    void sbUsunMasClick();
    void sbOKClick();

    // The employee picker's answer (id, surname, first name, ..., "OK"); one empty text
    // before a pick.
    QStringList Employee{QString()};
    QStringList MachineIds;

    QLabel* lblHeader = nullptr;
    TXEdit* xedPracownik = nullptr;
    platform::ui::TFlatButton* sbWybierzPrac = nullptr;
    QTreeWidget* lvMaszyny = nullptr;
    platform::ui::TFlatButton* sbDodajMas = nullptr;
    platform::ui::TFlatButton* sbUsunMas = nullptr;
    platform::ui::TFlatButton* sbOK = nullptr;
    platform::ui::TFlatButton* sbAnuluj = nullptr;
};

}  // namespace analyses
