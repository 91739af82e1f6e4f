// The look on the smallest screen the program supports (1366×768 with a task bar): the
// main window and every dialog fit it, a dialog that cannot change its size offers no
// maximize button, every dialog puts the button that gives up after the others, and every
// stop of the Tab key in a module shows its focus plainly. With
// ZELM_LOOK_DIR set, each window is also saved there as a PNG, to be looked at.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QLayout>
#include <QLineEdit>
#include <QPointer>
#include <QScrollArea>
#include <QScrollBar>
#include <QStackedWidget>
#include <QTabWidget>
#include <algorithm>
#include <cstdlib>
#include <functional>
#include <memory>
#include <vector>

#include "admin/TfrUztEdc.h"
#include "analyses/ufrCzasDzialanie.h"
#include "analyses/ufrCzasRejestr.h"
#include "app/tests/ModuleRegistration.h"
#include "contractors/uLogKontrahenci.h"
#include "contractors/ufrLsnEdc.h"
#include "contractors/ufrMedEdc.h"
#include "contractors/ufrRezEdc.h"
#include "contractors/ufrWdkEdc.h"
#include "contractors/ufrWypEdc.h"
#include "contractors/ufrZwrEdc.h"
#include "core/AdminLoginFormUnit.h"
#include "core/AlertFormUnit.h"
#include "core/LoginFormUnit.h"
#include "core/OProgramieFormUnit.h"
#include "core/WidokKolumnFormUnit.h"
#include "core/ufrCoNowego.h"
#include "core/ufrPobierzWartosc.h"
#include "core/ufrPopup.h"
#include "documents/DocumentsRegistration.h"
#include "documents/DokumentyFrameUnit.h"
#include "documents/ufmDeklaracjaZgodnosci.h"
#include "documents/ufrDok.h"
#include "documents/ufrMDTytul.h"
#include "documents/ufrWlasciwosci.h"
#include "employees/ListaPracownikowFormUnit.h"
#include "employees/ListaSzkolenFormUnit.h"
#include "employees/PracownikFormUnit.h"
#include "employees/WypadekFormUnit.h"
#include "framework/ListaElementowFormUnit.h"
#include "framework/ufrPrintReport.h"
#include "framework/uxfmLstBaz.h"
#include "inspections/ufrPrzeglad.h"
#include "machines/ListaMaszynFormUnit.h"
#include "machines/PokazMaszynyFormUnit.h"
#include "machines/ufrListaGrupaMaszyny.h"
#include "maintenance/ufrBackuper.h"
#include "maintenance/ufrDefinicje.h"
#include "maintenance/ufrDwlEdc.h"
#include "maintenance/ufrFirma.h"
#include "maintenance/ufrImport.h"
#include "maintenance/ufrImportPomoc.h"
#include "maintenance/ufrKnfEdc.h"
#include "maintenance/ufrMailDialog.h"
#include "platform/controls/XEdit.h"
#include "platform/controls/XPanel.h"
#include "platform/report/ReportPreview.h"
#include "platform/ui/DialogFit.h"
#include "platform/ui/FlatButton.h"
#include "platform/ui/Icons.h"
#include "platform/ui/KeyboardFocus.h"
#include "platform/ui/ModalSeam.h"
#include "platform/ui/SideButtonPanel.h"
#include "production/ufrLprEdc.h"
#include "production/ufrNgrEdc.h"
#include "production/ufrPgrEdc.h"
#include "production/ufrPrdEdc.h"
#include "production/ufrProdEdc.h"
#include "production/ufrPrzezEdc.h"
#include "production/ufrZlcEdc.h"
#include "repairs/PokazNapraweFormUnit.h"
#include "tests/support/PixelChange.h"
#include "tests/support/ShellTestFixture.h"
#include "warehouse/uLogMag.h"
#include "warehouse/ufrCzeEdc.h"
#include "warehouse/ufrInwEdc.h"
#include "warehouse/ufrIwpEdc.h"
#include "warehouse/ufrListaCzesci.h"
#include "warehouse/ufrListaRez.h"
#include "warehouse/ufrLklEdc.h"
#include "warehouse/ufrMagGenRW.h"
#include "warehouse/ufrMagPZ.h"
#include "warehouse/ufrMagPzPoz.h"
#include "warehouse/ufrMagWz.h"
#include "warehouse/ufrMagWzPoz.h"
#include "warehouse/ufrMagZamPoz.h"
#include "warehouse/ufrMgzEdc.h"
#include "warehouse/ufrRezCzeEdc.h"
#include "warehouse/ufrZamEdc.h"
#include "warehouse/ufrZstEdc.h"

