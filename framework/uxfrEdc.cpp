#include "framework/uxfrEdc.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QSpinBox>
#include <QStyle>
#include <QTabBar>
#include <QTabWidget>
#include <QTextEdit>
#include <QVBoxLayout>

#include "core/Connect.h"
#include "core/DMMaszynyUnit.h"
#include "core/DatabaseErrors.h"
#include "core/MessageHooks.h"
#include "core/WriteTransaction.h"
#include "core/uConst.h"
#include "core/uLogApp.h"
#include "core/uLogAppCtl.h"
#include "core/uLogAppGrid.h"
#include "core/uLogAppText.h"
#include "framework/DrawnTabs.h"
#include "framework/EditorControls.h"
#include "framework/FormInput.h"
#include "framework/uxfmLst.h"
#include "platform/controls/StoredSpinBox.h"
#include "platform/controls/XEdit.h"
#include "platform/db/DbError.h"
#include "platform/db/SystemFormats.h"
#include "platform/ui/ButtonBar.h"
#include "platform/ui/CheckDatePicker.h"
#include "platform/ui/FlatButton.h"
#include "platform/ui/FormStyle.h"
#include "platform/ui/GradientPanel.h"
#include "platform/ui/Icons.h"

using core::E_TYP_DANYCH;
using core::TStringMap;
using platform::db::DbError;
using platform::ui::winColor;

namespace {

const QString kValPrefix = QStringLiteral("_@VAL#");

// The tabs of the detail area, drawn by the editor (pcDetailsDrawTab).
class EditorTabBar : public QTabBar {
public:
    EditorTabBar(TxfrEdc* editor, QWidget* parent) : QTabBar(parent), m_editor(editor) {}

protected:
    void paintEvent(QPaintEvent*) override {
        PaintDrawnTabs(this, [this](QPainter& painter, int index, const QRect& rect, bool active) {
            m_editor->pcDetailsDrawTab(painter, index, rect, active);
        });
    }
    QSize tabSizeHint(int index) const override {
        const QSize size = QTabBar::tabSizeHint(index);
        return QSize(fontMetrics().horizontalAdvance(tabText(index)) + 16,
                     std::max(size.height(), fontMetrics().height() + 8));
    }

private:
    TxfrEdc* m_editor;
};

class EditorTabs : public QTabWidget {
public:
    EditorTabs(TxfrEdc* editor, QWidget* parent) : QTabWidget(parent) {
        setTabBar(new EditorTabBar(editor, this));
        setDocumentMode(true);
    }
};

// An integer text (blanks around allowed) in its decimal form; empty when it is none.
QString integerText(const QString& text) {
    bool ok = false;
    const qlonglong value = text.trimmed().toLongLong(&ok);
    return ok ? QString::number(value) : QString();
}

// An amount with two decimals and the system separator, rounded to the grosz; a value that
// is no number shows as zero.
QString amountText(const QString& value) {
    double number = 0.0;
    if (!platform::db::parseNumber(value, number, true))
        number = 0.0;
    return core::FormatAmount(number);
}

// A value of a number kind without exponent notation (1E+20 as 100000000000000000000); any
// other value as it stands.
QString plainNumber(const QString& value, E_TYP_DANYCH kind) {
    double number = 0.0;
    if ((kind != core::TD_ILOSC && kind != core::TD_CALKOWITA && kind != core::TD_ID) ||
        !platform::db::parseNumber(value, number, true))
        return value;
    return platform::db::formatPlainNumber(number);
}

// A stored yes/no ("True"/"False" or a number); ok false when it is neither.
bool readBoolean(const QString& text, bool& ok) {
    double number = 0.0;
    ok = true;
    if (platform::db::parseNumber(text, number))
        return number != 0.0;
    if (text.trimmed().compare(QLatin1String("True"), Qt::CaseInsensitive) == 0)
        return true;
    if (text.trimmed().compare(QLatin1String("False"), Qt::CaseInsensitive) == 0)
        return false;
    ok = false;
    return false;
}

core::TDMMaszyny& dataModule() {
    if (!core::DMMaszyny || !core::DMMaszyny->SharedConnection())
        throw DbError(QStringLiteral("Brak połączenia z bazą danych"));
    return *core::DMMaszyny;
}

// Translates a statement before the save transaction begins: the translation reads the
// table's description, and a transaction whose first step was a read cannot wait for
// another workstation's write lock (SQLite answers busy at once), while one whose first
// step is the write waits for it as long as the busy timeout allows.
void translateAhead(const QString& sql) {
    try {
        dataModule().ADOConnection.translate(sql);
    } catch (const DbError&) {
        // The statement itself reports the failure when it runs.
    }
}

}  // namespace

