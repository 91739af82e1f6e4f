/*
 * Builds the user form and translates between the two stored rights texts and a set of check
 * boxes. The object name of a box is the link between them: FindRightsBox turns a code into a
 * name, RightsBoxCode turns a name back into a code. AfterLoad ticks the boxes from the texts,
 * Validate checks login and password, and BeforeSave builds the texts again from the ticked boxes.
 * Click handlers keep each change right together with its read right, and the administrator box
 * locks the rights boxes.
 */
#include "admin/TfrUztEdc.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QStyle>
#include <QVBoxLayout>

#include "core/Connect.h"
#include "core/MainFormUnit.h"
#include "core/MessageHooks.h"
#include "core/ModuleServices.h"
#include "core/PasswordHash.h"
#include "core/uConst.h"
#include "core/uLogAppCtl.h"
#include "framework/uInterface.h"
#include "platform/controls/XEdit.h"
#include "platform/ui/FlatButton.h"
#include "platform/ui/Icons.h"

namespace {

// Shared by the link registered in the constructor and by sbKntClick, so an employee looks the
// same after loading and after being picked.
const QString kEmployeeDisplay = QStringLiteral(" NAZWISKO_PRA & ' ' & IMIE_PRA ");

// One line of the rights grid. With both codes it gives two boxes, with code alone a box in the
// change column, and with read alone one box across both columns. At least one of the two must be
// filled, as the name of the box is made from it.
struct ModuleRow {
    const char* code;  // upper-case letter; empty for a read-only box
    const char* read;  // read-form code; empty for a single box
    const char* caption;
};

// The module rights in the order of the form.
const ModuleRow kModuleRows[] = {
    {"M", "m", "Maszyny"},
    {"P", "p", "Pracownicy"},
    {"N", "n", "Naprawy"},
    {"W", "w", "Wypadki"},
    {"R", "r", "Przeglądy"},
    {"O", "o", "Powiadomienia"},
    {"Z", "", "Deklaracja zgodności"},
    {"D", "", "Dokumenty"},
    {"S", "", "Koszty"},
    {"J", "j", "Rejestr roboczogodzin"},
    {"B", "", "Kopie zapasowe"},
    {"G", "g", "Magazyn"},
    {"A", "", "Analizy"},
    {"K", "k", "Kalendarz"},
    {"T", "t", "Kontrahenci"},
    {"L", "", "Zgłoszenia nap."},
    {"X", "x", "Wypożyczenia"},
    {"C", "c", "Media"},
    {"U", "u", "Linie produkcyjne"},
    {"", "2", "     Przestoje"},
    {"", "6", "     Produkcja"},
    {"", "7", "     Wiadomości"},
};

// A right outside the grid. Here name is the finished object name, not a code: "ck8o" stands for
// "8" in the first text and "ckAx" for "A" in the second.
struct SingleRow {
    const char* name;
    const char* caption;
};

// BuildRights collects codes in the order the boxes were created, so moving a row changes the
// order of the saved text. Loading takes each character by itself and does not depend on that
// order.
const SingleRow kOtherRights[] = {
    {"ckE", "Wyświetlaj stawkę za roboczogodzinę"},
    {"ckF", "Zezwól na edycję daty uszkodzenia w naprawie"},
    {"ckH", "Zezwól na edycję daty wykonania przeglądu"},
    {"ckI", "Zezwól na usuwanie dokumentów magazynowych"},
    {"ckY", "Zezwól na edycję dokumentów magazynowych"},
    {"ck1o", "Zezwól na edycję wyboru kolumn"},
    {"ck8o", "Zgłoszenie naprawy/przeglądu - tylko Zgłaszający"},
    {"ck9o", "Zezwól na usuwanie rekordów i dokumentów"},
    {"ckAx", "Zezwól na edycję daty i godziny w zgłoszeniu"},
};

// Makes the object name for a code: "M" gives "ckM", "m" gives "ckMo". A digit equals its own
// lower case, so "2" gives "ck2o". FindRightsBox builds names by the same rule and must be changed
// together with this one.
QString boxName(const QString& code) {
    if (code.isEmpty())
        return QString();
    const QString upper = code.toUpper();
    return code == code.toLower() ? QStringLiteral("ck") + upper + QStringLiteral("o")
                                  : QStringLiteral("ck") + upper;
}

}  // namespace

