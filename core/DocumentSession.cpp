#include "core/DocumentSession.h"

#include <QCoreApplication>
#include <QDebug>
#include <QHash>
#include <QLockFile>
#include <QSet>
#include <QSysInfo>
#include <QTimer>
#include <algorithm>
#include <optional>
#include <utility>

#include "core/Connect.h"
#include "core/DMMaszynyUnit.h"
#include "core/DatabaseErrors.h"
#include "core/DocumentMarks.h"
#include "core/MessageHooks.h"
#include "core/UserSession.h"
#include "platform/clock/ProgramClock.h"
#include "platform/db/ChangeJournal.h"
#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "platform/db/Transaction.h"

namespace core {

using platform::db::DbError;
using platform::db::UndoOutcome;
using namespace marks;

const QString DocumentUndoRefusedText =
    QStringLiteral("Nie można anulować zmian dokumentu: dane zmieniono na innym stanowisku.");

const QString UndoFailedText = QStringLiteral("Nie udało się anulować zmian dokumentu!");

namespace {

// The sessions that are open, in the order they began.
std::vector<DocumentSession*>& openSessions() {
    static std::vector<DocumentSession*> sessions;
    return sessions;
}

const QString kMarks = QStringLiteral("DOKUMENTY_OTWARTE");
// A mark's time is the machine's (platform::clock::MachineNow), never the program's pinned day:
// marks of other workstations age by their clocks.
constexpr qint64 kAbandonedSeconds = 24 * 60 * 60;
// The table of a restore's notice of a document (its table with the suffix, beside its
// mark): for the first clerk to open it, and for the workstation its mark named.
const QString kOpenerNotice = QStringLiteral("#KOPIA");
const QString kWorkstationNotice = QStringLiteral("#STANOWISKO");

// What a restore's notice tells of the document: changes made before the backup copy that
// nobody confirmed or withdrew.
QString restoredText(const QString& document, const QString& workstation, const QString& login) {
    return QStringLiteral(
               "Dokument %1 zawiera zmiany wprowadzone na stanowisku %2 przez "
               "użytkownika %3 przed wykonaniem kopii zapasowej: nikt ich nie "
               "zatwierdził ani nie wycofał.")
        .arg(document, workstation, login.trimmed());
}

QString hostName() {
    const QString host = QSysInfo::machineHostName();
    return host.isEmpty() ? QStringLiteral("localhost") : host;
}

// The names of this account's copies of the program in the marks: the computer and the
// account's undo folder (platform::db::undoFolderKey), then the undo slot. Copies of several
// accounts on one computer (a terminal server) claim their slots each in a folder of its own,
// so that no two running copies share a name.
QString workstationPrefix() {
    return hostName() + QLatin1Char('#') + platform::db::undoFolderKey() + QLatin1Char('#');
}

QString workstationOf(platform::db::Connection& connection) {
    return WorkstationOfSlot(connection.journal().undoSlot());
}

QString titleOf(platform::db::Connection& connection, const QString& table, const QString& id) {
    const auto found = TitleColumns().constFind(table.toUpper());
    if (found == TitleColumns().cend() || id.trimmed().isEmpty())
        return QString();
    try {
        const platform::db::ResultSet rows =
            connection.select(QStringLiteral("SELECT %1 FROM %2 WHERE %3 = :I")
                                  .arg(found->second, table.toUpper(), found->first),
                              {{QStringLiteral(":I"), id.toLongLong()}});
        return rows.rows.empty() ? QString() : rows.rows[0][0].toString().trimmed();
    } catch (const DbError& e) {
        qWarning().noquote() << e.message();
        return QString();
    }
}

// The titles of the documents marked open on this workstation, by tag, as they were read when
// marked: a cancel that cannot be written may meet a lock under which nothing can be read.
QHash<QString, QString>& keptTitles() {
    static QHash<QString, QString> titles;
    return titles;
}

// The key of a document (its tag) of a workstation's marks in writtenHere and takenFrom.
QString ownKey(const QString& workstation, const QString& tag) {
    return workstation + QLatin1Char('|') + tag;
}

// The documents marked here that this workstation wrote into while they were marked: a write
// refused once one was taken over tells that those writes stay in it.
QSet<QString>& writtenHere() {
    static QSet<QString> tags;
    return tags;
}

// The marks this workstation took over that held writes nobody confirmed: a cancel of the
// document tells that they stay.
QHash<QString, DocumentMark>& takenFrom() {
    static QHash<QString, DocumentMark> marks;
    return marks;
}

// The document of a mark for the user: its title as kept when marked, else as read now.
QString markedName(platform::db::Connection& connection, const std::pair<QString, QString>& mark) {
    const QString kept = keptTitles().value(TagOf(mark.first, mark.second));
    return kept.isEmpty() ? DocumentName(connection, mark.first, mark.second) : kept;
}

// The message of a document that the mark's workstation has open.
QString openElsewhereText(platform::db::Connection& connection, const QString& table,
                          const QString& id, const DocumentMark& mark) {
    const QString title = titleOf(connection, table, id);
    QString text = title.isEmpty()
                       ? QStringLiteral("Dokument jest otwarty do edycji")
                       : QStringLiteral("Dokument %1 jest otwarty do edycji").arg(title);
    text += QStringLiteral(" na stanowisku ") + WorkstationDisplayName(mark.workstation);
    if (!mark.login.trimmed().isEmpty())
        text += QStringLiteral(" (%1)").arg(mark.login.trimmed());
    return text + QLatin1Char('.');
}

void removeMarks(platform::db::Connection& connection, const QString& workstation,
                 const std::vector<std::pair<QString, QString>>& marks) {
    if (marks.empty() || !connection.isOpen())
        return;
    // A mark that cannot be deleted now (the database busy) is deleted as soon as it can.
    try {
        DeleteMarks(connection, workstation, marks);
    } catch (const DbError& e) {
        qWarning().noquote() << e.message();
        HoldMarkDeletes(connection, workstation, marks);
    }
}

QDateTime dateTimeOf(const QVariant& value) {
    if (value.metaType().id() == QMetaType::QDateTime)
        return value.toDateTime();
    QDateTime when = QDateTime::fromString(value.toString(), Qt::ISODate);
    if (!when.isValid())
        when = QDateTime::fromString(value.toString(), QStringLiteral("yyyy-MM-dd hh:mm:ss"));
    return when;
}

DocumentOpen readMark(platform::db::Connection& connection, const QString& table, const QString& id,
                      DocumentMark* mark) {
    const platform::db::ResultSet rows = connection.select(
        QStringLiteral("SELECT STANOWISKO_DOT, LOGIN_DOT, DATA_DOT, ZAPISANO_DOT FROM "
                       "DOKUMENTY_OTWARTE WHERE TABELA_DOT = :T AND ID_DOT = :I"),
        MarkKey(table, id));
    if (rows.rows.empty())
        return DocumentOpen::Free;
    DocumentMark found{rows.rows[0][0].toString(), rows.rows[0][1].toString(),
                       dateTimeOf(rows.rows[0][2]), rows.rows[0][3].toInt() != 0};
    if (found.workstation == workstationOf(connection) ||
        PendingWorkstation(connection, found.workstation))
        return DocumentOpen::Free;
    if (mark)
        *mark = found;
    const bool abandoned = !found.touched.isValid() ||
                           found.touched.secsTo(platform::clock::MachineNow()) > kAbandonedSeconds;
    return abandoned ? DocumentOpen::Abandoned : DocumentOpen::Open;
}

// Asks whether to take over an abandoned document.
bool takeOverAsked(platform::db::Connection& connection, const QString& table, const QString& id,
                   const DocumentMark& mark) {
    const QString title = titleOf(connection, table, id);
    QString text = QStringLiteral(
                       "Dokument %1jest otwarty do edycji na stanowisku %2 przez "
                       "użytkownika %3, ostatnio zmieniany %4.")
                       .arg(title.isEmpty() ? QString() : title + QLatin1Char(' '),
                            WorkstationDisplayName(mark.workstation), mark.login,
                            mark.touched.toString(QStringLiteral("yyyy-MM-dd hh:mm")));
    if (mark.written)
        text += QStringLiteral(
            " Zmiany wprowadzone na tamtym stanowisku i niezatwierdzone "
            "pozostaną w dokumencie.");
    return ShowAlert(AlertQuestion, text + QStringLiteral(" Czy przejąć dokument?")) == AlertYes;
}

}  // namespace

namespace marks {

platform::db::Connection* DataModuleConnection() {
    return DMMaszyny ? DMMaszyny->SharedConnection() : nullptr;
}

// The workstation of the marks written while the journal holds undo slot.
QString WorkstationOfSlot(int slot) {
    return workstationPrefix() + QString::number(slot);
}

namespace {

// The beginnings of the names that earlier versions gave this account's marks: the key of
// the undo folder as named, and no folder at all.
QStringList earlierPrefixes() {
    QStringList prefixes;
    const QString key = platform::db::earlierUndoFolderKey();
    if (!key.isEmpty())
        prefixes << hostName() + QLatin1Char('#') + key + QLatin1Char('#');
    prefixes << hostName() + QLatin1Char('#');
    return prefixes;
}

}  // namespace

QStringList EarlierWorkstationsOfSlot(int slot) {
    QStringList names;
    for (const QString& prefix : earlierPrefixes())
        names << prefix + QString::number(slot);
    return names;
}

// The undo slot of a workstation of this account's copies (also as an earlier version named
// it); 0 for another account's or another computer's.
int SlotOfWorkstation(const QString& workstation) {
    for (const QString& prefix : QStringList{workstationPrefix()} + earlierPrefixes()) {
        if (!workstation.startsWith(prefix))
            continue;
        bool number = false;
        const int slot = workstation.mid(prefix.size()).toInt(&number);
        if (number && slot > 0)
            return slot;
    }
    return 0;
}

platform::db::Params MarkKey(const QString& table, const QString& id) {
    return {{QStringLiteral(":T"), table.toUpper()}, {QStringLiteral(":I"), id.toLongLong()}};
}

// A document in the undo file's tags: its table and key.
QString TagOf(const QString& table, const QString& id) {
    return table.toUpper() + QLatin1Char(':') + id.trimmed();
}

std::pair<QString, QString> DocumentOfTag(const QString& tag) {
    const qsizetype colon = tag.lastIndexOf(QLatin1Char(':'));
    return {tag.left(colon), tag.mid(colon + 1)};
}

// The registered titles: table -> (key column, title column).
QHash<QString, std::pair<QString, QString>>& TitleColumns() {
    static QHash<QString, std::pair<QString, QString>> columns;
    return columns;
}

// The document for the user: its title, else its table and key.
QString DocumentName(platform::db::Connection& connection, const QString& table,
                     const QString& id) {
    const QString title = titleOf(connection, table, id);
    return title.isEmpty() ? QStringLiteral("%1 (%2)").arg(table.toUpper(), id.trimmed()) : title;
}

// Runs the statements in the open transaction, or in one of their own.
void WriteMarks(platform::db::Connection& connection,
                const std::vector<std::pair<QString, platform::db::Params>>& statements) {
    platform::db::Transaction transaction(connection);
    for (const auto& [sql, params] : statements)
        connection.execute(sql, params);
    transaction.commit();
}

bool HasMarksTable(platform::db::Connection& connection) {
    return !connection
                .select(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' AND "
                                       "name = 'DOKUMENTY_OTWARTE'"))
                .rows.empty();
}

bool MarkHeld(platform::db::Connection& connection, int slot, const QString& tag) {
    const auto [table, id] = DocumentOfTag(tag);
    platform::db::Params params = MarkKey(table, id);
    QStringList names{QStringLiteral(":S")};
    params.insert(names[0], WorkstationOfSlot(slot));
    const QStringList earlier = EarlierWorkstationsOfSlot(slot);
    for (qsizetype i = 0; i < earlier.size(); ++i) {
        names << QStringLiteral(":E%1").arg(i);
        params.insert(names.last(), earlier[i]);
    }
    return !connection
                .select(QStringLiteral("SELECT 1 FROM DOKUMENTY_OTWARTE WHERE TABELA_DOT = :T AND "
                                       "ID_DOT = :I AND STANOWISKO_DOT IN (%1)")
                            .arg(names.join(QStringLiteral(", "))),
                        params)
                .rows.empty();
}

// Deletes the workstation's marks of the documents, in the open transaction or in one of
// their own.
void DeleteMarks(platform::db::Connection& connection, const QString& workstation,
                 const std::vector<std::pair<QString, QString>>& marks) {
    std::vector<std::pair<QString, platform::db::Params>> statements;
    for (const auto& [table, id] : marks) {
        platform::db::Params params = MarkKey(table, id);
        params.insert(QStringLiteral(":S"), workstation);
        statements.emplace_back(QStringLiteral("DELETE FROM DOKUMENTY_OTWARTE WHERE TABELA_DOT "
                                               "= :T AND ID_DOT = :I AND STANOWISKO_DOT = :S"),
                                params);
    }
    if (!statements.empty())
        WriteMarks(connection, statements);
    for (const auto& [table, id] : marks) {
        keptTitles().remove(TagOf(table, id));
        writtenHere().remove(ownKey(workstation, TagOf(table, id)));
        takenFrom().remove(ownKey(workstation, TagOf(table, id)));
    }
}

void RecomputeDocuments(platform::db::Connection& connection, const QStringList& tags) {
    std::vector<platform::db::UndoneRow> rows;
    for (const QString& tag : tags) {
        const auto [table, id] = DocumentOfTag(tag);
        const auto found = TitleColumns().constFind(table.toUpper());
        if (found == TitleColumns().cend())
            continue;
        const platform::db::ResultSet current = connection.select(
            QStringLiteral("SELECT * FROM %1 WHERE %2 = :I").arg(table.toUpper(), found->first),
            {{QStringLiteral(":I"), id.toLongLong()}});
        if (current.rows.empty())
            continue;
        // The whole row, as an undo that inserted or deleted it names it.
        platform::db::UndoneRow row{table.toUpper(), {}};
        for (qsizetype c = 0; c < current.names.size(); ++c)
            row.values.insert(current.names[c].toUpper(), current.rows[0][static_cast<size_t>(c)]);
        rows.push_back(std::move(row));
    }
    platform::db::recomputeDerivedValues(connection, rows);
}

// The documents named for the clerk, joined.
QString NamesOf(platform::db::Connection& connection,
                const std::vector<std::pair<QString, QString>>& marks) {
    QStringList names;
    for (const auto& mark : marks)
        names << markedName(connection, mark);
    return names.join(QStringLiteral(", "));
}

}  // namespace marks