TxfrEdc::TxfrEdc(const QString& id, TStringMap* params, QWidget* owner)
    : QDialog(owner), Id(id), Params(params) {
    setObjectName(QStringLiteral("xfrEdc"));
    setWindowTitle(core::ProductName);
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    SetEditorBackground(this);
    Lookups.resize(MaxLookups);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    paTitle = NewEditorTitle(this, QStringLiteral("EDYCJA"));
    layout->addWidget(paTitle);

    paClient = new QWidget(this);
    paClient->setObjectName(QStringLiteral("paClient"));
    layout->addWidget(paClient);

    paDetIn = new QFrame(this);
    paDetIn->setObjectName(QStringLiteral("paDetIn"));
    platform::ui::setBackground(paDetIn, winColor(14005919));
    auto* detLayout = new QVBoxLayout(paDetIn);
    detLayout->setContentsMargins(0, 0, 0, 0);
    pcDetails = new EditorTabs(this, paDetIn);
    pcDetails->setObjectName(QStringLiteral("pcDetails"));
    detLayout->addWidget(pcDetails);
    pcDetails->hide();
    paDetIn->hide();
    layout->addWidget(paDetIn, 1);

    pnlOkAnuluj = NewEditorButtonBar(this, &sbOK, &sbAnuluj);
    layout->addWidget(pnlOkAnuluj);

    core::Connect(sbOK, &QAbstractButton::clicked, this, &TxfrEdc::btOKClick);
    core::Connect(sbAnuluj, &QAbstractButton::clicked, this, &TxfrEdc::btAnulujClick);
    core::Connect(pcDetails, &QTabWidget::currentChanged, this, &TxfrEdc::pcDetailsChange);
}

TxfrEdc::~TxfrEdc() {
    // A save never outlives the editor; this only guards against an exception path.
    if (m_saveLevel > 0) {
        try {
            endSave(false);
        } catch (...) {
        }
    }
    // An editor ended without RunEditor decides by its own result.
    EndSession(ResultId);
}

// Opening.

int TxfrEdc::openRecord() {
    HasRecord = false;
    bool ok = false;
    int id = Id.trimmed().toInt(&ok);
    if (!ok)
        id = -1;
    if (Id == QLatin1String("0")) {
        IsNew = true;
        // The row inserted for the key is committed at once, so that no transaction stays
        // open while the user works; the document session undoes it when the editor ends
        // without a result.
        id = -1;
        if (BeginSave()) {
            try {
                id = CreateNewId();
            } catch (const std::exception& e) {
                id = -1;
                // Told once the save transaction has ended, as ReportSaveError is.
                const QString lead = QStringLiteral("Nie udało się dodać rekordu!");
                if (!core::ShowDatabaseError(e, lead))
                    ReportSaveError(lead, QString::fromUtf8(e.what()));
            }
            if (!endSave(id > 0) && id > 0)
                id = -1;
        }
        Id = QString::number(id);
    } else if (id >= 0) {
        Id = QString::number(id);
    }
    return id;
}

void TxfrEdc::LendSession(core::DocumentSession* lent) {
    m_lent = lent;
}

int TxfrEdc::Execute() {
    // Everything the editor and the editors and lists opened from it write, from the row
    // inserted for the key on, is one document: cancelling the editor undoes it (and what
    // the opener that lent the document wrote before).
    m_document.begin(m_lent, true, [this] { reject(); });
    int id = -1;
    {
        // The cause of a database fault follows the box of the failed opening.
        const core::DatabaseSentenceHold cause;
        id = openRecord();
        if (id < 0 && !NewIdFailureShown)
            core::ShowSimpleMessage(QStringLiteral("Blad dodania nowego rekordu!"));
    }
    if (id < 0)
        return -1;
    HasRecord = id > 0;
    if (Prepare() != 1)
        return -1;
    paTitle->setCaption(IsNew ? TitleNew : TitleEdit);
    const QString title = core::PeekMapValue(Params, QStringLiteral("_@TITLE#"));
    if (!title.isEmpty())
        paTitle->setCaption(title);

    // What the load and the first tab set in the controls is the record as read: no change.
    const StoredValue::LoadScope load;
    if (!loadRecordWhole())
        return -1;
    m_currentTab = pcDetails->currentIndex();
    m_executed = true;
    if (!pcDetails->isHidden())
        TabChanged(0);
    return 1;
}