// Builds and wires the widgets but reads no user; the boxes are filled later by AfterLoad.
// Everything is placed below paClient, because the searches by object name start there, and Qt
// deletes the widgets with their parents.
TfrUztEdc::TfrUztEdc(const QString& id, core::TStringMap* params, QWidget* owner)
    : TxfrEdc(id, params, owner) {
    setObjectName(QStringLiteral("TFRUZTEDC"));
    auto* root = new QHBoxLayout(paClient);

    // Left: the account and the other rights.
    auto* left = new QVBoxLayout;
    root->addLayout(left, 1);
    auto* account = new QGridLayout;
    left->addLayout(account);
    QFont bold = font();
    bold.setBold(true);

    editLogin = new TXEdit(paClient);
    editLogin->setObjectName(QStringLiteral("editLogin"));
    editLogin->setFont(bold);
    editLogin->SetLengthLimit(50);
    editHaslo = new TXEdit(paClient);
    editHaslo->setObjectName(QStringLiteral("editHaslo"));
    editHaslo->setFont(bold);
    core::SetPasswordBox(editHaslo);
    edPra = new QLineEdit(paClient);
    edPra->setObjectName(QStringLiteral("edPra"));
    // The box only displays the linked employee. The link itself is the key in ID_PRC_UZT, changed
    // through the two buttons beside it, so typed text could not select anyone.
    edPra->setReadOnly(true);
    edPra->setMaxLength(255);

    // Without a main window, or with too few icons in its list, each button falls back to a named
    // icon; the size checks below keep the index inside the list.
    const QList<QIcon> icons = core::MainForm ? core::MainForm->imEdc : QList<QIcon>();
    sbKnt = new platform::ui::TFlatButton(
        QString(), icons.size() > 0 ? icons[0] : platform::ui::Icon(QStringLiteral("edit-find")),
        paClient);
    sbKnt->setObjectName(QStringLiteral("sbKnt"));
    sbKnt->setToolTip(QStringLiteral("Wybierz pracownika"));
    lbtPrzUs = new platform::ui::TFlatButton(
        QString(), icons.size() > 1 ? icons[1] : platform::ui::Icon(QStringLiteral("edit-clear")),
        paClient);
    lbtPrzUs->setObjectName(QStringLiteral("lbtPrzUs"));
    lbtPrzUs->setToolTip(QStringLiteral("Usuń powiązanie"));
    for (auto* b : {sbKnt, lbtPrzUs})
        b->setFixedSize(24, 24);

    auto label = [&](const QString& text) {
        auto* l = new QLabel(text, paClient);
        l->setFont(bold);
        return l;
    };
    account->addWidget(label(QStringLiteral("LOGIN: ")), 0, 0);
    account->addWidget(editLogin, 0, 1, 1, 3);
    account->addWidget(label(QStringLiteral("HASŁO: ")), 1, 0);
    account->addWidget(editHaslo, 1, 1, 1, 3);
    account->addWidget(new QLabel(QStringLiteral("Pracownik: "), paClient), 2, 0);
    account->addWidget(edPra, 2, 1);
    account->addWidget(sbKnt, 2, 2);
    account->addWidget(lbtPrzUs, 2, 3);

    ckAdmin = new QCheckBox(QStringLiteral("Administrator"), paClient);
    ckAdmin->setObjectName(QStringLiteral("ckAdmin"));
    ckTylko = new QCheckBox(QStringLiteral("Tylko przypisane maszyny"), paClient);
    ckTylko->setObjectName(QStringLiteral("ckTylko"));
    left->addWidget(ckAdmin);
    left->addWidget(ckTylko);

    grpUprDod = new QGroupBox(QStringLiteral("Pozostałe uprawnienia"), paClient);
    grpUprDod->setObjectName(QStringLiteral("grpUprDod"));
    auto* other = new QVBoxLayout(grpUprDod);
    // Captions hold Polish letters and must be read as UTF-8; the object names are plain ASCII, so
    // Latin-1 is enough for them.
    for (const SingleRow& row : kOtherRights)
        other->addWidget(
            addBox(grpUprDod, QLatin1String(row.name), QString::fromUtf8(row.caption)));
    left->addWidget(grpUprDod);

    GroupBox1 = new QGroupBox(QStringLiteral("Zamówienia"), paClient);
    GroupBox1->setObjectName(QStringLiteral("GroupBox1"));
    auto* orders = new QVBoxLayout(GroupBox1);
    // These captions are only the beginning of the text: AfterLoad adds the field names kept in
    // the configuration.
    for (const char* name : {"ck3o", "ck4o", "ck5o"})
        orders->addWidget(
            addBox(GroupBox1, QLatin1String(name), QStringLiteral("Zezwolenie na zmianę pola: ")));
    orders->addWidget(addBox(GroupBox1, QStringLiteral("ckQ"),
                             QStringLiteral("Zezwól na edycję dokumentów zamówień")));
    left->addWidget(GroupBox1);
    left->addStretch(1);

    // Right: the module rights, a read column and a change column, and leasing beside.
    grpUpr = new QGroupBox(QStringLiteral("Uprawnienia w modułach:"), paClient);
    grpUpr->setObjectName(QStringLiteral("grpUpr"));
    auto* grid = new QGridLayout(grpUpr);
    grid->setVerticalSpacing(2);
    grid->addWidget(new QLabel(QStringLiteral("Odczyt"), grpUpr), 0, 0);
    grid->addWidget(new QLabel(QStringLiteral("Zapis"), grpUpr), 0, 1);
    // Grid row 0 holds the column headings, so the rights start at row 1.
    int line = 1;
    for (const ModuleRow& row : kModuleRows) {
        const QString caption = QString::fromUtf8(row.caption);
        const QString code = QLatin1String(row.code);
        const QString read = QLatin1String(row.read);
        if (!code.isEmpty()) {
            // The caption sits on the change box, and the read box to its left has none. The
            // change box is created first, so its code also comes first in the saved text: "Mm",
            // not "mM".
            grid->addWidget(addBox(grpUpr, boxName(code), caption), line, 1);
            if (!read.isEmpty())
                grid->addWidget(addBox(grpUpr, boxName(read), QString()), line, 0);
        } else {
            grid->addWidget(addBox(grpUpr, boxName(read), caption), line, 0, 1, 2);
        }
        ++line;
    }
    grid->setColumnStretch(1, 1);
    root->addWidget(grpUpr, 1);

    auto* leasing = new QGroupBox(QStringLiteral("Leasing"), paClient);
    auto* leasingGrid = new QGridLayout(leasing);
    leasingGrid->addWidget(new QLabel(QStringLiteral("Odczyt"), leasing), 0, 0);
    leasingGrid->addWidget(new QLabel(QStringLiteral("Zapis"), leasing), 0, 1);
    // Named by hand but by the same rule as the grid, so these two boxes carry "v" and "V" of the
    // first text and need no code of their own for loading and saving.
    leasingGrid->addWidget(addBox(leasing, QStringLiteral("ckVo"), QString()), 1, 0);
    leasingGrid->addWidget(addBox(leasing, QStringLiteral("ckV"), QStringLiteral("Leasing")), 1, 1);
    leasingGrid->setRowStretch(2, 1);
    auto* side = new QVBoxLayout;
    side->addWidget(leasing);
    side->addStretch(1);
    root->addLayout(side);

    // A click on ckAdmin or ckTylko runs the whole handler; filling the editor only sets
    // which boxes may be changed, so the stored "8" survives opening the user.
    for (QCheckBox* box : {ckAdmin, ckTylko}) {
        // Qt sends toggled also when code changes a box, but clicked only for a click. Loading an
        // administrator therefore locks the boxes without granting rights again.
        core::Connect(box, &QCheckBox::toggled, this, &TfrUztEdc::enableAdminBoxes);
        core::Connect(box, &QCheckBox::clicked, this, [this] { ckAdminClick(); });
    }
    // Must come after the last addBox call, since a box created later would get no click handler.
    for (QCheckBox* box : rightsBoxes()) {
        const QString name = box->objectName();
        // True for "ckMo", false for "ck2o" and "ckAx". A digit has no separate change form; its
        // box goes to ckMClick, which finds that same box already ticked and changes nothing.
        const bool readBox =
            name.size() == 4 && name.endsWith(QLatin1Char('o')) && name.at(2).isLetter();
        if (readBox)
            core::Connect(box, &QCheckBox::clicked, this, [this, box] { ckMoClick(box); });
        else
            core::Connect(box, &QCheckBox::clicked, this, [this, box] { ckMClick(box); });
    }
    core::Connect(sbKnt, &QAbstractButton::clicked, this, &TfrUztEdc::sbKntClick);
    core::Connect(lbtPrzUs, &QAbstractButton::clicked, this, &TfrUztEdc::lbtPrzUsClick);

    // Ties ID_PRC_UZT to ID_PRA in PRACOWNICY, so that edPra shows the employee's name and not the
    // key.
    RegisterControlConnection(edPra, QStringLiteral("ID_PRC_UZT"), QStringLiteral("PRACOWNICY"),
                              kEmployeeDisplay, QStringLiteral("ID_PRA"), true);
    resize(860, 640);
}