// What became of a mark to be written.
enum class MarkWrite { Marked, NoSession, HeldElsewhere };

// The marks of the open sessions: written for the innermost one on a connection.
struct SessionMarks {
    static DocumentSession* innermost(platform::db::Connection* connection) {
        DocumentSession* innermost = nullptr;
        for (DocumentSession* session : openSessions()) {
            if (session->m_connection == connection && session->active() &&
                (!innermost || session->m_level > innermost->m_level))
                innermost = session;
        }
        return innermost;
    }

    // Marks the document open for the innermost session, in the open transaction or in one
    // of its own. Another workstation's mark is read under the write lock, so that none
    // comes between the reading and the writing: the document stays its (HeldElsewhere,
    // holder: its mark), unless it is the abandoned mark takingOver that the clerk agreed
    // to take over. Throws DbError when the mark cannot be read or written (nothing marked).
    static MarkWrite mark(platform::db::Connection& connection, const QString& table,
                          const QString& id, const DocumentMark* takingOver, DocumentMark* holder) {
        DocumentSession* session = innermost(&connection);
        if (!session)
            return MarkWrite::NoSession;
        platform::db::Params params = MarkKey(table, id);
        params.insert(QStringLiteral(":S"), workstationOf(connection));
        params.insert(QStringLiteral(":L"), UserSession().Login);
        params.insert(QStringLiteral(":D"), platform::clock::MachineNow());
        // A document marked inside the write that makes it holds that write; one taken over
        // keeps what its mark said.
        const bool inWrite = connection.transactionLevel() > 0;
        platform::db::Transaction transaction(connection);
        DocumentMark found;
        const DocumentOpen open = readMark(connection, table, id, &found);
        if (open != DocumentOpen::Free &&
            !(open == DocumentOpen::Abandoned && takingOver && sameMark(found, *takingOver))) {
            if (holder)
                *holder = found;
            return MarkWrite::HeldElsewhere;
        }
        // This workstation's own mark, marked again (an editor opening what an opener made and
        // wrote), keeps that it holds writes nobody confirmed.
        const bool takingOverNow = open == DocumentOpen::Abandoned;
        const bool ownWritten =
            !takingOverNow && ownMarkWritten(connection, table, id, workstationOf(connection));
        // A restore's notice of the document goes to the first clerk who opens it.
        const std::optional<DocumentMark> restored = takeNotice(connection, table, id);
        connection.execute(QStringLiteral("DELETE FROM DOKUMENTY_OTWARTE WHERE TABELA_DOT = :T "
                                          "AND ID_DOT = :I"),
                           MarkKey(table, id));
        const bool takenWritten = takingOverNow && found.written;
        const bool restoredWritten = restored && restored->written;
        params.insert(QStringLiteral(":W"),
                      (inWrite || takenWritten || ownWritten || restoredWritten) ? 1 : 0);
        connection.execute(QStringLiteral("INSERT INTO DOKUMENTY_OTWARTE (TABELA_DOT, ID_DOT, "
                                          "STANOWISKO_DOT, LOGIN_DOT, DATA_DOT, ZAPISANO_DOT) "
                                          "VALUES (:T, :I, :S, :L, :D, :W)"),
                           params);
        // The document taken over keeps the lines its first clerk wrote: its header's totals
        // become those of its lines, before the taker's editor reads them.
        if (takingOverNow)
            RecomputeDocuments(connection, {TagOf(table, id)});
        transaction.commit();
        if (restoredWritten)
            ShowAlert(AlertWarning,
                      restoredText(DocumentName(connection, table, id),
                                   WorkstationDisplayName(restored->workstation), restored->login));
        const QString tag = TagOf(table, id);
        const QString key = ownKey(params.value(QStringLiteral(":S")).toString(), tag);
        // A mark written anew forgets what an earlier one noted; one marked again keeps it.
        if (!ownWritten) {
            writtenHere().remove(key);
            takenFrom().remove(key);
        }
        if (inWrite)
            writtenHere().insert(key);
        if (takenWritten)
            takenFrom().insert(key, found);
        // A delete of this document's earlier mark that waits would remove the new one.
        ForgetMarkDeletes(connection, {table.toUpper(), id.trimmed()});
        session->m_workstation = params.value(QStringLiteral(":S")).toString();
        // Named by its title as it is now, should its cancel meet a lock under which nothing
        // can be read.
        keptTitles().insert(TagOf(table, id), titleOf(connection, table, id));
        // The undo file knows the changes made while the document is marked here, so that a
        // recovery leaves them alone once another workstation took the document over.
        connection.journal().tagLevel(session->m_level, TagOf(table, id));
        const std::pair<QString, QString> mark(table.toUpper(), id.trimmed());
        if (std::find(session->m_marks.begin(), session->m_marks.end(), mark) ==
            session->m_marks.end())
            session->m_marks.push_back(mark);
        return MarkWrite::Marked;
    }

