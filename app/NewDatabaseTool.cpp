// zelm-newdb PATH [-p PASSWORD]: creates a new database at the current version, and an
// empty docs.txt and db.txt beside it where there are none. Without
// -p the administrator's password is asked for on a terminal, or made up and shown once
// when there is none. -h or --help prints the usage; any other argument that begins with
// '-' (a path too: write it as ./-name) and a -p without a password are refused.
#include <termios.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QTextStream>

#include "core/DatabaseErrors.h"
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

const char* const kUsage =
    "użycie: zelm-newdb PLIK_BAZY [-p HASŁO_ADMINISTRATORA]\n"
    "Tworzy nową bazę danych w pliku PLIK_BAZY (istniejącego pliku nie zastępuje) oraz puste\n"
    "pliki docs.txt i db.txt obok niej. Bez -p hasło użytkownika ADMINISTRATOR jest pytane\n"
    "w terminalu, a bez terminala wymyślane i wypisywane raz.\n"
    "  -p HASŁO    hasło użytkownika ADMINISTRATOR\n"
    "  -h, --help  ten opis\n";

// The arguments as given: the path and the password (empty: not given), or what is wrong
// with them (help: only the usage was asked for).
struct Arguments {
    QString path;
    QString password;
    QString wrong;
    bool help = false;
};

Arguments readArguments(const QStringList& args) {
    Arguments read;
    for (int i = 1; i < args.size(); ++i) {
        const QString& arg = args[i];
        if (arg == QLatin1String("-h") || arg == QLatin1String("--help")) {
            read.help = true;
            return read;
        }
        if (arg == QLatin1String("-p")) {
            // A password may begin with '-': the argument after -p is the password.
            if (i + 1 == args.size() || args[i + 1].isEmpty()) {
                read.wrong = QStringLiteral("Po -p brak hasła administratora.");
                return read;
            }
            read.password = args[++i];
        } else if (arg.startsWith(QLatin1Char('-'))) {
            read.wrong = QStringLiteral(
                             "Nieznana opcja: %1 (plik o nazwie zaczynającej się od "
                             "'-' podaj jako ./%1).")
                             .arg(arg);
            return read;
        } else if (!read.path.isEmpty() || arg.isEmpty()) {
            read.wrong = arg.isEmpty()
                             ? QStringLiteral("Pusta nazwa pliku bazy danych.")
                             : QStringLiteral("Podano więcej niż jeden plik bazy danych.");
            return read;
        } else {
            read.path = arg;
        }
    }
    if (read.path.isEmpty())
        read.wrong = QStringLiteral("Nie podano pliku bazy danych.");
    return read;
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QTextStream out(stdout);
    QTextStream err(stderr);
    const Arguments args = readArguments(app.arguments());
    if (args.help) {
        out << kUsage;
        return 0;
    }
    if (!args.wrong.isEmpty()) {
        err << args.wrong << "\n" << kUsage;
        return 2;
    }
    QString password = args.password;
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
        core::CreateNewDatabase(args.path, password);
    } catch (const platform::db::DbError& e) {
        // The cause's sentence as the program words it (the folder is missing, cannot be
        // written), else the refusal's own text (the file exists).
        const QString cause = core::DatabaseErrorMessage(e, args.path);
        err << "Nie można utworzyć bazy danych: " << (cause.isEmpty() ? e.message() : cause)
            << "\n";
        return 1;
    }
    // The lists beside the database: the documents the daily inspection card appends to
    // (docs.txt) and the ready documents of the documents module (db.txt), empty; a list
    // that exists is never touched.
    for (const QString& name : {QStringLiteral("docs.txt"), QStringLiteral("db.txt")}) {
        QFile list(QFileInfo(args.path).dir().filePath(name));
        if (!list.exists() && !list.open(QIODevice::WriteOnly))
            err << "Nie można utworzyć pliku " << list.fileName() << ".\n";
    }
    out << "Utworzono nową bazę danych " << args.path << ".\n"
        << "Zaloguj się jako " << core::AdministratorLogin;
    if (madeUp)
        out << " z hasłem: " << password;
    out << "\n";
    return 0;
}
