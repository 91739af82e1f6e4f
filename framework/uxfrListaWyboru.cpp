/*
 * Wraps a list frame in a window with buttons and hands the chosen row back through the string map
 * that also carried the options in. The constructor reads the options once, so they must be in the
 * map before it runs. In choosing mode the button, a double click and Enter all end in
 * btOKClick(), which replaces the map's contents and closes the dialog. Cancelling and browsing
 * leave the map alone.
 */
#include "framework/uxfrListaWyboru.h"

#include <QStyle>
#include <QVBoxLayout>

#include "core/Connect.h"
#include "core/uLogApp.h"
#include "framework/uxfmLst.h"
#include "platform/grid/TxGridView.h"
#include "platform/grid/XDBGrid.h"
#include "platform/ui/ButtonBar.h"
#include "platform/ui/FlatButton.h"
#include "platform/ui/FormStyle.h"
#include "platform/ui/Icons.h"

using platform::ui::winColor;

namespace {

bool isSet(const core::TStringMap* params, const QString& key) {
    return !core::PeekMapValue(params, key).isEmpty();
}

}  // namespace

TxfrListaWyboru::TxfrListaWyboru(QWidget* owner, TxfmLst* list, core::TStringMap* params)
    : QDialog(owner), List(list), Params(params) {
    setObjectName(QStringLiteral("xfrListaWyboru"));
    setWindowTitle(QStringLiteral("ZELM"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMaximizeButtonHint | Qt::WindowCloseButtonHint);
    setSizeGripEnabled(true);
    resize(653, 475);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    paMain = new QWidget(this);
    paMain->setObjectName(QStringLiteral("paMain"));
    auto* mainLayout = new QVBoxLayout(paMain);
    mainLayout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(paMain, 1);

    QFont buttonFont = font();
    buttonFont.setFamily(QStringLiteral("Tahoma"));
    paWybierzAnuluj = new platform::ui::TButtonBar(winColor(9988927), 42, this);
    paWybierzAnuluj->setObjectName(QStringLiteral("paWybierzAnuluj"));
    sbOK = paWybierzAnuluj->addButton(QStringLiteral("sbOK"), QStringLiteral("&Wybierz"),
                                      platform::ui::Icon(QStringLiteral("dialog-ok")));
    sbAnuluj = paWybierzAnuluj->addButton(QStringLiteral("sbAnuluj"), QStringLiteral("&Anuluj"),
                                          platform::ui::Icon(QStringLiteral("dialog-cancel")));
    layout->addWidget(paWybierzAnuluj);

    paZamknij = new platform::ui::TButtonBar(winColor(9988927), 42, this);
    paZamknij->setObjectName(QStringLiteral("paZamknij"));
    sbZamknij = paZamknij->addButton(QStringLiteral("sbZamknij"), QStringLiteral("&Zamknij"),
                                     platform::ui::Icon(QStringLiteral("window-close")));
    paZamknij->hide();
    layout->addWidget(paZamknij);

    for (auto* button : {sbOK, sbAnuluj, sbZamknij}) {
        button->setFont(buttonFont);
        button->setTextColor(Qt::white);
    }
    core::Connect(sbOK, &QAbstractButton::clicked, this, &TxfrListaWyboru::btOKClick);
    core::Connect(sbAnuluj, &QAbstractButton::clicked, this, &TxfrListaWyboru::btAnulujClick);
    core::Connect(sbZamknij, &QAbstractButton::clicked, this, &TxfrListaWyboru::sbZamknijClick);

    if (List) {
        // setParent() hides a widget in Qt, hence the show() after it. While it stays a child of
        // paMain, the frame is destroyed together with the dialog.
        List->setParent(paMain);
        mainLayout->addWidget(List);
        List->show();
    }

    // "_@SZEROKOSC#": the width the list asks for to show its columns.
    const int wanted = core::PeekMapValue(Params, QStringLiteral("_@SZEROKOSC#")).toInt();
    // A missing or non-numeric width reads as 0 and changes nothing. The list can only widen the
    // dialog: 900 gives 900 by 475, while 500 keeps the 653 set above.
    if (wanted > width())
        resize(wanted, height());
    if (isSet(Params, QStringLiteral("_@FULLSCREEN#")))
        setWindowState(windowState() | Qt::WindowMaximized);
    // Kept in a field because btOKClick() clears the map, flag included, before it builds the
    // text.
    if (isSet(Params, QStringLiteral("_@ZWROTGRID#")))
        ReturnRowText = true;
    if (isSet(Params, QStringLiteral("_@ZAMKNIJ#"))) {
        paWybierzAnuluj->hide();
        paZamknij->show();
    } else if (List) {
        // A double click chooses the row instead of opening the record.
        if (List->dbMain) {
            // The null receiver and slot drop every connection of this signal; otherwise the
            // frame's own handler would run as well. The dialog does not restore them later.
            disconnect(List->dbMain, &platform::grid::TXDBGrid::OnDblClick, nullptr, nullptr);
            core::Connect(List->dbMain, &platform::grid::TXDBGrid::OnDblClick, this,
                          &TxfrListaWyboru::btOKClick);
        }
        if (List->tvMain) {
            disconnect(List->tvMain, &platform::grid::TxGridView::OnDblClick, nullptr, nullptr);
            core::Connect(List->tvMain, &platform::grid::TxGridView::OnDblClick, this,
                          &TxfrListaWyboru::btOKClick);
        }
        // So does Enter.
        for (const int key : {int(Qt::Key_Return), int(Qt::Key_Enter)})
            List->BindKey(key, [this] { btOKClick(); });
    }
}

void TxfrListaWyboru::btOKClick() {
    // A missing or inactive dataset is treated like an empty one: the dialog stays open and the
    // map keeps its contents, options included.
    if (!List || !List->qMain || !List->qMain->Active() || List->qMain->IsEmpty())
        return;
    if (Params) {
        Params->clear();
        if (ReturnRowText) {
            QString text;
            platform::grid::TXDBGrid* grid = List->dbMain;
            for (int i = 0; grid && i < grid->ColumnCount(); ++i) {
                const QString value = grid->FieldText(grid->ColumnFieldName(i));
                // Trimming serves the test only; the value is added with its spaces. Columns Kod =
                // B-1 and Nazwa = blank give just "Kod: B-1\r\n".
                if (value.trimmed().isEmpty())
                    continue;
                text +=
                    grid->ColumnTitle(i) + QStringLiteral(": ") + value + QStringLiteral("\r\n");
            }
            (*Params)[QStringLiteral("1")] = text;
        } else {
            List->qMain->RecordToMap(Params);
        }
    }
    done(QDialog::Accepted);
}

void TxfrListaWyboru::btAnulujClick() {
    done(QDialog::Rejected);
}

void TxfrListaWyboru::sbZamknijClick() {
    // Reports Accepted without touching the map, so in browse mode that result does not mean a row
    // was chosen. The title bar's close button still gives Rejected.
    done(QDialog::Accepted);
}

void TxfrListaWyboru::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // A show event comes again when the dialog is hidden and reshown; the flag then keeps the
    // position the user has moved it to.
    if (!m_shownOnce) {
        m_shownOnce = true;
        if (!(windowState() & Qt::WindowMaximized))
            platform::ui::centerWindow(this, parentWidget());
        if (List)
            List->FocusGrid();
    }
}