    // Reads and deletes a restore's notice of the document for its first clerk.
    static std::optional<DocumentMark> takeNotice(platform::db::Connection& connection,
                                                  const QString& table, const QString& id) {
        platform::db::Params params = MarkKey(table + kOpenerNotice, id);
        const platform::db::ResultSet rows = connection.select(
            QStringLiteral("SELECT STANOWISKO_DOT, LOGIN_DOT, ZAPISANO_DOT FROM DOKUMENTY_OTWARTE "
                           "WHERE TABELA_DOT = :T AND ID_DOT = :I"),
            params);
        if (rows.rows.empty())
            return std::nullopt;
        connection.execute(QStringLiteral("DELETE FROM DOKUMENTY_OTWARTE WHERE TABELA_DOT = :T "
                                          "AND ID_DOT = :I"),
                           params);
        return DocumentMark{rows.rows[0][0].toString(), rows.rows[0][1].toString(), QDateTime(),
                            rows.rows[0][2].toInt() != 0};
    }

    // Whether workstation's own mark of the document notes writes nobody confirmed.
    static bool ownMarkWritten(platform::db::Connection& connection, const QString& table,
                               const QString& id, const QString& workstation) {
        platform::db::Params params = MarkKey(table, id);
        params.insert(QStringLiteral(":S"), workstation);
        const platform::db::ResultSet rows = connection.select(
            QStringLiteral("SELECT ZAPISANO_DOT FROM DOKUMENTY_OTWARTE WHERE TABELA_DOT = :T AND "
                           "ID_DOT = :I AND STANOWISKO_DOT = :S"),
            params);
        return !rows.rows.empty() && rows.rows[0][0].toInt() != 0;
    }

