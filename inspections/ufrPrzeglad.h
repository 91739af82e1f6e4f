#pragma once

#include <QDate>
#include <QString>
#include <QStringList>
#include <array>

#include "core/TStringMap.h"
#include "framework/WorkCard.h"
#include "framework/uxfrEdc.h"
#include "inspections/uLogPrzeglady.h"
#include "platform/controls/StoredSpinBox.h"

class QCheckBox;
class QLabel;
class QPlainTextEdit;
class QRadioButton;
class TXComboBox;
class TXDateTimePicker;
class TXEdit;
namespace core {
class CardColumns;
}
namespace platform::ui {
class TFlatButton;
}

namespace inspections {

// The inspection editor: one inspection or overhaul of one machine with its type, dates,
// reminder, performers with their times and labour cost, costs, texts, UDT inspector and
// receiving employee, and its links to a request, a series and a production-line
// inspection. Opened through Interface::EdcSimple<TfrPrzeglad> (EditInspection,
// CloneInspection): the saved inspection's id, 0 when cancelled or not saved.
//
// Parameters: "ID_ZGL" the request a new inspection is based on; "ID_MAS" a machine the
// inspection is fixed to; "_@KOPIA#" the inspection a new one is copied from (opened with
// id "0"). Saving is the data library's (InsertInspection, UpdateInspection), in short
// transactions of its own; the editor only gathers the values.
class TfrPrzeglad : public TxfrEdc {
    Q_OBJECT
public:
    TfrPrzeglad(const QString& id, core::TStringMap* params, QWidget* owner);

    int Prepare() override;
    int SetControls() override;
    // The opening: a new, copied or loaded inspection, the request, the fixed machine.
    int LoadRecord() override;
    // "&Zatwierdź".
    void OkClicked() override;

    // Loads RecordId into the controls; false when it stopped at a missing row, firm, type
    // or machine (after its message).
    bool LoadInspection();
    void ClearFields();
    // The values of the controls as the data library saves them.
    InspectionValues GatherValues() const;
    // Saves as "&Zatwierdź" does: 1 saved (ResultId the id), 0 the user chose not to save
    // ("Nie"), below 0 refused or failed (the editor stays open).
    int SaveInspection();

    // Links and follow-ups.
    void ShowInspectionDates();
    int FillFromRequest(const QString& requestId);
    void ShowSeriesSource(const QString& id);
    bool IsLineInspection() const;
    void LockLineInspection();

    // Performers and costs.
    void SumCosts();
    // Keeps the downtime at least as long as the inspection time.
    void TimesChanged();
    void ReminderChanged();

    // Handlers.
    void sbSzukajMaszynyClick();
    void sbSzukajTypuPrzegladuClick();
    void sbFirmaSerwListClick();
    void sbInspektorClick();
    void btOdebralClick();
    void btKosztCzesciClick();
    void sbCyklicznieClick();
    void ckWykClick();
    void ckZatwierdzonoClick();
    void PerformerPicked(int row);
    void PerformerBoxClicked(int row);

    // Members.
    QString RecordId = QStringLiteral("0");
    QStringList MachineRow{QString(), QString(), QString(), QStringLiteral("CANCEL")};
    QStringList FirmRow;
    QString TypeId = QStringLiteral("1");
    QString InspectorId = QStringLiteral("1");
    QString RequestId = QStringLiteral("0");
    std::array<QString, 5> PerformerIds;
    QString LineInspectionId;
    core::TStringMap RowMap;
    core::TStringMap OpenedRow;
    core::TStringMap RequestRow;
    bool Loading = false;
    // DATA_PRZ: the machine's last done date when the editor opened.
    QDate LastDoneDate;

    // Controls.
    TXEdit* edTypPrzegladu;
    platform::ui::TFlatButton* sbSzukajTypuPrzegladu;
    TXEdit* edMaszyna;
    platform::ui::TFlatButton* sbSzukajMaszyny;
    QRadioButton* rbPrzeglad;
    QRadioButton* rbRemont;
    QLabel* laZgl;
    QLabel* laCykl;
    QLabel* laDataOst;
    QLabel* laDataPoprz;
    TXDateTimePicker* dtpNastepnyPrzeglad;
    QLabel* laPrzypomnij;
    StoredSpinBox* spDni;
    QLabel* laDniWczesniej;
    TXDateTimePicker* dtpZatrzymanie;
    QCheckBox* ckDopuszczenie;
    QRadioButton* rbGwarancyjny;
    QRadioButton* rbPogwarancyjny;
    QCheckBox* ckWyk;
    TXDateTimePicker* dtpDataWyk;
    QCheckBox* ckZatwierdzono;
    TXEdit* edOdebral;
    platform::ui::TFlatButton* btOdebral;
    TXEdit* edStanLicznika;
    QLabel* paZmiany;
    platform::ui::TFlatButton* sbCyklicznie;

    // "Wykonawcy".
    QWidget* tsWykonawcy;
    TXEdit* edFirma;
    platform::ui::TFlatButton* sbFirmaSerwList;
    std::array<TXEdit*, 5> edWyk{};
    std::array<platform::ui::TFlatButton*, 5> sbWyk{};
    std::array<TXEdit*, 5> seDO{};
    std::array<TXEdit*, 5> seGO{};
    std::array<TXEdit*, 5> seMO{};
    std::array<QCheckBox*, 5> ckCzPO{};
    std::array<TXEdit*, 5> edKwotaPra{};
    TXEdit* edUdt;
    platform::ui::TFlatButton* sbInspektor;

    // "Koszty".
    QWidget* tsKoszty;
    TXEdit* seD;
    TXEdit* seG;
    TXEdit* seM;
    TXEdit* seDp;
    TXEdit* seGp;
    TXEdit* seMp;
    platform::ui::TFlatButton* sbInfoCzasPrzestoju;
    TXEdit* edKosztCzesci;
    platform::ui::TFlatButton* btKosztCzesci;
    TXEdit* edKosztRobocizny;
    TXEdit* edWartFak;
    TXEdit* edMed;
    TXEdit* xedKosztPrz;
    platform::ui::TFlatButton* sbKosztSuma;
    TXEdit* xedKosztWaluta;
    TXComboBox* xcbWaluta;
    TXEdit* edNrFaktury;

    QPlainTextEdit* meZakres;
    QPlainTextEdit* mePrace;
    QPlainTextEdit* memoUwagi;
    QPlainTextEdit* meNaprawy;

protected:
    // Enter confirms and Esc cancels, only while the window itself has the focus.
    void keyPressEvent(QKeyEvent* event) override;

private:
    void buildForm();
    QWidget* buildPerformersTab();
    QWidget* buildCostsTab();
    PerformerRow performer(int row) const;
    // Which inspection column each control gives its value to (m_columns).
    void bindColumns();
    // The columns the clerk changed since the editor showed the stored inspection: the save
    // writes these alone.
    core::CardColumns* m_columns = nullptr;
    bool m_copy = false;
    QString m_fixedMachineId;
};

// The editor on an inspection ("0": a new one, preset from params) after right "R"; the
// saved id, 0 when the right is missing or nothing was saved.
int EditInspection(const QString& id, core::TStringMap* params, QWidget* owner);
// The editor on a copy of the inspection after right "R"; the new id, or 0.
int CloneInspection(int sourceId, QWidget* owner);

}  // namespace inspections
