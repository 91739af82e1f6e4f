/*
 * Collects a title, a file path and a description, and saves them as a document row of a machine,
 * copying the file into a common folder first if asked. For an edit the opener sets EditMode and
 * calls LoadDocument, which fills the boxes and starts the change tracking; for a new row it sets
 * MachineId. OK then checks the path, copies the file and saves, in that order, and a step that
 * fails leaves the dialog open. A second dialog hosts a frame of the documents module and passes
 * the path picked there back to the first.
 */
#include "machines/ufrDodajDokMas.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStringList>
#include <QVBoxLayout>

#include "core/CardColumns.h"
#include "core/Connect.h"
#include "core/DMMaszynyUnit.h"
#include "core/FileReplace.h"
#include "core/MainFormUnit.h"
#include "core/MessageHooks.h"
#include "core/ModuleServices.h"
#include "core/TStringMap.h"
#include "core/UserSession.h"
#include "core/WriteTransaction.h"
#include "core/uConst.h"
#include "core/uLogApp.h"
#include "machines/MachineForms.h"
#include "platform/controls/XEdit.h"
#include "platform/ui/FormStyle.h"
#include "platform/ui/ModalSeam.h"

namespace {

// The memo keeps at most 255 characters.
void limitMemo(QPlainTextEdit* memo) {
    // Cutting the text emits textChanged again; the nested call finds 255 characters and stops.
    // Typing or pasting up to 300 characters thus leaves the first 255. setPlainText puts the
    // cursor at the start, so it is moved back to the end. The memo is also the context object, so
    // the connection ends with it.
    core::Connect(memo, &QPlainTextEdit::textChanged, memo, [memo] {
        const QString text = memo->toPlainText();
        if (text.size() > 255) {
            memo->setPlainText(text.left(255));
            memo->moveCursor(QTextCursor::End);
        }
    });
}

}  // namespace

// A path configured in the main form wins; without a main form or with an empty path, the
// program's own folder is used.
QString MachineDocumentsFolder() {
    QString folder = core::MainForm && !core::MainForm->MachineDocumentsPath.isEmpty()
                         ? core::MainForm->MachineDocumentsPath
                         : core::ProgramPath(QStringLiteral("docmas/"));
    // Both kinds of path are brought to one form: "D:\dok" becomes "D:/dok/". Callers append a
    // file name directly, so the closing slash must be there.
    folder.replace(QLatin1Char('\\'), QLatin1Char('/'));
    if (!folder.endsWith(QLatin1Char('/')))
        folder += QLatin1Char('/');
    // mkpath also creates missing parent folders and does nothing when the folder exists.
    QDir().mkpath(folder);
    return folder;
}