    static bool sameMark(const DocumentMark& a, const DocumentMark& b) {
        return a.workstation == b.workstation && a.touched == b.touched;
    }

    // The tags of the documents whose refused write the clerk was told of, so that the
    // cancel that follows does not tell them again.
    static QSet<QString>& toldTakenOver() {
        static QSet<QString> tags;
        return tags;
    }

    // The check of every write while a session is open (platform::db::registerWriteGuard):
    // the sentence that refuses it when a document of the open sessions is no longer this
    // workstation's, and the windows of the sessions that hold it close. A write that recorded
    // changes touches the marks of the documents open here and notes that they hold writes
    // nobody confirmed, inside its own transaction.
    static QString refuseTakenOver(platform::db::Connection& connection, int slot,
                                   const QStringList& tags, bool changed) {
        // Documents are marked on the data module's connection alone.
        if (&connection != DataModuleConnection())
            return QString();
        // A write that changed no value is refused only over another workstation's mark: it
        // may be the delete of this workstation's own.
        QStringList lost;
        for (const QString& tag : tags) {
            if (changed ? !MarkHeld(connection, slot, tag) : markedElsewhere(connection, slot, tag))
                lost << tag;
        }
        if (!lost.isEmpty()) {
            closeHolders(connection, lost);
            return refusalText(connection, WorkstationOfSlot(slot), lost);
        }
        if (changed) {
            for (const QString& tag : tags) {
                touchHeld(connection, slot, tag);
                writtenHere().insert(ownKey(WorkstationOfSlot(slot), tag));
                // Named as the write leaves it (an issue's kind changes its number).
                const auto [table, id] = DocumentOfTag(tag);
                const QString title = titleOf(connection, table, id);
                if (!title.isEmpty())
                    keptTitles().insert(tag, title);
            }
        }
        return QString();
    }

    // The names of slot's workstation (also as earlier versions named it) as parameters of
    // params, joined for an IN list.
    static QString slotNames(int slot, platform::db::Params& params) {
        QStringList names;
        const QStringList workstations =
            QStringList{WorkstationOfSlot(slot)} + EarlierWorkstationsOfSlot(slot);
        for (qsizetype i = 0; i < workstations.size(); ++i) {
            names << QStringLiteral(":S%1").arg(i);
            params.insert(names.last(), workstations[i]);
        }
        return names.join(QStringLiteral(", "));
    }

    // Whether another workstation than slot's marks the document of tag.
    static bool markedElsewhere(platform::db::Connection& connection, int slot,
                                const QString& tag) {
        const auto [table, id] = DocumentOfTag(tag);
        platform::db::Params params = MarkKey(table, id);
        const QString names = slotNames(slot, params);
        return !connection
                    .select(QStringLiteral("SELECT 1 FROM DOKUMENTY_OTWARTE WHERE TABELA_DOT = :T "
                                           "AND ID_DOT = :I AND STANOWISKO_DOT NOT IN (%1)")
                                .arg(names),
                            params)
                    .rows.empty();
    }

    // Whether the document of tag was taken over: another workstation marks it, or its mark is
    // gone while its row stays (the other confirmed or cancelled it). A document whose row is
    // not there (its making was rolled back with its mark) is nobody's. The row is found by the
    // key registered with its title, else by its rowid.
    static bool takenOver(platform::db::Connection& connection, int slot, const QString& tag) {
        if (MarkHeld(connection, slot, tag))
            return false;
        if (markedElsewhere(connection, slot, tag))
            return true;
        const auto [table, id] = DocumentOfTag(tag);
        const auto found = TitleColumns().constFind(table.toUpper());
        const QString key = found == TitleColumns().cend() ? QStringLiteral("rowid") : found->first;
        return !connection
                    .select(
                        QStringLiteral("SELECT 1 FROM %1 WHERE %2 = :I").arg(table.toUpper(), key),
                        {{QStringLiteral(":I"), id.toLongLong()}})
                    .rows.empty();
    }

    // The workstation of slot's mark of the document of tag is touched now and notes a write.
    static void touchHeld(platform::db::Connection& connection, int slot, const QString& tag) {
        const auto [table, id] = DocumentOfTag(tag);
        platform::db::Params params = MarkKey(table, id);
        params.insert(QStringLiteral(":D"), platform::clock::MachineNow());
        const QString names = slotNames(slot, params);
        connection.execute(QStringLiteral("UPDATE DOKUMENTY_OTWARTE SET DATA_DOT = :D, "
                                          "ZAPISANO_DOT = 1 WHERE TABELA_DOT = :T AND ID_DOT = :I "
                                          "AND STANOWISKO_DOT IN (%1)")
                               .arg(names),
                           params);
    }

