/*
 * Shows the contents of an RTF file in a read-only editor above a check box whose state is written
 * to the options table. The constructor only builds and wires the controls; showEvent then resets
 * the check box and calls FormShow, so the file is read at show time and again at each later show
 * event. FormShow turns a missing or unreadable file into an alert and leaves the editor empty.
 * sbOKClick is the one place that writes to the database, and it closes the dialog whether or not
 * the write succeeded.
 */
#include "core/ufrCoNowego.h"

#include <QCheckBox>
#include <QFile>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QStyle>
#include <QTextEdit>
#include <QVBoxLayout>

#include "core/Connect.h"
#include "core/DMMaszynyUnit.h"
#include "core/DatabaseErrors.h"
#include "core/MessageHooks.h"
#include "core/uConst.h"
#include "core/uLogApp.h"
#include "platform/files/RtfReader.h"
#include "platform/ui/FlatButton.h"
#include "platform/ui/FormStyle.h"
#include "platform/ui/Icons.h"

namespace core {

TfrCoNowego::TfrCoNowego(QWidget* parent) : QDialog(parent) {
    using platform::ui::winColor;
    setObjectName(QStringLiteral("frCoNowego"));
    setWindowTitle(QStringLiteral("Co Nowego?"));
    // Only the system menu (the close button) in the title bar.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    platform::ui::setBackground(this, winColor(15391696));
    resize(560, 460);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    auto* header = new QWidget(this);
    platform::ui::setBackground(header, winColor(12093025));
    auto* headerLayout = new QVBoxLayout(header);
    headerLayout->setContentsMargins(8, 6, 8, 6);
    headerLayout->setSpacing(2);
    lblHeader = new QLabel(ProductName, header);
    lblHeader->setObjectName(QStringLiteral("lblHeader"));
    lblHeader->setAlignment(Qt::AlignCenter);
    // font() hands back the label's current font, so the changes are made on a copy and take
    // effect only through setFont.
    QFont headerFont = lblHeader->font();
    headerFont.setBold(true);
    headerFont.setPointSize(12);
    lblHeader->setFont(headerFont);
    platform::ui::setTextColor(lblHeader, Qt::white);
    lblSubHeader = new QLabel(QStringLiteral("Co nowego w programie?"), header);
    lblSubHeader->setObjectName(QStringLiteral("lblSubHeader"));
    lblSubHeader->setAlignment(Qt::AlignCenter);
    platform::ui::setTextColor(lblSubHeader, Qt::white);
    headerLayout->addWidget(lblHeader);
    headerLayout->addWidget(lblSubHeader);
    layout->addWidget(header);

    reAktualizacja = new QTextEdit(this);
    reAktualizacja->setObjectName(QStringLiteral("reAktualizacja"));
    reAktualizacja->setReadOnly(true);
    reAktualizacja->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    reAktualizacja->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // The palette is edited as a copy as well; only the Base role changes, so the other colours
    // stay those of the editor.
    QPalette white = reAktualizacja->palette();
    white.setColor(QPalette::Base, Qt::white);
    reAktualizacja->setPalette(white);
    // Stretch 1 gives the editor the spare height when the dialog grows; the header and the bottom
    // bar are added without stretch.
    layout->addWidget(reAktualizacja, 1);

    // The bottom bar: the check box at the left, "&Zamknij" at the right.
    auto* buttons = new QFrame(this);
    buttons->setFixedHeight(36);
    platform::ui::setBackground(buttons, winColor(9988927));
    auto* barLayout = new QHBoxLayout(buttons);
    barLayout->setContentsMargins(8, 0, 8, 0);
    ckPokazPonownie =
        new QCheckBox(QStringLiteral("Pokaż ponownie przy uruchomieniu programu"), buttons);
    ckPokazPonownie->setObjectName(QStringLiteral("ckPokazPonownie"));
    platform::ui::setTextColor(ckPokazPonownie, Qt::white);
    barLayout->addWidget(ckPokazPonownie);
    // The stretch takes the free width between the two controls and so holds the button at the
    // right edge.
    barLayout->addStretch(1);
    sbOK = new platform::ui::TFlatButton(
        QStringLiteral("&Zamknij"), platform::ui::Icon(QStringLiteral("window-close")), buttons);
    sbOK->setObjectName(QStringLiteral("sbOK"));
    sbOK->setFixedSize(90, 30);
    sbOK->setTextColor(Qt::white);
    barLayout->addWidget(sbOK);
    layout->addWidget(buttons);

    core::Connect(sbOK, &QAbstractButton::clicked, this, &TfrCoNowego::sbOKClick);
}

// The box is ticked at every show without reading the stored option. A user who just presses the
// button therefore stores "TAK", even if "NIE" was stored before.
void TfrCoNowego::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    ckPokazPonownie->setChecked(true);
    platform::ui::centerWindow(this);
    reAktualizacja->setFocus();
    FormShow();
}

void TfrCoNowego::FormShow() {
    const QString path = ProgramPath(QStringLiteral("data/aktualizacja.rtf"));
    // Cleared before the checks, so a failed load after an earlier successful one does not leave
    // the old text on screen.
    reAktualizacja->clear();
    try {
        QFile file(path);
        // A missing file has its own message and code, ZELM0003; a file that exists but cannot be
        // opened or converted is reported below with ZELM0004.
        if (!file.exists()) {
            ShowAlert(AlertError, QStringLiteral("Nie można odnależć informacji o aktualizacji!"),
                      QStringLiteral("[ZELM0003] Brak wymaganego pliku 'aktualizacja.rtf'"));
            return;
        }
        // Throwing sends an open failure down the same path as an exception from the conversion.
        // toStdString encodes the Qt error text as UTF-8, which the handler decodes with fromUtf8,
        // so Polish letters survive the trip through what().
        if (!file.open(QIODevice::ReadOnly))
            throw std::runtime_error(file.errorString().toStdString());
        reAktualizacja->setHtml(platform::files::RtfToHtml(file.readAll()));
    } catch (const std::exception& e) {
        reAktualizacja->clear();
        ShowAlert(AlertError, QStringLiteral("Nie można wczytać informacji o aktualizacji!"),
                  QStringLiteral("[ZELM0004] ") + QString::fromUtf8(e.what()));
    }
}

void TfrCoNowego::sbOKClick() {
    const QString value =
        ckPokazPonownie->isChecked() ? QStringLiteral("TAK") : QStringLiteral("NIE");
    // DoUpdate is quiet: the mark sees why it failed (a read-only file, a busy database).
    const DatabaseFailureMark mark;
    // The null test comes first: without the data module no update is attempted and the setting
    // counts as not stored, which leads to the same message as a failed update.
    const bool stored =
        DMMaszyny != nullptr &&
        DMMaszyny->DoUpdate(QStringLiteral(" UPDATE opcje SET wartosc_opcji = ") +
                            TextLiteral(value) +
                            QStringLiteral(" WHERE nazwa_opcji LIKE 'popup_co_nowego' "));
    if (!stored)
        mark.tellOr(QStringLiteral("Nie można zapisać ustawień!"));
    // Reached after a failed write too: the user sees the message and the dialog still closes as
    // accepted.
    accept();
}

}  // namespace core