bool TxfrEdc::loadRecordWhole() {
    // What the opening reads fills the fields that a save writes back: a read the database
    // refused (its cause told once, after the boxes of the helper that read) leaves the editor
    // closed rather than open on blanks a save would write over the record. A row that is
    // not there is no failure: the fields are empty then.
    int loaded = -1;
    const bool read = core::ReadWhole([&] {
        SetControls();
        loaded = LoadRecord();
    });
    if (!read || loaded < 0)
        return false;
    return core::ReadWhole([this] {
        // A row of its own (the one CreateNewId inserted, or one a subclass loaded itself) is
        // remembered as it is stored now.
        if (HasRecord && !saveCheck.isSet())
            saveCheck.remember(TableName, KeyField, Id);
        AfterLoad(Values);
        WriteControls();
        SetFieldFromControlConnection();
    });
}

int TxfrEdc::Prepare() {
    return 1;
}

int TxfrEdc::SetControls() {
    core::ShowSimpleMessage(QStringLiteral("Nie przypisano kontrolek (SetControls)!"));
    return 0;
}

int TxfrEdc::CreateNewId() {
    return 0;
}

int TxfrEdc::LoadRecord() {
    int count = 1;
    if (!IsNew) {
        TStringMap row;
        count = core::SelectToMap(&row, QStringLiteral(" select * from ") + TableName +
                                            QStringLiteral(" where ") + KeyField +
                                            QStringLiteral(" = ") + Id + QLatin1Char(' '));
        m_asLoaded.clear();
        for (const auto& entry : FieldKinds) {
            Values[entry.first] = core::PeekMapValue(&row, entry.first);
            if (count == 1 && row.count(entry.first))
                m_asLoaded[entry.first] = Values[entry.first];
        }
        if (count == 1)
            saveCheck.remember(TableName, KeyField, Id, row);
    }
    if (Params) {
        for (const auto& [key, value] : *Params) {
            if (key.startsWith(kValPrefix))
                Values[key.mid(kValPrefix.size())] = value;
        }
    }
    SavedValues = Values;
    return count;
}

int TxfrEdc::AfterLoad(TStringMap&) {
    return 1;
}

// Fields and controls.

int TxfrEdc::RegisterControl(const QString& fieldName, const QString& defaultValue,
                             E_TYP_DANYCH kind, QWidget* control) {
    if (core::PeekMapValue(&Values, fieldName).isEmpty())
        Values[fieldName] = defaultValue;
    FieldKinds[fieldName] = kind;
    FieldControls[fieldName] = control;
    return 1;
}

void TxfrEdc::RegisterControlConnection(QLineEdit* edit, const QString& fieldName,
                                        const QString& table, const QString& display,
                                        const QString& keyColumn, bool optional) {
    if (LookupCount >= MaxLookups)
        return;
    Lookups[LookupCount] = Lookup{fieldName, table, display, keyColumn, edit, optional};
    ++LookupCount;
}

E_TYP_DANYCH TxfrEdc::FieldKind(const QString& fieldName) const {
    const auto it = FieldKinds.find(fieldName);
    return it != FieldKinds.end() ? it->second : core::TD_DATA;
}

QString TxfrEdc::FieldValue(const QString& fieldName) const {
    return core::GetMapValue(&Values, fieldName);
}

bool TxfrEdc::FieldGreaterThan(const QString& fieldName, int n) const {
    bool ok = false;
    const int value = FieldValue(fieldName).trimmed().toInt(&ok);
    return (ok ? value : 0) > n;
}

bool TxfrEdc::FieldEmpty(const QString& fieldName) const {
    return FieldValue(fieldName).trimmed().isEmpty();
}

void TxfrEdc::ShowFieldError(const QString& message, QWidget* control) {
    core::ShowAlert(core::AlertWarning, message);
    if (control)
        FocusControl(control);
}

void TxfrEdc::FocusControl(QWidget* control) {
    if (control && control->isVisible() && control->isEnabled())
        control->setFocus();
}

int TxfrEdc::IsFieldUnique(const QString& fieldName) const {
    // The edited row is excluded whenever it exists, also a row inserted at opening,
    // which would otherwise clash with itself.
    const QString id = HasRecord ? Id : QStringLiteral("0");
    const int unique = core::IsUniqueValue(fieldName, core::PeekMapValue(&Values, fieldName),
                                           TableName, KeyField, id);
    return unique == 0 || unique == 1 ? unique : -1;
}

QString TxfrEdc::PresetValue(const QString& fieldName) const {
    return core::PeekMapValue(Params, kValPrefix + fieldName.trimmed().toUpper());
}

int TxfrEdc::ClearLink(QLineEdit* edit, const QString& fieldName, bool ask) {
    if (ask && core::ShowAlert(core::AlertQuestion,
                               QStringLiteral("Czy napewno usunąć powiązanie?")) != core::AlertYes)
        return 0;
    Values[fieldName] = QStringLiteral("NULL");
    if (edit)
        edit->clear();
    return 1;
}