    // The sentence of a write refused because the documents of tags were taken over; what
    // this workstation wrote into them before stays there.
    static QString refusalText(platform::db::Connection& connection, const QString& workstation,
                               const QStringList& lost) {
        QString text =
            DocumentsSentence(connection, DocumentsOfTags(lost),
                              {"", "Dokument %1 przejęto na innym stanowisku; nic nie zapisano.",
                               "Dokumenty %1 przejęto na innym stanowisku; nic nie zapisano."});
        QSet<QString> written;
        for (const QString& tag : lost) {
            if (writtenHere().contains(ownKey(workstation, tag)))
                written.insert(tag);
        }
        return text + writtenBeforeText(connection, lost, written);
    }

    // Of the documents of tags, those this workstation wrote into before they were taken
    // over: the sentence that those writes stay (with a blank before it), else empty. It says
    // that a document belongs to the other workstation only while that one's mark is there.
    static QString writtenBeforeText(platform::db::Connection& connection, const QStringList& tags,
                                     const QSet<QString>& writtenTags) {
        const int slot = connection.journal().undoSlot();
        QStringList held, free;
        for (const QString& tag : tags) {
            if (!writtenTags.contains(tag))
                continue;
            bool elsewhere = false;
            try {
                elsewhere = markedElsewhere(connection, slot, tag);
            } catch (const DbError& e) {
                // Unread, the sentence says no more than that the writes stay.
                qWarning().noquote() << e.message();
            }
            (elsewhere ? held : free) << tag;
        }
        QStringList texts;
        texts << DocumentsSentence(connection, DocumentsOfTags(held),
                                   {"",
                                    "Niezatwierdzone zmiany wprowadzone wcześniej na tym "
                                    "stanowisku pozostają w dokumencie %1, który należy teraz do "
                                    "tamtego stanowiska.",
                                    "Niezatwierdzone zmiany wprowadzone wcześniej na tym "
                                    "stanowisku pozostają w dokumentach %1, które należą teraz do "
                                    "tamtego stanowiska."})
              << DocumentsSentence(connection, DocumentsOfTags(free),
                                   {"",
                                    "Niezatwierdzone zmiany wprowadzone wcześniej na tym "
                                    "stanowisku pozostają w dokumencie %1.",
                                    "Niezatwierdzone zmiany wprowadzone wcześniej na tym "
                                    "stanowisku pozostają w dokumentach %1."});
        QString text;
        for (const QString& sentence : std::as_const(texts)) {
            if (!sentence.isEmpty())
                text += QLatin1Char(' ') + sentence;
        }
        return text;
    }

    // The windows of the sessions that hold the documents of lost close, and those opened
    // from them before them; the clerk was told (or is told now) once.
    static void closeHolders(platform::db::Connection& connection, const QStringList& lost) {
        int level = 0;
        for (DocumentSession* session : openSessions()) {
            if (session->m_connection != &connection || !session->active())
                continue;
            for (const QString& tag : lost) {
                const std::pair<QString, QString> document = DocumentOfTag(tag);
                if (std::find(session->m_marks.begin(), session->m_marks.end(), document) !=
                        session->m_marks.end() &&
                    (level == 0 || session->m_level < level))
                    level = session->m_level;
            }
        }
        for (DocumentSession* session : openSessions()) {
            if (session->m_connection == &connection && session->active() && level > 0 &&
                session->m_level >= level && !std::exchange(session->m_closeQueued, true))
                closeWhenFree(session, session->m_serial);
        }
        for (const QString& tag : lost)
            toldTakenOver().insert(tag);
    }

    // The tags of the documents of the open sessions on connection that are no longer this
    // workstation's, read now.
    static QStringList lostDocuments(platform::db::Connection& connection) {
        QStringList lost;
        const int slot = connection.journal().undoSlot();
        for (DocumentSession* session : openSessions()) {
            if (session->m_connection != &connection || !session->active())
                continue;
            for (const auto& [table, id] : session->m_marks) {
                const QString tag = TagOf(table, id);
                if (!lost.contains(tag) && takenOver(connection, slot, tag))
                    lost << tag;
            }
        }
        return lost;
    }

    // Runs the session's whenTakenOver from the event loop once no box is shown and no
    // session begun inside it is open; nothing once it ended.
    static void closeWhenFree(DocumentSession* session, quint64 serial, int delayMs = 0) {
        if (!QCoreApplication::instance())
            return;
        core::SingleShot(delayMs, QCoreApplication::instance(), [session, serial] {
            const std::vector<DocumentSession*>& open = openSessions();
            if (std::find(open.begin(), open.end(), session) == open.end() ||
                session->m_serial != serial || !session->active())
                return;
            if (ShowingMessage() || innermost(session->m_connection) != session) {
                closeWhenFree(session, serial, 100);
                return;
            }
            if (session->m_whenTakenOver)
                session->m_whenTakenOver();
        });
    }

    // Tells once that the cancel left the documents of tags as another workstation saved
    // them (with what this workstation wrote into them before, written), unless a refused
    // write or action told it already; and for each document that this workstation took over
    // with writes nobody confirmed (taken), that the cancel leaves those writes in it.
    static void tellCancelled(platform::db::Connection& connection, const QStringList& tags,
                              const QSet<QString>& written,
                              const QHash<QString, DocumentMark>& taken) {
        QStringList untold;
        for (const QString& tag : tags) {
            if (!toldTakenOver().remove(tag))
                untold << tag;
        }
        if (!untold.isEmpty())
            ShowAlert(AlertWarning, SkippedText(connection, untold) +
                                        writtenBeforeText(connection, untold, written));
        for (auto it = taken.cbegin(); it != taken.cend(); ++it) {
            if (tags.contains(it.key()))
                continue;
            const auto [table, id] = DocumentOfTag(it.key());
            ShowAlert(AlertWarning,
                      QStringLiteral("Dokument %1 zachowuje zmiany wprowadzone na stanowisku %2 "
                                     "przez użytkownika %3 przed przejęciem dokumentu: nikt ich "
                                     "nie zatwierdził ani nie wycofał.")
                          .arg(markedName(connection, {table, id}),
                               WorkstationDisplayName(it->workstation), it->login.trimmed()));
        }
    }
};

