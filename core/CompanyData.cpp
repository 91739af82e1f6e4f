/*
 * Reads the company's details from the settings file and shapes them as a header text, a list or
 * map entries. All three shapes start from ReadCompanyData, which asks ReadCompanyKey for one key
 * at a time. Nothing is kept here between calls.
 */
#include "core/CompanyData.h"

#include "core/uConst.h"
#include "platform/files/IniFile.h"

namespace core {

QString ReadCompanyKey(const QString& key) {
    return platform::files::TIniFile(ProgramPath(SettingsFile))
        .ReadString(CompanyDataSection, key, QString());
}

CompanyDetails ReadCompanyData() {
    auto read = [](const char* key) { return ReadCompanyKey(QString::fromLatin1(key)); };
    CompanyDetails c;
    c.nazwa = read("nazwa");
    c.ulica = read("ulica");
    c.kod = read("kod");
    c.miasto = read("miasto");
    c.nip = read("nip");
    c.krs = read("krs");
    c.regon = read("regon");
    c.sad_rejonowy = read("sad_rejonowy");
    c.kapital_zakladowy = read("kapital_zakladowy");
    c.email = read("email");
    c.strona_internetowa = read("strona_internetowa");
    return c;
}

QString CompanyHeader(const QString& lineBreak) {
    const CompanyDetails c = ReadCompanyData();
    // A street written with its "ul." already (in any letter case) gets no second one.
    const bool named = c.ulica.trimmed().startsWith(QLatin1String("ul."), Qt::CaseInsensitive);
    // "Polna 3" becomes "ul. Polna 3", while "UL. Polna 3" stays as written. Leading spaces are
    // ignored by the test but kept in the text.
    const QString street = named ? c.ulica : QStringLiteral("ul. ") + c.ulica;
    // A missing value keeps its line and label, so the header has six lines whatever is filled in.
    return c.nazwa + lineBreak + street + lineBreak + c.kod + QStringLiteral(" ") + c.miasto +
           lineBreak + QStringLiteral("NIP: ") + c.nip + lineBreak + QStringLiteral("KRS: ") +
           c.krs + lineBreak + QStringLiteral("REGON: ") + c.regon;
}

QStringList CompanyDataList() {
    const CompanyDetails c = ReadCompanyData();
    QStringList list{c.nazwa, c.ulica, c.kod, c.miasto, c.nip, c.krs, c.regon};
    // Only characters go, never entries: a missing value stays as an empty string, so each
    // position keeps its meaning.
    for (QString& line : list)
        line.remove(QLatin1Char('\''));
    return list;
}

void FillCompanyMap(TStringMap& map) {
    const CompanyDetails c = ReadCompanyData();
    map[QStringLiteral("NAZWA")] = c.nazwa;
    map[QStringLiteral("ULICA")] = c.ulica;
    map[QStringLiteral("KOD")] = c.kod;
    map[QStringLiteral("MIASTO")] = c.miasto;
    map[QStringLiteral("KRS")] = c.krs;
    map[QStringLiteral("SAD_REJONOWY")] = c.sad_rejonowy;
    map[QStringLiteral("KAPITAL_ZAKLADOWY")] = c.kapital_zakladowy;
}

}  // namespace core
