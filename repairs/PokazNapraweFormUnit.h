#pragma once

#include <QDialog>
#include <QString>
#include <QStringList>
#include <array>

#include "core/SaveCheck.h"
#include "core/TStringMap.h"
#include "framework/WorkCard.h"
#include "platform/ui/SaveOnce.h"
#include "repairs/NaprawaRecord.h"

class QCheckBox;
class QLabel;
class QPlainTextEdit;
class QTabWidget;
class TXComboBox;
class TXDateTimePicker;
class TXEdit;
namespace core {
class CardColumns;
}
namespace platform::ui {
class TFlatButton;
}

namespace repairs {

// The work cards' rule of the labour cost (framework/WorkCard.h).
using ::ToggledLabourCost;

// The repair card: one repair of one machine with its reporter, dates, durations, defect
// type and receiver, and in its tabs the costs, the five performers, the cause, the
// measures, the recommendations and the outside firm. Created without an owner and shown
// through Execute; saving is the data library's (InsertRepair, UpdateRepair). The card
// keeps the loaded record and writes back only what its controls hold, so values it never
// showed are saved as they were stored.
class TPokazNapraweForm : public QDialog {
    Q_OBJECT
public:
    explicit TPokazNapraweForm(QWidget* owner = nullptr);

    // 1 saved (or "Nie" to the save question of an existing repair), 2 cancelled, -1099
    // when the card was not shown (firm not found, an existing repair without machine and
    // reporter). person and firmName are accepted and not used.
    int Execute(const QString& repairId, int accessLevel, const QString& machineId,
                const QString& machineName, const QString& employeeId, const QString& surname,
                const QString& firstName, const QString& person, const QString& firmId,
                const QString& firmName, core::TStringMap* params);

    void ClearForNewRepair();
    void LoadRepair();
    void FillFromRequest(const QString& requestId);
    bool IsLineRepairMember() const;
    void LockLineRepairFields();
    // The record as the controls hold it, over the loaded one.
    RepairRecord GatherRecord() const;
    int InsertRepair();
    int UpdateRepair();

    // Handlers.
    void sbOKClick();
    void sbAnulujClick();
    void sbSzukajMaszyneClick();
    void sbInfoMaszynaClick();
    void sbSzukajPracownikaClick();
    void sbInfoPracownikClick();
    void sbWybierzFirmeClick();
    void sbKntClick();
    void lbtPrzUsClick();
    void btOdebralClick();
    void sbDrukujNapraweClick();
    void ckZatwierdzonoClick();
    void PerformerPicked(int row);
    void PerformerBoxClicked(int row);
    void btKosztCzesciClick();
    void btSumaKosztClick();

    // The id of the repair the card saved; "0" after "&Anuluj".
    QString SavedId;
    QString RepairId = QStringLiteral("0");
    int AccessLevel = 0;
    QStringList MachineRow{QString(), QString(), QString(), QString()};
    QStringList ReporterRow{QString(), QString(), QString(), QString(), QString(), QString()};
    QStringList FirmRow{QString(), QString(), QString(), QString()};
    std::array<QString, 5> PerformerIds{QStringLiteral("0"), QStringLiteral("0"),
                                        QStringLiteral("0"), QStringLiteral("0"),
                                        QStringLiteral("0")};
    QString RequestId = QStringLiteral("0");
    QString DefectTypeId;
    core::TStringMap RequestRow;
    QString ReceiverId;
    bool Loading = false;

