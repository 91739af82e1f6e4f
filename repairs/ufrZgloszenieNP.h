#pragma once

#include <QDialog>
#include <QString>
#include <array>
#include <memory>
#include <vector>

#include "core/SaveCheck.h"
#include "core/WindowDocument.h"
#include "repairs/ZgloszenieRecord.h"

class QButtonGroup;
class QCheckBox;
class QLabel;
class QListWidget;
class QPlainTextEdit;
class QRadioButton;
class QTabWidget;
class TADORefreshData;
class TXDateTimePicker;
class TXEdit;
class TxDataSet;
class TxDBControl;
class TxDBTable;
namespace core {
class CardColumns;
}
namespace platform::db {
class Query;
}
namespace platform::grid {
class TXDBGrid;
}
namespace platform::ui {
class TFlatButton;
}

namespace repairs {

// The repair or inspection request of one machine over five tabs: the reporter, the
// maintenance service, the executor's representative, the receiver and the recommended
// parts. A new request's row is inserted before the window shows; part links are written
// when added or removed; every confirmation rewrites the whole row and the request's
// calendar event. Whether any of it stays is the opener's (EditMachineRequest runs the
// form as one undoable document, lent to the form: its cancel undoes the document before
// it closes, and it stays open when that cannot be written).
class TfrZgloszenieNP : public QDialog {
    Q_OBJECT
public:
    explicit TfrZgloszenieNP(QWidget* owner = nullptr);
    ~TfrZgloszenieNP() override;

    // Request id "0" or empty: a new request of the machine (name and code are used for it
    // only). 1 saved and closed (or confirmed at access level 0), 2 cancelled or the new
    // row could not be written (the window is then not shown). lent: the document of the
    // opener, which ends it (core::EndLentSession); the form has none of its own.
    int Execute(const QString& requestId, int accessLevel, const QString& machineId,
                const QString& machineName, const QString& machineCode,
                core::DocumentSession* lent = nullptr);

    bool SaveRequest();
    // The request values as the controls hold them.
    TRequestValues GatherValues() const;
    void LoadRequestDetails();
    void ClearActions();
    void AddAction();
    void RemoveAction();
    QString RequestTypeCode() const;
    // The first slot whose text, trimmed, is empty; -1 when all 20 are used.
    int FirstFreeAction() const;
    QString PickPerformerName(TXEdit* edit);

    // Handlers.
    void sbOKClick();
    void sbAnulujClick();
    void sbDrukujClick();
    void sbPrzegladClick();
    void sbDodajCzeClick();
    void sbUsunCzeClick();
    void sbLokalizacjaClick();
    void sbFirmaClick();
    // An employee picker: the id into idMember, "surname first name" into edit.
    void pickEmployee(TXEdit* edit, QString* idMember);
    void pickPart(TXEdit* edit);

    static constexpr int ActionCount = 20;

    QString RequestId = QStringLiteral("0");
    QString MachineId = QStringLiteral("0");
    bool Editable = false;
    QString ReporterId = QStringLiteral("0");
    QString AcceptorId = QStringLiteral("0");
    QString ReceiverId = QStringLiteral("0");
    QString LocationId = QStringLiteral("1");
    QString TypeText = QStringLiteral("0");
    QString NextNumber;