void TxfrEdc::CloseDetailQuery(int tabIndex) {
    if (tabIndex < 0 || tabIndex >= MaxDetails || !Details[tabIndex])
        return;
    if (Details[tabIndex]->qMain)
        Details[tabIndex]->qMain->Close();
}

// A lookup without a key (empty, 0, NULL) shows an empty box silently when it is optional
// or the record is new; a key that names no row is reported.
int TxfrEdc::SetFieldFromControlConnection() {
    for (int i = 0; i < LookupCount; ++i) {
        const Lookup& lookup = Lookups[i];
        const QString value = core::PeekMapValue(&Values, lookup.FieldName);
        const QString key = integerText(value);
        // No link yet: an optional one, or a required one of a new record, which the
        // editor's own check asks for at the save.
        if (!(key.toLongLong() > 0) && (lookup.Optional || IsNew)) {
            core::SetControlValue(lookup.Edit, QString(), core::TD_TEKST);
            continue;
        }
        // Only a number is written into the statement; anything else finds no row.
        TStringMap row;
        const int count =
            key.isEmpty() ? 0
                          : core::SelectToMap(&row, QStringLiteral(" select ") + lookup.Display +
                                                        QStringLiteral(" as WANTED_FIELD from ") +
                                                        lookup.Table + QStringLiteral(" where ") +
                                                        lookup.KeyColumn + QStringLiteral(" = ") +
                                                        key + QLatin1Char(' '));
        // Not read (told by SelectToMap) is no missing row; the opening stops on it.
        if (count < 0)
            return 1;
        if (count >= 1) {
            if (!lookup.Edit) {
                core::ShowSimpleMessage(
                    QStringLiteral("Error TxfrEdc::SetFieldFromControlConnection:SetControlValue") +
                    lookup.FieldName);
                return 0;
            }
            lookup.Edit->setText(core::PeekMapValue(&row, QStringLiteral("WANTED_FIELD")));
        } else {
            core::ShowSimpleMessage(QStringLiteral("Nie znaleziono powiązanego rekordu: ") +
                                    lookup.FieldName);
        }
    }
    return 1;
}

void TxfrEdc::WriteControls() {
    for (const auto& entry : FieldKinds)
        WriteControl(entry.first);
}

void TxfrEdc::WriteControl(const QString& fieldName) {
    const auto found = FieldControls.find(fieldName);
    QWidget* control = found != FieldControls.end() ? found->second.data() : nullptr;
    if (!control)
        return;
    const QString value = core::PeekMapValue(&Values, fieldName);
    const E_TYP_DANYCH kind = FieldKind(fieldName);

    if (auto* edit = qobject_cast<QLineEdit*>(control)) {
        const QString shown = kind == core::TD_KWOTA ? amountText(value) : plainNumber(value, kind);
        // A value read is saved as read until the clerk changes what the box shows.
        if (auto* box = qobject_cast<TXEdit*>(edit))
            box->ShowStoredValue(value, shown);
        else
            edit->setText(shown);
    }
    // A spin box shows what it can of a value read and a save writes the value as read; a new
    // record's default is no value read.
    if (auto* spin = qobject_cast<StoredSpinBox*>(control); spin && !IsNew) {
        spin->showStoredValue(value);
    } else if (auto* plain = qobject_cast<QSpinBox*>(control)) {
        if (spin)
            spin->releaseStoredValue();
        bool ok = false;
        const int number = value.trimmed().toInt(&ok);
        if (ok)
            plain->setValue(number);
    }
    // "NULL" is how the editor holds an unticked date.
    const QString dateText = value == QLatin1String("NULL") ? QString() : value;
    try {
        if (auto* picker = qobject_cast<platform::ui::TCheckDatePicker*>(control))
            core::SetDatePickerValue(picker, dateText);
        if (auto* picker = qobject_cast<QDateTimeEdit*>(control))
            core::SetDatePickerValue(picker, dateText);
    } catch (const core::ConvertError&) {
        // A value that is no date leaves the picker as it was.
    }
    if (auto* combo = qobject_cast<QComboBox*>(control)) {
        if (kind != core::TD_ID) {
            core::SelectComboText(combo, value, QString());
        } else {
            bool ok = false;
            const int id = value.trimmed().toInt(&ok);
            core::SelectById(combo, ok ? id : -1);
        }
    }
    if (auto* memo = qobject_cast<QPlainTextEdit*>(control))
        memo->setPlainText(value);
    if (auto* memo = qobject_cast<QTextEdit*>(control))
        memo->setPlainText(value);
    if (auto* box = qobject_cast<QCheckBox*>(control); box && !value.isEmpty()) {
        bool ok = false;
        const bool checked = readBoolean(value, ok);
        if (ok)
            box->setChecked(checked);
    }
    if (auto* label = qobject_cast<QLabel*>(control))
        label->setText(value);
    if (IsNew) {
        m_written.erase(fieldName);
        return;
    }
    bool known = false;
    const QString shown = controlValue(fieldName, control, known);
    m_written[fieldName].hold(value, shown);
    watch(fieldName, control);
}