// The object name must be unique below paClient: FindRightsBox takes the first match, so a second
// box with the same name could not be reached by its code.
QCheckBox* TfrUztEdc::addBox(QWidget* parent, const QString& name, const QString& caption) {
    auto* box = new QCheckBox(caption, parent);
    box->setObjectName(name);
    return box;
}

// The search goes down into the group boxes. The two account boxes are left out because they have
// columns of their own; otherwise ticking ckTylko would run ckMClick, which would read "T" from
// its name and tick ckTo.
QList<QCheckBox*> TfrUztEdc::rightsBoxes() const {
    QList<QCheckBox*> boxes;
    for (QCheckBox* box : paClient->findChildren<QCheckBox*>())
        if (box != ckAdmin && box != ckTylko)
            boxes << box;
    return boxes;
}

// Binds the columns of UZYTKOWNICY to controls. Those registered with a null control have no box
// that holds their value directly; BeforeSave works out what is stored in them.
int TfrUztEdc::SetControls() {
    RegisterControl(QStringLiteral("LOGIN_UZY"), QString(), core::TD_TEKST, editLogin);
    // The stored hash is never put into the password box; BeforeSave writes a new one.
    RegisterControl(QStringLiteral("HASLO_UZY"), QString(), core::TD_TEKST, nullptr);
    RegisterControl(QStringLiteral("ADMIN"), QString(), core::TD_LOGICZNY, ckAdmin);
    RegisterControl(QStringLiteral("MODULY_UZY"), QString(), core::TD_TEKST, nullptr);
    RegisterControl(QStringLiteral("MODULY_UZY2"), QString(), core::TD_TEKST, nullptr);
    RegisterControl(QStringLiteral("ID_PRC_UZT"), QString(), core::TD_ID, nullptr);
    RegisterControl(QStringLiteral("TYLKO_MASZYNY_PRA_UZT"), QString(), core::TD_LOGICZNY, ckTylko);
    RegisterControl(QStringLiteral("ID_PRZ_UZY"), QString(), core::TD_CALKOWITA, nullptr);
    return 1;
}