    QLabel* lblHeader = nullptr;
    QTabWidget* pcZgloszenie = nullptr;
    QWidget* tsZglaszajacy = nullptr;
    QWidget* tsSUR = nullptr;
    QWidget* tsWykonawca = nullptr;
    QWidget* tsOdbierajacy = nullptr;
    QWidget* tsCze = nullptr;
    TXDateTimePicker* dtZgloszenie = nullptr;
    TXDateTimePicker* dtpZglCzas = nullptr;
    TXEdit* edMaszyna = nullptr;
    TXEdit* edKod = nullptr;
    TXEdit* edLokalizacja = nullptr;
    platform::ui::TFlatButton* sbLokalizacja = nullptr;
    TXEdit* edNrZgl = nullptr;
    TXEdit* edZglaszajacy = nullptr;
    platform::ui::TFlatButton* sbSzukajZglaszajacy = nullptr;
    QPlainTextEdit* meOpis = nullptr;
    QButtonGroup* grRodzaj = nullptr;
    QRadioButton* rbNaprawa = nullptr;
    QRadioButton* rbPrzeglad = nullptr;
    QCheckBox* ckWyk = nullptr;
    TXEdit* edPrzyjmujacy = nullptr;
    platform::ui::TFlatButton* sbSzukajPrzyjmujacy = nullptr;
    TXDateTimePicker* dtPrzyjecie = nullptr;
    TXEdit* edDecyzja = nullptr;
    TXDateTimePicker* dtPlanowaneWykonanie = nullptr;
    std::array<TXEdit*, 3> edPrac{};
    std::array<platform::ui::TFlatButton*, 3> sbSzukajPrac{};
    TXEdit* edFirma = nullptr;
    platform::ui::TFlatButton* sbFirma = nullptr;
    QListWidget* lvZakresDzialan = nullptr;
    platform::ui::TFlatButton* sbDodajDzialanie = nullptr;
    platform::ui::TFlatButton* sbUsunDzialanie = nullptr;
    QPlainTextEdit* meUwagi = nullptr;
    std::array<TXEdit*, 6> edPodzespol{};
    std::array<platform::ui::TFlatButton*, 6> sbPodzespol{};
    TXEdit* edPrzedstawiciel = nullptr;
    TXDateTimePicker* dtPrzedstawiciel = nullptr;
    TXEdit* edOdbierajacy = nullptr;
    platform::ui::TFlatButton* sbOdbierajacy = nullptr;
    TXDateTimePicker* dtOdbierajacy = nullptr;
    platform::ui::TFlatButton* sbDodajCze = nullptr;
    platform::ui::TFlatButton* sbUsunCze = nullptr;
    platform::grid::TXDBGrid* dbMain = nullptr;
    TxDataSet* qMain = nullptr;
    TADORefreshData* rdMain = nullptr;
    platform::ui::TFlatButton* sbAnuluj = nullptr;
    platform::ui::TFlatButton* sbOK = nullptr;
    platform::ui::TFlatButton* sbDrukuj = nullptr;
    platform::ui::TFlatButton* sbPrzeglad = nullptr;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    // Any result but 1 undoes the lent document first (core::WindowDocument::close).
    void done(int result) override;
    // Insert and Delete in the action list add and remove an action.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildForm();
    QWidget* buildReporterTab();
    QWidget* buildMaintenanceTab();
    QWidget* buildRepresentativeTab();
    QWidget* buildReceiverTab();
    QWidget* buildPartsTab();
    void createBindings();
    // Which request column each control gives its value to (m_columns).
    void bindColumns();
    void refreshParts(int locate);

    // What Execute reads after the new request's row is written (core::ReadWhole).
    void readOpening(bool isNew);

    // Whether the next number the form read while it was made was read: it does not open
    // otherwise.
    bool m_madeRead = false;
    std::vector<std::unique_ptr<TxDBControl>> m_bindings;
    std::unique_ptr<platform::db::Query> m_loadQuery;
    std::unique_ptr<TxDBTable> m_table;
    // The columns the clerk changed since the form showed the stored request.
    core::CardColumns* m_columns = nullptr;
    // A new request: its save writes every column.
    bool m_isNew = false;
    core::WindowDocument m_document;
};

// The request form for machine id, name and code, run as one document that is undone
// unless the form ends with 1: the request's id when confirmed, else 0.
int EditMachineRequest(const QString& requestId, const QString& machineId,
                       const QString& machineName, const QString& machineCode);
// The request form for a stored request, or for a new one ("0") of a machine chosen first,
// after the right "L": 1 confirmed; -1 the picker cancelled, the request or its machine not
// found, or the form not confirmed; 0 the right refused or the chosen machine gone.
int OpenRequest(const QString& requestId);

}  // namespace repairs
