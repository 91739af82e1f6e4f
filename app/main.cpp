// The program's entry point: the application object, the data module, the main window.
#include <QApplication>
#include <QLabel>
#include <QLibraryInfo>
#include <QLocale>
#include <QMainWindow>
#include <QMessageBox>
#include <QTranslator>

#include "core/DMMaszynyUnit.h"
#include "core/MessageHooks.h"
#include "core/uConst.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(core::ProductName);
    QLocale::setDefault(QLocale(QLocale::Polish, QLocale::Poland));

    QTranslator qtTranslator;
    if (qtTranslator.load(QLocale(QLocale::Polish), QStringLiteral("qtbase"), QStringLiteral("_"),
                          QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        QApplication::installTranslator(&qtTranslator);
    }

    bool terminating = false;
    core::setTerminateHook([&terminating] { terminating = true; });
    core::setSimpleMessageHook(
        [](const QString& text) { QMessageBox::information(nullptr, core::ProductName, text); });
    core::setErrorBoxHook([](const QString& caption, const QString& text) {
        QMessageBox::critical(nullptr, caption, text);
    });

    core::TDMMaszyny dataModule;
    core::DMMaszyny = &dataModule;
    dataModule.DataModuleCreate();
    if (terminating)
        return 1;

    QMainWindow window;
    window.setWindowTitle(core::ProductName);
    window.setCentralWidget(
        new QLabel(QStringLiteral("Baza danych: %1").arg(core::ProgramPath(core::DatabaseFile))));
    window.resize(1024, 700);
    window.show();
    const int rc = QApplication::exec();
    dataModule.DataModuleDestroy();
    core::DMMaszyny = nullptr;
    return rc;
}
