/*
 * Fills a document template, shows the result in a browser pane and lets the user edit its input
 * fields in a side panel before printing or saving. Execute runs a first pass over the template
 * that collects the field definitions, writes the result to a work file, builds one TxElement per
 * defined field and then runs the dialog modally. A refresh runs the template again, this time
 * taking values from the fields, which are matched to the tags purely by position. Printing uses
 * the document in the browser and saving uses FDocument, so typed values reach either only after a
 * refresh.
 */
#include "documents/ufrDok.h"

#include <QDate>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPageSetupDialog>
#include <QPlainTextEdit>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QScrollArea>
#include <QTemporaryFile>
#include <QTextBrowser>
#include <QTextDocument>
#include <QUrl>
#include <QVBoxLayout>

#include "core/Connect.h"
#include "core/FileReplace.h"
#include "core/MessageHooks.h"
#include "core/uConst.h"
#include "platform/controls/XDateTimePicker.h"
#include "platform/db/SystemFormats.h"
#include "platform/ui/ButtonBar.h"
#include "platform/ui/FlatButton.h"
#include "platform/ui/FormStyle.h"
#include "platform/ui/Icons.h"
#include "platform/ui/ModalSeam.h"

namespace documents {

namespace {

// The caption colour also paints the button bar, so field captions and bar change together.
const QColor kPanelColour(208, 219, 234);
const QColor kCaptionColour(159, 182, 213);
const QColor kInputColour(245, 249, 240);

// A three-pixel strip; TxElement adds the same 3 when it works out the positions below each strip,
// so the two must stay equal.
QLabel* spacer(QWidget* panel, int left, int top, int width) {
    auto* label = new QLabel(panel);
    label->setGeometry(left, top, width, 3);
    label->show();
    return label;
}

// Sets the Base role, which text inputs paint behind their text, so the panel colour does not show
// through.
void colourInput(QWidget* control) {
    control->setAutoFillBackground(true);
    QPalette palette = control->palette();
    palette.setColor(QPalette::Base, kInputColour);
    control->setPalette(palette);
}

}  // namespace

// Stacks strip, caption, strip and input downwards from top. With top 20 and a one-line caption of
// height 20, the caption starts at 23, the second strip at 43 and the input at 46. The type picks
// the widget class, and FieldValueForTag casts by the same numbers, so a new type has to be added
// in both places.
TxElement::TxElement(const QString& caption, int type, QWidget* panel, int left, int top, int width,
                     int height, const QString& defaultValue)
    : m_type(type) {
    m_spacerAbove = spacer(panel, left, top, width);
    m_caption = new QLabel(caption, panel);
    m_caption->setWordWrap(true);
    m_caption->setAutoFillBackground(true);
    platform::ui::setBackground(m_caption, kCaptionColour);
    platform::ui::setTextColor(m_caption, Qt::white);
    const QFontMetrics metrics(m_caption->font());
    const int textWidth = metrics.horizontalAdvance(caption);
    // A caption wider than the field gets room for its wrapped lines: 500 pixels of text in a
    // width of 210 gives 500 / 210 + 1 = 3 lines, which at 15 pixels a line makes 50 with the
    // margin of 5.
    const int captionHeight =
        textWidth <= width ? height : (textWidth / width + 1) * metrics.height() + 5;
    m_caption->setGeometry(left, top + 3, width, captionHeight);
    m_caption->show();
    const int controlTop = top + 3 + captionHeight + 3;
    m_spacerBelow = spacer(panel, left, top + 3 + captionHeight, width);
    if (type == 1) {
        auto* edit = new QLineEdit(defaultValue, panel);
        edit->setToolTip(caption);
        m_control = edit;
    } else if (type == 3) {
        auto* memo = new QPlainTextEdit(defaultValue, panel);
        memo->setToolTip(caption);
        memo->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
        memo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
        memo->setLineWrapMode(QPlainTextEdit::NoWrap);
        m_control = memo;
        // Changed only after the caption height was computed, so just the memo grows and its
        // caption keeps the height passed in.
        height = 100;
    } else {
        auto* picker = new TXDateTimePicker(panel);
        picker->setToolTip(caption);
        if (type == 2) {
            picker->setShowCheckBox(true);
            picker->setChecked(true);
            // The default is read in the same short format that FieldValueForTag writes. An empty
            // or unreadable default leaves the picker on its own initial date, still ticked.
            const QDate date = QDate::fromString(defaultValue, platform::db::shortDateFormat());
            if (!defaultValue.isEmpty() && date.isValid())
                picker->setPickerDate(date);
        } else {
            picker->setShowCheckBox(false);
        }
        m_control = picker;
    }
    colourInput(m_control);
    m_control->setGeometry(left, controlTop, width, height);
    m_control->show();
}

// The widgets are also children of the panel. Deleting them here takes them off its child list, so
// an element has to be destroyed before its panel or they would be deleted twice.
TxElement::~TxElement() {
    delete m_control;
    delete m_caption;
    delete m_spacerAbove;
    delete m_spacerBelow;
}

// The top of the input, not of the caption; added to GetHeight it gives the bottom edge, where the
// next field begins.
int TxElement::GetTop() const {
    return m_control->y();
}

int TxElement::GetHeight() const {
    return m_control->height();
}

// The single printer made here serves page setup, preview and printing, so settings chosen in one
// carry over to the others.
TfrDok::TfrDok(QWidget* owner) : QDialog(owner), m_printer(std::make_unique<QPrinter>()) {
    setObjectName(QStringLiteral("TfrDok"));
    setWindowTitle(QStringLiteral("Dokument"));
    resize(763, 576);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto* body = new QHBoxLayout;
    body->setSpacing(0);
    twbWebBrowser = new QTextBrowser(this);
    twbWebBrowser->setObjectName(QStringLiteral("twbWebBrowser"));
    // A clicked link does not navigate, so the pane keeps showing the produced document, which is
    // also what gets printed.
    twbWebBrowser->setOpenLinks(false);
    body->addWidget(twbWebBrowser, 1);
    ScrollBox1 = new QScrollArea(this);
    ScrollBox1->setObjectName(QStringLiteral("ScrollBox1"));
    ScrollBox1->setFixedWidth(235);
    ScrollBox1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    pnlEdycjaPol = new QWidget;
    pnlEdycjaPol->setObjectName(QStringLiteral("pnlEdycjaPol"));
    pnlEdycjaPol->setAutoFillBackground(true);
    platform::ui::setBackground(pnlEdycjaPol, kPanelColour);
    ScrollBox1->setWidget(pnlEdycjaPol);
    // The panel keeps the size CreateInputFields gives it, and the area scrolls vertically once
    // the fields are taller than the view.
    ScrollBox1->setWidgetResizable(false);
    body->addWidget(ScrollBox1);
    layout->addLayout(body, 1);

    auto* pnl1 = new platform::ui::TButtonBar(kCaptionColour, 40, this);
    pnl1->setObjectName(QStringLiteral("pnl1"));
    const QSize size(100, 30);
    btnPodgladWydruku =
        pnl1->addButton(QStringLiteral("btnPodgladWydruku"), QStringLiteral("Podgląd"),
                        platform::ui::Icon(QStringLiteral("document-preview")), size);
    btnPodgladWydruku->setToolTip(QStringLiteral("Podgląd Wydruku"));
    btnUstawieniaWydruku =
        pnl1->addButton(QStringLiteral("btnUstawieniaWydruku"), QStringLiteral("Ustawienia"),
                        platform::ui::Icon(QStringLiteral("configure")), size);
    btnUstawieniaWydruku->setToolTip(QStringLiteral("Ustawienia Wydruku"));
    btnDrukuj = pnl1->addButton(QStringLiteral("btnDrukuj"), QStringLiteral("Drukuj"),
                                platform::ui::Icon(QStringLiteral("document-print")), size);
    btn_Zapisz = pnl1->addButton(QStringLiteral("btn_Zapisz"), QStringLiteral("Zapisz"),
                                 platform::ui::Icon(QStringLiteral("document-save")), size);
    btnZamknij = pnl1->addButton(QStringLiteral("btnZamknij"), QStringLiteral("Zamknij"),
                                 platform::ui::Icon(QStringLiteral("window-close")), size);
    btn1 = new platform::ui::TFlatButton(QStringLiteral("Odśwież widok"),
                                         platform::ui::Icon(QStringLiteral("view-refresh")), pnl1);
    btn1->setObjectName(QStringLiteral("btn1"));
    btn1->setFixedSize(130, 30);
    pnl1->addLeftWidget(btn1);
    layout->addWidget(pnl1);

    sa_SaveHTML = new QFileDialog(this, QStringLiteral("Zapisz"));
    sa_SaveHTML->setObjectName(QStringLiteral("sa_SaveHTML"));
    sa_SaveHTML->setOption(QFileDialog::DontUseNativeDialog);
    sa_SaveHTML->setAcceptMode(QFileDialog::AcceptSave);
    sa_SaveHTML->setNameFilters(
        {QStringLiteral("Format HTML (*.html)"), QStringLiteral("Wszystkie (*)")});
    sa_SaveHTML->setDefaultSuffix(QStringLiteral("html"));

    core::Connect(btn1, &QAbstractButton::clicked, this, &TfrDok::btn1Click);
    core::Connect(btnPodgladWydruku, &QAbstractButton::clicked, this,
                  &TfrDok::btnPodgladWydrukuClick);
    core::Connect(btnUstawieniaWydruku, &QAbstractButton::clicked, this,
                  &TfrDok::btnUstawieniaWydrukuClick);
    core::Connect(btnDrukuj, &QAbstractButton::clicked, this, &TfrDok::btnDrukujClick);
    core::Connect(btn_Zapisz, &QAbstractButton::clicked, this, &TfrDok::btn_ZapiszClick);
    core::Connect(btnZamknij, &QAbstractButton::clicked, this, &TfrDok::btnZamknijClick);
}

TfrDok::~TfrDok() {
    // The fields go first, while the panel holding their widgets still exists.
    FFields.clear();
    removeWorkFile();
}

// Returns false when the template is missing, the work file cannot be written or a standard
// exception is thrown; otherwise returns true once the dialog has closed, whichever way the user
// left it.
bool TfrDok::Execute(const QString& templateName, const QString& recordId) {
    FTemplateName = templateName;
    FTemplatePath = core::ProgramPath(QStringLiteral("data/gendocstpl/")) + templateName;
    if (!QFileInfo(FTemplatePath).isFile())
        return false;
    try {
        FProducer.FRecordId = recordId;
        setWindowTitle(QStringLiteral("Dokument: ") + templateName);
        FProducer.FRefreshPass = false;
        // Reset before the pass, since CreateInputFields reads this count afterwards to know how
        // many fields to build.
        FProducer.FItemsDefined = 0;
        produce();
        if (!writeAndShow())
            return false;
        // Must follow produce, which fills in the names, types and values. The width of 210 with
        // margins of 5 makes a 220-pixel panel, leaving 15 of the 235-pixel scroll area for the
        // scroll bar.
        CreateInputFields(5, 20, 210, 20);
        platform::ui::centerWindow(this);
        platform::ui::ShowModal(this);
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

// Reads the template afresh and rebuilds FDocument, choosing by FRefreshPass how tags are
// answered. In a refresh, reserved tags become empty text, a field value is used where there is
// one, and everything else goes to ResolveTag.
void TfrDok::produce() {
    const QString text = ReadTemplateText(FTemplatePath);
    FDocument = ProduceDocument(text, [this](const QString& name, const TagParams& params) {
        if (!FProducer.FRefreshPass)
            return FProducer.FirstPassTag(name, params);
        if (IsReservedTag(name))
            return QString();
        QString value;
        if (FNextField < FProducer.FItemCount)
            value = FieldValueForTag(name);
        // Data tags after the last field are looked up again rather than dropped.
        return value.isEmpty() ? FProducer.ResolveTag(params, name) : value;
    });
}

// The work file is created once, beside the template, so relative references resolve against the
// template's folder. Later calls reuse its name.
bool TfrDok::writeAndShow() {
    if (m_workFile.isEmpty()) {
        // A file of its own, so that a second window never overwrites this one's.
        QTemporaryFile file(QFileInfo(FTemplatePath).absolutePath() +
                            QStringLiteral("/temp_XXXXXX.html"));
        // Keeps the file on disk when this object goes out of scope; removeWorkFile deletes it
        // later.
        file.setAutoRemove(false);
        if (!file.open())
            return false;
        m_workFile = file.fileName();
    }
    QFile file(m_workFile);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    file.write(DocumentBytes(FDocument));
    file.close();
    // The view keeps a source it already shows unless told to read it again.
    const QUrl source = QUrl::fromLocalFile(m_workFile);
    twbWebBrowser->clearHistory();
    if (twbWebBrowser->source() == source)
        twbWebBrowser->reload();
    else
        twbWebBrowser->setSource(source);
    return true;
}

// Runs from both the Close button and the destructor, which covers closing the window by other
// means; the existence check makes the second call do nothing.
void TfrDok::removeWorkFile() {
    if (!m_workFile.isEmpty() && QFile::exists(m_workFile))
        QFile::remove(m_workFile);
}

// Builds the fields once; later calls leave the existing ones and their contents alone. From top
// 20 with height 20, two text fields with one-line captions end at 66 and 112, so the panel
// becomes 122 high.
void TfrDok::CreateInputFields(int left, int top, int width, int height) {
    if (!FFields.empty())
        return;
    int next = top;
    // Only the entries a section filled make a field.
    for (int i = 0; i < FProducer.FItemsDefined; ++i) {
        FFields.push_back(std::make_unique<TxElement>(
            FProducer.FItemNames.value(i), FProducer.FItemTypes.value(i), pnlEdycjaPol, left, next,
            width, height, FProducer.FItemValues.value(i)));
        next = FFields.back()->GetTop() + FFields.back()->GetHeight();
    }
    pnlEdycjaPol->resize(left + width + 5, next + 10);
}

// Gives the nth ITEMSECTION tag of a refresh the value of the nth field. Other tags return empty
// text without using up a field.
QString TfrDok::FieldValueForTag(const QString& tagName) {
    if (tagName.toUpper() != QLatin1String("ITEMSECTION"))
        return QString();
    // Advances before the range check, so a section without a field still counts and later ones
    // keep their positions.
    const int index = FNextField++;
    if (index < 0 || index >= static_cast<int>(FFields.size()))
        return QString();
    const TxElement& field = *FFields[static_cast<size_t>(index)];
    switch (field.GetType()) {
        case 1:
            return HtmlEscape(static_cast<QLineEdit*>(field.Control())->text());
        case 2: {
            auto* picker = static_cast<TXDateTimePicker*>(field.Control());
            if (picker->isChecked())
                return picker->pickerDate().toString(platform::db::shortDateFormat());
            // An unticked date prints as a blank gap. Being non-empty, it also stops produce from
            // looking the tag up instead.
            return QStringLiteral("&nbsp;").repeated(10);
        }
        case 3: {
            // Escaping comes before the line breaks are inserted, otherwise the br tags would show
            // as text. The two-character line end is replaced first so that it yields one break,
            // not a stray carriage return and a break.
            QString text = HtmlEscape(static_cast<QPlainTextEdit*>(field.Control())->toPlainText());
            text.replace(QStringLiteral("\r\n"), QStringLiteral("<br>"));
            text.replace(QLatin1Char('\n'), QStringLiteral("<br>"));
            return text;
        }
        default:
            return QString();
    }
}

void TfrDok::btn1Click() {
    FDocument.clear();
    // Restarts the pairing at the first field; without this a second refresh would begin past the
    // fields the previous one used.
    FNextField = 0;
    FProducer.FRefreshPass = true;
    produce();
    writeAndShow();
}

// Each paint request prints the browser's document again, so changed page settings show in the
// preview at once.
void TfrDok::btnPodgladWydrukuClick() {
    QPrintPreviewDialog preview(m_printer.get(), this);
    preview.setObjectName(QStringLiteral("PodgladWydruku"));
    // A page readable at once; ShowModal makes it smaller on a smaller screen.
    preview.resize(1000, 680);
    core::Connect(&preview, &QPrintPreviewDialog::paintRequested, this,
                  [this](QPrinter* printer) { twbWebBrowser->document()->print(printer); });
    platform::ui::ShowModal(&preview);
}

void TfrDok::btnUstawieniaWydrukuClick() {
    QPageSetupDialog setup(m_printer.get(), this);
    platform::ui::ShowModal(&setup);
}

void TfrDok::btnDrukujClick() {
    QPrintDialog dialog(m_printer.get(), this);
    if (platform::ui::ShowModal(&dialog) == QDialog::Accepted)
        twbWebBrowser->document()->print(m_printer.get());
}

void TfrDok::btn_ZapiszClick() {
    // Offers the same name each time, whatever was chosen before.
    sa_SaveHTML->selectFile(QStringLiteral("temp.html"));
    if (platform::ui::ShowModal(sa_SaveHTML) != QDialog::Accepted)
        return;
    const QStringList files = sa_SaveHTML->selectedFiles();
    if (files.isEmpty() || files.first().isEmpty())
        return;
    QString error;
    // Writes the last produced document, not the work file, and shows the reason if that fails.
    if (!core::WriteFileOver(files.first(), DocumentBytes(FDocument), &error))
        core::ShowAlert(core::AlertError,
                        QStringLiteral("Nie można zapisać pliku ") + files.first(), error);
}

void TfrDok::btnZamknijClick() {
    removeWorkFile();
    accept();
}

}  // namespace documents