int TfrUztEdc::Prepare() {
    TableName = QStringLiteral("UZYTKOWNICY");
    KeyField = QStringLiteral("ID_UZY");
    TitleNew = QStringLiteral("NOWY UŻYTKOWNIK");
    TitleEdit = QStringLiteral("EDYCJA UŻYTKOWNIKA");
    return 1;
}

// Checks the login, then its uniqueness, then the password, and stops at the first failure with
// the cursor in the box concerned.
bool TfrUztEdc::Validate() {
    const QString login = editLogin->text().trimmed();
    if (login.isEmpty()) {
        core::ShowAlert(core::AlertWarning, QStringLiteral("Proszę wpisać login użytkownika!"));
        FocusControl(editLogin);
        return false;
    }
    // The user's own id is passed along so that saving an unchanged login does not count as a
    // duplicate; a new user passes "0". The result is 1 for a free login and 0 for a taken one.
    const int unique =
        core::IsUniqueValue(QStringLiteral("LOGIN_UZY"), login, QStringLiteral("UZYTKOWNICY"),
                            QStringLiteral("ID_UZY"), IsNew ? QStringLiteral("0") : Id);
    if (unique != 1) {
        // A check that could not run has shown the database's reason: nothing is saved.
        if (unique == 0)
            core::ShowAlert(core::AlertWarning,
                            QStringLiteral("Użytkownik o takim loginie już istnieje!"));
        FocusControl(editLogin);
        return false;
    }
    // A new user needs a password; an existing one keeps the stored one when none is typed.
    if (IsNew && editHaslo->text().trimmed().isEmpty()) {
        core::ShowAlert(core::AlertWarning, QStringLiteral("Proszę wpisać hasło użytkownika!"));
        FocusControl(editHaslo);
        return false;
    }
    return true;
}