void TxfrEdc::watch(const QString& fieldName, QWidget* control) {
    if (!m_watched.insert(fieldName).second)
        return;
    // Any value the control is given after the load, by the clerk or by a handler, is a change
    // of its field (StoredValue's rule), also one it shows as it showed the stored value.
    const auto changed = [this, fieldName] {
        const auto written = m_written.find(fieldName);
        if (written != m_written.end())
            written->second.markChanged();
    };
    if (auto* edit = qobject_cast<QLineEdit*>(control))
        core::Connect(edit, &QLineEdit::textChanged, this, changed);
    if (auto* spin = qobject_cast<QSpinBox*>(control))
        core::Connect(spin, qOverload<int>(&QSpinBox::valueChanged), this, changed);
    if (auto* picker = qobject_cast<platform::ui::TCheckDatePicker*>(control))
        core::Connect(picker, &platform::ui::TCheckDatePicker::dateChanged, this, changed);
    if (auto* picker = qobject_cast<QDateTimeEdit*>(control))
        core::Connect(picker, &QDateTimeEdit::dateTimeChanged, this, changed);
    if (auto* combo = qobject_cast<QComboBox*>(control)) {
        core::Connect(combo, qOverload<int>(&QComboBox::currentIndexChanged), this, changed);
        core::Connect(combo, &QComboBox::currentTextChanged, this, changed);
    }
    if (auto* memo = qobject_cast<QPlainTextEdit*>(control))
        core::Connect(memo, &QPlainTextEdit::textChanged, this, changed);
    if (auto* memo = qobject_cast<QTextEdit*>(control))
        core::Connect(memo, &QTextEdit::textChanged, this, changed);
    if (auto* box = qobject_cast<QCheckBox*>(control))
        core::Connect(box, &QCheckBox::toggled, this, changed);
}

void TxfrEdc::ReadControls() {
    for (const auto& entry : FieldKinds)
        ReadControl(entry.first);
}

void TxfrEdc::ReadControl(const QString& fieldName) {
    const auto found = FieldControls.find(fieldName);
    QWidget* control = found != FieldControls.end() ? found->second.data() : nullptr;
    if (!control)
        return;
    bool known = false;
    QString value = controlValue(fieldName, control, known);
    if (!known) {
        core::ShowSimpleMessage(QStringLiteral("Nieznana kontrolka + (") +
                                QString::fromLatin1(control->metaObject()->className()) +
                                QStringLiteral(") ( ") + fieldName + QStringLiteral(" )"));
        return;
    }
    const auto written = m_written.find(fieldName);
    if (written != m_written.end() && written->second.holds() && value == written->second.shown())
        value = written->second.value();
    Values[fieldName] = value;
}

bool TxfrEdc::ShowsAsLoaded(const QString& fieldName) const {
    const auto found = FieldControls.find(fieldName);
    QWidget* control = found != FieldControls.end() ? found->second.data() : nullptr;
    const auto written = m_written.find(fieldName);
    if (!control || written == m_written.end() || !written->second.holds())
        return false;
    bool known = false;
    const QString value = controlValue(fieldName, control, known);
    return known && value == written->second.shown();
}

QString TxfrEdc::controlValue(const QString& fieldName, QWidget* control, bool& known) const {
    const E_TYP_DANYCH kind = FieldKind(fieldName);
    known = false;
    QString value;
    if (auto* edit = qobject_cast<QLineEdit*>(control)) {
        // A box still being typed in gives the value it shows once left (an amount rounded).
        value = EditedText(edit);
        known = true;
    }
    if (auto* spin = qobject_cast<QSpinBox*>(control)) {
        const auto* stored = qobject_cast<StoredSpinBox*>(spin);
        value = stored ? stored->valueToSave() : QString::number(spin->value());
        known = true;
    }
    if (auto* picker = qobject_cast<platform::ui::TCheckDatePicker*>(control)) {
        value = core::DatePickerValue(picker);
        known = true;
    }
    if (auto* picker = qobject_cast<QDateTimeEdit*>(control)) {
        value = core::DatePickerValue(picker);
        known = true;
    }
    if (auto* combo = qobject_cast<QComboBox*>(control)) {
        value =
            kind != core::TD_ID ? combo->currentText() : QString::number(core::SelectedId(combo));
        known = true;
    }
    if (auto* memo = qobject_cast<QPlainTextEdit*>(control)) {
        value = memo->toPlainText();
        known = true;
    }
    if (auto* memo = qobject_cast<QTextEdit*>(control)) {
        value = memo->toPlainText();
        known = true;
    }
    if (auto* box = qobject_cast<QCheckBox*>(control)) {
        value = box->isChecked() ? QStringLiteral("-1") : QStringLiteral("0");
        known = true;
    }
    if (auto* label = qobject_cast<QLabel*>(control)) {
        value = label->text();
        known = true;
    }
    return value;
}

