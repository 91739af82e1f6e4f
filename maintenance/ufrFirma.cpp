/*
 * Shows and saves the company's details in a modal dialog whose edits are built from one table in
 * the constructor. That table fills m_edits in the order of CompanyDataKeys, and loading and
 * saving pair key and edit by index alone. The first show event loads the values, and the OK
 * button saves them and closes the dialog only if every write succeeded.
 */
#include "maintenance/ufrFirma.h"

#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QVBoxLayout>

#include "core/Connect.h"
#include "core/MessageHooks.h"
#include "core/uConst.h"
#include "maintenance/uLogUstawienia.h"
#include "platform/controls/XEdit.h"
#include "platform/ui/ButtonBar.h"
#include "platform/ui/FlatButton.h"
#include "platform/ui/FormStyle.h"
#include "platform/ui/HeaderLabel.h"
#include "platform/ui/Icons.h"
#include "platform/ui/ModalSeam.h"

using platform::ui::winColor;

namespace maintenance {

TfrFirma::TfrFirma(QWidget* owner) : QDialog(owner) {
    setObjectName(QStringLiteral("TfrFirma"));
    setWindowTitle(QStringLiteral("Dane firmy"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    platform::ui::setBackground(this, winColor(15391696));

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto* header =
        new platform::ui::THeaderLabel(QStringLiteral("Dane Firmy"), winColor(12093025), this);
    header->setObjectName(QStringLiteral("lblHeader"));
    layout->addWidget(header);

    auto* grid = new QGridLayout;
    grid->setContentsMargins(10, 10, 10, 10);
    grid->setVerticalSpacing(4);
    // The edits in the order of the keys they show (CompanyDataKeys).
    const struct {
        // The address of the member to fill, so that one loop can create the widget and also store
        // it in its named field. The order of the entries must follow CompanyDataKeys: two swapped
        // entries would show and save each other's values.
        TXEdit** edit;
        const char* name;
        const char* caption;
        int length;
    } fields[] = {{&edNazwa, "edNazwa", " Nazwa firmy:", 255},
                  {&edUlica, "edUlica", "Ulica i numer lokalu:", 50},
                  {&edKod, "edKod", "Kod:", 6},
                  {&edMiasto, "edMiasto", "Miasto:", 255},
                  {&edNip, "edNip", "NIP:", 50},
                  {&edKrs, "edKrs", "KRS:", 50},
                  {&edRegon, "edRegon", "REGON:", 100},
                  {&edKapitalZakladowy, "edKapitalZakladowy", "Kapitał zakładowy:", 50},
                  {&edSadRejonowy, "edSadRejonowy", "Sad Rejonowy:", 255},
                  {&edEmail, "edEmail", "E-mail:", 100},
                  {&edStronaInternetowa, "edStronaInternetowa", "Strona internetowa:", 100}};
    int row = 0;
    for (const auto& field : fields) {
        auto* edit = new TXEdit(this);
        edit->setObjectName(QLatin1String(field.name));
        edit->SetLengthLimit(field.length);
        // Free text as typed: the values go to the settings file, never into SQL.
        edit->SetAllowQuotes(true);
        // The length also picks the width: with its 6 characters edKod gets 80 pixels and is
        // aligned left, the other fields get 320 and fill the column.
        edit->setMinimumWidth(field.length > 6 ? 320 : 80);
        *field.edit = edit;
        // The position in m_edits is what ties the edit to its key, so each edit is appended
        // exactly once and in table order.
        m_edits << edit;
        grid->addWidget(new QLabel(QString::fromUtf8(field.caption), this), row, 0, Qt::AlignRight);
        grid->addWidget(edit, row, 1, field.length > 6 ? Qt::Alignment() : Qt::AlignLeft);
        ++row;
    }
    layout->addLayout(grid, 1);

    auto* bar = new platform::ui::TButtonBar(winColor(9988927), 39, this);
    bar->setObjectName(QStringLiteral("pnlOkAnuluj"));
    sbOK = bar->addButton(QStringLiteral("sbOK"), QStringLiteral("&Zatwierdź"),
                          platform::ui::Icon(QStringLiteral("dialog-ok")));
    sbAnuluj = bar->addButton(QStringLiteral("sbAnuluj"), QStringLiteral("&Anuluj"),
                              platform::ui::Icon(QStringLiteral("dialog-cancel")));
    layout->addWidget(bar);
    core::Connect(sbOK, &QAbstractButton::clicked, this, &TfrFirma::sbOKClick);
    core::Connect(sbAnuluj, &QAbstractButton::clicked, this, &TfrFirma::sbAnulujClick);
}

void TfrFirma::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    platform::ui::centerWindow(this, parentWidget());
    // Only the first show loads. A later show of the same dialog would otherwise overwrite what
    // the user has typed but not yet saved.
    if (!m_loaded) {
        m_loaded = true;
        LoadCompanyData();
    }
}

void TfrFirma::LoadCompanyData() {
    // The loop stops at the shorter of the two lists, so a key without an edit, or an edit without
    // a key, is passed over.
    const QStringList keys = CompanyDataKeys();
    for (int i = 0; i < keys.size() && i < m_edits.size(); ++i)
        m_edits[i]->setText(ReadCompanyValue(keys[i]));
}

bool TfrFirma::SaveCompanyData() {
    const QStringList keys = CompanyDataKeys();
    for (int i = 0; i < keys.size() && i < m_edits.size(); ++i) {
        if (!WriteCompanyValue(keys[i], m_edits[i]->text()))
            return false;
    }
    return true;
}

void TfrFirma::sbOKClick() {
    // A failed save returns before done, so the typed values stay on screen and the user can try
    // again or cancel. Keys written before the failure are not put back.
    if (!SaveCompanyData()) {
        core::ShowAlert(core::AlertError, QStringLiteral("Nie można zapisać danych firmy!"));
        return;
    }
    done(QDialog::Accepted);
}

void TfrFirma::sbAnulujClick() {
    done(QDialog::Rejected);
}

void ShowCompanyData(QWidget* owner) {
    TfrFirma dialog(owner);
    platform::ui::ShowModal(&dialog);
}

}  // namespace maintenance
