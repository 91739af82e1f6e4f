/*
 * Edits one checklist question through a number field and a multi-line text. The constructor
 * builds the widgets, SetControls ties them to their columns, and Prepare names the table, the key
 * and the two titles.
 */
#include "inspections/ufrLKOEdc.h"

#include <QFormLayout>
#include <QPlainTextEdit>

#include "core/Connect.h"
#include "core/uLogApp.h"
#include "platform/controls/XEdit.h"

namespace inspections {

TfrLKOEdc::TfrLKOEdc(const QString& id, core::TStringMap* params, QWidget* owner)
    : TxfrEdc(id, params, owner) {
    setObjectName(QStringLiteral("TfrLKOEdc"));
    auto* form = new QFormLayout(paClient);
    edLp = new TXEdit(paClient);
    edLp->setObjectName(QStringLiteral("edLp"));
    edLp->SetLengthLimit(50);
    mePytanie = new QPlainTextEdit(paClient);
    mePytanie->setObjectName(QStringLiteral("mePytanie"));
    mePytanie->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    mePytanie->setMinimumSize(420, 140);
    // Cuts the text to its first 24000 characters, so a paste that brings it to 24010 loses the
    // last 10. setPlainText raises textChanged again, but the nested call finds the text within
    // the limit and does nothing. Replacing the text also resets the caret, hence the move to the
    // end.
    core::Connect(mePytanie, &QPlainTextEdit::textChanged, this, [this] {
        constexpr int kMax = 24000;
        if (mePytanie->toPlainText().size() > kMax) {
            QTextCursor cursor = mePytanie->textCursor();
            mePytanie->setPlainText(mePytanie->toPlainText().left(kMax));
            cursor.movePosition(QTextCursor::End);
            mePytanie->setTextCursor(cursor);
        }
    });
    form->addRow(QStringLiteral("Lp "), edLp);
    form->addRow(QStringLiteral("Pytanie "), mePytanie);
}

int TfrLKOEdc::SetControls() {
    // The kind and the id have no widget, yet must be registered to be among the record's values.
    RegisterControl(QStringLiteral("RODZAJ"), QString(), core::TD_ID, nullptr);
    RegisterControl(QStringLiteral("ID"), QString(), core::TD_ID, nullptr);
    RegisterControl(QStringLiteral("LP"), QString(), core::TD_CALKOWITA, edLp);
    RegisterControl(QStringLiteral("PYTANIE"), QString(), core::TD_TEKST, mePytanie);
    return 1;
}

int TfrLKOEdc::Prepare() {
    TableName = QStringLiteral("LISTY_KONTROLNE");
    KeyField = QStringLiteral("ID");
    TitleNew = QStringLiteral("NOWE PYTANIE");
    TitleEdit = QStringLiteral("EDYCJA PYTANIA");
    return 1;
}

bool TfrLKOEdc::Validate() {
    return true;
}

}  // namespace inspections