DocumentSession::DocumentSession() : DocumentSession(DataModuleConnection()) {}

DocumentSession::DocumentSession(platform::db::Connection* connection) {
    static const bool guarded = [] {
        platform::db::registerWriteGuard(&SessionMarks::refuseTakenOver);
        return true;
    }();
    Q_UNUSED(guarded);
    static quint64 serials = 0;
    m_serial = ++serials;
    if (!connection || !connection->isOpen())
        return;
    m_connection = connection;
    m_journal = connection->journalHandle();
    platform::db::ChangeJournal& journal = connection->journal();
    // What a cancel left to be withdrawn goes first, before the clerk's next document.
    if (journal.depth() == 0)
        TryPending(*connection, false);
    m_generation = journal.generation();
    m_level = journal.begin();
    openSessions().push_back(this);
}

DocumentSession::~DocumentSession() {
    if (active())
        cancelOrLeave();
    auto& sessions = openSessions();
    sessions.erase(std::remove(sessions.begin(), sessions.end(), this), sessions.end());
}

std::vector<std::pair<QString, QString>> DocumentSession::ownMarks(DocumentSession** outer) const {
    std::vector<std::pair<QString, QString>> held;  // by the enclosing sessions
    for (DocumentSession* session : openSessions()) {
        if (session == this || session->m_connection != m_connection || !session->active() ||
            session->m_level >= m_level)
            continue;
        held.insert(held.end(), session->m_marks.begin(), session->m_marks.end());
        if (outer && (!*outer || session->m_level > (*outer)->m_level))
            *outer = session;
    }
    std::vector<std::pair<QString, QString>> own;
    for (const auto& mark : m_marks) {
        if (std::find(held.begin(), held.end(), mark) == held.end() &&
            std::find(own.begin(), own.end(), mark) == own.end())
            own.push_back(mark);
    }
    return own;
}

void DocumentSession::endMarks(bool handDown, bool removeOtherwise) {
    if (m_marks.empty())
        return;
    DocumentSession* outer = nullptr;
    const std::vector<std::pair<QString, QString>> own = ownMarks(&outer);
    // A document that an enclosing session has open too stays marked for it.
    if (handDown && outer) {
        outer->m_marks.insert(outer->m_marks.end(), own.begin(), own.end());
        outer->m_workstation = m_workstation;
    } else if (removeOtherwise && m_connection) {
        removeMarks(*m_connection, m_workstation, own);
    }
    m_marks.clear();
}

std::shared_ptr<platform::db::ChangeJournal> DocumentSession::openJournal() const {
    auto journal = m_journal.lock();
    if (!journal || m_level <= 0 || journal->generation() != m_generation ||
        journal->depth() < m_level) {
        return nullptr;
    }
    return journal;
}

bool DocumentSession::active() const {
    return openJournal() != nullptr;
}

std::shared_ptr<platform::db::ChangeJournal> DocumentSession::reachOwnLevel() {
    auto journal = openJournal();
    if (journal) {
        // The marks of the sessions begun inside this one go with their changes.
        for (DocumentSession* inner : openSessions()) {
            if (inner != this && inner->m_connection == m_connection && inner->m_level > m_level) {
                if (!inner->m_marks.empty())
                    m_workstation = inner->m_workstation;
                m_marks.insert(m_marks.end(), inner->m_marks.begin(), inner->m_marks.end());
                inner->m_marks.clear();
            }
        }
        while (journal->depth() > m_level)
            journal->keep();
    }
    m_level = 0;
    return journal;
}

void DocumentSession::commit() {
    auto journal = openJournal();
    if (!journal)
        return;
    const int level = m_level;
    reachOwnLevel();
    // Committed whole: its documents are finished; an inner one's stay open in the outer.
    m_level = level;
    endMarks(level > 1, true);
    m_level = 0;
    journal->keep();
}

UndoResult DocumentSession::cancel(QString* reason) {
    m_failure.reset();
    auto journal = openJournal();
    if (!journal)
        return UndoResult::Undone;
    // A document begun inside this one whose cancel waits goes first: its rows may refer to
    // this one's.
    if (!journal->withdrawals().isEmpty())
        TryPending(*m_connection, false);
    const int level = m_level;
    reachOwnLevel();
    m_level = level;
    // The slot, and so the marks' workstation, stays this copy's while a mark's delete waits.
    const std::shared_ptr<QLockFile> slot = journal->slotLock(journal->undoSlot());
    // The marks go in the undo's own transaction, which saves the database a commit.
    bool marksRemoved = false;
    const auto removeOwnMarks = [&](platform::db::Connection& connection) {
        removeMarks(connection, m_workstation, ownMarks(nullptr));
        marksRemoved = true;
    };
    platform::db::Connection& connection = *m_connection;
    // What the clerk is told of the documents after the undo, as they stand before it (the
    // undo's own transaction decides what it leaves out): those another workstation took over,
    // those this one wrote into, those it took over with writes nobody confirmed.
    QStringList lost;
    QSet<QString> written;
    QHash<QString, DocumentMark> taken;
    for (const auto& [table, id] : m_marks) {
        const QString tag = TagOf(table, id);
        try {
            if (!lost.contains(tag) &&
                SessionMarks::takenOver(connection, connection.journal().undoSlot(), tag))
                lost << tag;
        } catch (const DbError& e) {
            qWarning().noquote() << e.message();
        }
        const QString key = ownKey(workstationOf(connection), tag);
        if (writtenHere().contains(key))
            written.insert(tag);
        if (takenFrom().contains(key))
            taken.insert(tag, takenFrom().value(key));
    }
    // Whose each document is now is read under the undo's write lock.
    const auto held = [&connection](int heldSlot, const QString& tag) {
        return MarkHeld(connection, heldSlot, tag);
    };
    UndoResult result = UndoResult::Undone;
    QStringList skipped;
    try {
        result = journal->undo(m_marks.empty() ? std::function<void(platform::db::Connection&)>()
                                               : removeOwnMarks,
                               held, &skipped) == UndoOutcome::Refused
                     ? UndoResult::Refused
                     : UndoResult::Undone;
    } catch (const DbError& e) {
        // The journal keeps the level: the session stays open with its changes and marks
        // (the undo's transaction, the marks' delete with it, was rolled back).
        m_failure = e;
        if (reason)
            *reason = e.message();
        return UndoResult::Failed;
    }
    if (marksRemoved)
        m_marks.clear();
    else
        endMarks(false, true);
    m_level = 0;
    for (const QString& tag : std::as_const(skipped)) {
        if (!lost.contains(tag))
            lost << tag;
    }
    SessionMarks::tellCancelled(connection, lost, written, taken);
    return result;
}