    QLabel* lblHeader = nullptr;
    TXEdit* editMaszyna = nullptr;
    platform::ui::TFlatButton* sbSzukajMaszyne = nullptr;
    platform::ui::TFlatButton* sbInfoMaszyna = nullptr;
    TXEdit* editPracownik = nullptr;
    platform::ui::TFlatButton* sbSzukajPracownika = nullptr;
    platform::ui::TFlatButton* sbInfoPracownik = nullptr;
    QLabel* laZgl = nullptr;
    TXDateTimePicker* dtpUszkodzenie = nullptr;
    TXDateTimePicker* dtpUszkodzenieTime = nullptr;
    TXDateTimePicker* dtpNaprawaPlan = nullptr;
    TXDateTimePicker* dtpNaprawaTimePlan = nullptr;
    TXDateTimePicker* dtpNaprawa = nullptr;
    TXDateTimePicker* dtpNaprawaTime = nullptr;
    TXDateTimePicker* dtpZatrzymanie = nullptr;
    TXDateTimePicker* dtpGwar = nullptr;
    TXEdit* seD = nullptr;
    TXEdit* seG = nullptr;
    TXEdit* seM = nullptr;
    TXEdit* seDp = nullptr;
    TXEdit* seGp = nullptr;
    TXEdit* seMp = nullptr;
    platform::ui::TFlatButton* sbCzPInfo = nullptr;
    TXEdit* edUrd = nullptr;
    platform::ui::TFlatButton* sbKnt = nullptr;
    platform::ui::TFlatButton* lbtPrzUs = nullptr;
    TXEdit* edOdebral = nullptr;
    platform::ui::TFlatButton* btOdebral = nullptr;
    QCheckBox* ckWyk = nullptr;
    QCheckBox* ckZatwierdzono = nullptr;

    QTabWidget* pcPrzeglad = nullptr;
    QWidget* tsKoszty = nullptr;
    TXEdit* edKosztCzesci = nullptr;
    platform::ui::TFlatButton* btKosztCzesci = nullptr;
    TXEdit* edKosztRobocizny = nullptr;
    TXEdit* edWartFak = nullptr;
    TXEdit* edMed = nullptr;
    TXEdit* xedKosztNap = nullptr;
    platform::ui::TFlatButton* btSumaKoszt = nullptr;
    TXEdit* edNrFaktury = nullptr;
    TXEdit* xedKosztWaluta = nullptr;
    TXComboBox* xcbWaluta = nullptr;

    QWidget* tsWykonawcy = nullptr;
    std::array<TXEdit*, 5> edOsoba{};
    std::array<platform::ui::TFlatButton*, 5> sbPrac{};
    std::array<TXEdit*, 5> seDO{};
    std::array<TXEdit*, 5> seGO{};
    std::array<TXEdit*, 5> seMO{};
    std::array<QCheckBox*, 5> ckCzPO{};
    std::array<TXEdit*, 5> edKwotaPra{};

    QPlainTextEdit* memoPrzyczyna = nullptr;
    QPlainTextEdit* memoSrodki = nullptr;
    QPlainTextEdit* memoUwagi = nullptr;
    TXEdit* edFirmaNap = nullptr;
    platform::ui::TFlatButton* sbWybierzFirme = nullptr;
    QPlainTextEdit* memoFirmaZew = nullptr;

    platform::ui::TFlatButton* sbDrukujNaprawe = nullptr;
    platform::ui::TFlatButton* sbOK = nullptr;
    platform::ui::TFlatButton* sbAnuluj = nullptr;

protected:
    // Enter confirms and Esc cancels when the key reaches the window itself.
    void keyPressEvent(QKeyEvent* event) override;

private:
    void buildForm();
    QWidget* buildCostsTab();
    QWidget* buildPerformersTab();
    void setCaption(const QString& text);
    bool isNew() const;
    // The opening's reads, within one core::ReadWhole: the firm (false when it is not there),
    // then the repair or the new one's machine and request (false when the card is not shown).
    bool readFirm(const QString& firmId);
    bool readOpening(const QString& machineId, const QString& employeeId, core::TStringMap* params);
    void showReporter();
    // Which repair column each control gives its value to (m_columns).
    void bindColumns();
    PerformerRow performer(int row) const;
    // Whether what the card read while it was made (the system employee) was read whole.
    bool m_madeRead = false;
    RepairRecord m_record;
    // The columns the clerk changed since the card showed the stored repair: the save writes
    // these alone.
    core::CardColumns* m_columns = nullptr;
    // "Zatwierdź" saves once.
    platform::ui::SaveOnce m_confirm;
};

// Previews the print of stored repair repairId.
void PrintRepairDetails(const QString& repairId);

}  // namespace repairs
