/*
 * Holds the parts shared by the card windows: texts and choices for an employee, a check on the
 * boxes before a card is used, and builders for edits, buttons and the bottom bar. A failed read
 * travels as core::NotReadText from EmployeeNameText into a box, where CardNotRead finds it again.
 * The widgets built here belong to the Qt parent they are given.
 */
#include "inspections/uLKWspolne.h"

#include <QHBoxLayout>
#include <QLineEdit>

#include "core/MessageHooks.h"
#include "core/ModuleServices.h"
#include "core/NotReadText.h"
#include "core/uLogApp.h"
#include "framework/uxfmLstBaz.h"
#include "platform/grid/GridModel.h"
#include "platform/ui/FlatButton.h"
#include "platform/ui/Icons.h"

namespace inspections {

void SetAnswerColumnEditor(TxfmLstBaz& list) {
    using platform::grid::ColumnEditorKind;
    // The same text serves as both parts of each pair, so what the clerk sees is what the column
    // holds.
    const QString yes = QStringLiteral("TAK");
    const QString no = QStringLiteral("NIE");
    const QString none = QStringLiteral("NIE DOTYCZY");
    list.SetColumnEditor(QStringLiteral("ODPOWIEDZ"),
                         {ColumnEditorKind::RadioGroup, {{yes, yes}, {no, no}, {none, none}}});
}

QString EmployeeNameText(const QString& employeeId) {
    core::TStringMap row;
    // A blank or non-positive id is replaced by 0, which keeps the statement well formed when no
    // employee is set.
    const QString id = core::IsPositiveId(employeeId) == 1 ? employeeId : QStringLiteral("0");
    // Not read (told): the card and its print say so rather than name no one.
    if (core::SelectToMap(&row, QStringLiteral("SELECT KOD_PRA, IMIE_PRA, NAZWISKO_PRA FROM "
                                               "PRACOWNICY WHERE ID_PRA = ") +
                                    id) < 0)
        return core::NotReadText;
    const QString first = core::PeekMapValue(&row, QStringLiteral("IMIE_PRA"));
    const QString last = core::PeekMapValue(&row, QStringLiteral("NAZWISKO_PRA"));
    if (first.isEmpty() && last.isEmpty())
        return QString();
    return first + QLatin1Char(' ') + last;
}

bool CardNotRead(std::initializer_list<const QLineEdit*> boxes) {
    for (const QLineEdit* box : boxes) {
        // A null box is skipped, so a card may pass one it does not have. The text is searched for
        // inside the box, so it is found also when other words surround it. The first hit warns
        // and ends the loop, giving one warning however many boxes failed.
        if (box && box->text().contains(core::NotReadText)) {
            core::ShowAlert(core::AlertWarning,
                            QStringLiteral("Część danych karty nie została odczytana z bazy "
                                           "danych. Proszę wybrać je ponownie."));
            return true;
        }
    }
    return false;
}

QString ChooseEmployeeId(const QString& currentId, QWidget* owner) {
    // The map works both ways: it carries the title and the row to locate into the list, and the
    // chosen row's ID_PRA is read from it afterwards.
    core::TStringMap map{{QStringLiteral("_@TITLE#"), QStringLiteral(" Wybierz pracownika ")},
                         {QStringLiteral("_@LOCATE#"), currentId}};
    // A result of 0 or less is taken as no choice, and the map is then not looked at.
    if (core::CallModuleService(core::ModuleServices().employees.EmployeeList, 0, &map, owner) <= 0)
        return QString();
    const QString id = core::PeekMapValue(&map, QStringLiteral("ID_PRA"));
    return core::IsPositiveId(id) == 1 ? id : QString();
}

QLineEdit* ReadOnlyEdit(QWidget* parent, const char* name) {
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(QLatin1String(name));
    edit->setMaxLength(255);
    edit->setReadOnly(true);
    edit->setMinimumWidth(220);
    return edit;
}

platform::ui::TFlatButton* DockButton(QWidget* parent, const char* name, const QString& icon,
                                      const QString& hint) {
    // The button has no caption, so the hint is its only wording.
    auto* button = new platform::ui::TFlatButton(QString(), platform::ui::Icon(icon), parent);
    button->setObjectName(QLatin1String(name));
    button->setToolTip(hint);
    return button;
}

void AddPreviewSaveBar(TxfmLstBaz& list, platform::ui::TFlatButton*& preview,
                       platform::ui::TFlatButton*& save) {
    // An existing horizontal layout is reused, so the buttons join whatever the panel already
    // holds.
    auto* layout = qobject_cast<QHBoxLayout*>(list.paInfo->layout());
    if (!layout) {
        layout = new QHBoxLayout(list.paInfo);
        layout->setContentsMargins(4, 2, 4, 2);
    }
    preview = new platform::ui::TFlatButton(QStringLiteral("Podgląd"),
                                            platform::ui::Icon(QStringLiteral("document-preview")),
                                            list.paInfo);
    preview->setObjectName(QStringLiteral("sbPodglad"));
    preview->setToolTip(QStringLiteral("Pokaż Podgląd"));
    save = new platform::ui::TFlatButton(
        QStringLiteral("Zapisz"), platform::ui::Icon(QStringLiteral("document-save")), list.paInfo);
    save->setObjectName(QStringLiteral("sbZapisz"));
    save->setToolTip(QStringLiteral("Zapisz"));
    layout->addWidget(preview);
    layout->addWidget(save);
    // The stretch takes up the spare width and keeps the buttons to the left.
    layout->addStretch(1);
    list.paInfo->show();
}

}  // namespace inspections