void TxfrEdc::BuildSqlValue(const QString& fieldName) {
    SqlValues[fieldName] =
        core::EditorLiteral(core::PeekMapValue(&Values, fieldName), FieldKind(fieldName));
}

void TxfrEdc::BuildSqlValues() {
    for (const auto& entry : Values)
        BuildSqlValue(entry.first);
}

// Saving.

bool TxfrEdc::Validate() {
    return false;
}

int TxfrEdc::BeforeSave(TStringMap&) {
    return 1;
}

int TxfrEdc::SaveNew() {
    ReadControls();
    if (!Validate())
        return -1;
    BeforeSave(Values);
    BuildSqlValues();
    return InsertRecord();
}

int TxfrEdc::SaveExisting() {
    ReadControls();
    if (!Validate())
        return -1;
    {
        // What the save computes by the editor's own rule (a document's totals shown again) is
        // no change of the clerk's: the save's check does not compare it.
        const StoredValue::LoadScope ownRule;
        BeforeSave(Values);
    }
    BuildSqlValues();
    return UpdateRecord();
}

int TxfrEdc::InsertRecord() {
    QStringList columns;
    QStringList literals;
    for (const auto& [column, literal] : SqlValues) {
        columns << column;
        literals << literal;
    }
    const QString sql = QStringLiteral("insert into ") + TableName + QStringLiteral("( ") +
                        columns.join(QLatin1Char(',')) + QStringLiteral(") values(") +
                        literals.join(QLatin1Char(',')) + QStringLiteral(") ");
    translateAhead(sql);
    if (!BeginSave())
        return -1;
    qint64 rowId = 0;
    try {
        core::TDMMaszyny& dm = dataModule();
        dm.qDynamicUpdate.close();
        dm.qDynamicUpdate.setSql(sql);
        if (dm.qDynamicUpdate.execSql() <= 0)
            throw DbError(QStringLiteral("Nie wstawiono wiersza"), sql);
        rowId = dm.ADOConnection.lastInsertId();
    } catch (const DbError& e) {
        const QString text = InsertFailedText.isEmpty()
                                 ? QStringLiteral("Nie udało się dodać rekordu!")
                                 : InsertFailedText;
        // A fault of the database is told with its cause.
        if (!core::ShowDatabaseError(e, text))
            ReportSaveError(text, e.message() + QStringLiteral("\n") + sql);
        return -1;
    }
    // The key of the row this connection inserted, never the table's largest key, which
    // may be another workstation's row.
    TStringMap row;
    const QString keySql =
        QStringLiteral(" select ") + KeyField + QStringLiteral(" as NEWID from ") + TableName +
        QStringLiteral(" where rowid = ") + QString::number(rowId) + QLatin1Char(' ');
    bool ok = false;
    const int key = core::SelectToMap(&row, keySql) > 0
                        ? core::PeekMapValue(&row, QStringLiteral("NEWID")).toInt(&ok)
                        : 0;
    if (!ok || key <= 0) {
        ReportSaveError(QStringLiteral("Nie udało się odczytać klucza nowego rekordu!"), keySql);
        return -1;
    }
    return key;
}

int TxfrEdc::UpdateRecord() {
    QStringList assignments;
    for (const auto& [column, literal] : SqlValues) {
        if (!keptAsRead(column))
            assignments << column + QStringLiteral(" = ") + literal;
    }
    // Nothing changed: the statement still tells whether the row is there.
    if (assignments.isEmpty())
        assignments << KeyField + QStringLiteral(" = ") + KeyField;
    const QString sql = QStringLiteral("update ") + TableName + QStringLiteral(" set ") +
                        assignments.join(QStringLiteral(", ")) + QLatin1Char(' ') +
                        QStringLiteral(" where ") + KeyField + QStringLiteral(" = ") + Id +
                        QStringLiteral("  ");
    translateAhead(sql);
    if (!BeginSave())
        return -1;
    int changed = 0;
    try {
        core::TDMMaszyny& dm = dataModule();
        dm.qDynamicUpdate.close();
        dm.qDynamicUpdate.setSql(sql);
        changed = dm.qDynamicUpdate.execSql();
    } catch (const DbError& e) {
        if (!UpdateFailedText.isEmpty()) {
            if (!core::ShowDatabaseError(e, UpdateFailedText))
                ReportSaveError(UpdateFailedText, e.message() + QStringLiteral("\n") + sql);
            return -1;
        }
        core::ShowSimpleMessage(QStringLiteral("Błąd zapytania:\n ") + sql);
        if (!core::ShowDatabaseError(e))
            core::ShowSimpleMessage(e.message());
        return -1;
    }
    if (changed <= 0) {
        ReportSaveError(QStringLiteral("Nie zapisano zmian: tego rekordu nie ma już w bazie danych "
                                       "(mógł zostać usunięty na innym stanowisku)."),
                        sql);
        return -1;
    }
    return Id.toInt();
}

