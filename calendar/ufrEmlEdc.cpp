/*
 * Edits one e-mail row with its attachment and can send it through the mail server. AfterLoad
 * turns the stored attachment into a file and keeps its path in m_attachmentPath or, if that
 * fails, keeps the stored name in m_keptStoredName. The attachment buttons work on these two
 * members alone, and the row changes only on save: BeforeSave settles the name, AfterSave the
 * bytes and the size. Sending reads what is typed in the controls, calls SendEmail and, on
 * success, marks the message as sent and saves through Confirm. ComposeEmail opens the same editor
 * on a new row prefilled through its parameters.
 */
#include "calendar/ufrEmlEdc.h"

#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <exception>

#include "calendar/PowiadomieniaGui.h"
#include "calendar/uEmail.h"
#include "core/Connect.h"
#include "core/DMMaszynyUnit.h"
#include "core/DatabaseErrors.h"
#include "core/FileReplace.h"
#include "core/MessageHooks.h"
#include "core/ModuleServices.h"
#include "core/UserSession.h"
#include "core/uConst.h"
#include "core/uLogApp.h"
#include "core/uLogAppText.h"
#include "framework/uInterface.h"
#include "platform/controls/LimitedMemo.h"
#include "platform/controls/XEdit.h"
#include "platform/db/Connection.h"
#include "platform/ui/ButtonBar.h"
#include "platform/ui/FlatButton.h"
#include "platform/ui/ModalSeam.h"