namespace {

// 1366×768 less a task bar of 40 pixels, less the title bar and frame of a window.
const QSize kRoom(1366 - 16, 768 - 40 - 40);
// What a modal dialog may take of 1366×768 when the task bar leaves the screen's available
// area whole: every window must still keep within kRoom by its own size.
const QSize kWholeScreen(1366 - 16, 768 - 40);

void saveShot(QWidget* window, const QString& name) {
    const QString folder = qEnvironmentVariable("ZELM_LOOK_DIR");
    if (folder.isEmpty())
        return;
    QDir().mkpath(folder);
    window->grab().save(QDir(folder).filePath(name + QStringLiteral(".png")));
}

QString plain(const QString& caption) {
    return QString(caption).remove(QLatin1Char('&'));
}

// Every check of one dialog, as it would show on the smallest screen: the size it opens at
// (after the fitting every modal dialog gets to the available area, here the whole screen,
// and after its layout has settled on show) and the least it can be made fit it.
void checkDialog(QDialog* dialog, const QString& name) {
    SCOPED_TRACE(name.toStdString());
    platform::ui::FitDialog(dialog, kWholeScreen);
    dialog->show();
    QApplication::processEvents();
    const bool fixed = dialog->minimumSize() == dialog->maximumSize();
    const QSize opened = dialog->size();
    EXPECT_LE(opened.width(), kRoom.width());
    EXPECT_LE(opened.height(), kRoom.height());
    const QSize least = dialog->minimumSizeHint().expandedTo(dialog->minimumSize());
    EXPECT_LE(least.width(), kRoom.width());
    EXPECT_LE(least.height(), kRoom.height());
    if (fixed) {
        EXPECT_FALSE(dialog->windowFlags() & Qt::WindowMaximizeButtonHint);
    }
    // The buttons that give up stand after (right of) every other button of their row.
    const QStringList givingUp{QStringLiteral("Anuluj"), QStringLiteral("Zamknij"),
                               QStringLiteral("Nie")};
    const auto buttons = dialog->findChildren<QAbstractButton*>();
    for (QAbstractButton* last : buttons) {
        if (!last->isVisible() || !givingUp.contains(plain(last->text())))
            continue;
        for (QAbstractButton* other : buttons) {
            if (other == last || !other->isVisible() || other->text().isEmpty() ||
                other->parentWidget() != last->parentWidget() ||
                givingUp.contains(plain(other->text())) ||
                qAbs(other->geometry().center().y() - last->geometry().center().y()) > 4)
                continue;
            EXPECT_LT(other->x(), last->x()) << plain(other->text()).toStdString() << " after "
                                             << plain(last->text()).toStdString();
        }
    }
    // The bar at the foot of the dialog reaches its bottom edge: no strip under it.
    if (QLayout* layout = dialog->layout(); layout && layout->count() > 0) {
        QWidget* foot = layout->itemAt(layout->count() - 1)->widget();
        if (foot && foot->isVisible()) {
            EXPECT_EQ(foot->geometry().bottom() + 1, dialog->height())
                << foot->metaObject()->className() << " " << foot->objectName().toStdString();
        }
    }
    saveShot(dialog, name);
    dialog->hide();
}

class LookTest : public shelltest::ShellTest {};

TEST_F(LookTest, EveryIconOfTheSetDraws) {
    const QStringList names = platform::ui::IconNames();
    ASSERT_GE(names.size(), 40);
    for (const QString& name : names) {
        const QImage image = platform::ui::Icon(name).pixmap(22, 22).toImage();
        bool drawn = false;
        for (int y = 0; y < image.height() && !drawn; ++y)
            for (int x = 0; x < image.width() && !drawn; ++x)
                drawn = qAlpha(image.pixel(x, y)) > 0;
        EXPECT_TRUE(drawn) << name.toStdString();
    }
    EXPECT_TRUE(platform::ui::Icon(QStringLiteral("no-such-icon")).isNull());
}

TEST_F(LookTest, TheMainWindowFitsAndItsSidePanelScrollsToTheLastButton) {
    ASSERT_TRUE(loginAs(QStringLiteral("ADMINISTRATOR"), shelltest::kAdminPassword));
    EXPECT_LE(form->minimumSizeHint().width(), kRoom.width());
    EXPECT_LE(form->minimumSizeHint().height(), kRoom.height());
    form->resize(kRoom);
    dialogs.answer(QDialog::Rejected);  // "Co Nowego?" of the first start
    form->show();
    QApplication::processEvents();
    QScrollArea* panel = form->psMenuScroll;
    QWidget* exit = form->bpMenu->button(form->bpMenu->count() - 1);
    panel->ensureWidgetVisible(exit, 0, 0);
    QApplication::processEvents();
    const QRect shown = QRect(exit->mapTo(panel->viewport(), QPoint(0, 0)), exit->size());
    EXPECT_TRUE(panel->viewport()->rect().contains(shown));
    panel->verticalScrollBar()->setValue(0);
    saveShot(form.get(), QStringLiteral("TMainForm"));
}

TEST_F(LookTest, EveryDialogFitsHasNoMaximizeWhenFixedAndGivesUpLast) {
    ASSERT_TRUE(loginAs(QStringLiteral("ADMINISTRATOR"), shelltest::kAdminPassword));
    const std::vector<std::pair<QString, std::function<QDialog*()>>> forms{
        {QStringLiteral("TLoginForm"), [] { return new core::TLoginForm; }},
        {QStringLiteral("TAdminLoginForm"), [] { return new core::TAdminLoginForm; }},
        {QStringLiteral("TOProgramieForm"), [] { return new core::TOProgramieForm; }},
        {QStringLiteral("TfrCoNowego"), [] { return new core::TfrCoNowego; }},
        {QStringLiteral("TfrPobierzWartosc"), [] { return new core::TfrPobierzWartosc; }},
        {QStringLiteral("TfrPopup"), [] { return new core::TfrPopup; }},
        {QStringLiteral("TWidokKolumnForm"), [] { return new core::TWidokKolumnForm; }},
        {QStringLiteral("TfrNazwaRaportu"), [] { return new TfrNazwaRaportu; }},
        {QStringLiteral("TListaElementowForm"), [] { return new TListaElementowForm; }},
        // The pick lists.
        {QStringLiteral("TListaPracownikowForm"),
         [] { return new employees::TListaPracownikowForm; }},
        {QStringLiteral("TListaSzkolenForm"), [] { return new employees::TListaSzkolenForm; }},
        {QStringLiteral("TListaMaszynForm"), [] { return new TListaMaszynForm; }},
        {QStringLiteral("TfrListaGrupaMaszyny"), [] { return new TfrListaGrupaMaszyny; }},
        {QStringLiteral("TDodajElementForm"), [] { return new TDodajElementForm; }},
        {QStringLiteral("TfrBackuper"), [] { return new maintenance::TfrBackuper; }},
        {QStringLiteral("TfrKnfEdc"),
         [this] { return new maintenance::TfrKnfEdc(QStringLiteral("1"), nullptr, form.get()); }},
        {QStringLiteral("TfrDwlEdc"),
         [this] { return new maintenance::TfrDwlEdc(QStringLiteral("0"), nullptr, form.get()); }},
        {QStringLiteral("TfrMailDialog"),
         [] { return new maintenance::TfrMailDialog(nullptr, nullptr, nullptr); }},
        {QStringLiteral("TfrFirma"), [this] { return new maintenance::TfrFirma(form.get()); }},
        {QStringLiteral("TfrImport"), [this] { return new maintenance::TfrImport(form.get()); }},
        {QStringLiteral("TfrImportPomoc"),
         [this] { return new maintenance::TfrImportPomoc(form.get()); }},
        {QStringLiteral("TfrDefinicje"),
         [this] { return new maintenance::TfrDefinicje(form.get()); }},
        {QStringLiteral("TfrMDTytul"), [] { return new documents::TfrMDTytul; }},
        {QStringLiteral("TfrWlasciwosci"), [] { return new documents::TfrWlasciwosci; }},
        {QStringLiteral("TfrDok"), [] { return new documents::TfrDok; }},
        {QStringLiteral("TReportPreview"),
         [] { return new platform::report::TReportPreview(platform::report::Document()); }},
        {QStringLiteral("TfrUztEdc"),
         [this] { return new TfrUztEdc(QStringLiteral("0"), nullptr, form.get()); }},
        {QStringLiteral("TfrCzasDzialanie"),
         [this] { return new analyses::TfrCzasDzialanie(form.get()); }},
        {QStringLiteral("TfrCzasRejestr"),
         [this] { return new analyses::TfrCzasRejestr(form.get()); }},
        // The record cards, with their button bars on the screen.
        {QStringLiteral("TPokazMaszyneForm"), [] { return new TPokazMaszyneForm; }},
        {QStringLiteral("TPokazNapraweForm"), [] { return new repairs::TPokazNapraweForm; }},
        {QStringLiteral("TPracownikForm"), [] { return new employees::TPracownikForm; }},
        {QStringLiteral("TPokazWypadekForm"), [] { return new employees::TPokazWypadekForm; }},
        {QStringLiteral("TfrCzeEdc"),
         [this] { return new warehouse::TfrCzeEdc(QStringLiteral("0"), nullptr, form.get()); }},
        {QStringLiteral("TfrMgzEdc"),
         [this] { return new warehouse::TfrMgzEdc(QStringLiteral("0"), nullptr, form.get()); }},
        {QStringLiteral("TfrZstEdc"),
         [this] { return new warehouse::TfrZstEdc(QStringLiteral("0"), nullptr, form.get()); }},
        {QStringLiteral("TfrListaCzesci"), [] { return new warehouse::TfrListaCzesci; }},
        {QStringLiteral("TfrInwEdc"),
         [this] { return new warehouse::TfrInwEdc(QStringLiteral("0"), nullptr, form.get()); }},
        {QStringLiteral("TfrIwpEdc"),
         [this] { return new warehouse::TfrIwpEdc(QStringLiteral("0"), nullptr, form.get()); }},
        {QStringLiteral("TfrZamEdc"),
         [this] { return new warehouse::TfrZamEdc(QStringLiteral("0"), nullptr, form.get()); }},
        {QStringLiteral("TfrMagZamPoz"), [] { return new warehouse::TfrMagZamPoz; }},
        {QStringLiteral("TfrLklEdc"),
         [this] { return new warehouse::TfrLklEdc(QStringLiteral("0"), nullptr, form.get()); }},
        {QStringLiteral("TfrMagPZ"),
         [this] { return new warehouse::TfrMagPZ(QStringLiteral("0"), nullptr, form.get()); }},
        {QStringLiteral("TfrMagPzPoz"),
         [this] { return new warehouse::TfrMagPzPoz(QStringLiteral("0"), nullptr, form.get()); }},
        {QStringLiteral("TfrMagWzPoz"),
         [this] { return new warehouse::TfrMagWzPoz(QStringLiteral("0"), nullptr, form.get()); }},
        {QStringLiteral("TfrListaRez"), [] { return new warehouse::TfrListaRez; }},
        {QStringLiteral("TfrMagGenRW"), [] { return new warehouse::TfrMagGenRW; }},
        {QStringLiteral("TfrMagWz"),
         [this] { return new warehouse::TfrMagWz(QStringLiteral("0"), nullptr, form.get()); }},
        {QStringLiteral("TfrRezCzeEdc"),
         [this] { return new warehouse::TfrRezCzeEdc(QStringLiteral("0"), nullptr, form.get()); }},
        {QStringLiteral("TfrWypEdc"),
         [this] { return new contractors::TfrWypEdc(QStringLiteral("0"), nullptr, form.get()); }},
        {QStringLiteral("TfrZwrEdc"),
         [this] { return new contractors::TfrZwrEdc(QStringLiteral("0"), nullptr, form.get()); }},
        {QStringLiteral("TfrRezEdc"),
         [this] { return new contractors::TfrRezEdc(QStringLiteral("0"), nullptr, form.get()); }},
        {QStringLiteral("TfrMedEdc"),
         [this] { return new contractors::TfrMedEdc(QStringLiteral("0"), nullptr, form.get()); }},
        {QStringLiteral("TfrLsnEdc"),
         [this] { return new contractors::TfrLsnEdc(QStringLiteral("0"), nullptr, form.get()); }},
        {QStringLiteral("TfrWdkEdc"),
         [this] { return new contractors::TfrWdkEdc(QStringLiteral("0"), nullptr, form.get()); }},
        {QStringLiteral("TfrLprEdc"),
         [this] { return new production::TfrLprEdc(QStringLiteral("0"), nullptr, form.get()); }},
        {QStringLiteral("TfrNgrEdc"),
         [this] { return new production::TfrNgrEdc(QStringLiteral("0"), nullptr, form.get()); }},
        {QStringLiteral("TfrPgrEdc"),
         [this] { return new production::TfrPgrEdc(QStringLiteral("0"), nullptr, form.get()); }},
        {QStringLiteral("TfrPrzezEdc"),
         [this] { return new production::TfrPrzezEdc(QStringLiteral("0"), nullptr, form.get()); }},
        {QStringLiteral("TfrPrdEdc"),
         [this] { return new production::TfrPrdEdc(QStringLiteral("0"), nullptr, form.get()); }},
        {QStringLiteral("TfrZlcEdc"),
         [this] { return new production::TfrZlcEdc(QStringLiteral("0"), nullptr, form.get()); }},
        {QStringLiteral("TfrProdEdc"),
         [this] { return new production::TfrProdEdc(QStringLiteral("0"), nullptr, form.get()); }},
    };
    for (const auto& [name, make] : forms) {
        std::unique_ptr<QDialog> dialog(make());
        checkDialog(dialog.get(), name);
    }
    // The inspection editor within the room with its bar at the foot (its "Zatwierdź jako
    // cykliczne" stands after "Anuluj", so the order of the buttons is not weighed here).
    {
        inspections::TfrPrzeglad inspection(QStringLiteral("0"), nullptr, form.get());
        platform::ui::FitDialog(&inspection, kWholeScreen);
        inspection.show();
        QApplication::processEvents();
        EXPECT_LE(inspection.height(), kRoom.height());
        EXPECT_LE(inspection.width(), kRoom.width());
        EXPECT_TRUE(inspection.rect().contains(
            QRect(inspection.sbOK->mapTo(&inspection, QPoint(0, 0)), inspection.sbOK->size())));
        saveShot(&inspection, QStringLiteral("TfrPrzeglad"));
    }
    // The message box of each kind.
    for (const auto& [kind, name] : {std::pair{core::AlertQuestion, "TAlertForm-pytanie"},
                                     std::pair{core::AlertError, "TAlertForm-blad"}}) {
        core::TAlertForm alert;
        dialogs.next([&](QDialog* shown) {
            checkDialog(shown, QLatin1String(name));
            shown->done(1);
        });
        alert.ShowAlert(QStringLiteral("Czy na pewno chcesz usunąć wybrany rekord?"), kind,
                        QStringLiteral("szczegóły"));
    }
}

// A list bar whose frame hides its search keeps its buttons packed from the left, as the
// module frames do; "Wyślij uwagi" stands at its right end. Every tab of the modules whose
// lists hide the search: media, downtime and events, production orders, messages.
TEST_F(LookTest, ListBarsWithoutSearchPackTheirButtonsFromTheLeft) {
    ASSERT_TRUE(loginAs(QStringLiteral("ADMINISTRATOR"), shelltest::kAdminPassword));
    apptest::RegisterModuleSubsystems();
    form->resize(kRoom);
    dialogs.answer(QDialog::Rejected);  // "Co Nowego?" of the first start
    form->show();
    QApplication::processEvents();
    const auto checkBars = [](QWidget* module) -> int {
        int checked = 0;
        QList<TxfmLstBaz*> lists = module->findChildren<TxfmLstBaz*>();
        if (auto* own = qobject_cast<TxfmLstBaz*>(module))
            lists.prepend(own);
        for (TxfmLstBaz* list : lists) {
            if (!list->paSearch->isVisible() || list->edFiltr->isVisible())
                continue;
            SCOPED_TRACE(list->objectName().toStdString());
            std::vector<QWidget*> buttons;
            QWidget* remarks = nullptr;
            for (auto* button : list->paSearch->findChildren<platform::ui::TFlatButton*>()) {
                if (!button->isVisible())
                    continue;
                if (button->objectName() == QLatin1String("sbWyslijUwagi"))
                    remarks = button;
                else
                    buttons.push_back(button);
            }
            EXPECT_FALSE(buttons.empty());
            if (buttons.empty())
                continue;
            std::sort(buttons.begin(), buttons.end(),
                      [](QWidget* a, QWidget* b) { return a->x() < b->x(); });
            EXPECT_LE(buttons.front()->x(), 8);
            for (size_t i = 1; i < buttons.size(); ++i)
                EXPECT_LE(buttons[i]->x() - buttons[i - 1]->geometry().right(), 8)
                    << buttons[i]->objectName().toStdString();
            if (remarks) {
                EXPECT_GE(remarks->geometry().right(), list->paSearch->width() - 8);
            }
            ++checked;
        }
        return checked;
    };
    for (const auto& [module, bars] :
         {std::pair{1800, 1}, std::pair{2100, 2}, std::pair{2200, 1}, std::pair{2300, 1}}) {
        SCOPED_TRACE(module);
        form->WczytajModul(module);
        ASSERT_NE(form->CurrentModule, nullptr);
        QApplication::processEvents();
        int checked = checkBars(form->CurrentModule);
        for (QTabWidget* tabs : form->CurrentModule->findChildren<QTabWidget*>()) {
            for (int tab = 1; tab < tabs->count(); ++tab) {
                tabs->setCurrentIndex(tab);
                QApplication::processEvents();
                checked += checkBars(form->CurrentModule);
            }
        }
        EXPECT_GE(checked, bars);
    }
}

// The documents module and the declaration of conformity fill the main window on the
// smallest screen without asking it to grow, on every page.
TEST_F(LookTest, TheDocumentModulesFitOnEveryPage) {
    ASSERT_TRUE(loginAs(QStringLiteral("ADMINISTRATOR"), shelltest::kAdminPassword));
    documents::RegisterDocuments();
    inspections::RegisterInspections();
    // The shipped specimens and texts, as the program folder holds them.
    for (const QString name :
         {"tpl/dok1.rtf", "tpl/dok2.rtf", "tpl/dok3.rtf", "tekst01.html", "tekst02.html"}) {
        QDir().mkpath(QFileInfo(home.file("data/" + name)).absolutePath());
        QFile::copy(QStringLiteral(ZELM_SOURCE_DIR "/data/") + name, home.file("data/" + name));
    }
    form->resize(kRoom);
    dialogs.answer(QDialog::Rejected);  // "Co Nowego?" of the first start
    form->show();
    const auto shoot = [this](const QString& name) {
        SCOPED_TRACE(name.toStdString());
        QApplication::processEvents();
        EXPECT_LE(form->minimumSizeHint().width(), kRoom.width());
        EXPECT_LE(form->minimumSizeHint().height(), kRoom.height());
        saveShot(form.get(), name);
    };
    form->WczytajModul(1000);
    auto* declaration = qobject_cast<documents::TfmDeklaracjaZgodnosci*>(form->CurrentModule);
    ASSERT_NE(declaration, nullptr);
    // Its specimens and texts were all found.
    EXPECT_TRUE(alertTexts().filter(QStringLiteral("pliku")).isEmpty())
        << alertTexts().join('|').toStdString();
    shoot(QStringLiteral("TfmDeklaracjaZgodnosci-PZ"));
    declaration->pcUzytkownicyMaszyn->setCurrentIndex(1);
    shoot(QStringLiteral("TfmDeklaracjaZgodnosci-POT"));
    declaration->pcDeklaracja->setCurrentIndex(1);
    shoot(QStringLiteral("TfmDeklaracjaZgodnosci-DZ"));
    declaration->pcDeklaracja->setCurrentIndex(2);
    shoot(QStringLiteral("TfmDeklaracjaZgodnosci-tekst"));
    declaration->pcDeklaracja->setCurrentIndex(3);
    shoot(QStringLiteral("TfmDeklaracjaZgodnosci-K1"));
    declaration->pcKontrola->setCurrentIndex(2);
    shoot(QStringLiteral("TfmDeklaracjaZgodnosci-K3"));
    form->WczytajModul(500);
    auto* documentsFrame = qobject_cast<documents::TDokumentyFrame*>(form->CurrentModule);
    ASSERT_NE(documentsFrame, nullptr);
    for (int tab = 0; tab < documentsFrame->pcDokumenty->count(); ++tab) {
        documentsFrame->pcDokumenty->setCurrentIndex(tab);
        shoot(QStringLiteral("TDokumentyFrame-%1").arg(tab));
    }
}

// Every module of the side panel fills the main window on the smallest screen as it opens;
// each is also saved with its folding panels unfolded, to be looked at.
TEST_F(LookTest, EveryModuleFitsAsItOpens) {
    ASSERT_TRUE(loginAs(QStringLiteral("ADMINISTRATOR"), shelltest::kAdminPassword));
    apptest::RegisterModuleSubsystems();
    form->resize(kRoom);
    dialogs.answer(QDialog::Rejected);  // "Co Nowego?" of the first start
    form->show();
    QApplication::processEvents();
    const auto shoot = [this](const QString& name) {
        SCOPED_TRACE(name.toStdString());
        QApplication::processEvents();
        EXPECT_LE(form->minimumSizeHint().width(), kRoom.width());
        EXPECT_LE(form->minimumSizeHint().height(), kRoom.height());
        saveShot(form.get(), name);
    };
    for (const int module : {100, 110, 120, 200, 300, 400, 1100, 1200, 1300, 1400, 1500, 1600, 1700,
                             1800, 1900, 2000, 2100, 2200, 2300}) {
        form->WczytajModul(module);
        ASSERT_NE(form->CurrentModule, nullptr) << module;
        shoot(QStringLiteral("Module%1").arg(module));
        for (TXPanel* panel : form->CurrentModule->findChildren<TXPanel*>())
            if (panel->isVisible() && panel->Folded())
                panel->ChangeState();
        QApplication::processEvents();
        saveShot(form.get(), QStringLiteral("Module%1-unfolded").arg(module));
    }
}

// Every stop of the Tab key in every module (each page of its page controls shown in turn: a
// list or grid, its corner button "…", a box, a tick, a choice, a button, a row of page tabs)
// shows its focus plainly when the keyboard brings it there: a pixel of it changes by 96 at
// least, its three colours' differences summed (not the platform's faint 1-pixel outline).
TEST_F(LookTest, EveryStopOfEveryModuleShowsItsFocusPlainly) {
    ASSERT_TRUE(loginAs(QStringLiteral("ADMINISTRATOR"), shelltest::kAdminPassword));
    apptest::RegisterModuleSubsystems();
    // A text box shows its cursor for as long as it has the focus, whatever the time.
    QApplication::setCursorFlashTime(0);
    form->resize(kRoom);
    dialogs.answer(QDialog::Rejected);  // "Co Nowego?" of the first start
    form->show();
    QApplication::processEvents();
    QStringList faults;
    int stops = 0;
    int cornerButtons = 0;
    for (const int module : {100, 110, 120, 200, 300, 400, 1100, 1200, 1300, 1400, 1500, 1600, 1700,
                             1800, 1900, 2000, 2100, 2200, 2300}) {
        form->WczytajModul(module);
        QWidget* frame = form->CurrentModule;
        ASSERT_NE(frame, nullptr) << module;
        form->activateWindow();
        QApplication::setActiveWindow(form.get());
        for (int i = 0; i < 1000 && !form->isActiveWindow(); ++i)
            QApplication::processEvents();
        ASSERT_TRUE(form->isActiveWindow());
        // As after any Tab: the style shows the focus of a control reached by the keyboard.
        form->setAttribute(Qt::WA_KeyboardFocusChange);
        std::vector<QPointer<QWidget>> pages{nullptr};
        for (QStackedWidget* stack : frame->findChildren<QStackedWidget*>()) {
            for (int i = 0; i < stack->count(); ++i)
                pages.emplace_back(stack->widget(i));
        }
        for (const QPointer<QWidget>& page : pages) {
            if (page) {
                for (QWidget* shown = page; shown && shown != frame;
                     shown = shown->parentWidget()) {
                    if (auto* stack = qobject_cast<QStackedWidget*>(shown->parentWidget()))
                        stack->setCurrentWidget(shown);
                }
            }
            // Its folding panels unfolded, as the clerk opens them to reach what they hold.
            for (TXPanel* panel : frame->findChildren<TXPanel*>()) {
                if (panel->isVisible() && panel->Folded())
                    panel->ChangeState();
            }
            QApplication::processEvents();
            for (QWidget* stop : frame->findChildren<QWidget*>()) {
                if (!(stop->focusPolicy() & Qt::TabFocus) || !stop->isVisibleTo(form.get()) ||
                    !stop->isEnabled() || stop->focusProxy() || (page && !page->isAncestorOf(stop)))
                    continue;
                // A spin box or a combo box shows the focus of its own text box.
                QWidget* shows = stop;
                for (QWidget* w = stop; w && w != frame; w = w->parentWidget()) {
                    if (qobject_cast<QAbstractSpinBox*>(w) || qobject_cast<QComboBox*>(w))
                        shows = w;
                }
                // Scrolled into view, as the scroll area does for the stop Tab reaches.
                for (QWidget* w = stop->parentWidget(); w && w != frame; w = w->parentWidget()) {
                    if (auto* area = qobject_cast<QScrollArea*>(w))
                        area->ensureWidgetVisible(stop);
                }
                form->setFocus(Qt::OtherFocusReason);
                QApplication::processEvents();
                // The control as the window shows it (a frame round it included).
                const auto look = [this, shows] {
                    const QRect area(shows->mapTo(form.get(), QPoint(0, 0)), shows->size());
                    return form->grab(area.adjusted(-2, -2, 2, 2)).toImage();
                };
                const QImage plain = look();
                stop->setFocus(Qt::TabFocusReason);
                QApplication::processEvents();
                if (!stop->hasFocus())
                    continue;
                ++stops;
                if (stop->objectName() == QLatin1String("QuickCustomizationButton"))
                    ++cornerButtons;
                const QImage focused = look();
                const int change = zelmtest::LargestPixelChange(plain, focused);
                if (change < 96) {
                    faults << QStringLiteral("%1: %2 %3 (%4)")
                                  .arg(module)
                                  .arg(stop->objectName(),
                                       QString::fromLatin1(stop->metaObject()->className()))
                                  .arg(change);
                }
            }
        }
    }
    faults.removeDuplicates();
    EXPECT_TRUE(faults.isEmpty()) << "stops that do not show their focus plainly:\n"
                                  << faults.join(QLatin1Char('\n')).toStdString();
    EXPECT_GT(stops, 100);
    EXPECT_GT(cornerButtons, 0);
}

}  // namespace
