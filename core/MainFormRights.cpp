// The rights letters of the logged-in user and the checks on them.
#include <QAction>

#include "core/AdminLoginFormUnit.h"
#include "core/MainFormUnit.h"
#include "core/MessageHooks.h"
#include "core/uLogApp.h"
#include "platform/ui/SideButtonPanel.h"

namespace core {

namespace {

// Buttons 0 to 20 are matched to a rights letter; the same number then serves as the index of the
// next button, which is shown whatever the rights.
const int kModuleButtons = 21;

}  // namespace

// Accepts "true" in either case or a number other than zero, so " 1 " and "-1" give true, while
// "0", a blank text and other words give false.
bool TMainForm::readBoolean(const QString& text) {
    const QString t = text.trimmed();
    if (t.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0)
        return true;
    bool ok = false;
    const double value = t.toDouble(&ok);
    return ok && value != 0;
}

QString TMainForm::RightsModuleName(const QString& code) {
    static const char* const kNames[][2] = {
        {"M", "MASZYNY"},
        {"P", "PRACOWNICY"},
        {"N", "NAPRAWY"},
        {"W", "WYPADKI"},
        {"R", "PRZEGLĄDY"},
        {"K", "KALENDARZ"},
        {"O", "POWIADOMIENIA"},
        {"Z", "DEKLARACJA ZGODNOSCI"},
        {"D", "DOKUMENTY"},
        {"S", "KOSZTY"},
        {"J", "REJESTR ROBOCZOGODZIN"},
        {"G", "MAGAZYN"},
        {"A", "ANALIZY"},
        {"T", "KONTRAHENCI"},
        {"X", "WYPOZYCZENIA"},
        {"C", "MEDIA"},
        {"U", "LINIE PRODUKCUJNE"},
        {"V", "LEASING"},
        {"2", "PRZESTOJE"},
        {"6", "PRODUKCJA"},
        {"7", "WIADOMOŚCI"},
        {"B", "KOPIA ZAPASOWA"},
        {"L", "ZGŁOSZENIA"},
    };
    // The whole code is compared, ignoring case: "m" finds MASZYNY, and a code outside the table
    // gives a null string.
    const QString upper = code.toUpper();
    for (const auto& entry : kNames) {
        if (upper == QLatin1String(entry[0]))
            return QString::fromUtf8(entry[1]);
    }
    return QString();
}

bool TMainForm::HasModuleRight(const QString& code) const {
    if (code.isEmpty())
        return false;
    // A lower-case "x" in second place moves the question to the second rights text: "mx" looks
    // for "M" in RightsText2, whereas "m" alone looks for "M" in RightsText.
    if (code.size() >= 2 && code.at(1) == QLatin1Char('x'))
        return RightsText2.contains(code.left(1).toUpper());
    // A single letter asks for the change right (its upper-case form) whatever the case
    // the caller writes; the rights text is searched exactly as stored.
    return RightsText.contains(code.toUpper(), Qt::CaseSensitive);
}

bool TMainForm::CheckModuleRight(const QString& code, const QString& message, bool useMessage) {
    if (HasModuleRight(code))
        return true;
    const QString text = useMessage ? message
                                    : QStringLiteral("Nie można wykonać tej operacji! \n\n") +
                                          QStringLiteral("Wymagane są uprawnienia dla modułu:\n") +
                                          RightsModuleName(code);
    ShowAlert(AlertWarning, text);
    return false;
}

// Seeing needs less than changing: the stored letter counts in either case. With RightsText "mP",
// "M" is visible here but HasModuleRight("M") is false, since only the lower-case letter is
// stored.
bool TMainForm::CanSeeModule(const QString& letter) const {
    if (letter.isEmpty())
        return false;
    return RightsText.toUpper().contains(letter.toUpper(), Qt::CaseSensitive);
}

void TMainForm::ApplyRights() {
    // Updates are held back while the buttons change, so the panel is not repainted for each one;
    // they must be switched on again afterwards.
    bpMenu->setUpdatesEnabled(false);
    for (int i = 0; i < kModuleButtons; ++i)
        bpMenu->setButtonVisible(i, CanSeeModule(RightsLetterOfButton(i)));
    bpMenu->setButtonVisible(kModuleButtons, true);
    bpMenu->setUpdatesEnabled(true);
    // The menu items stay visible; only their state follows the rights.
    for (int i = 0; i < kModuleButtons && i < ModuleMenuItems.size(); ++i)
        ModuleMenuItems[i]->setEnabled(CanSeeModule(RightsLetterOfButton(i)));
}

bool TMainForm::IsAdmin(bool showMessage) {
    // The message appears only for a user who is not an administrator; callers that merely need
    // the answer pass false and stay silent.
    if (!IsAdminUser && showMessage)
        ShowAlert(AlertWarning, QStringLiteral(" Tylko administrator może wykonać tą operację!"));
    return IsAdminUser;
}

bool TMainForm::AskAdminPassword() {
    TAdminLoginForm dialog(this);
    return dialog.Execute();
}

}  // namespace core