bool DocumentSession::refuseTakenOver() {
    if (!m_connection || !active())
        return false;
    QStringList lost;
    try {
        lost = SessionMarks::lostDocuments(*m_connection);
    } catch (const DbError& e) {
        // Unread, the check inside the write's own transaction decides.
        qWarning().noquote() << e.message();
        return false;
    }
    if (lost.isEmpty())
        return false;
    SessionMarks::closeHolders(*m_connection, lost);
    ShowAlert(AlertWarning,
              SessionMarks::refusalText(*m_connection, workstationOf(*m_connection), lost));
    return true;
}

UndoResult DocumentSession::cancelOrLeave() {
    const UndoResult result = cancel();
    if (result == UndoResult::Refused)
        ReportUndoResult(result);
    if (result != UndoResult::Failed)
        return result;
    tellFailure();
    auto journal = openJournal();
    if (!journal)
        return result;
    // The changes and the marks wait apart from any enclosing session (which neither keeps
    // nor undoes them) and are withdrawn as soon as the database can be written; a program
    // that ends first leaves them to its next start. A document an enclosing session has
    // open stays marked for it.
    const std::vector<std::pair<QString, QString>> own = ownMarks(nullptr);
    const QString workstation = m_workstation;
    const std::shared_ptr<QLockFile> slot = journal->slotLock(journal->undoSlot());
    m_marks.clear();
    m_level = 0;
    const int withdrawal = journal->setAside();
    if (withdrawal > 0)
        HoldWithdrawal(*m_connection, withdrawal, own);
    else
        removeMarks(*m_connection, workstation, own);
    const QString what = own.empty()
                             ? QStringLiteral("Zmiany dokumentu zostaną wycofane")
                             : (own.size() == 1 ? QStringLiteral("Dokument %1 zostanie wycofany")
                                                : QStringLiteral("Dokumenty %1 zostaną wycofane"))
                                   .arg(NamesOf(*m_connection, own));
    ShowAlert(AlertInfo, what + QStringLiteral(", gdy tylko baza danych pozwoli na zapis."));
    return result;
}

void DocumentSession::tellFailure() const {
    if (m_failure)
        ShowFailure(*m_failure, UndoFailedText);
}

void ReportUndoResult(UndoResult result, const QString& reason) {
    switch (result) {
        case UndoResult::Undone:
            return;
        case UndoResult::Refused:
            ShowAlert(core::AlertWarning, DocumentUndoRefusedText);
            return;
        case UndoResult::Failed:
            ShowAlert(core::AlertError, UndoFailedText, reason);
            return;
    }
}

void RegisterDerivedColumns(const QString& table, const QStringList& columns) {
    platform::db::registerDerivedColumns(table, columns);
}

void RegisterDerivedRecompute(platform::db::RecomputeHandler handler) {
    platform::db::registerRecomputeHandler(std::move(handler));
}

QString ThisWorkstation() {
    platform::db::Connection* connection = DataModuleConnection();
    return connection ? workstationOf(*connection) : WorkstationOfSlot(0);
}

QString WorkstationDisplayName(const QString& workstation) {
    // No computer's name holds '#'.
    const qsizetype hash = workstation.indexOf(QLatin1Char('#'));
    return hash > 0 ? workstation.left(hash) : workstation;
}

void RegisterDocumentTitle(const QString& table, const QString& keyColumn,
                           const QString& titleColumn) {
    TitleColumns().insert(table.toUpper(), {keyColumn, titleColumn});
}

QString DocumentTitle(const QString& table, const QString& id) {
    platform::db::Connection* connection = DataModuleConnection();
    return connection ? titleOf(*connection, table, id) : QString();
}

bool MarkDocumentOpen(const QString& table, const QString& id) {
    platform::db::Connection* connection = DataModuleConnection();
    if (!connection || id.trimmed().isEmpty())
        return true;
    try {
        return SessionMarks::mark(*connection, table, id, nullptr, nullptr) !=
               MarkWrite::HeldElsewhere;
    } catch (const DbError& e) {
        qWarning().noquote() << e.message();
        return false;
    }
}

DocumentOpen DocumentOpenElsewhere(const QString& table, const QString& id, DocumentMark* mark) {
    platform::db::Connection* connection = DataModuleConnection();
    if (!connection || id.trimmed().isEmpty())
        return DocumentOpen::Free;
    return readMark(*connection, table, id, mark);
}

namespace {

const QString kClaimFailedText = QStringLiteral("Nie można otworzyć dokumentu do edycji.");
const QString kReleaseFailedText = QStringLiteral("Nie można usunąć dokumentu.");

}  // namespace

bool ClaimDocument(const QString& table, const QString& id) {
    platform::db::Connection* connection = DataModuleConnection();
    if (!connection || id.trimmed().isEmpty())
        return true;
    DocumentMark mark;
    try {
        bool takingOver = false;
        switch (readMark(*connection, table, id, &mark)) {
            case DocumentOpen::Open:
                ShowAlert(AlertInfo, openElsewhereText(*connection, table, id, mark));
                return false;
            case DocumentOpen::Abandoned:
                if (connection->transactionLevel() > 0 ||
                    !takeOverAsked(*connection, table, id, mark))
                    return false;
                takingOver = true;
                break;
            case DocumentOpen::Free:
                break;
        }
        DocumentMark holder;
        if (SessionMarks::mark(*connection, table, id, takingOver ? &mark : nullptr, &holder) ==
            MarkWrite::HeldElsewhere) {
            // Another workstation marked it after it was read.
            ShowAlert(AlertInfo, openElsewhereText(*connection, table, id, holder));
            return false;
        }
    } catch (const DbError& e) {
        ShowFailure(e, kClaimFailedText);
        return false;
    }
    return true;
}

