#pragma once

#include <gtest/gtest.h>

#include <QByteArray>
#include <QFile>
#include <QString>

// A zip archive whose headers lie about the size of its entry once unpacked, as a damaged
// or forged backup does: the data and its checksum stay as they were.
namespace zelmtest {

// Writes size as the unpacked size of the archive's only entry, in its local header and
// in the central directory.
inline void DeclareEntrySize(const QString& archive, quint32 size) {
    QFile file(archive);
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    QByteArray bytes = file.readAll();
    const auto put = [&bytes, size](qsizetype at) {
        for (int i = 0; i < 4; ++i)
            bytes[at + i] = static_cast<char>((size >> (8 * i)) & 0xff);
    };
    ASSERT_TRUE(bytes.startsWith(QByteArray("PK\x03\x04", 4)));
    put(22);
    const qsizetype central = bytes.indexOf(QByteArray("PK\x01\x02", 4));
    ASSERT_GT(central, 0);
    put(central + 24);
    file.seek(0);
    file.write(bytes);
}

}  // namespace zelmtest
