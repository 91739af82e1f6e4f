#include "employees/UprawnienieFormUnit.h"

#include <QGridLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QStyle>
#include <QVBoxLayout>
#include <exception>

#include "core/DMMaszynyUnit.h"
#include "core/MainFormUnit.h"
#include "core/MessageHooks.h"
#include "core/uLogApp.h"
#include "core/uLogAppCtl.h"
#include "employees/PracownicyGui.h"
#include "platform/controls/XEdit.h"
#include "platform/ui/ButtonBar.h"
#include "platform/ui/FlatButton.h"
#include "platform/ui/FormStyle.h"
#include "platform/ui/HeaderLabel.h"
#include "platform/ui/Icons.h"
#include "platform/ui/ModalSeam.h"

namespace employees {

namespace {

bool isNew(const QString& id) {
    return id.isEmpty() || id == QLatin1String("0");
}

QString quoted(const QString& text) {
    return QLatin1Char('\'') + core::EscapeQuotes(text) + QLatin1Char('\'');
}

// Capitals in the letters a to z only: Polish letters stay as typed.
QString upperLatin(const QString& text) {
    QString result = text;
    for (QChar& c : result) {
        if (c >= QLatin1Char('a') && c <= QLatin1Char('z'))
            c = c.toUpper();
    }
    return result;
}

}  // namespace

TUprawnienieForm::TUprawnienieForm(QWidget* owner) : QDialog(owner) {
    setObjectName(QStringLiteral("TUprawnienieForm"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    platform::ui::setBackground(this, DialogColor());
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    lblHeader = new platform::ui::THeaderLabel(QString(), HeaderColor(), this);
    lblHeader->setObjectName(QStringLiteral("lblHeader"));
    layout->addWidget(lblHeader);

    auto* grid = new QGridLayout;
    grid->setContentsMargins(10, 8, 10, 8);
    auto* picture = new QLabel(this);
    picture->setPixmap(platform::ui::Icon(QStyle::SP_ComputerIcon).pixmap(48, 48));
    grid->addWidget(picture, 0, 0, 4, 1, Qt::AlignTop);
    grid->addWidget(new QLabel(QStringLiteral(" Nazwa Maszyny:"), this), 0, 1, 1, 2);
    lblNazwaMaszyny = new QLabel(this);
    lblNazwaMaszyny->setObjectName(QStringLiteral("lblNazwaMaszyny"));
    QFont bold = lblNazwaMaszyny->font();
    bold.setBold(true);
    lblNazwaMaszyny->setFont(bold);
    grid->addWidget(lblNazwaMaszyny, 1, 1, 1, 2);
    auto* laNazwa = new QLabel(QStringLiteral("Nazwa:"), this);
    laNazwa->setFont(bold);
    grid->addWidget(laNazwa, 2, 1);
    editNazwa = new TXEdit(this);
    editNazwa->setObjectName(QStringLiteral("editNazwa"));
    editNazwa->setMaxLength(255);
    grid->addWidget(editNazwa, 2, 2);
    grid->addWidget(new QLabel(QStringLiteral("Opis:"), this), 3, 1, Qt::AlignTop);
    memoOpis = new QPlainTextEdit(this);
    memoOpis->setObjectName(QStringLiteral("memoOpis"));
    memoOpis->setFixedHeight(60);
    memoOpis->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    InstallKeyFilter(memoOpis);
    LimitLength(memoOpis, 255);
    grid->addWidget(memoOpis, 3, 2);
    grid->setColumnStretch(2, 1);
    layout->addLayout(grid, 1);

    auto* bar = new platform::ui::TButtonBar(BarColor(), 40, this);
    sbOK = bar->addButton(QStringLiteral("sbOK"), QStringLiteral("&Zatwierdź"),
                          platform::ui::Icon(QStyle::SP_DialogApplyButton), QSize(100, 30));
    sbAnuluj = bar->addButton(QStringLiteral("sbAnuluj"), QStringLiteral("&Anuluj"),
                              platform::ui::Icon(QStyle::SP_DialogCancelButton));
    layout->addWidget(bar);

    connect(sbOK, &QAbstractButton::clicked, this, &TUprawnienieForm::sbOKClick);
    connect(sbAnuluj, &QAbstractButton::clicked, this, &TUprawnienieForm::sbAnulujClick);
    connect(editNazwa, &TXEdit::OnKeyPress, this, [](QChar& key) { key = core::FilterKey(key); });
    connect(editNazwa, &QLineEdit::textChanged, this, &TUprawnienieForm::Zmiany);
    connect(memoOpis, &QPlainTextEdit::textChanged, this, &TUprawnienieForm::Zmiany);
    resize(440, 240);
}

int TUprawnienieForm::Execute(const QString& permissionId, int accessLevel,
                              const QString& machineId, const QString& machineName) {
    m_permissionId = permissionId;
    m_accessLevel = accessLevel;
    m_machineId = machineId;
    m_machineName = machineName;
    lblNazwaMaszyny->setText(machineName);
    const QString caption = isNew(permissionId) ? QStringLiteral("Dodaj Uprawnienie")
                                                : QStringLiteral("Szczegóły Uprawnienia");
    lblHeader->setText(caption);
    setWindowTitle(caption);
    editNazwa->clear();
    memoOpis->clear();
    if (!isNew(permissionId))
        LoadPermission();
    platform::ui::centerWindow(this, core::MainForm);
    return platform::ui::ShowModal(this);
}

void TUprawnienieForm::LoadPermission() {
    const QStringList row = core::DMMaszyny->DoSelect(
        QStringLiteral(" SELECT nazwa_upr, opis_upr FROM uprawnienia WHERE id_upr = ") +
        NumberOr(m_permissionId, QStringLiteral("0")) + QStringLiteral(" "));
    if (row.size() != 3 || row.last() != QLatin1String("1"))
        return;
    editNazwa->setText(row[0]);
    memoOpis->setPlainText(row[1]);
}

void TUprawnienieForm::Zmiany() {
    if (!isNew(m_permissionId))
        m_changed = true;
}

QString TUprawnienieForm::checkedName(const QString& excludeCondition) {
    const QString name = upperLatin(editNazwa->text().trimmed());
    if (name.isEmpty()) {
        core::ShowAlert(core::AlertWarning, QStringLiteral("Pole 'Nazwa' nie może być puste!"));
        return QString();
    }
    QStringList found;
    try {
        found = core::DMMaszyny->DoSelect(
            QStringLiteral(" SELECT id_upr FROM uprawnienia WHERE id_mas_upr = ") +
            NumberOr(m_machineId, QStringLiteral("0")) +
            QStringLiteral(" AND nazwa_upr LIKE UCASE('") + core::EscapeLike(name) +
            QStringLiteral("') ") + excludeCondition);
    } catch (const std::exception&) {
        found.clear();
    }
    if (found.isEmpty() || found.last() != QLatin1String("0")) {
        core::ShowAlert(core::AlertError,
                        QStringLiteral("Podane uprawnienie istnieje już w bazie!"));
        return QString();
    }
    return name;
}

int TUprawnienieForm::InsertPermission() {
    const QString name = checkedName(QString());
    if (name.isEmpty())
        return -1099;
    if (core::DMMaszyny->DoInsert(
            QStringLiteral(
                " INSERT INTO uprawnienia ( id_mas_upr, nazwa_upr, opis_upr ) VALUES ( ") +
            quoted(NumberOr(m_machineId, QStringLiteral("0"))) + QStringLiteral(", ") +
            quoted(name) + QStringLiteral(", ") + quoted(memoOpis->toPlainText().trimmed()) +
            QStringLiteral(" ) ")))
        return 1;
    core::ShowAlert(core::AlertError, QStringLiteral("Nie mogę zapisać uprawnienia do bazy!"));
    return -1099;
}

int TUprawnienieForm::UpdatePermission() {
    const QString id = NumberOr(m_permissionId, QStringLiteral("0"));
    const QString name = checkedName(QStringLiteral(" AND id_upr <> ") + id);
    if (name.isEmpty())
        return -1099;
    if (core::DMMaszyny->DoUpdate(
            QStringLiteral(" UPDATE uprawnienia SET id_mas_upr = ") +
            quoted(NumberOr(m_machineId, QStringLiteral("0"))) + QStringLiteral(", nazwa_upr = ") +
            quoted(name) + QStringLiteral(", opis_upr = ") +
            quoted(memoOpis->toPlainText().trimmed()) + QStringLiteral(" WHERE id_upr = ") + id))
        return 1;
    core::ShowAlert(core::AlertError, QStringLiteral("Nie mogę aktualizować uprawnienia w bazie!"));
    return -1099;
}

void TUprawnienieForm::sbOKClick() {
    if (isNew(m_permissionId)) {
        if (InsertPermission() == 1)
            done(1);
        return;
    }
    if (m_changed &&
        core::ShowAlert(core::AlertQuestion, QStringLiteral("Czy chcesz zapisać zmiany?")) ==
            core::AlertYes) {
        if (UpdatePermission() == 1)
            done(1);
        return;
    }
    done(1);
}

void TUprawnienieForm::sbAnulujClick() {
    done(2);
}

}  // namespace employees