// Shows the stored rights as ticks, empties the password box and completes the captions of the
// order boxes.
int TfrUztEdc::AfterLoad(core::TStringMap& values) {
    SetAllRightsBoxes(false);
    LoadRights(core::PeekMapValue(&values, QStringLiteral("MODULY_UZY")), false);
    LoadRights(core::PeekMapValue(&values, QStringLiteral("MODULY_UZY2")), true);
    editHaslo->clear();
    // An existing user keeps the stored password when the box stays empty; a new one
    // must be given one.
    editHaslo->setPlaceholderText(IsNew ? QString() : QStringLiteral("(bez zmian)"));
    core::TStringMap config;
    core::SelectToMap(&config, QStringLiteral(" SELECT * FROM KONFIGURACJA "));
    // The two arrays belong together by position: ZAM1_KNF names the field of ck3o, ZAM2_KNF that
    // of ck4o, ZAM3_KNF that of ck5o. The whole caption is set anew, so a second load does not
    // append the name twice.
    const char* names[] = {"ZAM1_KNF", "ZAM2_KNF", "ZAM3_KNF"};
    const char* boxes[] = {"ck3o", "ck4o", "ck5o"};
    for (int i = 0; i < 3; ++i)
        if (auto* box = paClient->findChild<QCheckBox*>(QLatin1String(boxes[i])))
            box->setText(QStringLiteral("Zezwolenie na zmianę pola: ") +
                         core::GetMapValue(&config, QLatin1String(names[i])));
    return 1;
}

// Puts into values what the controls cannot supply by themselves: the trimmed login, the hash,
// both rights texts, the profile and the employee link.
int TfrUztEdc::BeforeSave(core::TStringMap& values) {
    values[QStringLiteral("LOGIN_UZY")] = editLogin->text().trimmed();
    // An empty box leaves HASLO_UZY untouched in values. Spaces at either end are cut before
    // hashing and are not part of the password.
    const QString password = editHaslo->text().trimmed();
    if (!password.isEmpty())
        values[QStringLiteral("HASLO_UZY")] = core::HashPassword(password);
    // Both calls read the same boxes, but each box has a code in only one of the two texts, so no
    // right is saved twice.
    values[QStringLiteral("MODULY_UZY")] = BuildRights(false);
    values[QStringLiteral("MODULY_UZY2")] = BuildRights(true);
    // The rights profile follows the administrator box the clerk ticks or clears; left as it
    // opened, the stored profile stays as read.
    if (IsNew || !ShowsAsLoaded(QStringLiteral("ADMIN")))
        values[QStringLiteral("ID_PRZ_UZY")] =
            ckAdmin->isChecked() ? QStringLiteral("3") : QStringLiteral("1");
    // A user without a linked employee is stored with NULL, not with a key of 0 that would point
    // at no employee.
    if (!FieldGreaterThan(QStringLiteral("ID_PRC_UZT"), 0))
        values[QStringLiteral("ID_PRC_UZT")] = QStringLiteral("NULL");
    return 1;
}

// "M" finds ckM, "m" finds ckMo, "8" finds ck8o, and "A" with second finds ckAx. In the second
// text case makes no difference. Many codes have no box, so callers must test for null.
QCheckBox* TfrUztEdc::FindRightsBox(const QString& code, bool second) const {
    if (code.isEmpty())
        return nullptr;
    QString name = QStringLiteral("ck") + code.toUpper();
    if (second)
        name += QLatin1Char('x');
    else if (code == code.toLower())
        name += QLatin1Char('o');
    return paClient->findChild<QCheckBox*>(name);
}

// The first text replaces the ticks of its boxes: "Mm8" leaves ckM, ckMo and ck8o ticked and the
// others clear. A character without a box is passed over. Setting a box here does not count as a
// click, so the pairing of read and change rights is not applied to stored texts.
void TfrUztEdc::LoadRights(const QString& text, bool second) {
    if (!second)
        SetAllRightsBoxes(false);
    for (const QChar c : text)
        if (QCheckBox* box = FindRightsBox(QString(c), second))
            box->setChecked(true);
}

// The reverse of FindRightsBox: "ckM" gives "M", "ckMo" gives "m", "ck8o" gives "8". "ckAx" gives
// "A" for the second text and nothing for the first. A null box or a name of another shape gives
// an empty text, which adds nothing in BuildRights.
QString TfrUztEdc::RightsBoxCode(const QCheckBox* box, bool second) {
    const QString name = box ? box->objectName() : QString();
    if (second)
        return name.size() == 4 && name.at(3) == QLatin1Char('x') ? QString(name.at(2)) : QString();
    if (name.size() == 3)
        return QString(name.at(2));
    if (name.size() == 4 && name.at(3) == QLatin1Char('o'))
        return QString(name.at(2)).toLower();
    return QString();
}