bool TxfrEdc::ConfirmSave(const TStringMap&, const TStringMap&) {
    return true;
}

int TxfrEdc::AfterSave() {
    return 1;
}

bool TxfrEdc::BeginSave() {
    if (m_saveLevel > 0)
        return true;
    try {
        // The save only writes: take the write lock at once, so that a busy file makes it
        // wait for the other workstation instead of failing half-way.
        m_saveLevel = dataModule().ADOConnection.beginTransaction();
        m_deferred.emplace();
    } catch (const DbError& e) {
        m_saveLevel = 0;
        core::ShowWriteFailure(QStringLiteral("Nie można rozpocząć zapisu w bazie danych!"), e);
        return false;
    }
    // A document another workstation took over meanwhile is refused before anything else,
    // read under the save's lock; the refusal is told after the rollback.
    if (m_document.refuseTakenOver()) {
        m_takenOver = true;
        endSave(false);
        return false;
    }
    if (!m_checkOnBegin)
        return true;
    try {
        if (saveCheck.verify(changedColumns()))
            return true;
    } catch (const DbError& e) {
        if (!core::ShowDatabaseError(e, QStringLiteral("Nie udało się zapisać rekordu!")))
            ReportSaveError(QStringLiteral("Nie udało się zapisać rekordu!"), e.message());
    }
    // OkClicked asks, once the rollback released the lock.
    endSave(false);
    return false;
}

QStringList TxfrEdc::changedColumns() const {
    // The columns of the fields whose control was given a value since the load (by the clerk or
    // a handler): another workstation's change of any other column, and of one this editor
    // writes at every save by its own rule (a stamp, a total, a running number, a value looked
    // up again), is no conflict.
    QStringList columns;
    for (const auto& entry : SqlValues) {
        const auto written = m_written.find(entry.first);
        if (written != m_written.end() && written->second.changed())
            columns << entry.first;
    }
    return columns;
}

bool TxfrEdc::keptAsRead(const QString& fieldName) const {
    if (IsNew)
        return false;
    const auto loaded = m_asLoaded.find(fieldName);
    const auto value = Values.find(fieldName);
    if (loaded == m_asLoaded.end() || value == Values.end() || value->second != loaded->second)
        return false;
    // A literal the editor wrote itself (a stamp, a computed column) is written.
    const auto literal = SqlValues.find(fieldName);
    return literal == SqlValues.end() ||
           literal->second == core::EditorLiteral(value->second, FieldKind(fieldName));
}

bool TxfrEdc::endSave(bool commit) {
    if (m_saveLevel == 0)
        return true;
    core::TDMMaszyny* dm = core::DMMaszyny;
    bool committed = false;
    if (dm && commit) {
        try {
            dm->ADOConnection.commit();
            committed = true;
        } catch (const DbError& e) {
            // A refused commit (another workstation still reads) leaves the transaction
            // open: it is rolled back below, so that nothing stays locked; the message
            // waits for that.
            core::ShowWriteFailure(core::WriteFailedMessage, e);
        }
    }
    // Back to the level before the save, also when a statement left a savepoint open.
    if (dm && !committed)
        core::RollBackTo(dm->ADOConnection, m_saveLevel - 1);
    m_saveLevel = 0;
    // The messages met during the save are shown now that nothing is locked.
    m_deferred.reset();
    return committed;
}

void TxfrEdc::ReportSaveError(const QString& text, const QString& details) {
    core::ShowAlert(core::AlertError, text, details);
}

void TxfrEdc::EndSession(int result) {
    if (result > 0)
        m_document.keep();
    else
        m_document.end();
}

void TxfrEdc::done(int result) {
    m_document.close(ResultId > 0, [this, result] { QDialog::done(result); });
}

