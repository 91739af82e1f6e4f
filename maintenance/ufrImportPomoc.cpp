/*
 * Builds a small read-only help window: a header, a text box with fixed Polish instructions for
 * the Excel import and a bar with one closing button. The constructor assembles everything and
 * takes the text from the static HelpLines, so the wording can be changed there without touching
 * the layout. When the window is shown, showEvent places it over its parent.
 */
#include "maintenance/ufrImportPomoc.h"

#include <QPlainTextEdit>
#include <QVBoxLayout>

#include "core/Connect.h"
#include "platform/ui/ButtonBar.h"
#include "platform/ui/FlatButton.h"
#include "platform/ui/FormStyle.h"
#include "platform/ui/HeaderLabel.h"
#include "platform/ui/Icons.h"

using platform::ui::winColor;

namespace maintenance {

TfrImportPomoc::TfrImportPomoc(QWidget* owner) : QDialog(owner) {
    setObjectName(QStringLiteral("TfrImportPomoc"));
    setWindowTitle(QStringLiteral("Zelm (import danych z programu Excel) - Pomoc"));
    // Qt::CustomizeWindowHint switches off the default title bar hints, so only the title and the
    // system menu are asked for and no close button is requested. The window is left through
    // sbAnuluj or Escape, which both end in reject.
    setWindowFlags(Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint);
    platform::ui::setBackground(this, winColor(15391696));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    laHeader = new platform::ui::THeaderLabel(QStringLiteral("Pomoc"), winColor(12093025), this);
    laHeader->setObjectName(QStringLiteral("laHeader"));
    layout->addWidget(laHeader);
    mePomoc = new QPlainTextEdit(this);
    mePomoc->setObjectName(QStringLiteral("mePomoc"));
    mePomoc->setReadOnly(true);
    mePomoc->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // Each entry of HelpLines becomes one line of the box, and an empty QString becomes the blank
    // line between two paragraphs.
    mePomoc->setPlainText(HelpLines().join(QLatin1Char('\n')));
    mePomoc->setMinimumSize(560, 320);
    // Stretch 1 gives the text all the extra height when the window grows.
    layout->addWidget(mePomoc, 1);
    auto* bar = new platform::ui::TButtonBar(winColor(9988927), 39, this);
    sbAnuluj = bar->addButton(QStringLiteral("sbAnuluj"), QStringLiteral("&Zamknij"),
                              platform::ui::Icon(QStringLiteral("dialog-cancel")));
    layout->addWidget(bar);
    core::Connect(sbAnuluj, &QAbstractButton::clicked, this, &QDialog::reject);
}

// Centring waits for the show event, when the layout has given the window its size, and is
// repeated at each later show.
void TfrImportPomoc::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    platform::ui::centerWindow(this, parentWidget());
}

// One list entry is one displayed line, while adjacent literals inside one QStringLiteral are
// joined into a single entry. Step 3 therefore takes two entries, the second starting at
// "obowiązkowe)."; a comma put between joined literals would break the line there.
QStringList TfrImportPomoc::HelpLines() {
    return {
        QStringLiteral("Aby zaimportować dane z pliku programu Excel należy:"),
        QString(),
        QStringLiteral("1. Nacisnąć przycisk \"Tworzenie szablonu importu\"."),
        QStringLiteral("2. Wskazać miejsce, gdzie zostanie zapisany szablon plik formularza."),
        QStringLiteral("3. Uruchomić program MS Excel i wypełnić poszczególne arkusze danymi "
                       "(pogrubione pola są "),
        QStringLiteral("obowiązkowe)."),
        QStringLiteral("4. Zapisać zmiany w arkuszu i zamknąć program."),
        QStringLiteral("5. Nacisnąć przycisk \"Importuj\"."),
        QString(),
        QStringLiteral("Po pomyślnym przebiegu tych operacji zostanie wyświetlone okienko z "
                       "informacjami o ilości "),
        QStringLiteral("zaimportowanych rekordów. Program nie dopuści do ponownego wpisania do "
                       "bazy maszyny o "),
        QStringLiteral("kodzie, który już istnieje w bazie. Podobnie program zachowa się w "
                       "przypadku istnienia w bazie "),
        QStringLiteral("pracownika o tym samym kodzie lub grupy maszyn o tej samej nazwie."),
        QString(),
        QStringLiteral("W przypadku posiadania wypełnionego wcześniej formularza programu Excel, "
                       "można go wskazać "),
        QStringLiteral("za pomocą przycisku \"Wybranie pliku Excel z danymi do importowania\" i "
                       "klikając w \"Importuj\" "),
        QStringLiteral("przenieść dane do bazy programu."),
        QString(),
        QStringLiteral("UWAGA!"),
        QStringLiteral("Nie należy własnoręcznie modyfikować szablonu importu, gdyż może to "
                       "spowodować błędy w "),
        QStringLiteral("imporcie lub uniemożliwić dokonanie importu danych."),
    };
}

}  // namespace maintenance