DocumentRelease ReleaseAbandonedDocument(const QString& table, const QString& id) {
    platform::db::Connection* connection = DataModuleConnection();
    if (!connection || id.trimmed().isEmpty())
        return DocumentRelease::Free;
    try {
        DocumentMark mark;
        switch (readMark(*connection, table, id, &mark)) {
            case DocumentOpen::Free:
                return DocumentRelease::Free;
            case DocumentOpen::Open:
                return DocumentRelease::Kept;
            case DocumentOpen::Abandoned:
                break;
        }
        // No question inside a write transaction: the mark stays.
        if (connection->transactionLevel() > 0 || !takeOverAsked(*connection, table, id, mark))
            return DocumentRelease::Kept;
        // Removed only as it was asked about: not when its workstation touched it meanwhile.
        platform::db::Transaction transaction(*connection);
        DocumentMark now;
        if (readMark(*connection, table, id, &now) != DocumentOpen::Abandoned ||
            !SessionMarks::sameMark(now, mark))
            return DocumentRelease::Kept;
        platform::db::Params params = MarkKey(table, id);
        params.insert(QStringLiteral(":S"), mark.workstation);
        connection->execute(QStringLiteral("DELETE FROM DOKUMENTY_OTWARTE WHERE TABELA_DOT = :T "
                                           "AND ID_DOT = :I AND STANOWISKO_DOT = :S"),
                            params);
        transaction.commit();
    } catch (const DbError& e) {
        ShowFailure(e, kReleaseFailedText);
        return DocumentRelease::Failed;
    }
    return DocumentRelease::Free;
}

bool CheckDocumentNotOpenElsewhere(const QString& table, const QString& id) {
    platform::db::Connection* connection = DataModuleConnection();
    if (!connection || id.trimmed().isEmpty())
        return true;
    DocumentMark mark;
    try {
        if (readMark(*connection, table, id, &mark) == DocumentOpen::Free)
            return true;
    } catch (const DbError& e) {
        ShowFailure(e, QStringLiteral("Nie można sprawdzić, czy dokument jest otwarty na innym "
                                      "stanowisku."));
        return false;
    }
    ShowAlert(AlertInfo, openElsewhereText(*connection, table, id, mark));
    return false;
}

void ReleaseRestoredMarks(platform::db::Connection& connection) {
    if (!HasMarksTable(connection))
        return;
    platform::db::Transaction transaction(connection);
    const platform::db::ResultSet rows = connection.select(
        QStringLiteral("SELECT TABELA_DOT, ID_DOT, STANOWISKO_DOT, LOGIN_DOT, DATA_DOT, "
                       "ZAPISANO_DOT FROM DOKUMENTY_OTWARTE"));
    QStringList tags;
    for (const auto& row : rows.rows) {
        const QString table = row[0].toString();
        if (table.contains(QLatin1Char('#')))
            continue;
        tags << TagOf(table, row[1].toString());
        for (const QString& notice : {kOpenerNotice, kWorkstationNotice}) {
            // A notice of an earlier restore gives way to this one's.
            connection.execute(
                QStringLiteral("DELETE FROM DOKUMENTY_OTWARTE WHERE TABELA_DOT = "
                               ":T AND ID_DOT = :I"),
                {{QStringLiteral(":T"), table.toUpper() + notice}, {QStringLiteral(":I"), row[1]}});
            connection.execute(
                QStringLiteral("INSERT INTO DOKUMENTY_OTWARTE (TABELA_DOT, ID_DOT, STANOWISKO_DOT, "
                               "LOGIN_DOT, DATA_DOT, ZAPISANO_DOT) VALUES (:T, :I, :S, :L, :D, "
                               ":W)"),
                {{QStringLiteral(":T"), table.toUpper() + notice},
                 {QStringLiteral(":I"), row[1]},
                 {QStringLiteral(":S"), row[2]},
                 {QStringLiteral(":L"), row[3]},
                 {QStringLiteral(":D"), row[4]},
                 {QStringLiteral(":W"), row[5]}});
        }
        connection.execute(QStringLiteral("DELETE FROM DOKUMENTY_OTWARTE WHERE TABELA_DOT = :T "
                                          "AND ID_DOT = :I"),
                           {{QStringLiteral(":T"), table}, {QStringLiteral(":I"), row[1]}});
    }
    // The lines the copy holds, nobody confirmed: the headers count them.
    RecomputeDocuments(connection, tags);
    transaction.commit();
}

namespace marks {

QStringList TakeRestoredNotices(platform::db::Connection& connection) {
    QStringList told;
    if (!HasMarksTable(connection))
        return told;
    const platform::db::ResultSet rows = connection.select(
        QStringLiteral("SELECT TABELA_DOT, ID_DOT, STANOWISKO_DOT, LOGIN_DOT, ZAPISANO_DOT FROM "
                       "DOKUMENTY_OTWARTE ORDER BY TABELA_DOT, ID_DOT"));
    std::vector<std::pair<QString, platform::db::Params>> deletes;
    for (const auto& row : rows.rows) {
        const QString table = row[0].toString();
        if (!table.endsWith(kWorkstationNotice, Qt::CaseInsensitive) ||
            SlotOfWorkstation(row[2].toString()) <= 0)
            continue;
        if (row[4].toInt() != 0)
            told << restoredText(
                DocumentName(connection, table.left(table.size() - kWorkstationNotice.size()),
                             row[1].toString()),
                WorkstationDisplayName(row[2].toString()), row[3].toString());
        deletes.emplace_back(
            QStringLiteral("DELETE FROM DOKUMENTY_OTWARTE WHERE TABELA_DOT = :T "
                           "AND ID_DOT = :I"),
            platform::db::Params{{QStringLiteral(":T"), table}, {QStringLiteral(":I"), row[1]}});
    }
    if (!deletes.empty())
        WriteMarks(connection, deletes);
    return told;
}

}  // namespace marks

QStringList OpenDocumentNames(platform::db::Connection& connection) {
    QStringList names;
    if (!HasMarksTable(connection))
        return names;
    const platform::db::ResultSet rows = connection.select(QStringLiteral(
        "SELECT TABELA_DOT, ID_DOT, STANOWISKO_DOT, LOGIN_DOT FROM DOKUMENTY_OTWARTE ORDER BY "
        "TABELA_DOT, ID_DOT"));
    for (const auto& row : rows.rows) {
        // A restore's notices mark nothing.
        if (row[0].toString().contains(QLatin1Char('#')))
            continue;
        QString where = WorkstationDisplayName(row[2].toString());
        if (!row[3].toString().trimmed().isEmpty())
            where += QStringLiteral(", ") + row[3].toString().trimmed();
        names << QStringLiteral("%1 (%2)").arg(
            DocumentName(connection, row[0].toString(), row[1].toString()), where);
    }
    return names;
}

}  // namespace core