TfrDodajDokMas::TfrDodajDokMas(QWidget* owner) : QDialog(owner) {
    setObjectName(QStringLiteral("TfrDodajDokMas"));
    setWindowTitle(QStringLiteral("Dodanie dokumentu do maszyny"));
    setWindowFlags(Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    machines::paintPanel(this, 15391696);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(machines::headerLabel(QStringLiteral("Dodaj dokument do maszyny"), this));
    auto* body = new QGridLayout;
    body->setContentsMargins(8, 8, 8, 8);
    body->addWidget(new QLabel(QStringLiteral("Nazwa:"), this), 0, 0, Qt::AlignTop);
    meTytul = new QPlainTextEdit(this);
    meTytul->setObjectName(QStringLiteral("meTytul"));
    meTytul->setFixedHeight(44);
    body->addWidget(meTytul, 0, 1, 1, 2);
    body->addWidget(new QLabel(QStringLiteral("Ścieżka:"), this), 1, 0);
    edSciezka = new TXEdit(this);
    edSciezka->setObjectName(QStringLiteral("edSciezka"));
    // The path can't be typed: it comes from one of the two choosers, from LoadDocument or from
    // the copy step.
    edSciezka->setReadOnly(true);
    edSciezka->SetLengthLimit(255);
    body->addWidget(edSciezka, 1, 1, 1, 2);
    sbWybierzZDysku = new QPushButton(QStringLiteral("Z dysku"), this);
    sbWybierzZDysku->setObjectName(QStringLiteral("sbWybierzZDysku"));
    sbWybierzDok = new QPushButton(QStringLiteral("Z dostępnych dokumentów"), this);
    sbWybierzDok->setObjectName(QStringLiteral("sbWybierzDok"));
    body->addWidget(sbWybierzZDysku, 2, 1);
    body->addWidget(sbWybierzDok, 2, 2);
    body->addWidget(new QLabel(QStringLiteral("Opis:"), this), 3, 0, Qt::AlignTop);
    meOpis = new QPlainTextEdit(this);
    meOpis->setObjectName(QStringLiteral("meOpis"));
    meOpis->setFixedHeight(60);
    body->addWidget(meOpis, 3, 1, 1, 2);
    ckSkopiuj = new QCheckBox(QStringLiteral("Skopiowanie pliku do katalogu z programem"), this);
    ckSkopiuj->setObjectName(QStringLiteral("ckSkopiuj"));
    ckSkopiuj->setToolTip(
        QStringLiteral("Zanzaczenie opcji spowoduje skopiowanie pliku do katalogu programu z "
                       "dokumentami maszyn\r\nPozostawienie opcji odznaczonej oznacza tylko "
                       "przypisanie wskazanego pliku do maszyny"));
    body->addWidget(ckSkopiuj, 4, 1, 1, 2);
    layout->addLayout(body);
    // Sets sbOK and sbAnuluj, which the connections below need.
    layout->addWidget(machines::okCancelBar(this, sbOK, sbAnuluj));
    // Created once as a child and shown again at each click of sbWybierzZDysku. ExistingFile
    // limits the choice to a single file that exists.
    dlgOpenDok = new QFileDialog(this, QStringLiteral("Wybór dokumentu dla maszyny"));
    dlgOpenDok->setObjectName(QStringLiteral("dlgOpenDok"));
    dlgOpenDok->setOption(QFileDialog::DontUseNativeDialog);
    dlgOpenDok->setFileMode(QFileDialog::ExistingFile);
    for (QPlainTextEdit* memo : {meTytul, meOpis}) {
        machines::installKeyFilter(memo);
        limitMemo(memo);
    }
    // Ties each text column to its box. The names must match those that shown() writes, because
    // save() uses the tracked changes to pick among its assignments.
    m_columns = new core::CardColumns(this);
    m_columns->bind(QStringLiteral("tytul_dok"), meTytul);
    m_columns->bind(QStringLiteral("sciezka_dok"), edSciezka);
    m_columns->bind(QStringLiteral("opis_dok"), meOpis);
    core::Connect(sbWybierzZDysku, &QPushButton::clicked, this,
                  &TfrDodajDokMas::sbWybierzZDyskuClick);
    core::Connect(sbWybierzDok, &QPushButton::clicked, this, &TfrDodajDokMas::sbWybierzDokClick);
    core::Connect(sbOK, &QPushButton::clicked, this, &TfrDodajDokMas::sbOKClick);
    core::Connect(sbAnuluj, &QPushButton::clicked, this, &TfrDodajDokMas::sbAnulujClick);
    resize(460, 280);
}

// Takes over documentId as the row that save() will update, but leaves EditMode alone: the opener
// has to set it, or OK inserts a new row.
void TfrDodajDokMas::LoadDocument(const QString& documentId) {
    DocumentId = documentId;
    m_columns->closed();
    m_columns->remember(QStringLiteral("dokumenty"), QStringLiteral("id_dok"), documentId);
    core::TStringMap row;
    // An id that SqlId turns into an empty string skips the query, so no statement with a missing
    // value is sent.
    const QString id = core::SqlId(documentId);
    // A row deleted meanwhile leaves the boxes empty; saving then changes nothing.
    if (!id.isEmpty() &&
        core::SelectToMap(&row, QStringLiteral("select tytul_dok ,opis_dok, sciezka_dok from "
                                               "dokumenty where id_dok = ") +
                                    id + QStringLiteral(" ")) == 1) {
        meTytul->setPlainText(core::PeekMapValue(&row, QStringLiteral("TYTUL_DOK")));
        meOpis->setPlainText(core::PeekMapValue(&row, QStringLiteral("OPIS_DOK")));
        edSciezka->setText(core::PeekMapValue(&row, QStringLiteral("SCIEZKA_DOK")));
    }
    // Called after the boxes are filled, so that the stored texts are the starting point and not
    // counted as the clerk's changes.
    m_columns->opened(false);
}

// Cancelling the file dialog keeps the path that was there before.
void TfrDodajDokMas::sbWybierzZDyskuClick() {
    if (platform::ui::ShowModal(dlgOpenDok) != QDialog::Accepted)
        return;
    const QStringList files = dlgOpenDok->selectedFiles();
    if (!files.isEmpty())
        edSciezka->setText(QDir::fromNativeSeparators(files.first()));
}

void TfrDodajDokMas::sbWybierzDokClick() {
    TfrDokMasWybierz chooser(this);
    // Without the documents module there is nothing to show, so the path stays untouched.
    if (!chooser.Frame)
        return;
    platform::ui::ShowModal(&chooser);
    edSciezka->setText(QDir::fromNativeSeparators(chooser.ChosenPath()));
}

// Returns false when the clerk declines to overwrite or the copy fails; the path box is then
// unchanged. On success the box holds the path of the copy, and this is what save() stores.
bool TfrDodajDokMas::copyIntoDocuments() {
    // A path stored relative to the program folder is that folder's file, in every step.
    const QString source = core::ProgramPath(edSciezka->text().trimmed());
    // Only the file name is carried over: "C:/skany/atest.pdf" becomes "atest.pdf" in the
    // documents folder. Files of the same name from different folders therefore meet at the same
    // target, which is why the question below is asked.
    const QString target = MachineDocumentsFolder() + QFileInfo(source).fileName();
    if (QFileInfo::exists(target)) {
        if (core::ShowAlert(core::AlertQuestion,
                            QStringLiteral("Plik o podanej nazwie już istnieje.\nCzy nadpisać "
                                           "istniejący plik?")) != core::AlertYes)
            return false;
        // The chosen file lies in the folder already: it stays as it is.
        if (QFileInfo(target).canonicalFilePath() == QFileInfo(source).canonicalFilePath()) {
            // Canonical paths resolve links and "..", so the same file is recognised under two
            // spellings and is not copied onto itself. Both files exist at this point, so two
            // empty results can't be taken for a match.
            edSciezka->setText(target);
            return true;
        }
    }
    // The file there is replaced only by a whole copy; a copy that failed leaves it.
    if (!core::CopyFileOver(source, target)) {
        core::ShowSimpleMessage(QStringLiteral("Nie udalo sie skopiować pliku!"));
        return false;
    }
    edSciezka->setText(target);
    return true;
}

// The checks run from cheap to costly, and nothing is copied or written until the path names an
// existing file; isFile also refuses a folder.
void TfrDodajDokMas::sbOKClick() {
    const QString path = edSciezka->text().trimmed();
    if (path.isEmpty()) {
        core::ShowAlert(core::AlertError, QStringLiteral("Nie wybrano dokumentu!"));
        return;
    }
    // A path stored relative to the program folder (docmas/...) is found there, wherever the
    // program was started from.
    if (!QFileInfo(core::ProgramPath(path)).isFile()) {
        core::ShowAlert(core::AlertError, QStringLiteral("Wskazany plik nie istnieje!"));
        return;
    }
    // The copy comes before the save, so the row points at a file that is already in place. If the
    // save then fails, the copy remains and the box shows its path; a second OK asks about
    // overwriting and, after a yes, finds that source and target are the same file.
    if (ckSkopiuj->isChecked() && !copyIntoDocuments())
        return;
    // A save that failed (told) or that the clerk chose not to write over another
    // workstation's change leaves the dialog open with what was typed.
    if (save())
        accept();
}

// Builds one assignment for each bound column, with the texts trimmed and turned into SQL
// literals. save() narrows this list to the changed columns.
QStringList TfrDodajDokMas::shown() const {
    return {QStringLiteral("tytul_dok = ") + core::TextLiteral(meTytul->toPlainText().trimmed()),
            QStringLiteral("sciezka_dok = ") + core::TextLiteral(edSciezka->text().trimmed()),
            QStringLiteral("opis_dok = ") + core::TextLiteral(meOpis->toPlainText().trimmed())};
}

// EditMode decides between updating DocumentId and inserting a row for MachineId. Both ways store
// the login of the current user in dodal_dok.
bool TfrDodajDokMas::save() {
    const QString login = core::UserSession().Login;
    if (EditMode) {
        const QString id = core::SqlId(DocumentId);
        const QString failure = QStringLiteral("Nie można zapisać zmian do bazy!");
        // An unusable id is reported here, before an UPDATE with an incomplete WHERE could be
        // built.
        if (id.isEmpty()) {
            core::ShowAlert(core::AlertError, failure);
            return false;
        }
        // A text nobody changed since it was shown keeps what is stored (with its spaces);
        // who saved the document is written at every save, and compared with nothing.
        QStringList assignments = m_columns->changes().assignmentsOf(this->shown());
        // Added after the filtering, so the SET list is never empty: with no text changed, the
        // statement still writes dodal_dok alone.
        assignments << QStringLiteral("dodal_dok = ") + core::TextLiteral(login);
        m_columns->check().writtenAtEverySave({QStringLiteral("dodal_dok")});
        return core::RunCardSave(&m_columns->changes(), failure, [&] {
            return core::DMMaszyny->DoInsert(
                QStringLiteral(" UPDATE dokumenty SET ") + assignments.join(QStringLiteral(", ")) +
                QStringLiteral(" WHERE id_dok = ") + id + QStringLiteral(" "));
        });
    }
    const QString machine = core::SqlId(MachineId);
    // An empty machine id stops the && before the INSERT is sent, and ends in the same message as
    // a failed INSERT. typ_dok is -1 when the copy box is ticked and 0 otherwise. The UPDATE above
    // does not touch that column, so in an edit the box decides just about copying the file.
    const bool ok =
        !machine.isEmpty() &&
        core::DMMaszyny->DoInsert(
            QStringLiteral(" INSERT INTO dokumenty ( tytul_dok, sciezka_dok, opis_dok, typ_dok, "
                           "dodal_dok, id_mas_dok ) ") +
            QStringLiteral(" VALUES ( ") + core::TextLiteral(meTytul->toPlainText()) +
            QStringLiteral(", ") + core::TextLiteral(edSciezka->text()) + QStringLiteral(", ") +
            core::TextLiteral(meOpis->toPlainText()) + QStringLiteral(", ") +
            (ckSkopiuj->isChecked() ? QStringLiteral("-1") : QStringLiteral("0")) +
            QStringLiteral(", ") + core::TextLiteral(login) + QStringLiteral(", ") + machine +
            QStringLiteral(" ) "));
    if (!ok)
        core::ShowAlert(core::AlertError,
                        QStringLiteral("Nie można dodać informacji o dokumencie do bazy danych !"));
    return ok;
}

void TfrDodajDokMas::sbAnulujClick() {
    reject();
}

// Hosts the frame that the documents module supplies. The opener must check Frame before showing
// the dialog, since it is null when the module is missing.
TfrDokMasWybierz::TfrDokMasWybierz(QWidget* owner) : QDialog(owner) {
    setObjectName(QStringLiteral("TfrDokMasWybierz"));
    setWindowTitle(QStringLiteral("Wybierz dokument"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    // The module gets a callback instead of a return value: picking a document calls ConfirmChoice
    // on this dialog. The callback holds a bare this, so it must not be called after the dialog is
    // gone.
    Frame = core::CallModuleService(
        core::ModuleServices().documents.DocumentsChooser, static_cast<QWidget*>(nullptr), this,
        std::function<void(const QString&)>([this](const QString& path) { ConfirmChoice(path); }));
    // Adding the frame to the layout makes it a child of the dialog, so both are deleted together.
    if (Frame)
        layout->addWidget(Frame);
    resize(760, 520);
    platform::ui::centerWindow(this, owner);
}

// The path is stored before accept() ends the modal run, so ChosenPath() already has it when
// ShowModal returns.
void TfrDokMasWybierz::ConfirmChoice(const QString& path) {
    m_chosenPath = path;
    accept();
}
