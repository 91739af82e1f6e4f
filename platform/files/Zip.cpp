/*
 * Packs files into a zip archive, lists its entries and unpacks one of them, using libzip. Every
 * call opens the archive by its path and lets it go before returning, so no state lasts between
 * calls. The reading functions get the list of names first and use a name's position in it as the
 * libzip index of the entry. Extraction streams the entry into a QSaveFile and commits it only
 * when the byte count matches the size in the headers. Failures are thrown as ZipError, those of
 * the target file as ZipWriteError.
 */
#include "platform/files/Zip.h"

#include <zip.h>

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSaveFile>
#include <QSet>
#include <limits>
#include <memory>

namespace platform::files {

namespace {

// For codes from zip_open(), which gives no archive to ask when it fails. The text may belong to
// the error object, so it is copied before zip_error_fini().
QString errorText(int code) {
    zip_error_t error;
    zip_error_init_with_code(&error, code);
    const QString text = QString::fromUtf8(zip_error_strerror(&error));
    zip_error_fini(&error);
    return text;
}

// Needs a live archive, so the text must be taken before the handle is discarded.
QString archiveErrorText(zip_t* archive) {
    return QString::fromUtf8(zip_error_strerror(zip_get_error(archive)));
}

// Discarding drops pending changes instead of writing them, so an exception while an archive is
// being built leaves the file on disk as it was.
struct ArchiveCloser {
    void operator()(zip_t* archive) const { zip_discard(archive); }
};
using ArchivePtr = std::unique_ptr<zip_t, ArchiveCloser>;

// In ExtractZipEntry() the entry is declared after the archive and is therefore closed before it.
struct EntryCloser {
    void operator()(zip_file_t* file) const { zip_fclose(file); }
};
using EntryPtr = std::unique_ptr<zip_file_t, EntryCloser>;

// libzip reports a fraction from 0 to 1, so 0.456 arrives as 46. The state is the address of the
// caller's ZipProgress, which has to live until zip_close() returns.
void reportProgress(zip_t*, double done, void* state) {
    const auto* progress = static_cast<const ZipProgress*>(state);
    (*progress)(qBound(0, qRound(done * 100.0), 100));
}

ArchivePtr openForReading(const QString& archivePath) {
    int code = 0;
    zip_t* archive = zip_open(QFile::encodeName(archivePath).constData(), ZIP_RDONLY, &code);
    if (archive == nullptr) {
        throw ZipError(QStringLiteral("Nie można odczytać archiwum '%1': %2")
                           .arg(archivePath, errorText(code)));
    }
    return ArchivePtr(archive);
}

// Position in the list equals the libzip index, and the callers rely on it. An unreadable name
// therefore throws; skipping it would shift all the entries after it.
QStringList entryNames(zip_t* archive, const QString& archivePath) {
    const zip_int64_t count = zip_get_num_entries(archive, 0);
    QStringList names;
    for (zip_int64_t i = 0; i < count; ++i) {
        // With this flag libzip guesses the encoding of a name and returns it as UTF-8, which the
        // conversion below expects.
        const char* name = zip_get_name(archive, static_cast<zip_uint64_t>(i), ZIP_FL_ENC_GUESS);
        if (name == nullptr) {
            throw ZipError(QStringLiteral("Nie można odczytać archiwum '%1': %2")
                               .arg(archivePath, archiveErrorText(archive)));
        }
        names << QString::fromUtf8(name);
    }
    return names;
}

}  // namespace

// Entries carry the bare file name without its folder. All files are checked before the archive is
// opened, so a missing file or a clash of names costs no work.
void CreateZip(const QString& archivePath, const QStringList& files, const ZipProgress& progress) {
    if (files.isEmpty())
        throw ZipError(QStringLiteral("Brak plików do spakowania."));
    QSet<QString> names;
    for (const QString& file : files) {
        const QFileInfo info(file);
        if (!info.isFile())
            throw ZipError(QStringLiteral("Nie można znaleźć pliku '%1'.").arg(file));
        // "a/x.txt" and "b/x.txt" would both become "x.txt".
        if (names.contains(info.fileName())) {
            throw ZipError(
                QStringLiteral("Dwa pliki o nazwie '%1' w jednym archiwum.").arg(info.fileName()));
        }
        names.insert(info.fileName());
    }

    int code = 0;
    // The flags create a missing archive and ignore the content of an existing one, so old entries
    // are not carried over. The disk is not touched until zip_close().
    zip_t* raw =
        zip_open(QFile::encodeName(archivePath).constData(), ZIP_CREATE | ZIP_TRUNCATE, &code);
    if (raw == nullptr) {
        throw ZipError(QStringLiteral("Nie można utworzyć archiwum '%1': %2")
                           .arg(archivePath, errorText(code)));
    }
    ArchivePtr archive(raw);
    // Builds the exception without throwing it, reading the archive's last error at the moment of
    // the call.
    const auto fail = [&archivePath, &archive]() {
        return ZipError(QStringLiteral("Nie można utworzyć archiwum '%1': %2")
                            .arg(archivePath, archiveErrorText(archive.get())));
    };

    for (const QString& file : files) {
        // Start 0 and length -1 mean the whole file.
        zip_source_t* source =
            zip_source_file(archive.get(), QFile::encodeName(file).constData(), 0, -1);
        if (source == nullptr)
            throw fail();
        const QByteArray name = QFileInfo(file).fileName().toUtf8();
        const zip_int64_t index =
            zip_file_add(archive.get(), name.constData(), source, ZIP_FL_ENC_UTF_8);
        if (index < 0) {
            // zip_file_add() takes over the source only when it succeeds; after a failure it still
            // has to be freed here. The error text is kept in the archive, so fail() can read it
            // afterwards.
            zip_source_free(source);
            throw fail();
        }
        // Level 9 is the strongest and slowest deflate compression.
        if (zip_set_file_compression(archive.get(), static_cast<zip_uint64_t>(index),
                                     ZIP_CM_DEFLATE, 9) != 0) {
            throw fail();
        }
    }
    if (progress) {
        // The step of 0.01 limits the calls to about one for each percent. No function to free the
        // state is given, because progress belongs to the caller.
        zip_register_progress_callback_with_state(archive.get(), 0.01, &reportProgress, nullptr,
                                                  const_cast<ZipProgress*>(&progress));
    }
    // The files are read and the archive written here; libzip writes a temporary file
    // and renames it over the archive only when it is complete.
    if (zip_close(archive.get()) != 0)
        throw fail();
    // A successful zip_close() has already freed the handle, so the pointer gives it up. After a
    // failed one the handle is still valid, for the error text and for the closer to discard.
    archive.release();
}

QStringList ZipEntryNames(const QString& archivePath) {
    const ArchivePtr archive = openForReading(archivePath);
    return entryNames(archive.get(), archivePath);
}

// Reads the size from the headers without unpacking anything. Returns -1 when there is no such
// entry; when a name occurs twice, the first one counts.
qint64 ZipEntrySize(const QString& archivePath, const QString& entryName) {
    const ArchivePtr archive = openForReading(archivePath);
    const int index = entryNames(archive.get(), archivePath).indexOf(entryName);
    if (index < 0)
        return -1;
    zip_stat_t stat;
    zip_stat_init(&stat);
    if (zip_stat_index(archive.get(), static_cast<zip_uint64_t>(index), 0, &stat) != 0 ||
        (stat.valid & ZIP_STAT_SIZE) == 0) {
        throw ZipError(QStringLiteral("Nie można odczytać archiwum '%1': %2")
                           .arg(archivePath, archiveErrorText(archive.get())));
    }
    // Without this test a declared size of 2^64 - 1 would turn into -1, the answer for a missing
    // entry.
    if (stat.size > static_cast<zip_uint64_t>(std::numeric_limits<qint64>::max())) {
        throw ZipError(QStringLiteral("Archiwum '%1' podaje rozmiar pliku '%2' %3 B.")
                           .arg(archivePath, entryName)
                           .arg(stat.size));
    }
    return static_cast<qint64>(stat.size);
}

// Refuses names that could lead out of a folder they are joined to: absolute ones, a drive such as
// "C:", a backslash anywhere or a ".." part.
bool IsSafeEntryName(const QString& name) {
    if (name.isEmpty() || name.startsWith(QLatin1Char('/')) || name.contains(QLatin1Char('\\')))
        return false;
    static const QRegularExpression drive(QStringLiteral("^[A-Za-z]:"));
    if (drive.match(name).hasMatch())
        return false;
    // Whole parts are compared, so "a/../b" is refused while "a..b" passes.
    const QStringList parts = name.split(QLatin1Char('/'));
    return !parts.contains(QStringLiteral(".."));
}

void ExtractZipEntry(const QString& archivePath, const QString& entryName,
                     const QString& targetFile, const ZipProgress& progress) {
    const ArchivePtr archive = openForReading(archivePath);
    const QStringList names = entryNames(archive.get(), archivePath);
    // Every name is checked, not just the wanted one: a single bad name refuses the whole archive.
    for (const QString& name : names) {
        if (!IsSafeEntryName(name)) {
            throw ZipError(QStringLiteral("Archiwum '%1' zawiera niedozwoloną nazwę pliku '%2'.")
                               .arg(archivePath, name));
        }
    }
    const int index = names.indexOf(entryName);
    // Only entries at the top level can be taken out; one in a folder is reported as not in the
    // archive, even if it is there.
    if (entryName.contains(QLatin1Char('/')) || index < 0) {
        throw ZipError(
            QStringLiteral("Archiwum '%1' nie zawiera pliku '%2'.").arg(archivePath, entryName));
    }

    zip_stat_t stat;
    zip_stat_init(&stat);
    if (zip_stat_index(archive.get(), static_cast<zip_uint64_t>(index), 0, &stat) != 0) {
        throw ZipError(QStringLiteral("Nie można odczytać archiwum '%1': %2")
                           .arg(archivePath, archiveErrorText(archive.get())));
    }
    // Without a declared size the loop below would have no limit to hold the data to.
    if ((stat.valid & ZIP_STAT_SIZE) == 0) {
        throw ZipError(QStringLiteral("Archiwum '%1' nie podaje rozmiaru pliku '%2'.")
                           .arg(archivePath, entryName));
    }
    EntryPtr entry(zip_fopen_index(archive.get(), static_cast<zip_uint64_t>(index), 0));
    if (!entry) {
        throw ZipError(QStringLiteral("Nie można odczytać archiwum '%1': %2")
                           .arg(archivePath, archiveErrorText(archive.get())));
    }

    // Collects the data in a temporary file, so the existing target stays unchanged until
    // commit().
    QSaveFile out(targetFile);
    if (!out.open(QIODevice::WriteOnly)) {
        throw ZipWriteError(
            QStringLiteral("Nie można zapisać pliku '%1': %2").arg(targetFile, out.errorString()));
    }
    // The entry's size as its headers declare it: the data may not yield more (nor less),
    // and no more than that is written.
    const quint64 total = stat.size;
    quint64 done = 0;
    // Left uninitialised because only the bytes that zip_fread() has filled are written.
    QByteArray buffer(1 << 16, Qt::Uninitialized);
    for (;;) {
        // libzip checks the entry's checksum when the last bytes are read.
        const zip_int64_t read =
            zip_fread(entry.get(), buffer.data(), static_cast<zip_uint64_t>(buffer.size()));
        if (read < 0) {
            out.cancelWriting();
            throw ZipError(
                QStringLiteral("Nie można odczytać pliku '%1' z archiwum '%2': %3")
                    .arg(entryName, archivePath,
                         QString::fromUtf8(zip_error_strerror(zip_file_get_error(entry.get())))));
        }
        // The loop ends here and not on reaching total, so data beyond the declared size is
        // noticed.
        if (read == 0)
            break;
        // Tested before the write. As done never exceeds total, the subtraction cannot wrap. With
        // 100000 declared, 65536 bytes leave 34464, and a longer read throws.
        if (static_cast<quint64>(read) > total - done) {
            out.cancelWriting();
            throw ZipError(QStringLiteral("Plik '%1' w archiwum '%2' jest większy, niż podają "
                                          "nagłówki archiwum (%3 B).")
                               .arg(entryName, archivePath)
                               .arg(total));
        }
        if (out.write(buffer.constData(), read) != read) {
            // The cause, before the cancel puts its own text in its place.
            const QString why = out.errorString();
            out.cancelWriting();
            throw ZipWriteError(
                QStringLiteral("Nie można zapisać pliku '%1': %2").arg(targetFile, why));
        }
        done += static_cast<quint64>(read);
        // Integer division rounds down: 65536 of 100000 bytes are reported as 65.
        if (progress && total > 0)
            progress(static_cast<int>(done * 100 / total));
    }
    // Only a short entry gets here, since a longer one has thrown inside the loop.
    if (done != total) {
        out.cancelWriting();
        throw ZipError(QStringLiteral("Plik '%1' w archiwum '%2' ma %3 B, a nagłówki archiwum "
                                      "podają %4 B.")
                           .arg(entryName, archivePath)
                           .arg(done)
                           .arg(total));
    }
    if (!out.commit()) {
        throw ZipWriteError(
            QStringLiteral("Nie można zapisać pliku '%1': %2").arg(targetFile, out.errorString()));
    }
    // The only call for an empty entry; for others 100 may come a second time, now with the target
    // in place.
    if (progress)
        progress(100);
}

}  // namespace platform::files