void TxfrEdc::OkClicked() {
    m_takenOver = false;
    save();
    // Stopped by another workstation's change: asked now that nothing is locked; "Tak"
    // saves again over it. Never over a document taken over.
    if (ResultId < 1 && !m_takenOver && saveCheck.state() != core::SaveCheck::State::Unchanged &&
        saveCheck.resolve()) {
        save();
        // Gone meanwhile, or a rule the row broke: told.
        if (ResultId < 1 && !m_takenOver &&
            saveCheck.state() != core::SaveCheck::State::Unchanged &&
            saveCheck.state() != core::SaveCheck::State::Changed)
            saveCheck.resolve();
    }
}

void TxfrEdc::save() {
    m_checkOnBegin = true;
    const struct Reset {
        bool& flag;
        ~Reset() { flag = false; }
    } reset{m_checkOnBegin};
    const QString idBefore = Id;
    const bool isInsert = Id == QLatin1String("0");
    // A number box, or the edit box of a field of a number kind, that holds no number refuses
    // the save before anything is read or written; the box of an integer or id field holds a
    // whole number or nothing.
    QList<QLineEdit*> numberFields;
    QList<QLineEdit*> wholeFields;
    for (const auto& [field, kind] : FieldKinds) {
        const auto control = FieldControls.find(field);
        auto* edit = control != FieldControls.end()
                         ? qobject_cast<QLineEdit*>(control->second.data())
                         : nullptr;
        if (edit && (kind == core::TD_KWOTA || kind == core::TD_ILOSC))
            numberFields << edit;
        else if (edit && (kind == core::TD_CALKOWITA || kind == core::TD_ID))
            wholeFields << edit;
    }
    if (!core::CheckNumberBoxes(this, numberFields, wholeFields)) {
        ResultId = -1;
        return;
    }
    try {
        ResultId = isInsert ? SaveNew() : SaveExisting();
        if (ResultId < 1) {
            endSave(false);
            Id = idBefore;
            return;
        }
        // Follow-up statements join the save even when the subclass wrote nothing itself.
        if (!BeginSave()) {
            ResultId = -1;
            Id = idBefore;
            return;
        }
        Id = QString::number(ResultId);
        if (!ConfirmSave(SavedValues, Values)) {
            ResultId = -1;
            endSave(false);
            done(QDialog::Rejected);
            return;
        }
        // A follow-up that failed refuses the save: rolled back, and the editor stays open with
        // the user's input, as after a failed insert or update.
        if (AfterSave() <= 0) {
            ResultId = -1;
            endSave(false);
            Id = idBefore;
            return;
        }
        // The row as the save left it: what it merely wrote again of another workstation's
        // change is put back, and the editor's rules run on it (see core::SaveCheck).
        if (!saveCheck.settle()) {
            ResultId = -1;
            endSave(false);
            Id = idBefore;
            return;
        }
        if (!endSave(true)) {
            // Nothing was saved: the editor stays open with the user's input.
            ResultId = -1;
            Id = idBefore;
            return;
        }
    } catch (const std::exception& e) {
        ResultId = -1;
        Id = idBefore;
        endSave(false);
        core::ShowFailure(e, QStringLiteral("Nie udało się zapisać rekordu!"));
        return;
    }
    done(QDialog::Accepted);
}

// Buttons and tabs.

bool TxfrEdc::RefuseTakenOver() {
    return m_document.refuseTakenOver();
}

void TxfrEdc::Confirm() {
    m_confirm.run([this] {
        // A document taken over answers so before any check or question of the save.
        if (RefuseTakenOver()) {
            ResultId = -1;
            return false;
        }
        OkClicked();
        return ResultId > 0;
    });
}

void TxfrEdc::btOKClick() {
    Confirm();
}

void TxfrEdc::btAnulujClick() {
    ResultId = 0;
    done(QDialog::Rejected);
}

void TxfrEdc::TabChanging(int) {}

void TxfrEdc::TabChanged(int) {}

void TxfrEdc::pcDetailsChange(int index) {
    // Pages added while the subclass builds its form are no change of tab.
    if (!m_executed) {
        m_currentTab = index;
        return;
    }
    const int previous = m_currentTab;
    m_currentTab = index;
    try {
        if (previous >= 0 && previous != index && previous < pcDetails->count())
            TabChanging(previous);
        if (index >= 0)
            TabChanged(index);
    } catch (const std::exception& e) {
        core::ShowFailure(e);
    }
}

void TxfrEdc::pcDetailsDrawTab(QPainter& painter, int tabIndex, const QRect& rect, bool active) {
    core::DrawPageTab(painter, rect, pcDetails->tabText(tabIndex), active);
}

void TxfrEdc::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (!m_shownOnce) {
        m_shownOnce = true;
        // A fixed-size window, as large as its content asks, centred over its owner.
        setFixedSize(size().expandedTo(minimumSizeHint()));
        platform::ui::centerWindow(this, parentWidget());
    }
}
