/*
 * Lets the user compose a letter to a contractor and either mail or print it. The window's
 * controls hold all the state: the pick handlers write into them, and sending and printing read
 * them back. Blocks picked from lists become lines that appendToBody adds to the body. Mailing
 * passes the address, subject and body to the main form, while printing lays the sender, addressee
 * and body out as a report and then stores the top margin there. The main form may be absent;
 * company data then comes from core::FillCompanyMap, and nothing is mailed or stored.
 */
#include "contractors/ufrKntMail.h"

#include <QDate>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QStyle>
#include <QVBoxLayout>

#include "core/CompanyData.h"
#include "core/Connect.h"
#include "core/MainFormServices.h"
#include "core/MainFormUnit.h"
#include "core/uLogApp.h"
#include "framework/uSlowniki.h"
#include "platform/clock/ProgramClock.h"
#include "platform/controls/XEdit.h"
#include "platform/report/Report.h"
#include "platform/report/ReportOutput.h"
#include "platform/ui/FlatButton.h"
#include "platform/ui/Icons.h"
#include "platform/ui/ModalSeam.h"

namespace contractors {

namespace {

platform::ui::TFlatButton* button(QWidget* parent, const char* name, const QString& text,
                                  QStyle::StandardPixmap icon) {
    auto* b = new platform::ui::TFlatButton(text, platform::ui::Icon(icon), parent);
    b->setObjectName(QLatin1String(name));
    return b;
}

// A height of 0 leaves the memo free to grow with the layout, which is how the body gets the spare
// room.
QPlainTextEdit* memo(QWidget* parent, const char* name, int height) {
    auto* m = new QPlainTextEdit(parent);
    m->setObjectName(QLatin1String(name));
    if (height > 0)
        m->setFixedHeight(height);
    return m;
}

// The lines of a memo; none when it is empty.
QStringList memoLines(const QPlainTextEdit* memo) {
    // Splitting an empty string would give one empty line, not none. Without this test the first
    // block added to an empty body would start below a blank line.
    const QString text = memo->toPlainText();
    return text.isEmpty() ? QStringList() : text.split(QLatin1Char('\n'));
}

// Any number outside 1 to 3 falls to "maszyny", so 0 and 7 read the same. Negative kinds are held
// back by MachineDataLines before they get here.
QString kindWord(int kind) {
    switch (kind) {
        case 1:
            return QStringLiteral("osprzęt");
        case 2:
            return QStringLiteral("linie produkcyjne");
        case 3:
            return QStringLiteral("narzędzia");
        default:
            return QStringLiteral("maszyny");
    }
}

}  // namespace

// Creates the controls first, connects them next and calls FormCreate last, because that one
// writes into meFirma and edMarginesGorny, which must exist by then.
TfrKntMail::TfrKntMail(QWidget* owner) : QDialog(owner) {
    setObjectName(QStringLiteral("TfrKntMail"));
    setWindowTitle(QStringLiteral("Email"));
    auto* layout = new QVBoxLayout(this);
    auto* grid = new QGridLayout;
    int row = 0;
    // Puts one caption and control in a grid row, with an optional button in the third column, and
    // moves on to the next row.
    auto add = [&](const QString& label, QWidget* control, QWidget* extra = nullptr) {
        auto* caption = new QLabel(label, this);
        caption->setAlignment(Qt::AlignRight | Qt::AlignTop);
        grid->addWidget(caption, row, 0);
        grid->addWidget(control, row, 1);
        if (extra)
            grid->addWidget(extra, row, 2, Qt::AlignTop);
        ++row;
    };
    meFirma = memo(this, "meFirma", 80);
    add(QStringLiteral("Od: "), meFirma);
    meKnt = memo(this, "meKnt", 50);
    sbKnt = button(this, "sbKnt", QStringLiteral("Wybierz kontrahenta"), QStyle::SP_DirOpenIcon);
    add(QStringLiteral("Do: "), meKnt, sbKnt);
    edEmail = new QLineEdit(this);
    edEmail->setObjectName(QStringLiteral("edEmail"));
    add(QStringLiteral("Wyślij do: "), edEmail);
    edTemat = new QLineEdit(this);
    edTemat->setObjectName(QStringLiteral("edTemat"));
    add(QStringLiteral("Temat wiadomości: "), edTemat);
    meTresc = memo(this, "meTresc", 0);
    meTresc->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    meTresc->setMinimumSize(420, 220);
    add(QStringLiteral("Treść: "), meTresc);
    // The stretch factor gives the extra height of an enlarged window to this grid and so to the
    // body, while the rows of buttons below keep theirs.
    layout->addLayout(grid, 1);

    // The blocks of text that the body can take.
    auto* blocks = new QGridLayout;
    int block = 0;
    auto addBlock = [&](platform::ui::TFlatButton** b, const char* name, const QString& hint,
                        const QString& label) {
        *b = button(this, name, QString(), QStyle::SP_FileDialogContentsView);
        (*b)->setToolTip(hint);
        (*b)->setFixedSize(30, 30);
        // Three blocks to a row, each taking two columns, one for the button and one for its
        // label. The fifth block has index 4, so its button goes to row 1, column 2 and its label
        // to column 3.
        blocks->addWidget(*b, block / 3, (block % 3) * 2);
        blocks->addWidget(new QLabel(label, this), block / 3, (block % 3) * 2 + 1);
        ++block;
    };
    addBlock(&sbDaneMaszyny, "sbDaneMaszyny", QStringLiteral("Wybierz Maszynę"),
             QStringLiteral("Wybierz maszynę"));
    addBlock(&sbDaneFirmy, "sbDaneFirmy", QStringLiteral("Wybierz Firmę"),
             QStringLiteral("Wybierz firmę"));
    addBlock(&sbDaneNapraw, "sbDaneNapraw", QStringLiteral("Wybierz Naprawę"),
             QStringLiteral("Wybierz naprawę"));
    addBlock(&sbWybierzPrzeglad, "sbWybierzPrzeglad", QStringLiteral("Wybierz Przegląd"),
             QStringLiteral("Wybierz przegląd"));
    addBlock(&sbWybierzMag, "sbWybierzMag", QStringLiteral("Wybierz Magazyn"),
             QStringLiteral("Wybierz magazyn"));
    addBlock(&sbDaneCzesci, "sbDaneCzesci", QStringLiteral("Wybierz Część"),
             QStringLiteral("Wybierz część"));
    layout->addLayout(blocks);

    auto* margin = new QHBoxLayout;
    margin->addWidget(new QLabel(QStringLiteral("Margines górny: "), this));
    edMarginesGorny = new TXEdit(this);
    edMarginesGorny->setObjectName(QStringLiteral("edMarginesGorny"));
    edMarginesGorny->SetNumbersOnly(true);
    edMarginesGorny->SetLengthLimit(5);
    edMarginesGorny->setFixedWidth(60);
    margin->addWidget(edMarginesGorny);
    margin->addWidget(new QLabel(QStringLiteral("[mm]"), this));
    margin->addStretch(1);
    layout->addLayout(margin);

    auto* bottom = new QHBoxLayout;
    bottom->addStretch(1);
    sbOK = button(this, "sbOK", QStringLiteral("&Wyślij"), QStyle::SP_DialogYesButton);
    sbOK->setToolTip(QStringLiteral("Wyślij wiadomość"));
    sbDrukujMaszyny =
        button(this, "sbDrukujMaszyny", QStringLiteral("&Drukuj"), QStyle::SP_FileIcon);
    sbAnuluj = button(this, "sbAnuluj", QStringLiteral("&Anuluj"), QStyle::SP_DialogCancelButton);
    bottom->addWidget(sbOK);
    bottom->addWidget(sbDrukujMaszyny);
    bottom->addWidget(sbAnuluj);
    layout->addLayout(bottom);

    core::Connect(sbKnt, &QAbstractButton::clicked, this, &TfrKntMail::sbKntClick);
    core::Connect(sbDaneMaszyny, &QAbstractButton::clicked, this, &TfrKntMail::sbDaneMaszynyClick);
    core::Connect(sbDaneFirmy, &QAbstractButton::clicked, this, &TfrKntMail::sbDaneFirmyClick);
    core::Connect(sbDaneNapraw, &QAbstractButton::clicked, this, &TfrKntMail::sbDaneNaprawClick);
    core::Connect(sbWybierzPrzeglad, &QAbstractButton::clicked, this,
                  &TfrKntMail::sbWybierzPrzegladClick);
    core::Connect(sbWybierzMag, &QAbstractButton::clicked, this, &TfrKntMail::sbWybierzMagClick);
    core::Connect(sbDaneCzesci, &QAbstractButton::clicked, this, &TfrKntMail::sbDaneCzesciClick);
    core::Connect(sbOK, &QAbstractButton::clicked, this, &TfrKntMail::sbOKClick);
    core::Connect(sbDrukujMaszyny, &QAbstractButton::clicked, this,
                  &TfrKntMail::sbDrukujMaszynyClick);
    core::Connect(sbAnuluj, &QAbstractButton::clicked, this, &TfrKntMail::sbAnulujClick);
    FormCreate();
}

// Fills in the sender and the top margin with which the window opens. The addressee, subject and
// body start empty.
void TfrKntMail::FormCreate() {
    core::TStringMap company;
    if (core::MainForm)
        core::MainForm->GetCompanyMap(&company);
    else
        core::FillCompanyMap(company);
    auto value = [&company](const char* key) {
        return core::PeekMapValue(&company, QLatin1String(key));
    };
    // At most 255 characters, made of whole lines: a line that does not fit is left out
    // with the ones after it, never cut.
    QString sender;
    for (const QString& line : {value("NAZWA"), value("ULICA"), value("KOD"), value("MIASTO"),
                                QStringLiteral("KRS: ") + value("KRS")}) {
        // The line break counts towards the limit. With 240 characters gathered, a line of 20
        // would make 240 + 1 + 20 = 261, so the loop ends and the 240 stay. While nothing has been
        // gathered no break is added, so an empty company name leaves no blank first line.
        const QString next = sender.isEmpty() ? line : sender + QLatin1Char('\n') + line;
        if (next.size() > 255)
            break;
        sender = next;
    }
    meFirma->setPlainText(sender);
    // The margin is the one last stored by PrintLetter through the main form, or 25 when there is
    // no main form.
    edMarginesGorny->setText(QString::number(core::MainForm ? core::MainForm->GetTopMargin() : 25));
}

int TfrKntMail::Execute() {
    return platform::ui::ShowModal(this);
}

// Both reads, of the machine and of its group, come before the first line is added. A failed read
// therefore leaves the caller's list as it was, never half filled.
void TfrKntMail::MachineDataLines(QStringList& lines, const QString& machineId) {
    if (core::IsPositiveId(machineId.trimmed()) != 1)
        return;
    core::TStringMap machine;
    // The id is converted to a number and back, so that just digits go into the query text.
    if (core::SelectToMap(&machine, QStringLiteral("select * from maszyny where id_mas = ") +
                                        QString::number(machineId.trimmed().toLongLong())) < 0)
        return;
    auto field = [&machine](const QString& key) { return core::PeekMapValue(&machine, key); };
    // Stays empty when the machine has no group. The features are then still listed, but without a
    // name before the colon.
    core::TStringMap group;
    const QString groupId = field(QStringLiteral("ID_GRU_MAS")).trimmed();
    // The features' captions not read (the cause told) are not written as empty ones.
    if (core::IsPositiveId(groupId) == 1 &&
        core::SelectToMap(&group, QStringLiteral("select * from grupa where id_gru = ") +
                                      QString::number(groupId.toLongLong())) < 0)
        return;
    // The test ignores surrounding blanks, so a value of spaces alone counts as empty, yet a
    // filled value is written just as it is stored.
    auto addFilled = [&](const QString& caption, const QString& key) {
        const QString text = field(key);
        if (!text.trimmed().isEmpty())
            lines << caption + text;
    };
    addFilled(QStringLiteral("Nazwa maszyny: "), QStringLiteral("NAZWA_MAS"));
    bool isNumber = false;
    // An empty or unreadable kind counts as 0 and is written as "maszyny". A stored 3 gives
    // "narzędzia", and a negative number leaves the whole line out.
    int kind = field(QStringLiteral("RODZAJ_MAS")).trimmed().toInt(&isNumber);
    if (!isNumber)
        kind = 0;
    if (kind >= 0)
        lines << QStringLiteral("Typ maszyny: ") + kindWord(kind);
    addFilled(QStringLiteral("Kod maszyny: "), QStringLiteral("KOD_MAS"));
    addFilled(QStringLiteral("Numer inwentarzowy: "), QStringLiteral("NR_INWENTARZOWY_MAS"));
    addFilled(QStringLiteral("Numer fabryczny: "), QStringLiteral("NR_FABRYCZNY_MAS"));
    addFilled(QStringLiteral("Rok produkcji: "), QStringLiteral("ROK_PRODUKCJI_MAS"));
    addFilled(QStringLiteral("Data odbioru: "), QStringLiteral("DATA_ODBIORU_MAS"));
    addFilled(QStringLiteral("Data zakupu: "), QStringLiteral("DATA_ZAKUPU_MAS"));
    // This heading is written even when none of the ten features below has a value.
    lines << QStringLiteral("Cechy maszyny:");
    // The same number links the value in the machine's row to its name in the group's row. If
    // CECHA3_GRU is "Moc" and CECHA3_MAS is "5 kW", the line reads "Moc:5 kW".
    for (int i = 1; i <= 10; ++i) {
        const QString value = field(QStringLiteral("CECHA%1_MAS").arg(i));
        if (!value.trimmed().isEmpty())
            lines << core::PeekMapValue(&group, QStringLiteral("CECHA%1_GRU").arg(i)) +
                         QLatin1Char(':') + value;
    }
    addFilled(QStringLiteral("Opis: "), QStringLiteral("OPIS_MAS"));
}

// Windows line ends are reduced to plain ones first, so that a single test finds the closing
// break. "A\r\nB\r\n" becomes "A\nB\n", loses its last break and gives the two lines A and B. An
// empty text adds nothing.
void TfrKntMail::AddPickedRowText(QStringList& lines, const core::TStringMap& row) {
    QString text = core::PeekMapValue(&row, QStringLiteral("1"));
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    // Just one closing break is removed, so further empty columns at the end of the row still come
    // out as empty lines.
    if (text.endsWith(QLatin1Char('\n')))
        text.chop(1);
    if (!text.isEmpty())
        lines << text.split(QLatin1Char('\n'));
}

void TfrKntMail::appendToBody(const QStringList& lines) {
    // The whole text is rebuilt from its lines. A block that ends with an empty line leaves a gap
    // before the next one: "A" followed by an empty line, then "B", gives "A\n\nB".
    meTresc->setPlainText((memoLines(meTresc) + lines).join(QLatin1Char('\n')));
    // Setting the text has moved the cursor to the start; the end is where the user goes on
    // typing.
    meTresc->moveCursor(QTextCursor::End);
}

// Replaces the addressee and the address together, so that they belong to the same contractor.
// When the pick does not answer 1, both keep what they had.
void TfrKntMail::sbKntClick() {
    core::TStringMap map;
    if (PickContractor(&map, this) != 1)
        return;
    meKnt->setPlainText(core::PeekMapValue(&map, QStringLiteral("NAZWA_KNT")) + QLatin1Char('\n') +
                        core::PeekMapValue(&map, QStringLiteral("OSOBA_KNT")));
    edEmail->setText(core::PeekMapValue(&map, QStringLiteral("EMAIL_KNT")));
}

void TfrKntMail::sbDaneMaszynyClick() {
    core::TStringMap map;
    if (PickMachine(&map, this) < 1)
        return;
    QStringList lines;
    MachineDataLines(lines, core::PeekMapValue(&map, QStringLiteral("ID_MAS")));
    // The empty last line separates this block from the next one. It is added even when
    // MachineDataLines has given nothing.
    lines << QString();
    appendToBody(lines);
}

void TfrKntMail::sbDaneCzesciClick() {
    core::TStringMap map;
    if (PickPart(&map, this) < 1)
        return;
    // Unlike the machine's lines, these three are written even when the value is empty, so the
    // captions are there to be filled in by hand.
    appendToBody(
        {QStringLiteral("Nazwa części: ") + core::PeekMapValue(&map, QStringLiteral("NAZWA_CZE")),
         QStringLiteral("Kod części: ") + core::PeekMapValue(&map, QStringLiteral("KOD_CZE")),
         QStringLiteral("Numer katalogowy części: ") +
             core::PeekMapValue(&map, QStringLiteral("NR_KAT_CZE")),
         QString()});
}

// Shared by the four picks whose row is taken over as ready text. They differ just in the picker
// function, which needs this exact signature to be passed here.
void TfrKntMail::appendPickedRow(int (*picker)(core::TStringMap*, QWidget*)) {
    // The entry goes in with the value "1" before the pick, and the row's text is read afterwards
    // under the separate key "1" by AddPickedRowText.
    core::TStringMap map{{QStringLiteral("_@ZWROTGRID#"), QStringLiteral("1")}};
    if (picker(&map, this) != 1)
        return;
    QStringList lines;
    AddPickedRowText(lines, map);
    appendToBody(lines);
}

// Uses the same picker as sbKntClick, but the contractor's row goes into the body and the
// addressee stays untouched.
void TfrKntMail::sbDaneFirmyClick() {
    appendPickedRow(&PickContractor);
}

void TfrKntMail::sbDaneNaprawClick() {
    appendPickedRow(&PickRepair);
}

void TfrKntMail::sbWybierzPrzegladClick() {
    appendPickedRow(&PickInspection);
}

void TfrKntMail::sbWybierzMagClick() {
    appendPickedRow(&PickWarehouse);
}

// The body goes with a line break before every line and after the last; SendMail encodes
// the breaks for the mail program.
void TfrKntMail::sbOKClick() {
    // A body of "A" and "B" becomes "\nA\nB\n", and an empty body is sent as a single break. The
    // window stays open afterwards, so the letter can still be printed.
    QString body = QStringLiteral("\n");
    for (const QString& line : memoLines(meTresc))
        body += line + QLatin1Char('\n');
    if (core::MainForm)
        core::MainForm->SendMail(edEmail->text(), edTemat->text(), body);
}

void TfrKntMail::sbDrukujMaszynyClick() {
    PrintLetter();
}

void TfrKntMail::sbAnulujClick() {
    reject();
}

// An empty field gives 0, and so does a text such as "12.5", since the conversion takes whole
// numbers alone.
int TfrKntMail::topMargin() const {
    bool ok = false;
    const int value = edMarginesGorny->text().trimmed().toInt(&ok);
    return ok ? value : 0;
}

// Builds the letter from what the controls hold at the moment of the call, so it must be called
// again after an edit. It changes nothing in the window.
platform::report::Document TfrKntMail::LetterDocument() const {
    using platform::report::Report;
    Report report;
    report.setJobTitle(QStringLiteral("Email"));
    report.setPageSize(QPageSize::A4);
    report.setMargins(25, topMargin(), 25, 25);
    report.setFont(platform::report::TahomaFont(10));
    QList<QStringList> rows;
    // Each body line becomes a data row of its own, printed by the detail band through the TRESC
    // column. Empty lines become rows too and keep the gaps between blocks.
    for (const QString& line : memoLines(meTresc))
        rows << QStringList{line};
    report.setData(platform::report::ReportData({QStringLiteral("TRESC")}, rows));

    // Taken after the page size and margins are set, because the positions below depend on it. For
    // a width of 160 the sender spans 0 to 80, the date 120 to 160, and the addressee, set lower,
    // 88 to 160.
    const double width = report.printableSize().width();
    platform::report::Band& head = report.title();
    head.text(meFirma->toPlainText(), 0, 0, width * 0.5)
        .name(QStringLiteral("meFirma"))
        .bold()
        .wrap()
        .stretch();
    head.text(platform::clock::Today().toString(QStringLiteral("dd.MM.yyyy")), width - 40, 0, 40)
        .name(QStringLiteral("meData"))
        .right();
    head.text(meKnt->toPlainText(), width * 0.55, 40, width * 0.45)
        .name(QStringLiteral("meKnt"))
        .bold()
        .wrap()
        .stretch();
    head.setHeight(70);
    report.detail()
        .field(QStringLiteral("TRESC"), 0, 0, 0)
        .name(QStringLiteral("meTresc"))
        .wrap()
        .stretch();
    report.pageFooter().pageNumber(0, 2, 0, QStringLiteral("%1")).center();
    return report.layout();
}

void TfrKntMail::PrintLetter() {
    // Read before the preview opens, like the margin inside LetterDocument, so the value stored
    // afterwards is the one the previewed letter was laid out with. It is stored whether or not
    // the user goes on to print.
    const int margin = topMargin();
    const platform::report::Document document = LetterDocument();
    core::ShowPrintPreview(document, this);
    if (core::MainForm)
        core::MainForm->SetTopMargin(margin);
}

}  // namespace contractors