// With ckM, ckMo and ckAx ticked the first text is "Mm" and the second "A". Locked boxes count as
// well, so the rights of an administrator are saved although his boxes are disabled.
QString TfrUztEdc::BuildRights(bool second) const {
    QString text;
    for (QCheckBox* box : rightsBoxes())
        if (box->isChecked())
            text += RightsBoxCode(box, second);
    return text;
}

// Tries each letter of the alphabet in both cases and skips codes without a box. Boxes of the
// second text are not reached, which is why ckAdminClick sets ckAx separately.
void TfrUztEdc::SetAllRightsBoxes(bool flag) {
    for (const QChar c : core::RightsAlphabet)
        for (const QString& code : {QString(c), QString(c).toLower()})
            if (QCheckBox* box = FindRightsBox(code))
                box->setChecked(flag);
}

// Takes the same walk as SetAllRightsBoxes but changes only whether a box can be clicked; its tick
// stays.
void TfrUztEdc::EnableAllRightsBoxes(bool flag) {
    for (const QChar c : core::RightsAlphabet)
        for (const QString& code : {QString(c), QString(c).toLower()})
            if (QCheckBox* box = FindRightsBox(code))
                box->setEnabled(flag);
}

// Clearing the administrator box takes no right away; it only unlocks the boxes with their present
// ticks. A click on ckTylko while ckAdmin is ticked grants all the rights again.
void TfrUztEdc::ckAdminClick() {
    QCheckBox* ckAx = FindRightsBox(QStringLiteral("A"), true);
    if (isVisible() && ckAdmin->isChecked()) {
        SetAllRightsBoxes(true);
        if (ckAx)
            ckAx->setChecked(true);
    }
    // Has to follow SetAllRightsBoxes, which could tick this box again. It is cleared on every
    // click of either box, whatever their state.
    if (QCheckBox* ck8o = FindRightsBox(QStringLiteral("8")))
        ck8o->setChecked(false);
    enableAdminBoxes();
}

void TfrUztEdc::enableAdminBoxes() {
    if (QCheckBox* ckAx = FindRightsBox(QStringLiteral("A"), true))
        ckAx->setEnabled(!ckAdmin->isChecked());
    EnableAllRightsBoxes(!ckAdmin->isChecked());
}

// A right to change includes the right to read: ticking ckM also ticks ckMo. Clearing ckM leaves
// ckMo as it is. Boxes without a read form find no partner.
void TfrUztEdc::ckMClick(QCheckBox* sender) {
    if (!sender || !sender->isChecked() || sender->objectName().size() < 3)
        return;
    if (QCheckBox* read = FindRightsBox(QString(sender->objectName().at(2)).toLower()))
        read->setChecked(true);
}

// The opposite direction: clearing ckMo also clears ckM, since nobody may change what he cannot
// read. setChecked sends no clicked signal, so the two handlers do not set each other off.
void TfrUztEdc::ckMoClick(QCheckBox* sender) {
    if (!sender || sender->isChecked() || sender->objectName().size() < 3)
        return;
    if (QCheckBox* change = FindRightsBox(QString(sender->objectName().at(2)).toUpper()))
        change->setChecked(false);
}

// The map carries the dialog title in and the choice back out. Any result but 1 leaves the present
// link alone; otherwise the key goes to Values and the name to edPra.
void TfrUztEdc::sbKntClick() {
    // The employee list of the employees subsystem, in the pick-list dialog.
    core::TStringMap map{{QStringLiteral("_@TITLE#"), QStringLiteral("Wybierz pracownika")}};
    if (core::CallModuleService(core::ModuleServices().employees.EmployeeList, 0, &map,
                                static_cast<QWidget*>(this)) != 1)
        return;
    Interface::ApplyChosenKey(map, edPra, &Values, QStringLiteral("ID_PRC_UZT"),
                              QStringLiteral("PRACOWNICY"), kEmployeeDisplay,
                              QStringLiteral("ID_PRA"));
}

// Once the link is cleared, BeforeSave finds no positive key and stores NULL.
void TfrUztEdc::lbtPrzUsClick() {
    ClearLink(edPra, QStringLiteral("ID_PRC_UZT"), false);
}