namespace calendar {

namespace {

// The lead of a send stopped by a failed read, before the cause's sentence.
const QString kSendFailed = QStringLiteral("Nie wysłano wiadomości.");

QLabel* caption(const QString& text, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return label;
}

// The name is read as Latin-1, so it has to stay plain ASCII, while the visible text comes as a
// QString and may hold Polish letters.
platform::ui::TFlatButton* flatButton(const char* name, const QString& text, QWidget* parent) {
    auto* button = new platform::ui::TFlatButton(text, QIcon(), parent);
    button->setObjectName(QLatin1String(name));
    button->setMinimumSize(70, 24);
    return button;
}

}  // namespace

TfrEmlEdc::TfrEmlEdc(const QString& id, core::TStringMap* params, QWidget* owner)
    : TxfrEdc(id, params, owner) {
    setObjectName(QStringLiteral("TfrEmlEdc"));
    auto* grid = new QGridLayout(paClient);
    grid->setContentsMargins(8, 8, 8, 8);
    grid->setHorizontalSpacing(6);
    grid->setVerticalSpacing(4);
    // Takes the address of the member, because it creates the control and stores it there itself.
    // The members are null until these calls, so every use of the edits has to come after them.
    auto edit = [this](TXEdit** field, const char* name, int length) {
        *field = new TXEdit(paClient);
        (*field)->setObjectName(QLatin1String(name));
        (*field)->SetLengthLimit(length);
    };
    edit(&edTemat, "edTemat", 255);
    edit(&edEmail, "edEmail", 255);
    edit(&edNadawca, "edNadawca", 50);
    edit(&edNadawcaAdres, "edNadawcaAdres", 255);
    edTemat->setMinimumWidth(420);
    edNadawcaAdres->setReadOnly(true);

    int row = 0;
    // The sender is kept for the record only: sending takes it from the settings.
    auto* laNadawca = caption(QStringLiteral("Nadawca: "), paClient);
    auto* laNadawcaAdres = caption(QStringLiteral("Adres e-mail nadawcy"), paClient);
    // The four widgets are hidden, not left out: SetControls registers both edits for the sender's
    // columns, so they must exist for the values to pass through load and save.
    for (QWidget* hidden :
         {static_cast<QWidget*>(laNadawca), static_cast<QWidget*>(edNadawca),
          static_cast<QWidget*>(laNadawcaAdres), static_cast<QWidget*>(edNadawcaAdres)})
        hidden->hide();
    // Within a pair only the second call advances the row, so a caption and its field share one
    // line. A new field needs the same pattern, or it lands on top of its neighbour.
    grid->addWidget(laNadawca, row, 0);
    grid->addWidget(edNadawca, row++, 1);
    grid->addWidget(laNadawcaAdres, row, 0);
    grid->addWidget(edNadawcaAdres, row++, 1);

    grid->addWidget(caption(QStringLiteral("Temat: "), paClient), row, 0);
    grid->addWidget(edTemat, row++, 1);

    auto* addressRow = new QHBoxLayout;
    addressRow->addWidget(edEmail, 1);
    LMDDockButton1 = flatButton("LMDDockButton1", QStringLiteral("..."), paClient);
    LMDDockButton1->setToolTip(QStringLiteral("Wybierz kontrahenta"));
    // Replaces the 70 by 24 minimum set by flatButton, which would be too wide for the three dots
    // beside the address.
    LMDDockButton1->setMinimumSize(28, 22);
    addressRow->addWidget(LMDDockButton1);
    grid->addWidget(caption(QStringLiteral("Adres e-mail odbiorcy: "), paClient), row, 0);
    grid->addLayout(addressRow, row++, 1);

    meTresc = new LimitedMemo(24000, paClient);
    meTresc->setObjectName(QStringLiteral("meTresc"));
    meTresc->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    meTresc->setMinimumHeight(200);
    grid->addWidget(caption(QStringLiteral("Treść: "), paClient), row, 0,
                    Qt::AlignTop | Qt::AlignRight);
    grid->addWidget(meTresc, row++, 1);
    grid->addWidget(new QLabel(QStringLiteral("Dotyczy przeglądu/naprawy "), paClient), row++, 1);

    auto* group = new QGroupBox(QStringLiteral("Załącznik"), paClient);
    group->setObjectName(QStringLiteral("gbZalacznik"));
    auto* attachment = new QHBoxLayout(group);
    laZalacznik = new QLabel(group);
    laZalacznik->setObjectName(QStringLiteral("laZalacznik"));
    attachment->addWidget(laZalacznik, 1);
    sbDodajZal = flatButton("sbDodajZal", QStringLiteral("Dodaj"), group);
    sbUsun = flatButton("sbUsun", QStringLiteral("Usuń"), group);
    sbZapisz = flatButton("sbZapisz", QStringLiteral("Zapisz"), group);
    for (auto* button : {sbDodajZal, sbUsun, sbZapisz})
        attachment->addWidget(button);
    // Spans both columns, since the group box carries its own title and needs no caption on the
    // left.
    grid->addWidget(group, row++, 0, 1, 2);

    // This button saves the message row. The similarly titled sbZapisz in the attachment group
    // only copies the attachment to a file the user chooses.
    sbOK->setText(QStringLiteral("&Zapisz"));
    SpeedButton1 = pnlOkAnuluj->addButton(QStringLiteral("SpeedButton1"), QStringLiteral("Wyślij"));

    core::Connect(sbDodajZal, &QAbstractButton::clicked, this, [this] { sbDodajZalClick(); });
    core::Connect(sbUsun, &QAbstractButton::clicked, this, [this] { sbUsunClick(); });
    core::Connect(sbZapisz, &QAbstractButton::clicked, this, [this] { sbZapiszClick(); });
    core::Connect(LMDDockButton1, &QAbstractButton::clicked, this,
                  [this] { LMDDockButton1Click(); });
    core::Connect(SpeedButton1, &QAbstractButton::clicked, this, [this] { SpeedButton1Click(); });
    // No path is known yet, so this leaves just "Dodaj" visible. AfterLoad calls it again once the
    // attachment has been determined.
    RefreshAttachmentButtons();
}

// A message is saved without checks.
bool TfrEmlEdc::Validate() {
    return true;
}

// Ties the columns of EMAILE to the controls. Columns registered with nullptr have no widget, so
// code that changes them writes to Values: LMDDockButton1Click sets ID_KNT_EML and
// SpeedButton1Click sets STATUS_EML, where "1" means sent.
int TfrEmlEdc::SetControls() {
    RegisterControl(QStringLiteral("TEMAT_EML"), QString(), core::TD_TEKST, edTemat);
    RegisterControl(QStringLiteral("TRESC_EML"), QString(), core::TD_TEKST, meTresc);
    RegisterControl(QStringLiteral("NAZWA_NADAWCY_EML"), QString(), core::TD_TEKST, edNadawca);
    RegisterControl(QStringLiteral("ADRES_NADAWCY_EML"), QString(), core::TD_TEKST, edNadawcaAdres);
    RegisterControl(QStringLiteral("ID_UZT_EML"), core::UserSession().UserId, core::TD_ID, nullptr);
    RegisterControl(QStringLiteral("ID_KNT_EML"), QStringLiteral("NULL"), core::TD_ID, nullptr);
    RegisterControl(QStringLiteral("ADRES_EML"), QString(), core::TD_TEKST, edEmail);
    RegisterControl(QStringLiteral("ZALACZNIK_NAZWA_EML"), QString(), core::TD_TEKST, laZalacznik);
    RegisterControl(QStringLiteral("STATUS_EML"), QStringLiteral("0"), core::TD_CALKOWITA, nullptr);
    return 1;
}

int TfrEmlEdc::Prepare() {
    TableName = QStringLiteral("EMAILE");
    KeyField = QStringLiteral("ID_EML");
    TitleNew = QStringLiteral("NOWY E-MAIL");
    TitleEdit = QStringLiteral("EDYCJA E-MAILA");
    return 1;
}

// While only the stored name is known the label is empty, and an empty name would be saved beside
// bytes that are still in the row. Putting the kept name back leaves name and bytes together.
int TfrEmlEdc::BeforeSave(core::TStringMap& values) {
    if (!m_keptStoredName.isEmpty())
        values[QStringLiteral("ZALACZNIK_NAZWA_EML")] = m_keptStoredName;
    return 1;
}

// Leaves at most one of the two attachment members set. A new message takes the path from Params;
// a stored one ends with a path when its bytes were written out, and otherwise with the kept name.
// Both are cleared first, so nothing remains from an earlier load.
int TfrEmlEdc::AfterLoad(core::TStringMap& values) {
    m_attachmentPath.clear();
    m_keptStoredName.clear();
    if (IsNew) {
        m_attachmentPath = core::PeekMapValue(Params, QStringLiteral("ZALACZNIK"));
    } else {
        const QString stored = core::PeekMapValue(&values, QStringLiteral("ZALACZNIK_NAZWA_EML"));
        if (!stored.isEmpty()) {
            // Only the name goes into the temporary folder, whatever the row holds.
            const QString file = core::TempPath() + QFileInfo(stored).fileName();
            int written = 0;
            // An exception counts as nothing written, so the message still opens and the
            // attachment goes the way of the kept name instead of being taken for absent.
            try {
                written = core::SaveBlobToFile(
                    QStringLiteral(" select * from emaile where id_eml = ") + Id,
                    QStringLiteral("ZALACZNIK_EML"), file);
            } catch (const std::exception&) {
                written = 0;
            }
            // The name is tested as well because a stored value such as "docs/" has an empty file
            // name; the path would then be the temporary folder itself. Such a value is kept as a
            // name only.
            if (written == 1 && !QFileInfo(stored).fileName().isEmpty())
                m_attachmentPath = file;
            else
                m_keptStoredName = stored;
        }
    }
    // The caption shows only an attachment that is there as a file.
    values[QStringLiteral("ZALACZNIK_NAZWA_EML")] =
        attachmentExists() ? QFileInfo(m_attachmentPath).fileName() : QString();
    RefreshAttachmentButtons();
    return 1;
}

// Looks at the disk on each call, so a file removed while the editor is open counts as absent from
// then on. A folder does not count, because isFile is required.
bool TfrEmlEdc::attachmentExists() const {
    return !m_attachmentPath.isEmpty() && QFileInfo(core::ProgramPath(m_attachmentPath)).isFile();
}

void TfrEmlEdc::RefreshAttachmentButtons() {
    const bool exists = attachmentExists();
    sbDodajZal->setVisible(!exists);
    sbUsun->setVisible(exists);
    sbZapisz->setVisible(exists);
    // The label is also the control registered for ZALACZNIK_NAZWA_EML, so its text is more than
    // decoration: it has to follow each change of the attachment path.
    laZalacznik->setText(exists ? QFileInfo(m_attachmentPath).fileName() : QString());
}

// Handles the attachment in three ways. With a file present, its bytes and size go into the row;
// with only a kept name, the row's bytes are left alone; with neither, the attachment columns are
// emptied. It has to run after the row is saved, because the updates find the row by Id.
int TfrEmlEdc::AfterSave() {
    if (attachmentExists()) {
        QFile file(m_attachmentPath);
        bool stored = file.open(QIODevice::ReadOnly);
        if (stored) {
            // The bytes travel as a bound parameter, since binary content could not be placed in
            // the text of the statement.
            platform::db::Params params;
            params.insert(QStringLiteral(":ZAL"), file.readAll());
            params.insert(QStringLiteral(":ROZMIAR"), core::FileSize(m_attachmentPath));
            // A failed update is reported below but does not undo the save: the text of the
            // message is already stored, and the method returns 1 in either case.
            try {
                core::DMMaszyny->ADOConnection.execute(
                    QStringLiteral(" update emaile set zalacznik_eml = :ZAL, "
                                   "zalacznik_ROZMIAR_EML = :ROZMIAR where id_eml = ") +
                        Id,
                    params);
            } catch (const std::exception&) {
                stored = false;
            }
        }
        if (!stored)
            core::ShowSimpleMessage(QStringLiteral("Nie udało się zapisać zalacznika."));
    } else if (m_keptStoredName.isEmpty()) {
        core::RunSql(QStringLiteral(" update emaile set zalacznik_eml = NULL, "
                                    "zalacznik_nazwa_eml = '', zalacznik_rozmiar_eml = 0 "
                                    "where id_eml = ") +
                     Id);
    }
    return 1;
}

// Only remembers the path of the chosen file; the content is read later, by AfterSave. The file
// therefore has to stay in place until the message is saved. Cancelling the dialog changes
// nothing.
void TfrEmlEdc::sbDodajZalClick() {
    QFileDialog dialog(this);
    dialog.setObjectName(QStringLiteral("odZalacznik"));
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    if (platform::ui::ShowModal(&dialog) != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return;
    m_attachmentPath = dialog.selectedFiles().first();
    // A kept name left here would make BeforeSave write the old name over that of the new file.
    m_keptStoredName.clear();
    RefreshAttachmentButtons();
}

// Deletes nothing by itself. With both members empty, AfterSave clears the attachment columns, so
// closing the editor without saving leaves the stored attachment as it was.
void TfrEmlEdc::sbUsunClick() {
    m_attachmentPath.clear();
    m_keptStoredName.clear();
    RefreshAttachmentButtons();
}

void TfrEmlEdc::sbZapiszClick() {
    const QFileInfo source(core::ProgramPath(m_attachmentPath));
    QFileDialog dialog(this);
    dialog.setObjectName(QStringLiteral("sdZalacznik"));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.selectFile(source.fileName());
    // The default suffix is added to a name typed without one: for "raport.pdf", typing "kopia"
    // gives "kopia.pdf". A source without a suffix gets neither the default nor the filters.
    if (!source.suffix().isEmpty()) {
        dialog.setDefaultSuffix(source.suffix());
        dialog.setNameFilters({QStringLiteral("*.") + source.suffix(), QStringLiteral("*")});
    }
    if (platform::ui::ShowModal(&dialog) != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return;
    // Checked again after the dialog, because the file may have gone while the dialog was open.
    if (!attachmentExists())
        return;
    const QString target = dialog.selectedFiles().first();
    // Choosing the attachment's own path would copy the file over itself, so there is nothing to
    // do.
    if (QFileInfo(target).absoluteFilePath() == source.absoluteFilePath())
        return;
    // A file of that name is replaced only by a whole copy; a copy that failed leaves it.
    if (!core::CopyFileOver(source.absoluteFilePath(), target))
        core::ShowSimpleMessage(QStringLiteral("Nie udalo sie zapisać pliku!"));
}

// Opens the contractor list with the current contractor as the one to locate, and takes over the
// chosen contractor's address. An id of 0 or less means that none was chosen, and the message
// stays unchanged.
void TfrEmlEdc::LMDDockButton1Click() {
    core::TStringMap params{
        {QStringLiteral("_@TITLE#"), QStringLiteral(" Wybierz kontahenta ")},
        {QStringLiteral("_@LOCATE#"), FieldValue(QStringLiteral("ID_KNT_EML"))}};
    const int id = core::CallModuleService(core::ModuleServices().contractors.ContractorList, 0,
                                           &params, static_cast<QWidget*>(this));
    if (id <= 0)
        return;
    // An address not read (told): the recipient stays as it was rather than a blank address.
    const core::DatabaseFailureMark failures;
    const QString address =
        core::SelectField(QStringLiteral("KONTRAHENCI"), QStringLiteral("ID_KNT"),
                          QString::number(id), QStringLiteral("EMAIL_KNT"));
    if (failures.failed())
        return;
    // The id has no widget and goes straight to Values, while the address goes to its edit. Both
    // are set only after a successful read, so the id is not changed without its address.
    Values[QStringLiteral("ID_KNT_EML")] = QString::number(id);
    edEmail->setText(address);
}

// Runs in a fixed order: check the address, read the status and the server settings, ask before a
// repeated send, send, then save. Each failure returns early with the editor still open, so the
// user can correct the message and try again.
void TfrEmlEdc::SpeedButton1Click() {
    if (edEmail->text().trimmed().isEmpty()) {
        ShowFieldError(QStringLiteral("Nie wpisano adresu e-mail"), edEmail);
        return;
    }
    // Whether it was sent and the server's settings are read before anything is sent; not read
    // (the cause told once), nothing is sent, neither again without the question nor with
    // blank settings.
    bool sentBefore = false;
    core::TStringMap mail;
    if (!core::ReadWhole([&] {
            // Only a row that already has an id can have been sent before. For a new message the
            // query is skipped and sentBefore stays false.
            if (Id.toInt() > 0) {
                const QStringList row = core::DMMaszyny->DoSelect(
                    QStringLiteral(" select status_eml from emaile where id_eml = ") + Id +
                    QStringLiteral(" "));
                sentBefore = row.size() == 2 && row.first() == QLatin1String("1");
            }
            LoadSmtpSettings(&mail);
        }))
        return;
    if (sentBefore &&
        core::ShowAlert(core::AlertQuestion,
                        QStringLiteral("Wiadomość była już wysłana. Czy mimo to wysłać ją "
                                       "ponownie? ")) != core::AlertYes)
        return;
    // These values come from the controls and not from Values, so the text on screen is sent even
    // if it has not been saved yet.
    mail[QStringLiteral("TEMAT_EML")] = edTemat->text();
    mail[QStringLiteral("TRESC_EML")] = meTresc->toPlainText();
    mail[QStringLiteral("ADRES_EML")] = edEmail->text();
    mail[QStringLiteral("ZALACZNIK")] = m_attachmentPath;
    int sent = -1;
    try {
        sent = SendEmail(mail);
    } catch (const platform::db::DbError& e) {
        // The footer not read: nothing was sent.
        core::ShowFailure(e, kSendFailed);
        return;
    }
    // Has to come before the general test, because -2 is also below 1 and would otherwise get the
    // message about the server settings instead of the one about the sender.
    if (sent == -2) {
        core::ShowAlert(core::AlertInfo, MissingSenderText);
        return;
    }
    if (sent < 1) {
        core::ShowAlert(core::AlertInfo,
                        QStringLiteral(" Nie udało się wysłać wiadomości. Proszę sprawdzić "
                                       "ustawienia serwera poczty w konfiguracji programu."));
        return;
    }
    // The status is set before Confirm so that the save it starts stores "1". In the other order
    // the message would be sent while its row still had the old status.
    Values[QStringLiteral("STATUS_EML")] = QStringLiteral("1");
    core::ShowAlert(core::AlertInfo, QStringLiteral(" Wiadomość wysłana poprawnie. "));
    Confirm();
}

int ComposeEmail(core::TStringMap args) {
    core::TStringMap config;
    if (core::SelectToMap(&config, QStringLiteral("select * from konfiguracja ")) <= 0)
        return 0;
    const QString senderName = core::PeekMapValue(&config, QStringLiteral("SMTP_NADAWCA_NAZWA"));
    const QString senderAddress = core::PeekMapValue(&config, QStringLiteral("SMTP_NADAWCA_MAIL"));
    QString address = core::PeekMapValue(&args, QStringLiteral("ADRES_EML"));
    const QString contractor = core::PeekMapValue(&args, QStringLiteral("ID_KNT_EML"));
    // Contractor 1 is the placeholder row of the contractors.
    // An address not read (told) is no blank address: the message is not composed.
    const core::DatabaseFailureMark failures;
    // A given address wins over the contractor's. With a blank ADRES_EML and ID_KNT_EML "7" the
    // address of contractor 7 is read; with "1" or text that is no number, no query is made and
    // the address stays blank.
    if (address.trimmed().isEmpty() && contractor.trimmed().toInt() > 1)
        address = core::SelectField(QStringLiteral("KONTRAHENCI"), QStringLiteral("ID_KNT"),
                                    contractor.trimmed(), QStringLiteral("EMAIL_KNT"));
    if (failures.failed())
        return 0;
    // Keys with the "_@VAL#" prefix name the column they prefill. ZALACZNIK is added below without
    // it, because it is no column value: AfterLoad looks it up in Params under that plain name.
    core::TStringMap params{
        {QStringLiteral("_@VAL#ID_KNT_EML"), contractor},
        {QStringLiteral("_@VAL#ADRES_EML"), address},
        {QStringLiteral("_@VAL#TEMAT_EML"), core::GetMapValue(&args, QStringLiteral("TEMAT_EML"))},
        {QStringLiteral("_@VAL#TRESC_EML"), core::GetMapValue(&args, QStringLiteral("TRESC_EML"))},
        {QStringLiteral("_@VAL#NAZWA_NADAWCY_EML"), senderName},
        {QStringLiteral("_@VAL#ADRES_NADAWCY_EML"), senderAddress}};
    const QString attachment = core::PeekMapValue(&args, QStringLiteral("ZALACZNIK"));
    if (!attachment.isEmpty() && QFileInfo(attachment).isFile())
        params[QStringLiteral("ZALACZNIK")] = attachment;
    // The id "0" opens the editor on a new row. params is a local passed by address, so the editor
    // must be finished with it when this call returns.
    return Interface::EdcSimple<TfrEmlEdc>(QStringLiteral("0"), &params, nullptr);
}

}  // namespace calendar
