#include "documents/ufrPodgladDeklaracji.h"

#include "core/MainFormServices.h"
#include "core/MessageHooks.h"
#include "platform/report/Report.h"

namespace documents {

namespace {

// A4 portrait, 10 mm margins: the title, then one block of text per band, each growing to
// show all it holds.
platform::report::Document conformityReport(const QString& jobTitle, const QString& title,
                                            const QStringList& bands) {
    using namespace platform::report;
    Report report;
    report.setJobTitle(jobTitle).setPageSize(QPageSize::A4).setOrientation(QPageLayout::Portrait);
    report.setMargins(10);
    report.setFont(TahomaFont(10));
    QList<QStringList> rows;
    for (const QString& band : bands)
        rows << QStringList{band};
    report.setData(ReportData({QStringLiteral("TEKST")}, rows));
    report.title().setHeight(14);
    report.title().text(title, 0, 2, 190, 8).size(14).bold().center();
    report.detail().setHeight(8);
    report.detail().field(QStringLiteral("TEKST"), 0, 2, 190).wrap().stretch();
    return report.layout();
}

QString at(const QStringList& texts, int index) {
    return texts.value(index);
}

void show(const std::function<platform::report::Document()>& build, QWidget* parent) {
    try {
        core::ShowPrintPreview(build(), parent);
    } catch (const std::exception& e) {
        core::ShowAlert(core::AlertError, QStringLiteral("Nie mogę utworzyć podglądu dokumentu."),
                        QStringLiteral("[DEK0006] ") + QString::fromUtf8(e.what()));
    }
}

}  // namespace

platform::report::Document TfrPodgladPZ::Build(const QStringList& texts, const QString& points) {
    const auto t = [&](int i) { return at(texts, i); };
    return conformityReport(
        QStringLiteral("Poświadczenie Zgodności"), QStringLiteral("Poświadczenie Zgodności"),
        {QStringLiteral("Oświadczając niniejszym\n") + t(0) + QLatin1Char('\n') + t(1) +
             QStringLiteral("\n(nazwa i dokładny adres zakładu)"),
         QStringLiteral("Poświadcza, że przeprowadzono weryfikację urządzenia:\nUrządzenie ") +
             t(2) + QLatin1Char(' ') + t(3) + QStringLiteral(", nr fabryczny ") + t(4) +
             QStringLiteral(",  rok produkcji ") + t(5) +
             QStringLiteral(", do którego odnosi się niniejsza deklaracja, jest zgodne z "
                            "normą(ami) lub innym(i) dokumentem(ami) normatywnym(i):"),
         points,
         QStringLiteral("Wyrób spełnia przepisy europejskie\n\n") + t(6) + QStringLiteral(", ") +
             t(7) + QStringLiteral("\n(miejscowość i data)\n\n") + t(8) +
             QStringLiteral("\n(podpis osoby wystawiającej)")});
}

void TfrPodgladPZ::ShowPreview(const QStringList& texts, QWidget* parent) const {
    show([&] { return Build(texts, qrlaPunkt); }, parent);
}

platform::report::Document TfrPodgladDZ::Build(const QStringList& texts) {
    const auto t = [&](int i) { return at(texts, i); };
    return conformityReport(
        QStringLiteral("Deklaracja Zgodności WE dla Maszyn"),
        QStringLiteral("DEKLARACJA ZGODNOŚCI WE DLA MASZYN"),
        {QStringLiteral("1. My:\n") + t(0) + QLatin1Char('\n') + t(1) +
             QStringLiteral("\n(nazwa i adres producenta lub jego upoważnionego przedstawiciela)\n"
                            "2. Deklarujemy z pełną odpowiedzialnością, że maszyna:\n") +
             t(2) + QLatin1Char(' ') + t(3) + QStringLiteral(", o numerze fabrycznym ") + t(4) +
             QStringLiteral("\n(opis urządzenia: nazwa, typ, nr fabryczny, seria itp.)\n"
                            "której dotyczy niniejsza deklaracja, spełnia wymagania określone "
                            "w:\n"
                            "......................................................................"
                            "\n(podać dokładną i pełną nazwę: norm zharmonizowanych oraz przepisu "
                            "(ów) określających wymagania zasadnicze)"),
         t(5),
         QStringLiteral("3. Jednostka notyfikowana:\n") + t(6) +
             QStringLiteral("\n(nazwa i adres jednostki notyfikowanej, która dokonała oceny "
                            "zgodności)\na) potwierdziła przyjęcie dokumentacji technicznej "
                            "maszyny;\nb) wydała świadectwo nr ") +
             t(7) + QStringLiteral(" z dnia ") + t(8) +
             QStringLiteral(" potwierdzające, że dokumentacja jest odpowiednia dla maszyny:\n") +
             t(2) + QLatin1Char(' ') + t(3) +
             QStringLiteral("\n(nazwa i typ)\nc) przeprowadziła badanie typu maszyny i wydała "
                            "świadectwo badania typu WE nr ") +
             t(9) + QStringLiteral(" z dnia ") + t(10) + QStringLiteral("\n\n") + t(11) +
             QStringLiteral("\n(imię i nazwisko osoby upoważnionej)    (podpis)\n\n") + t(12) +
             QStringLiteral("\n(miejscowość)\n") + t(13) + QStringLiteral("\n(data wystawienia)")});
}

void TfrPodgladDZ::ShowPreview(const QStringList& texts, QWidget* parent) const {
    show([&] { return Build(texts); }, parent);
}

platform::report::Document TfrPodgladPOT::Build(const QStringList& texts) {
    const auto t = [&](int i) { return at(texts, i); };
    QString signatures = QStringLiteral("Podpisy członków zespołu: \n\n");
    const int members = t(10).toInt();
    for (int i = 1; i <= members; ++i)
        signatures += QString::number(i) + QStringLiteral(". \n");
    const QString machine = t(3) + QLatin1Char(' ') + t(4);
    return conformityReport(
        QStringLiteral("Protokół z odbioru technicznego"), QStringLiteral("Protokół"),
        {QStringLiteral("z odbioru technicznego\nnr: ") + t(0) + QStringLiteral("\nW dniu ") +
             t(1) + QStringLiteral(" zespół w składzie:"),
         t(2),
         QStringLiteral("dokonał przeglądu technicznego urządzenia: ") + machine +
             QStringLiteral(", nr fabryczny ") + t(5) + QStringLiteral(", rok produkcji ") + t(6) +
             QStringLiteral(", zakupionej od ") + t(7) +
             QStringLiteral(".\nStwierdzono, iż urządzenie ") + machine + QLatin1Char(':'),
         t(8),
         QStringLiteral("Zespół w w/w składzie stwierdza, że urządzenie: ") + machine +
             QLatin1Char(' ') + t(9) + QStringLiteral(" sprawne technicznie."),
         signatures + QStringLiteral("\nZatwierdzam do użytku")});
}

void TfrPodgladPOT::ShowPreview(const QStringList& texts, QWidget* parent) const {
    show([&] { return Build(texts); }, parent);
}

}  // namespace documents
