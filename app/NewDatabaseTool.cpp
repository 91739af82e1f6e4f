// zelm-newdb PATH [-p PASSWORD]: creates a new database at the current version, and an
// empty docs.txt and db.txt beside it where there are none. Without
// -p the administrator's password is asked for on a terminal, or made up and shown once
// when there is none.
#include <termios.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QTextStream>

#include "core/NewDatabase.h"
#include "platform/db/DbError.h"

namespace {

QString readHidden(const QString& prompt) {
    QTextStream out(stdout);
    out << prompt << Qt::flush;
    termios old{};
    const bool tty = tcgetattr(STDIN_FILENO, &old) == 0;
    if (tty) {
        termios hidden = old;
        hidden.c_lflag &= static_cast<tcflag_t>(~ECHO);
        tcsetattr(STDIN_FILENO, TCSANOW, &hidden);
    }
    QTextStream in(stdin);
    const QString line = in.readLine();
    if (tty)
        tcsetattr(STDIN_FILENO, TCSANOW, &old);
    out << "\n" << Qt::flush;
    return line;
}

QString madeUpPassword() {
    const QString alphabet =
        QStringLiteral("abcdefghijkmnopqrstuvwxyzABCDEFGHJKLMNPQRSTUVWXYZ23456789");
    QString password;
    for (int i = 0; i < 12; ++i)
        password +=
            alphabet[static_cast<int>(QRandomGenerator::system()->bounded(alphabet.size()))];
    return password;
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QStringList args = app.arguments();
    QTextStream out(stdout);
    QTextStream err(stderr);
    QString password;
    const int p = args.indexOf(QStringLiteral("-p"));
    if (p > 0 && p + 1 < args.size()) {
        password = args[p + 1];
        args.remove(p, 2);
    }
    if (args.size() != 2) {
        err << "użycie: zelm-newdb PLIK_BAZY [-p HASŁO_ADMINISTRATORA]\n";
        return 2;
    }
    bool madeUp = false;
    if (password.isEmpty() && isatty(STDIN_FILENO)) {
        password = readHidden(QStringLiteral("Hasło administratora: "));
        if (password.isEmpty() || readHidden(QStringLiteral("Powtórz hasło: ")) != password) {
            err << "Hasło jest puste albo nie zgadza się z powtórzeniem.\n";
            return 2;
        }
    } else if (password.isEmpty()) {
        password = madeUpPassword();
        madeUp = true;
    }
    try {
        core::CreateNewDatabase(args[1], password);
    } catch (const platform::db::DbError& e) {
        err << "Nie można utworzyć bazy danych: " << e.message() << "\n";
        return 1;
    }
    // The lists beside the database: the documents the daily inspection card appends to
    // (docs.txt) and the ready documents of the documents module (db.txt), empty; a list
    // that exists is never touched.
    for (const QString& name : {QStringLiteral("docs.txt"), QStringLiteral("db.txt")}) {
        QFile list(QFileInfo(args[1]).dir().filePath(name));
        if (!list.exists() && !list.open(QIODevice::WriteOnly))
            err << "Nie można utworzyć pliku " << list.fileName() << ".\n";
    }
    out << "Utworzono nową bazę danych " << args[1] << ".\n"
        << "Zaloguj się jako " << core::AdministratorLogin;
    if (madeUp)
        out << " z hasłem: " << password;
    out << "\n";
    return 0;
}
